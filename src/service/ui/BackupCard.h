#pragma once

// The card that makes a backup copy: the name of the new copy (proposed from the backup name
// pattern) and "Создать". Saving closes the document list, asks before replacing a copy of the
// same name, copies the database with the connection closed and reopens it, and tells the user
// how it went; the card then closes whatever the outcome, unless the user declined to replace.

#include "uikit/CardBase.h"

class BackupCopies;
class QLabel;
class AppContext;
class AppShell;
class CaptionedEdit;

// Object name "z_Backup_bk", the window's historic short name.
class BackupCard : public CardBase
{
    Q_OBJECT
public:
    // Mode: where the focus starts.
    enum { ProposalAtOpening = 0, ProposalFromKey = 1 };

    BackupCard(AppContext &app, AppShell &shell, BackupCopies &copies, QWidget *owner);

    void DoSave() override;
    // The copy made (name without ".fdb"); empty when none was.
    QString Created() const { return m_created; }

protected:
    void FormShow() override;

private:
    AppContext &m_app;
    AppShell &m_shell;
    BackupCopies &m_copies;
    QString m_created;
    QLabel *m_lTitle = nullptr;           // "lTitle"
    CaptionedEdit *m_eBackName = nullptr; // "eBackName"
    QLabel *m_lExt = nullptr;             // "lExt"
};
