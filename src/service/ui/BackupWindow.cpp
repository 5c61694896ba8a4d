/*
 * Shows the backup copies, opens the card that makes a new one and restores the selected one. The
 * constructor fills the list, and the first activation queues the card. Making and restoring both
 * end in Refill, so the rows match the folder again. A restore asks first, then closes the child
 * windows, does the copy work and hands the reconnect result to ConnectionReopened before it
 * reports the outcome.
 */
#include "service/ui/BackupWindow.h"

#include "app/AppContext.h"
#include "uikit/AppShell.h"
#include "data/ProgramDatasets.h"
#include "uikit/CardBase.h"
#include "uikit/CloseDialog.h"
#include "uikit/ErrorDialog.h"
#include "uikit/YesNoDialog.h"
#include "service/ui/ServiceUi.h"
#include "service/ui/BackupCard.h"

#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QFileInfo>
#include <QPointer>
#include <QTableWidget>
#include <QTimer>

BackupWindow::BackupWindow(AppContext &app, AppShell &shell)
    : CopyListWindow(app, shell, QStringLiteral("  Резервные копии данных"),
                     QStringLiteral("Удалить резервную копию данных"), true),
      m_copies(app.appData(), &app.dm())
{
    setObjectName(QStringLiteral("z_Backup_fm"));
    AddLegend(QStringLiteral("lIns"), QStringLiteral("  Ins"));
    AddLegend(QStringLiteral("lBs"), QStringLiteral(" Bs"));
    AddLegend(QStringLiteral("lDel"), QStringLiteral(" Del"));
    AddCopyActions(
        QKeySequence(Qt::Key_Backspace), QStringLiteral("Восстановить"), [this] { OpenCreateCard(false); },
        [this] { Restore(); });
    FixSize();
    // At opening the newest copy (the last row) is selected.
    FillList(m_copies.List());
}

bool BackupWindow::event(QEvent *event)
{
    const bool result = ServiceListWindow::event(event);
    if (event->type() == QEvent::WindowActivate && !m_offered) {
        // Once only: later activations (a card or a dialog closing) offer nothing.
        m_offered = true;
        // The zero timer lets the activation event finish before the modal card starts its own
        // event loop. With this as context the call is dropped if the window is destroyed first,
        // and isVisible() covers a window closed in the meantime. An mrOk result triggers Esc,
        // which ends the window's own modal loop too.
        QTimer::singleShot(0, this, [this] {
            guarded([this] {
                if (isVisible() && OpenCreateCard(true) == mrOk)
                    escAction()->trigger();
            });
        });
    }
    return result;
}

int BackupWindow::OpenCreateCard(bool atOpening)
{
    // The QPointer turns null if the card is deleted while it runs, hence the check before
    // Created() is read. Created() has no extension but the rows hold file names, so it is added
    // for the lookup.
    QPointer<BackupCard> card = new BackupCard(m_app, m_shell, m_copies, this);
    const int result =
        ExecCard(card, 0, atOpening ? BackupCard::ProposalAtOpening : BackupCard::ProposalFromKey, grid());
    // The list stands on the copy just made.
    Refill(card && !card->Created().isEmpty() ? card->Created() + BackupCopies::Extension : QString());
    return result;
}

void BackupWindow::Restore()
{
    const QString name = SelectedName();
    // The placeholder row of an empty list gives an empty name, so there is nothing to restore.
    if (name.isEmpty())
        return;
    // The question names the copy and when it was made, so that the user sees which one acts (on
    // a line of its own: the dialog's lines do not wrap).
    const QDateTime made = QFileInfo(m_copies.Folder() + QLatin1Char('/') + name).lastModified();
    if (!ShowYesNo(0, this, QStringLiteral("Внимание!!! Текущие данные будут удалены."),
                   QStringLiteral("Восстановить данные из резервной копии"),
                   name + QStringLiteral(" от ") + made.toString(QStringLiteral("dd.MM.yyyy hh:mm")) + QLatin1Char('?'),
                   1))
        return;
    CloseChildWindowsNow(m_shell);
    BackupCopies::Outcome r;
    {
        // The inner block ends the wait cursor before ConnectionReopened or the result can open a
        // dialog.
        BusyCursor busy;
        r = m_copies.Restore(name);
    }
    ConnectionReopened(m_app, m_shell, r.reconnect);
    if (!r.error.isEmpty())
        ShowError(r.error);
    else
        ShowClose(this, QStringLiteral("База данных восстановлена из резервной копии"), name,
                  QStringLiteral("Прежние данные: ") + r.safetyCopy);
    // Runs after a failure as well; the selection returns to the same copy if it is still listed.
    Refill(name);
}

int BackupWindow::Execute(AppContext &app, AppShell &shell)
{
    BackupWindow fm(app, shell);
    return ExecOverMain(fm);
}
