/*
 * Lets the user name a backup copy of the data and has BackupCopies make it. The constructor
 * proposes a name and shows the file extension beside the edit; DoSave checks the name, asks
 * before replacing an existing copy, creates it and reports the result. A wrong name or a refused
 * replacement keeps the card open, while an attempted copy, good or bad, ends in CardBase::DoSave.
 */
#include "service/ui/BackupCard.h"

#include "app/AppContext.h"
#include "uikit/AppShell.h"
#include "uikit/controls/FieldCaption.h"
#include "uikit/controls/CaptionedEdit.h"
#include "data/ProgramDatasets.h"
#include "uikit/CancelDialog.h"
#include "uikit/CloseDialog.h"
#include "uikit/ErrorDialog.h"
#include "uikit/YesNoDialog.h"
#include "service/BackupCopies.h"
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

BackupCard::BackupCard(AppContext &app, AppShell &shell, BackupCopies &copies, QWidget *owner)
    : CardBase(owner), m_app(app), m_shell(shell), m_copies(copies)
{
    setObjectName(QStringLiteral("z_Backup_bk"));
    setWindowTitle(QString());
    ButtonFlags = bfSave | bfCancel;
    resize(kWidth, kHeight);

    const int body = kWidth - 2 * Margin;
    m_lTitle = new QLabel(QStringLiteral("Создать резервную копию данных"), pBlank);
    m_lTitle->setObjectName(QStringLiteral("lTitle"));
    m_lTitle->setAlignment(Qt::AlignCenter);
    m_lTitle->setGeometry(0, 6, body, 16);

    m_eBackName = new CaptionedEdit(pBlank);
    m_eBackName->setObjectName(QStringLiteral("eBackName"));
    m_eBackName->setEmptyIsNull(false);
    SetupTextEdit(m_eBackName, QString(), nullptr, nullptr, QString(), true);
    if (FieldCaption *caption = m_eBackName->caption()) {
        caption->setCheckedVisible(false);
        caption->setText(QString());
        caption->setCaptionWidth(0);
    }
    QFont mono(QStringLiteral("Lucida Console"));
    mono.setStyleHint(QFont::Monospace);
    mono.setPointSize(9);
    m_eBackName->setFont(mono);
    const int extWidth = 34;
    const int editWidth = 190;
    // Edit and extension are centred as one group of 190 + 34 = 224 pixels; a body 284 wide would
    // give left = 30.
    const int left = (body - editWidth - extWidth) / 2;
    m_eBackName->setGeometry(left, 30, editWidth, 21);
    m_eBackName->setText(copies.ProposedName());

    // The extension is only a label: the user types the name without it, and DoSave adds it just
    // for the closing message.
    m_lExt = new QLabel(BackupCopies::Extension, pBlank);
    m_lExt->setObjectName(QStringLiteral("lExt"));
    m_lExt->setFont(mono);
    m_lExt->setGeometry(left + editWidth + 3, 30, extWidth, 21);
}

void BackupCard::FormShow()
{
    CardBase::FormShow();
    aSave->setText(QStringLiteral("Создать"));
    aSave->setToolTip(QStringLiteral("Создать"));
    // At opening Enter makes the copy at once; from the key the user is more likely to look first.
    if (Mode == ProposalAtOpening)
        saveButton()->setFocus();
    else
        bCancel->setFocus();
}

void BackupCard::DoSave()
{
    CloseChildWindowsNow(m_shell);
    const QString name = m_eBackName->text().trimmed();
    if (const QString wrong = CopyNameError(name); !wrong.isEmpty()) {
        ShowCancel(this, wrong);
        m_eBackName->setFocus();
        return;
    }
    // The question appears only when the name is taken; answering no returns to the edit with
    // nothing changed.
    if (m_copies.Exists(name) &&
        !ShowYesNo(0, this, QString(), QStringLiteral("Заменить резервную копию данных"), QString(), 1)) {
        m_eBackName->setFocus();
        return;
    }

    BackupCopies::Outcome r;
    {
        // The busy cursor lasts for the copying alone and is gone before the messages.
        BusyCursor busy;
        r = m_copies.Create(name);
    }
    // The connection is dealt with before any message and whether or not the copy was made.
    ConnectionReopened(m_app, m_shell, r.reconnect);
    // Tested apart from `done`: an error text is shown even when the copy exists, and a failure
    // without a text still gets the general message below.
    if (!r.error.isEmpty())
        ShowError(r.error);
    // Set only on success, so a failed attempt leaves m_created as it was.
    if (r.done)
        m_created = name;
    if (r.done)
        ShowClose(this, QStringLiteral("Резервная копия данных создана"), name + BackupCopies::Extension);
    else
        ShowError(QStringLiteral("Резервная копия данных НЕ создана"));
    CardBase::DoSave();
}
