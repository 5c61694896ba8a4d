#pragma once

// The window "  Архивные копии программы": runnable copies of the whole program with its data,
// made, started and deleted here (the work itself is ArchiveCopies').

#include "service/ArchiveCopies.h"
#include "service/ui/CopyListWindow.h"

// Object name "z_Archive_fm", the window's historic short name.
class ArchiveWindow : public CopyListWindow
{
    Q_OBJECT
public:
    explicit ArchiveWindow(AppContext &app, AppShell &shell);

    ArchiveCopies &Copies() { return m_copies; }

    int OpenCreateCard();
    // Starts the selected copy after asking.
    void Open();

    static int Execute(AppContext &app, AppShell &shell);

protected:
    QStringList CopyNames() const override { return m_copies.List(); }
    bool RemoveCopy(const QString &name) override { return m_copies.Remove(name); }

private:
    ArchiveCopies m_copies;
};
