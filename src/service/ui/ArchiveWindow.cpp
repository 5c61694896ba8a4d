#include "service/ui/ArchiveWindow.h"

#include "app/ui/MainWindow.h"
#include "data/ProgramDatasets.h"
#include "uikit/DialogService.h"
#include "uikit/CardBase.h"
#include "uikit/CancelDialog.h"
#include "uikit/CloseDialog.h"
#include "uikit/YesNoDialog.h"
#include "service/ui/ArchiveCard.h"

#include <QAction>
#include <QPointer>
#include <QTableWidget>

ArchiveWindow::ArchiveWindow(MainWindow &main)
    : ServiceListWindow(main, QStringLiteral("  Архивные копии программы"), 372, 12),
      m_copies(main.appData(), &main.dm())
{
    setObjectName(QStringLiteral("z_Archive_fm"));
    tbIns = AddToolButton(QStringLiteral("tbIns"));
    tbOpe = AddToolButton(QStringLiteral("tbOpe"));
    tbDel = AddToolButton(QStringLiteral("tbDel"));
    lEnt = AddLegend(QStringLiteral("lEnt"), QStringLiteral("  Ent"));
    lIns = AddLegend(QStringLiteral("lIns"), QStringLiteral(" Ins"));
    lDel = AddLegend(QStringLiteral("lDel"), QStringLiteral(" Del"));
    aIns = AddAction(QStringLiteral("aIns"), QKeySequence(Qt::Key_Insert), QStringLiteral("Создать"), tbIns,
                     [this] { OpenCreateCard(); });
    aOpe = AddAction(QStringLiteral("aOpe"), QKeySequence(Qt::Key_Return), QStringLiteral("Открыть"), tbOpe,
                     [this] { Open(); });
    aOpe->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    aDel = AddAction(QStringLiteral("aDel"), QKeySequence(Qt::Key_Delete), QStringLiteral("Удалить"), tbDel,
                     [this] { Delete(); });
    connect(g, &QAbstractItemView::doubleClicked, this, [this] {
        if (aOpe->isEnabled())
            aOpe->trigger();
    });
    FixSize();
    // At opening the newest copy (the last row) is selected.
    FillList(m_copies.List());
}

void ArchiveWindow::Refill(const QString &standOn)
{
    RefillList(m_copies.List(), standOn);
}

int ArchiveWindow::OpenCreateCard()
{
    QPointer<ArchiveCard> card = new ArchiveCard(m_main, m_copies, this);
    const int result = ExecCard(card, 0, 0, g);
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
    Refill();
}

void ArchiveWindow::Delete()
{
    const QString name = SelectedName();
    if (name.isEmpty())
        return;
    if (ShowYesNo(0, this, QString(), QStringLiteral("Удалить архивную копию программы"), QString(), 1) &&
        !m_copies.Remove(name))
        ShowClose(this, QString(), QStringLiteral("Не удалось удалить"), QString());
    Refill();
}

int ArchiveWindow::Execute(MainWindow &main)
{
    ArchiveWindow fm(main);
    PlaceCard(&fm, main.p1(), 0);
    return DialogService::exec(fm);
}
