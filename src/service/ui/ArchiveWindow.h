#pragma once

// The window "  Архивные копии программы": runnable copies of the whole program with its data,
// made, started and deleted here (the work itself is ArchiveCopies').

#include "service/ArchiveCopies.h"
#include "service/ui/ServiceListWindow.h"

class QLabel;
class QToolButton;

class ArchiveWindow : public ServiceListWindow
{
    Q_OBJECT
public:
    explicit ArchiveWindow(MainWindow &main);

    QToolButton *tbIns = nullptr;
    QToolButton *tbOpe = nullptr;
    QToolButton *tbDel = nullptr;
    QLabel *lEnt = nullptr;
    QLabel *lIns = nullptr;
    QLabel *lDel = nullptr;
    QAction *aIns = nullptr;
    QAction *aOpe = nullptr;
    QAction *aDel = nullptr;

    ArchiveCopies &Copies() { return m_copies; }
    // Rebuilds the list from the folder, keeping the user's place (RefillList); `standOn`: the
    // copy to stand on.
    void Refill(const QString &standOn = QString());

    int OpenCreateCard();
    // Starts the selected copy after asking.
    void Open();
    void Delete();

    static int Execute(MainWindow &main);

private:
    ArchiveCopies m_copies;
};
