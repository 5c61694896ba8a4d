/*
 * Lists the archive copies and lets the user create, open or delete them. CopyListWindow supplies
 * the list and its actions and calls back through CopyNames and RemoveCopy, which pass on to
 * m_copies. Creating goes through an ArchiveCard working on the same m_copies object; after
 * creating or opening, the list is read again.
 */
#include "service/ui/ArchiveWindow.h"

#include "app/AppContext.h"
#include "uikit/AppShell.h"
#include "data/ProgramDatasets.h"
#include "uikit/CardBase.h"
#include "uikit/CancelDialog.h"
#include "uikit/YesNoDialog.h"
#include "service/ui/ArchiveCard.h"

#include <QAction>
#include <QPointer>
#include <QTableWidget>

ArchiveWindow::ArchiveWindow(AppContext &app, AppShell &shell)
    : CopyListWindow(app, shell, QStringLiteral("  Архивные копии программы"),
                     QStringLiteral("Удалить архивную копию программы"), false),
      m_copies(app.appData(), &app.dm())
{
    setObjectName(QStringLiteral("z_Archive_fm"));
    AddLegend(QStringLiteral("lEnt"), QStringLiteral("  Ent"));
    AddLegend(QStringLiteral("lIns"), QStringLiteral(" Ins"));
    AddLegend(QStringLiteral("lDel"), QStringLiteral(" Del"));
    AddCopyActions(
        QKeySequence(Qt::Key_Return), QStringLiteral("Открыть"), [this] { OpenCreateCard(); }, [this] { Open(); });
    // Both the main Enter key and the one on the numeric keypad open the copy.
    openAction()->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // A double click goes through the action, so it obeys the same enabled state and takes the
    // same path as the key.
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] {
        if (openAction()->isEnabled())
            openAction()->trigger();
    });
    FixSize();
    // At opening the newest copy (the last row) is selected.
    FillList(m_copies.List());
}

int ArchiveWindow::OpenCreateCard()
{
    // The card may be gone when ExecCard returns; the QPointer is then null and the list is
    // refilled without a name to stand on.
    QPointer<ArchiveCard> card = new ArchiveCard(m_app, m_shell, m_copies, this);
    const int result = ExecCard(card, 0, 0, grid());
    // The list stands on the copy just made.
    Refill(card ? card->Created() : QString());
    return result;
}

void ArchiveWindow::Open()
{
    const QString name = SelectedName();
    if (name.isEmpty())
        return;
    if (!ShowYesNo(0, this, QString(), QStringLiteral("Открыть архивную копию программы"), QString(), 1))
        return;
    const QString error = m_copies.Start(name);
    if (!error.isEmpty())
        ShowCancel(this, error);
    // Read again whether or not the start succeeded, as the copies on disk may have changed.
    Refill();
}

int ArchiveWindow::Execute(AppContext &app, AppShell &shell)
{
    ArchiveWindow fm(app, shell);
    return ExecOverMain(fm);
}
