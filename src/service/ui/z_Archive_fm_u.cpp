/*
 * Lists the archive copies of the program and lets the user create, start or delete one. The
 * constructor ties buttons, shortcuts and the double click to the handlers and fills the list from
 * m_copies. A handler that acts on a row first takes the selected name and asks the user, then
 * lets m_copies do the work. Afterwards it fills the list again, so the rows show what m_copies
 * now reports.
 */
#include "service/ui/z_Archive_fm_u.h"

#include "app/ui/Main_fm_u.h"
#include "data/dm_u.h"
#include "framework/ui/DialogService.h"
#include "framework/ui/bkBase_u.h"
#include "framework/ui/dlgCancel_u.h"
#include "framework/ui/dlgClose_u.h"
#include "framework/ui/dlgYesNo_u.h"
#include "service/ui/z_Archive_bk_u.h"

#include <QAction>
#include <QPointer>
#include <QTableWidget>

Tz_Archive_fm::Tz_Archive_fm(TMain_fm &main)
    : TServiceList_fm(main, QStringLiteral("  Архивные копии программы"), 372, 12), m_copies(main.vesk_dm(), &main.dm())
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
    // setShortcuts replaces the whole set, so Return is named again beside Enter, the key of the
    // numeric pad.
    aOpe->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    aDel = AddAction(QStringLiteral("aDel"), QKeySequence(Qt::Key_Delete), QStringLiteral("Удалить"), tbDel,
                     [this] { Delete(); });
    // Going through the action rather than calling Open() keeps a double click without effect
    // while the action is disabled.
    connect(g, &QAbstractItemView::doubleClicked, this, [this] {
        if (aOpe->isEnabled())
            aOpe->trigger();
    });
    FixSize();
    // At opening the newest copy (the last row) is selected.
    FillList(m_copies.List());
}

void Tz_Archive_fm::Refill(const QString &standOn)
{
    RefillList(m_copies.List(), standOn);
}

int Tz_Archive_fm::OpenCreateCard()
{
    // The QPointer turns null if the card is destroyed while it runs; the refill below then gets
    // an empty name instead of reading a dead object.
    QPointer<Tz_Archive_bk> card = new Tz_Archive_bk(m_main, m_copies, this);
    const int result = ExecCard(card, 0, 0, g);
    // The list stands on the copy just made.
    Refill(card ? card->Created() : QString());
    return result;
}

void Tz_Archive_fm::Open()
{
    const QString name = SelectedName();
    if (name.isEmpty())
        return;
    if (!ShowYesNo(0, this, QString(), QStringLiteral("Открыть архивную копию программы"), QString(), 1))
        return;
    // Start() reports failure as text, and an empty text means success; the list is refilled in
    // both cases.
    const QString error = m_copies.Start(name);
    if (!error.isEmpty())
        ShowCancel(this, error);
    Refill();
}

void Tz_Archive_fm::Delete()
{
    const QString name = SelectedName();
    if (name.isEmpty())
        return;
    // The order of the two conditions matters: Remove() runs only after a yes, and the failure
    // message appears only when it returns false. Answering no skips both and just refills.
    if (ShowYesNo(0, this, QString(), QStringLiteral("Удалить архивную копию программы"), QString(), 1) &&
        !m_copies.Remove(name))
        ShowClose(this, QString(), QStringLiteral("Не удалось удалить"), QString());
    Refill();
}

int Tz_Archive_fm::Execute(TMain_fm &main)
{
    Tz_Archive_fm fm(main);
    PlaceCard(&fm, main.p1(), 0);
    return DialogService::exec(fm);
}
