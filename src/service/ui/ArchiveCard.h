#pragma once

// The card that makes an archive copy of the program: its name (proposed from the archive name
// pattern) and "Создать". A name in use is refused with "Повтор" and the card stays open; a folder
// that cannot be made keeps it open too; otherwise the copy is made, the user told how it went,
// and the card closes.

#include "uikit/CardBase.h"

class ArchiveCopies;
class QLabel;
class AppContext;
class AppShell;
class CaptionedEdit;

// Object name "z_Archive_bk", the window's historic short name.
class ArchiveCard : public CardBase
{
    Q_OBJECT
public:
    ArchiveCard(AppContext &app, AppShell &shell, ArchiveCopies &copies, QWidget *owner);

    void DoSave() override;
    // The copy made; empty when none was.
    QString Created() const { return m_created; }

protected:
    void FormShow() override;

private:
    AppContext &m_app;
    AppShell &m_shell;
    ArchiveCopies &m_copies;
    QString m_created;
    QLabel *m_lTitle = nullptr;          // "lTitle"
    CaptionedEdit *m_eArchDir = nullptr; // "eArchDir"
};
