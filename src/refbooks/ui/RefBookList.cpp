/*
 * Builds and runs the list window of one reference book. The constructor lays out tool bar, grid
 * and key legend from the book's RefBookInfo, wires the actions, and last opens and positions the
 * dataset. Keys, tool buttons and double clicks lead to the same QAction objects, whose handlers
 * call the row methods. Grid, card and row methods share the one dataset that the destructor
 * closes, so the window must not outlive the AppContext that supplies it.
 */
#include "refbooks/ui/RefBookList.h"

#include "app/AppContext.h"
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
#include <QScreen>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <utility>

// Info is bound by reference, so what refBookInfo returns has to live as long as the window.
RefBookList::RefBookList(QWidget *owner, RefBook book, AppContext &app, const QVariantMap &current,
                         const QVariant &stsFilter, int mode)
    : ListWindowBase(owner), Book(book), Info(refBookInfo(book)), Mode(mode), m_app(app)
{
    setObjectName(QStringLiteral("T") + Info.table + QStringLiteral("_fm"));
    setWindowTitle(Info.title);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_tb1 = new QToolBar(this);
    m_tb1->setObjectName(QStringLiteral("tb1"));
    const auto toolButton = [this](const QString &name) { return AddToolButton(m_tb1, name); };
    m_tbIns = toolButton(QStringLiteral("tbIns"));
    m_tbOpe = toolButton(QStringLiteral("tbOpe"));
    m_tbDel = toolButton(QStringLiteral("tbDel"));
    // For a book without column sets both buttons and their actions stay null, so later code that
    // touches them has to stand under the same flag.
    if (Info.hasColumnSets) {
        m_tb1->addSeparator();
        m_tbLeft = toolButton(QStringLiteral("tbLeft"));
        m_tbRight = toolButton(QStringLiteral("tbRight"));
    }
    layout->addWidget(m_tb1);

    m_grid = new ListGrid(this);
    m_grid->setObjectName(QStringLiteral("g"));
    SetMainGrid(m_grid);
    m_grid->setMultiSelect(true);
    for (const RefBookColumn &c : Info.columns)
        AddGridColumn(m_grid, c.columnSet, c.field, QString(), c.title, c.alignment, c.width);
    layout->addWidget(m_grid, 1);

    m_p2 = new QWidget(this);
    m_p2->setObjectName(QStringLiteral("p2"));
    auto *legend = new QHBoxLayout(m_p2);
    legend->setContentsMargins(4, 2, 4, 2);
    // The hints are taken by position: RefBookKeyHints must give at least five, in the order
    // Enter, Tab, Backspace, Insert, Delete.
    const QStringList hints = RefBookKeyHints();
    m_lEnt = AddHint(m_p2, QStringLiteral("lEnt"), hints[0]);
    m_lTb = AddHint(m_p2, QStringLiteral("lTb"), hints[1]);
    m_lBs = AddHint(m_p2, QStringLiteral("lBs"), hints[2]);
    m_lIns = AddHint(m_p2, QStringLiteral("lIns"), hints[3]);
    m_lDel = AddHint(m_p2, QStringLiteral("lDel"), hints[4]);
    legend->addStretch(1);
    layout->addWidget(m_p2);

    m_pmGrid = AddGridMenu(m_grid);

    m_aEsc = makeAction(QStringLiteral("aEsc"), QKeySequence(Qt::Key_Escape), QString(), nullptr,
                        [this] { done(mrCancel); });
    m_aEnt = makeAction(QStringLiteral("aEnt"), QKeySequence(Qt::Key_Return), QStringLiteral("Выбрать"), nullptr,
                        [this] { Choose(); });
    // Qt treats the main Enter (Key_Return) and the keypad one (Key_Enter) as different keys.
    // makeAction accepts a single sequence, so the list set here replaces it with both.
    m_aEnt->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    m_aIns = makeAction(QStringLiteral("aIns"), QKeySequence(Qt::Key_Insert), QStringLiteral("Создать"), m_tbIns,
                        [this] { CreateRow(); });
    m_aOpe = makeAction(QStringLiteral("aOpe"), QKeySequence(Qt::Key_Backspace), QStringLiteral("Открыть"), m_tbOpe,
                        [this] { OpenRow(); });
    m_aDel = makeAction(QStringLiteral("aDel"), QKeySequence(Qt::Key_Delete), QStringLiteral("Удалить"), m_tbDel,
                        [this] { DeleteRows(); });
    m_aSts = makeAction(QStringLiteral("aSts"), QKeySequence(Qt::Key_Tab), QStringLiteral("Статус"), nullptr,
                        [this] { ChangeStatus(); });
    m_aAll = makeAction(QStringLiteral("aAll"), QKeySequence(Qt::CTRL | Qt::Key_A), QStringLiteral("Выделить все"),
                        nullptr, [this] { SelectAll(); });
    if (Info.hasColumnSets) {
        m_aLeft = makeAction(QStringLiteral("aLeft"), QKeySequence(Qt::Key_Left), QStringLiteral("Сдвиг влево"),
                             m_tbLeft, [this] { ShiftLeft(); });
        m_aRight = makeAction(QStringLiteral("aRight"), QKeySequence(Qt::Key_Right), QStringLiteral("Сдвиг вправо"),
                              m_tbRight, [this] { ShiftRight(); });
        // Arrows as pictures, the captions as hints: with their texts the five buttons would not
        // fit the narrow window and two of them would fall into the tool bar's overflow menu.
        for (auto [button, arrow] : {std::pair{m_tbLeft, Qt::LeftArrow}, std::pair{m_tbRight, Qt::RightArrow}}) {
            button->setToolButtonStyle(Qt::ToolButtonIconOnly);
            button->setArrowType(arrow);
        }
    }
    // A double click goes through the action instead of calling Choose() directly, so it does
    // nothing while m_aEnt is disabled, be it by the mode's lock or by another action at work.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_aEnt->isEnabled())
            m_aEnt->trigger();
    });

    // Maintenance cannot choose; choosing cannot change a status.
    if (Mode == 0)
        LockAction(m_aEnt, m_lEnt);
    else
        LockAction(m_aSts, m_lTb);

    PlaceListWindow(this, Info.width);

    // The dataset belongs to the application's data module; the window borrows it. It is filtered
    // and positioned first and handed to the window by SetDataSet last, when the actions and
    // columns are ready.
    Dataset &ds = refBookDataset(m_app.dm(), book);
    OpenRefBook(ds, stsFilter);
    PositionOnOpen(ds, Info, current);
    SetReturnFields(Info.resultFields);
    SetDataSet(&ds);
}

RefBookList::~RefBookList()
{
    // A pending edit or insert is cancelled first, so an unfinished row is dropped before the
    // dataset closes. The dataset itself is not deleted, as it is not the window's own.
    if (DataSet) {
        Dataset *ds = DataSet;
        guarded([ds] {
            if (ds->state() == Dataset::State::Edit || ds->state() == Dataset::State::Insert)
                ds->cancel();
            ds->close();
        });
    }
}

// The name does more than label the action: "aEsc" selects the handler that runs without disabling
// the others, so renaming that action would change how closing works.
QAction *RefBookList::makeAction(const QString &name, const QKeySequence &key, const QString &caption,
                                 QToolButton *button, std::function<void()> work)
{
    // Every action but closing runs with the others disabled.
    std::function<void()> handler = name == QLatin1String("aEsc") ? std::move(work) : [this, work] {
        // m_alList is read when the action fires, not when it is made, so actions added later in
        // the constructor are covered as well.
        RunWithActionsDisabled(m_alList, m_p2, work);
    };
    return AddListAction(this, m_alList, m_pmGrid, name, key, caption, button, std::move(handler));
}

void RefBookList::showEvent(QShowEvent *event)
{
    ListWindowBase::showEvent(event);
    m_grid->setFocus();
}

// Being virtual, this lets a derived list supply its own card; showCard calls it anew for each
// showing.
DatasetCard *RefBookList::NewCard(Dataset *dataset)
{
    return NewRefBookCard(Book, this, dataset);
}

int RefBookList::showCard(quint8 mode)
{
    return ExecRowCard(NewCard(DataSet), 1, mode, m_grid);
}

void RefBookList::CreateRow()
{
    // The row enters the dataset with its new key before the card opens, so the card edits an
    // existing record and showCard gets 1 for a new entry, against 0 in OpenRow.
    InsertRefBookRow(*DataSet, m_app.appData().NewKey());
    // The key is kept before the card runs because reopen() below reads the rows again, and the
    // key is what finds the new one among them.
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
    // There is no check of Mode here: in modes 1 and 2 it is the lock on m_aSts that keeps the
    // user from this method.
    CycleStatus(*DataSet, Info.statusFamily);
}

void RefBookList::SelectAll()
{
    m_grid->selectAll();
}

void RefBookList::ShiftLeft()
{
    PrevColumnSet(m_grid);
}

void RefBookList::ShiftRight()
{
    NextColumnSet(m_grid);
}

void RefBookList::PlaceListWindow(QWidget *window, int width)
{
    bool overMain = false;
    const QRect area = PlacementArea(window, overMain);
    // For an area 800 high the window gets 755; the floor of 200 takes over when the area is lower
    // than 245.
    const int height = qMax(200, area.height() - 45);
    window->resize(width, height);
    // QRect::right() is left + width - 1, hence the + 1. With area.right() = 1023 and width 600, x
    // is 413 and the window's last pixel column is 1012, 11 short of 1023.
    int x = overMain ? area.right() - 11 - width + 1 : area.center().x() - width / 2;
    // A list wider than the main window would reach past the screen's left edge, its first
    // columns out of sight: it is kept on the screen.
    if (const QScreen *screen = window->screen()) {
        const QRect available = screen->availableGeometry();
        // The left edge is applied last and so wins when the list is wider than the screen: on
        // columns 0 to 1023 with width 1100, qMin gives at most -76 and qMax brings it back to 0.
        x = qMax(available.left(), qMin(x, available.right() + 1 - width));
    }
    window->move(x, area.top() + (area.height() - height) / 2);
}
