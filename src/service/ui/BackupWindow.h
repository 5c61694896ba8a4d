#pragma once

// The window "  Резервные копии данных": the backup copies of the database, made, restored and
// deleted here (the work itself is BackupCopies'). The first time it becomes active it offers a
// new copy at once (the card with the focus on "Создать"), so that choosing "Резерв" and pressing
// Enter makes a backup and returns; the window then closes by itself.

#include "service/BackupCopies.h"
#include "service/ui/CopyListWindow.h"

// Object name "z_Backup_fm", the window's historic short name.
class BackupWindow : public CopyListWindow
{
    Q_OBJECT
public:
    explicit BackupWindow(AppContext &app, AppShell &shell);

    BackupCopies &Copies() { return m_copies; }

    // Opens the create card; atOpening: the offer of the first activation (focus on "Создать"),
    // otherwise from the key (focus on "Отмена"). The result of the card.
    int OpenCreateCard(bool atOpening);
    // Restores the selected copy after a question that names it and its time.
    void Restore();

    // Shows the window modally over the main window.
    static int Execute(AppContext &app, AppShell &shell);

protected:
    bool event(QEvent *event) override;
    QStringList CopyNames() const override { return m_copies.List(); }
    bool RemoveCopy(const QString &name) override { return m_copies.Remove(name); }

private:
    BackupCopies m_copies;
    bool m_offered = false;
};
