/*
 * Lets the user name a new archive copy and has ArchiveCopies make it. The constructor proposes a
 * name; DoSave checks it, creates the copy, reports the connection state and then shows the
 * outcome. Paths that return early leave the card open for another name, while success and a
 * general failure both go on to CardBase::DoSave. The caller learns the new copy's name from
 * Created().
 */
#include "service/ui/ArchiveCard.h"

#include "app/AppContext.h"
#include "uikit/AppShell.h"
#include "uikit/controls/FieldCaption.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/CancelDialog.h"
#include "uikit/CloseDialog.h"
#include "uikit/ErrorDialog.h"
#include "service/ArchiveCopies.h"
#include "service/CopyNames.h"
#include "service/ui/ServiceUi.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

namespace
{

constexpr int kWidth = 300;
constexpr int kHeight = 110;

} // namespace

ArchiveCard::ArchiveCard(AppContext &app, AppShell &shell, ArchiveCopies &copies, QWidget *owner)
    : CardBase(owner), m_app(app), m_shell(shell), m_copies(copies)
{
    setObjectName(QStringLiteral("z_Archive_bk"));
    setWindowTitle(QString());
    ButtonFlags = bfSave | bfCancel;
    resize(kWidth, kHeight);

    const int body = kWidth - 2 * Margin;
    m_lTitle = new QLabel(QStringLiteral("Создать архивную копию программы"), pBlank);
    m_lTitle->setObjectName(QStringLiteral("lTitle"));
    m_lTitle->setAlignment(Qt::AlignCenter);
    m_lTitle->setGeometry(0, 6, body, 16);

    m_eArchDir = new CaptionedEdit(pBlank);
    m_eArchDir->setObjectName(QStringLiteral("eArchDir"));
    m_eArchDir->setEmptyIsNull(false);
    SetupTextEdit(m_eArchDir, QString(), nullptr, nullptr, QString(), true);
    // The edit comes with a caption of its own; it is emptied and given no width because the title
    // above already says what is entered.
    if (FieldCaption *caption = m_eArchDir->caption()) {
        caption->setCheckedVisible(false);
        caption->setText(QString());
        caption->setCaptionWidth(0);
    }
    const int editWidth = 200;
    m_eArchDir->setGeometry((body - editWidth) / 2, 30, editWidth, 21);
    m_eArchDir->setText(copies.ProposedName());
}

void ArchiveCard::FormShow()
{
    CardBase::FormShow();
    aSave->setText(QStringLiteral("Создать"));
    aSave->setToolTip(QStringLiteral("Создать"));
    // The focus starts on bCancel, so making a copy takes a deliberate step.
    bCancel->setFocus();
}

void ArchiveCard::DoSave()
{
    CloseChildWindowsNow(m_shell);
    // Outer blanks are dropped once here, so the checks, the copy and Created() all use the same
    // name.
    const QString name = m_eArchDir->text().trimmed();
    if (const QString wrong = CopyNameError(name); !wrong.isEmpty()) {
        ShowCancel(this, wrong);
        m_eArchDir->setFocus();
        return;
    }
    if (m_copies.Exists(name)) {
        ShowCancel(this, QStringLiteral("Повтор"));
        m_eArchDir->setFocus();
        return;
    }

    ArchiveCopies::Outcome r;
    {
        // The inner block ends the busy cursor before any message is shown.
        BusyCursor busy;
        r = m_copies.Create(name);
    }
    // Called for every outcome, failures included, and before the dialogs below, so that the
    // result of reconnecting is dealt with first.
    ConnectionReopened(m_app, m_shell, r.reconnect);
    switch (r.result.outcome) {
    // The name was free a moment ago, but Create makes its own check and may still find it taken.
    case ArchiveResult::Exists:
        ShowCancel(this, QStringLiteral("Повтор"));
        m_eArchDir->setFocus();
        return;
    case ArchiveResult::FolderFailed:
        // The file routines said why; the user may try another name.
        m_eArchDir->setFocus();
        return;
    case ArchiveResult::Done:
        m_created = name;
        ShowClose(this, QStringLiteral("Архивная копия программы создана"), name);
        break;
    case ArchiveResult::Failed:
        // The detailed cause, if there is one, comes first, then the general message.
        if (!r.result.error.isEmpty())
            ShowError(r.result.error);
        ShowError(QStringLiteral("Архивная копия программы НЕ создана"));
        break;
    }
    CardBase::DoSave();
}
