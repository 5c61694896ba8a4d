#include "refbooks/ui/RefBookList.h"

#include "app/AppData.h"
#include "data/Dataset.h"
#include "data/ProgramDatasets.h"
#include "uikit/DatasetCard.h"
#include "refbooks/ui/RefBookCard.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

RefBookList::RefBookList(QWidget *owner, RefBook book, AppData &vdm, ProgramDatasets &dm, const QVariantMap &current,
                         const QVariant &stsFilter, int mode)
    : ListWindowBase(owner), Book(book), Info(refBookInfo(book)), Mode(mode), m_vdm(vdm)
{
    setObjectName(QStringLiteral("T") + Info.table + QStringLiteral("_fm"));
    setWindowTitle(Info.title);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tb1 = new QToolBar(this);
    tb1->setObjectName(QStringLiteral("tb1"));
    const auto toolButton = [this](const QString &name) { return AddToolButton(tb1, name); };
    tbIns = toolButton(QStringLiteral("tbIns"));
    tbOpe = toolButton(QStringLiteral("tbOpe"));
    tbDel = toolButton(QStringLiteral("tbDel"));
    if (Info.hasColumnSets) {
        tb1->addSeparator();
        tbLeft = toolButton(QStringLiteral("tbLeft"));
        tbRight = toolButton(QStringLiteral("tbRight"));
    }
    layout->addWidget(tb1);

    g = new ListGrid(this);
    g->setObjectName(QStringLiteral("g"));
    SetMainGrid(g);
    g->setMultiSelect(true);
    for (const RefBookColumn &c : Info.columns)
        AddGridColumn(g, c.columnSet, c.field, QString(), c.title, c.alignment, c.width);
    layout->addWidget(g, 1);

    p2 = new QWidget(this);
    p2->setObjectName(QStringLiteral("p2"));
    auto *legend = new QHBoxLayout(p2);
    legend->setContentsMargins(4, 2, 4, 2);
    const QStringList hints = RefBookKeyHints();
    lEnt = AddHint(p2, QStringLiteral("lEnt"), hints[0]);
    lTb = AddHint(p2, QStringLiteral("lTb"), hints[1]);
    lBs = AddHint(p2, QStringLiteral("lBs"), hints[2]);
    lIns = AddHint(p2, QStringLiteral("lIns"), hints[3]);
    lDel = AddHint(p2, QStringLiteral("lDel"), hints[4]);
    legend->addStretch(1);
    layout->addWidget(p2);

    pmGrid = AddGridMenu(g);

    aEsc = makeAction(QStringLiteral("aEsc"), QKeySequence(Qt::Key_Escape), QString(), nullptr,
                      [this] { done(mrCancel); });
    aEnt = makeAction(QStringLiteral("aEnt"), QKeySequence(Qt::Key_Return), QStringLiteral("Выбрать"), nullptr,
                      [this] { Choose(); });
    aEnt->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    aIns = makeAction(QStringLiteral("aIns"), QKeySequence(Qt::Key_Insert), QStringLiteral("Создать"), tbIns,
                      [this] { CreateRow(); });
    aOpe = makeAction(QStringLiteral("aOpe"), QKeySequence(Qt::Key_Backspace), QStringLiteral("Открыть"), tbOpe,
                      [this] { OpenRow(); });
    aDel = makeAction(QStringLiteral("aDel"), QKeySequence(Qt::Key_Delete), QStringLiteral("Удалить"), tbDel,
                      [this] { DeleteRows(); });
    aSts = makeAction(QStringLiteral("aSts"), QKeySequence(Qt::Key_Tab), QStringLiteral("Статус"), nullptr,
                      [this] { ChangeStatus(); });
    aAll = makeAction(QStringLiteral("aAll"), QKeySequence(Qt::CTRL | Qt::Key_A), QStringLiteral("Выделить все"),
                      nullptr, [this] { SelectAll(); });
    if (Info.hasColumnSets) {
        aLeft = makeAction(QStringLiteral("aLeft"), QKeySequence(Qt::Key_Left), QStringLiteral("Сдвиг влево"), tbLeft,
                           [this] { ShiftLeft(); });
        aRight = makeAction(QStringLiteral("aRight"), QKeySequence(Qt::Key_Right), QStringLiteral("Сдвиг вправо"),
                            tbRight, [this] { ShiftRight(); });
        // Arrows as pictures, the captions as hints: with their texts the five buttons would not
        // fit the narrow window and two of them would fall into the tool bar's overflow menu.
        for (auto [button, arrow] : {std::pair{tbLeft, Qt::LeftArrow}, std::pair{tbRight, Qt::RightArrow}}) {
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setArrowType(arrow);
        }
    }
    connect(g, &QAbstractItemView::doubleClicked, this, [this] {
        if (aEnt->isEnabled())
            aEnt->trigger();
    });

    // Maintenance cannot choose; choosing cannot change a status.
    if (Mode == 0)
        LockAction(aEnt, lEnt);
    else
        LockAction(aSts, lTb);

    PlaceListWindow(this, Info.width);

    Dataset &ds = refBookDataset(dm, book);
    OpenRefBook(ds, stsFilter);
    PositionOnOpen(ds, Info, current);
    SetReturnFields(Info.resultFields);
    SetDataSet(&ds);
}

RefBookList::~RefBookList()
{
    if (DataSet) {
        Dataset *ds = DataSet;
        guarded([ds] {
            if (ds->state() == Dataset::State::Edit || ds->state() == Dataset::State::Insert)
                ds->cancel();
            ds->close();
        });
    }
}

QAction *RefBookList::makeAction(const QString &name, const QKeySequence &key, const QString &caption,
                                 QToolButton *button, std::function<void()> work)
{
    // Every action but closing runs with the others disabled.
    std::function<void()> handler =
        name == QLatin1String("aEsc") ? std::move(work) : [this, work] { RunWithActionsDisabled(alList, p2, work); };
    return AddListAction(this, alList, pmGrid, name, key, caption, button, std::move(handler));
}

void RefBookList::showEvent(QShowEvent *event)
{
    ListWindowBase::showEvent(event);
    g->setFocus();
}

DatasetCard *RefBookList::NewCard(Dataset *dataset)
{
    return NewRefBookCard(Book, this, dataset);
}

int RefBookList::showCard(quint8 mode)
{
    return ExecRowCard(NewCard(DataSet), 1, mode, g);
}

void RefBookList::CreateRow()
{
    InsertRefBookRow(*DataSet, m_vdm.NewKey());
    const QVariant key = DataSet->value(DataSet->keyField());
    if (showCard(1) != mrOk)
        return;
    // A saved new entry takes its place in the book's order: the list is read again (a book is
    // small) and stands on it. An edit or Esc reads no more than the card's own row.
    DataSet->reopen();
    DataSet->locate(DataSet->keyField(), key);
}

void RefBookList::OpenRow()
{
    if (DataSet->isEmpty())
        return;
    showCard(0);
}

void RefBookList::DeleteRows()
{
    DeleteSelected(1);
}

void RefBookList::ChangeStatus()
{
    CycleStatus(*DataSet, Info.statusFamily);
}

void RefBookList::SelectAll()
{
    g->selectAll();
}

void RefBookList::ShiftLeft()
{
    PrevColumnSet(g);
}

void RefBookList::ShiftRight()
{
    NextColumnSet(g);
}

void RefBookList::PlaceListWindow(QWidget *window, int width)
{
    bool overMain = false;
    const QRect area = PlacementArea(window, overMain);
    const int height = qMax(200, area.height() - 45);
    window->resize(width, height);
    window->move(overMain ? area.right() - 11 - width + 1 : area.center().x() - width / 2,
                 area.top() + (area.height() - height) / 2);
}
