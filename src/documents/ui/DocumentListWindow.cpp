/*
 * Runs the document list: a grid over the shared dataset qRADUR, with the commands that create,
 * open, copy, delete, mark, move, export and print its documents. Keys, buttons and menu entries
 * lead to the same methods, and runLocked keeps a second command from starting while a locking one
 * works. Creating, opening and copying share one path: remember the key and the row, prepare the
 * row, show its card, then let settleAfterCard put the list in order. The dataset's current row
 * and parameters are the shared state, so the kind of card and the filter caption are read from
 * there.
 */
#include "documents/ui/DocumentListWindow.h"

#include "app/AppContext.h"
#include "app/AppData.h"
#include "data/Columns.h"
#include "data/Dataset.h"
#include "data/ProgramDatasets.h"
#include "documents/DocumentCard.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentList.h"
#include "documents/DocumentLock.h"
#include "documents/ui/DocumentActions.h"
#include "documents/ui/StatementEntryCard.h"
#include "documents/ui/DocumentFilterCard.h"
#include "documents/ui/PaymentOrderCard.h"
#include "documents/ui/DocumentTotalsCard.h"
#include "ground/Value.h"
#include "uikit/YesNoDialog.h"
#include "refbooks/ui/RefBookWindows.h"

#include <QAction>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// For rows whose book date column shows the document's own date, as the style hook in the
// constructor decides.
const QColor kGreyDate(128, 128, 128);

// The button takes no focus, so a click leaves it in the grid. The list's shortcuts work only
// while the focus is inside the window, and a button that took it would also stop the arrow keys
// from moving through the rows.
QToolButton *toolButton(QToolBar *bar, const QString &name, Qt::ToolButtonStyle style = Qt::ToolButtonTextOnly)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(style);
    bar->addWidget(b);
    return b;
}

} // namespace

DocumentListWindow::DocumentListWindow(QWidget *owner, AppContext &app)
    : ListWindowBase(owner), m_app(app), m_dmAlive(&app.dm())
{
    setObjectName(QStringLiteral("TBANKS_fm"));
    // A child window of the main window: no frame, no caption, no border icons.
    setWindowFlags(Qt::Widget);
    setWindowTitle(QString());

    // Has to run first: the columns below go into the grid it creates, and makeAction needs its
    // buttons and the grid's context menu.
    buildPanels();

    // The ten columns, all in column set 0; the mark as a check box. The purpose stays the last
    // one on the screen, where it takes the rest of the width: the sent mark goes before it.
    QList<DocumentListColumn> columns = DocumentListColumns();
    // Example: with the sent mark at 3 and the purpose at 9, taking the mark out moves the purpose
    // to 8; the mark is inserted at 8 and the purpose is at 9 again. The purpose is searched for
    // after the removal so that its index is right. It must be among the columns, since the mark
    // is put back only in front of it.
    for (qsizetype i = 0; i < columns.size(); ++i) {
        if (columns.at(i).field == col::SentAtShown) {
            const DocumentListColumn sent = columns.takeAt(i);
            for (qsizetype p = 0; p < columns.size(); ++p) {
                if (columns.at(p).field == col::Purpose) {
                    columns.insert(p, sent);
                    break;
                }
            }
            break;
        }
    }
    for (const DocumentListColumn &c : columns)
        AddGridColumn(m_g, 0, c.field, QString(), c.title, c.alignment, c.width);
    m_g->setCheckBoxColumn(DocumentMarkField(), 1, 0);
    // Looked up once, after the columns are in place, and captured by value in the hook. A column
    // added later in front of it would shift the grey to a neighbour.
    const int dateColumn = m_g->datasetModel()->columnOf(col::EntryDateShown);
    m_g->datasetModel()->setStyleHook([this, dateColumn](int row, int column, DatasetModel::CellStyle &style) {
        if (column == dateColumn && DataSet && BookDateIsDocumentDate(*DataSet, row))
            style.foreground = kGreyDate;
    });

    m_aEsc = makeAction(
        QStringLiteral("aEsc"), QKeySequence(Qt::Key_Escape), QString(), nullptr, [this] { emit closeRequested(); },
        false);
    m_aEnt = makeAction(QStringLiteral("aEnt"), QKeySequence(Qt::Key_Return), QStringLiteral("Выбрать"), nullptr,
                        [this] { OpenDocument(); });
    // Replaces the single key given above: Qt tells the main Return key from the Enter key of the
    // number pad, and both are to open the document.
    m_aEnt->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    m_aIns = makeAction(QStringLiteral("aIns"), QKeySequence(Qt::Key_Insert), QStringLiteral("Создать"), m_tbIns,
                        [this] { CreateDocument(); });
    m_aOpe = makeAction(QStringLiteral("aOpe"), QKeySequence(Qt::Key_Backspace), QStringLiteral("Открыть"), m_tbOpe,
                        [this] { OpenDocument(); });
    m_aDel = makeAction(QStringLiteral("aDel"), QKeySequence(Qt::Key_Delete), QStringLiteral("Удалить"), m_tbDel,
                        [this] { DeleteDocuments(); });
    m_aTab = makeAction(
        QStringLiteral("aTab"), QKeySequence(Qt::Key_Tab), QStringLiteral("Метка"), nullptr, [this] { ToggleMark(); },
        false);
    m_aUp = makeAction(
        QStringLiteral("aUp"), QKeySequence(Qt::CTRL | Qt::Key_Up), QStringLiteral("Вверх [п/п]"), nullptr,
        [this] { MoveUp(); }, false);
    m_aDown = makeAction(
        QStringLiteral("aDown"), QKeySequence(Qt::CTRL | Qt::Key_Down), QStringLiteral("Вниз [п/п]"), nullptr,
        [this] { MoveDown(); }, false);
    m_aCpy = makeAction(QStringLiteral("aCpy"), QKeySequence(Qt::ALT | Qt::Key_C), QStringLiteral("Копия"), m_tbCpy,
                        [this] { CopyDocument(); });
    m_aZag = makeAction(QStringLiteral("aZag"), QKeySequence(Qt::ALT | Qt::Key_Z), QStringLiteral("Загрузить"), m_tbZag,
                        [this] { LoadRegister(); });
    // Not locking, as it only drops the menu down; the entry chosen there does the locking. The
    // button itself opens its menu at a click without triggering the action, so this handler
    // serves the key.
    m_aVig = makeAction(
        QStringLiteral("aVig"), QKeySequence(Qt::ALT | Qt::Key_V), QStringLiteral("Выгрузить"), m_tbVig,
        [this] { DropDownButton(m_tbVig); }, false);
    m_aSum = makeAction(QStringLiteral("aSum"), QKeySequence(Qt::ALT | Qt::Key_S), QStringLiteral("Сумма"), m_tbSum,
                        [this] { ShowTotals(); });
    m_aPrn = makeAction(
        QStringLiteral("aPrn"), QKeySequence(Qt::CTRL | Qt::Key_P), QStringLiteral("Печать"), m_tbPrn,
        [this] { DropDownButton(m_tbPrn); }, false);
    m_aFlt = makeAction(QStringLiteral("aFlt"), QKeySequence(Qt::ALT | Qt::Key_F), QStringLiteral("Фильтр"), m_tbFlt,
                        [this] { ChangeFilter(); });
    m_aAll = makeAction(
        QStringLiteral("aAll"), QKeySequence(Qt::CTRL | Qt::Key_A), QStringLiteral("Выделить все"), nullptr,
        [this] { SelectAll(); }, false);
    m_aLeft = makeAction(
        QStringLiteral("aLeft"), QKeySequence(), QString(), m_tbLeft, [this] { PrevColumnSet(m_g); }, false);
    m_aRight = makeAction(
        QStringLiteral("aRight"), QKeySequence(), QString(), m_tbRight, [this] { NextColumnSet(m_g); }, false);
    // Every column belongs to set 0: there is nothing to page through.
    m_aLeft->setVisible(false);
    m_aRight->setVisible(false);
    m_tb2->setVisible(false);

    // The drop-down menus of "Выгрузить" and "Печать".
    m_pmVig = new QMenu(this);
    m_pmVig->setObjectName(QStringLiteral("pmVig"));
    m_miClientBank = m_pmVig->addAction(QStringLiteral("Клиент-Банк"));
    m_miClientBank->setObjectName(QStringLiteral("miClientBank"));
    m_miLedger = m_pmVig->addAction(QStringLiteral("Vesk · Книга"));
    m_miLedger->setObjectName(QStringLiteral("miLedger"));
    m_aVig->setMenu(m_pmVig);
    m_pmPrn = new QMenu(this);
    m_pmPrn->setObjectName(QStringLiteral("pmPrn"));
    m_miPrintList = m_pmPrn->addAction(QStringLiteral("Список документов"));
    m_miPrintList->setObjectName(QStringLiteral("miPrintList"));
    m_aPrn->setMenu(m_pmPrn);
    // The entries of these two menus do not come from makeAction, so nothing locks the list for
    // them here: runExport and PrintList call runLocked themselves.
    connect(m_miClientBank, &QAction::triggered, this, [this] { guarded([this] { ExportClientBank(); }); });
    connect(m_miLedger, &QAction::triggered, this, [this] { guarded([this] { ExportLedger(); }); });
    connect(m_miPrintList, &QAction::triggered, this, [this] { guarded([this] { PrintList(); }); });

    // A double click goes through the Enter action and so gets the same locking. The test drops a
    // double click that arrives while another command has the actions disabled.
    connect(m_g, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_aEnt->isEnabled())
            m_aEnt->trigger();
    });

    // The list without a filter, on its last row.
    Dataset &ds = m_app.dm().qRADUR;
    OpenDocumentList(ds, DocumentFilter());
    // Must come before UpdateFilterCaption, which dereferences DataSet to read the filter back
    // from its parameters.
    SetDataSet(&ds);
    UpdateFilterCaption();
}

DocumentListWindow::~DocumentListWindow()
{
    // The pointer was set from an existing data module, so null means the module was destroyed
    // before this window, and the dataset went with it.
    if (!m_dmAlive)
        return;
    Dataset *ds = &m_dmAlive->qRADUR;
    // The dataset belongs to the data module and outlives the window. A row still being edited or
    // inserted is cancelled first, so that closing does not meet a half-typed document.
    guarded([ds] {
        if (ds->state() == Dataset::State::Edit || ds->state() == Dataset::State::Insert)
            ds->cancel();
        ds->close();
    });
}

// Builds three bands from top to bottom: the tool bars with the filter caption, the grid, which
// takes all spare height, and the hint bar. The hints need m_p2 and the context menu needs m_g, so
// each is made after its parent.
void DocumentListWindow::buildPanels()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_p1 = new QFrame(this);
    m_p1->setObjectName(QStringLiteral("p1"));
    m_p1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *top = new QHBoxLayout(m_p1);
    top->setContentsMargins(2, 2, 2, 0); // no bottom edge
    top->setSpacing(6);
    m_tb1 = new QToolBar(m_p1);
    m_tb1->setObjectName(QStringLiteral("tb1"));
    m_tbIns = toolButton(m_tb1, QStringLiteral("tbIns"));
    m_tbOpe = toolButton(m_tb1, QStringLiteral("tbOpe"));
    m_tbDel = toolButton(m_tb1, QStringLiteral("tbDel"));
    m_tbCpy = toolButton(m_tb1, QStringLiteral("tbCpy"));
    m_tb1->addSeparator();
    m_tbZag = toolButton(m_tb1, QStringLiteral("tbZag"));
    m_tbVig = toolButton(m_tb1, QStringLiteral("tbVig"));
    // With InstantPopup Qt opens the menu on the press and does not trigger the button's own
    // action.
    m_tbVig->setPopupMode(QToolButton::InstantPopup);
    m_tb1->addSeparator();
    m_tbSum = toolButton(m_tb1, QStringLiteral("tbSum"));
    m_tbPrn = toolButton(m_tb1, QStringLiteral("tbPrn"));
    m_tbPrn->setPopupMode(QToolButton::InstantPopup);
    m_tbFlt = toolButton(m_tb1, QStringLiteral("tbFlt"));
    top->addWidget(m_tb1);
    m_lFlt = new QLabel(m_p1);
    m_lFlt->setObjectName(QStringLiteral("lFlt"));
    m_lFlt->setStyleSheet(QStringLiteral("color: blue"));
    QFont f = m_lFlt->font();
    f.setBold(true);
    m_lFlt->setFont(f);
    // The stretch gives the caption all the width left over, which keeps the second tool bar at
    // the right edge.
    top->addWidget(m_lFlt, 1);
    m_tb2 = new QToolBar(m_p1);
    m_tb2->setObjectName(QStringLiteral("tb2"));
    m_tbLeft = toolButton(m_tb2, QStringLiteral("tbLeft"));
    m_tbRight = toolButton(m_tb2, QStringLiteral("tbRight"));
    top->addWidget(m_tb2);
    layout->addWidget(m_p1);

    m_g = new ListGrid(this);
    m_g->setObjectName(QStringLiteral("g"));
    m_g->setFrameShape(QFrame::NoFrame);
    SetMainGrid(m_g);
    m_g->setMultiSelect(true);
    layout->addWidget(m_g, 1);

    m_p2 = new QFrame(this);
    m_p2->setObjectName(QStringLiteral("p2"));
    m_p2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    layout->addWidget(m_p2);
    buildHints();

    m_pmGrid = AddGridMenu(m_g);
}

void DocumentListWindow::buildHints()
{
    // "^" stands for Ctrl, "~" for Alt: "   ~" then "c-копия" reads Alt+C, copy.
    auto *row = new QHBoxLayout(m_p2);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    const auto hint = [this](const QString &name, const QString &text) { AddHint(m_p2, name, text); };
    hint(QStringLiteral("lIns"), QStringLiteral("  Ins"));
    hint(QStringLiteral("lEnt"), QStringLiteral("  Ent:Bs"));
    hint(QStringLiteral("lDel"), QStringLiteral("  Del"));
    hint(QStringLiteral("lTb"), QStringLiteral("  Tb"));
    hint(QStringLiteral("lCtrlMove"), QStringLiteral("   ^ "));
    hint(QStringLiteral("lArrows"), QStringLiteral("↕"));
    hint(QStringLiteral("lMove"), QStringLiteral("-п/п"));
    hint(QStringLiteral("lAltC"), QStringLiteral("   ~"));
    hint(QStringLiteral("lCpy"), QStringLiteral("c-копия"));
    hint(QStringLiteral("lAltF"), QStringLiteral("   ~"));
    hint(QStringLiteral("lFltHint"), QStringLiteral("f-фильтр"));
    hint(QStringLiteral("lAltS"), QStringLiteral("  ~"));
    hint(QStringLiteral("lSum"), QStringLiteral("s-сумма"));
    row->addStretch(1);
    hint(QStringLiteral("lAltZ"), QStringLiteral("  ~"));
    hint(QStringLiteral("lZag"), QStringLiteral("z-загрузить"));
    hint(QStringLiteral("lAltV"), QStringLiteral("  ~"));
    hint(QStringLiteral("lVig"), QStringLiteral("v-выгрузить"));
    hint(QStringLiteral("lCtrlP"), QStringLiteral("  ^"));
    hint(QStringLiteral("lPrn"), QStringLiteral("p  "));
}

// `button` is null for a command that has only a key or a menu entry. `work` is copied into the
// locking handler, because the handler lives as long as the action and long after this call has
// returned.
QAction *DocumentListWindow::makeAction(const QString &name, const QKeySequence &key, const QString &caption,
                                        QToolButton *button, std::function<void()> work, bool locks)
{
    // A locking action runs with the others disabled and gives the grid the focus back.
    std::function<void()> handler = locks ? [this, work] { runLocked(work); } : std::move(work);
    QAction *a = AddListAction(this, m_alGrid, m_pmGrid, name, key, caption, button, std::move(handler));
    // The keys belong to the list only while it has the focus (not while the menu bar has it).
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return a;
}

void DocumentListWindow::runLocked(const std::function<void()> &work)
{
    RunWithActionsDisabled(m_alGrid, m_p2, work, [this] { m_g->setFocus(); });
}

// Without the focus in the grid the list's keys would be dead, since their shortcuts are limited
// to this window and its children.
void DocumentListWindow::showEvent(QShowEvent *event)
{
    ListWindowBase::showEvent(event);
    m_g->setFocus();
    // Opened from the menu bar, the bar gives the focus back to where it was when its command
    // has run: the grid takes it again afterwards.
    QTimer::singleShot(0, this, [this] { m_g->setFocus(); });
}

// The work date of the program goes into new documents and copies; when it is not a valid date,
// today's date stands in, so callers get a valid one either way.
QDate DocumentListWindow::WorkDate() const
{
    const QDate d = m_app.WorkDate();
    return d.isValid() ? d : QDate::currentDate();
}

// Shrinks a multiple selection to the current row instead of emptying it, so the row the next
// command works on stays highlighted. Only when there is no current row does nothing remain
// selected.
void DocumentListWindow::ClearSelection()
{
    const QModelIndex current = m_g->currentIndex();
    if (current.isValid())
        m_g->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        m_g->clearSelection();
}

// The selection is reset after the rows are read again, because only then is the current row the
// one the list ends up on.
void DocumentListWindow::RefreshList(const QVariant &key)
{
    RefreshDocumentList(*DataSet, key);
    ClearSelection();
}

// The window keeps no filter of its own: the caption is derived from the dataset's parameters and
// has to be rebuilt whenever they change.
void DocumentListWindow::UpdateFilterCaption()
{
    m_lFlt->setText(DocumentFilter::fromDataset(*DataSet).caption());
}

// The operation of the current row decides between the two cards, so the dataset must already
// stand on the document, inserted or opened, before this is called. The lock passes to the card; a
// new document and a copy come with an empty pointer. `mode` is handed on unchanged: 1 for a copy,
// 0 otherwise.
int DocumentListWindow::showCard(quint8 mode, std::unique_ptr<DocumentLock> lock)
{
    const QString oper = DataSet->value(col::Operation).toString();
    DatasetCard *card = nullptr;
    if (documentKind(oper).paymentCard)
        card = new PaymentOrderCard(this, DataSet, m_app, std::move(lock));
    else
        card = new StatementEntryCard(this, DataSet, m_app, std::move(lock));
    // On "OK" the list reads the card's row again, and nothing else (see settleAfterCard).
    return ExecRowCard(card, 0, mode, m_g);
}

// `key` is the document the card was opened for, `previousRow` the row the list stood on before.
// Example: the list stood on row 7, the last of eight, and that document is gone; with seven rows
// left, min(7, 6) moves to row 6. With no previous row, or an empty list, the position is left
// alone.
void DocumentListWindow::settleAfterCard(const QVariant &key, int previousRow)
{
    // The key is compared and not just the row number, since after a discarded insert the dataset
    // may stand on some other document.
    if (DataSet->recNo() >= 0 && DataSet->value(col::Key) == key) {
        // Stored: it stays where it is, unless its book date or the filter put it elsewhere.
        if (!DocumentFitsInPlace(*DataSet, DataSet->recNo()))
            RefreshList(key);
    } else if (previousRow >= 0 && !DataSet->isEmpty()) {
        // Discarded (or gone): back to where the list was.
        DataSet->moveTo(qMin(previousRow, DataSet->recordCount() - 1));
    }
    ClearSelection();
}

void DocumentListWindow::CreateDocument()
{
    ClearSelection();
    const QString oper = ChooseOperation(this, QStringLiteral("RADUR"));
    if (oper.isEmpty())
        return;
    // Read before the insert, which makes the new row the current one; afterwards the place to
    // return to would be lost.
    const int previousRow = DataSet->recNo();
    // The key is fixed before the row exists, so settleAfterCard can tell whether the document is
    // still there once the card has closed.
    const int key = m_app.appData().NewKey();
    InsertNewDocument(*DataSet, key, oper, WorkDate());
    showCard(0, {});
    settleAfterCard(key, previousRow);
}

void DocumentListWindow::OpenDocument()
{
    if (DataSet->isEmpty() || DataSet->recNo() < 0)
        return;
    ClearSelection();
    // Copied now, because the refresh below may take the row out of the list, and its key could
    // then no longer be read.
    const QVariant key = DataSet->value(col::Key);
    // While the card is open the document is held, so that a second user gets the lock message
    // instead of writing over this one's changes.
    const int row = DataSet->recNo();
    auto lock = std::make_unique<DocumentLock>(m_app.appData().db());
    // What is stored now, not what the list read earlier; a document another user deleted
    // meanwhile leaves the list instead.
    if (!lock->acquire(key.toInt()) || !DataSet->refresh()) {
        // Serves both failures. If the lock was refused, the row still carries the key and the
        // list stays on it; if the document has been deleted, the row number finds a neighbour.
        settleAfterCard(key, row);
        return;
    }
    showCard(0, std::move(lock)); // the card lets go of it when it closes
    settleAfterCard(key, row);
}

void DocumentListWindow::DeleteDocuments()
{
    // The selection is not reduced to one row first, as it is in the commands for a single
    // document: the selected rows are what is to be deleted.
    DeleteSelected(0);
}

// Takes the row by number because several rows can be selected, and the one asked about need not
// be the current one.
QStringList DocumentListWindow::DeleteRowQuestion(int row) const
{
    return DataSet ? SentDocumentDeleteQuestion(*DataSet, row) : QStringList();
}

void DocumentListWindow::ToggleMark()
{
    ClearSelection();
    ToggleDocumentMark(*DataSet);
}

void DocumentListWindow::MoveUp()
{
    // The first call leaves only the document being moved selected; the second does the same for
    // the row that is current after the move, whose position may have changed.
    ClearSelection();
    MoveDocument(*DataSet, m_app.appData().db(), DocumentMove::Up);
    ClearSelection();
}

void DocumentListWindow::MoveDown()
{
    ClearSelection();
    MoveDocument(*DataSet, m_app.appData().db(), DocumentMove::Down);
    ClearSelection();
}

void DocumentListWindow::CopyDocument()
{
    if (DataSet->isEmpty() || DataSet->recNo() < 0)
        return;
    ClearSelection();
    if (!ShowYesNo(0, m_g, QString(), QStringLiteral("Копировать"), QString(), 1))
        return;
    const int previousRow = DataSet->recNo();
    const int key = m_app.appData().NewKey();
    // The copy gets its own key and the work date. Without an inserted row there is nothing to
    // show, so a failure ends the command before the card.
    if (!InsertDocumentCopy(*DataSet, m_app.appData().db(), key, WorkDate()))
        return;
    showCard(1, {});
    settleAfterCard(key, previousRow);
}

// Bundles what an action needs from the window. The dataset goes in as the list's own, so an
// action that walks it moves the list's current row; runKeepingRow exists to undo that.
DocumentActionContext DocumentListWindow::context(const QString &templateName)
{
    return DocumentActionContext{m_g, m_app, *DataSet, templateName};
}

void DocumentListWindow::LoadRegister()
{
    ClearSelection();
    DocumentActionContext c = context();
    RunDocumentAction(DocumentAction::LoadRegister, c);
    // Runs whatever the outcome of the loading, so the list also shows documents stored before a
    // loading that stopped halfway.
    RefreshList();
}

void DocumentListWindow::runKeepingRow(DocumentAction action, const QString &templateName)
{
    // The action walks the list's dataset (an export or a preview reads every row): the grid does
    // not follow it, and the list stands on the same document afterwards, whatever the action did.
    const QVariant key = DataSet->recNo() >= 0 ? DataSet->value(col::Key) : QVariant();
    m_g->setUpdatesEnabled(false);
    // A destructor does the restoring, so it also happens when the action leaves by an exception;
    // otherwise the grid would stay frozen. The row is sought by key, as the action may have
    // changed the row numbers. With no current row at the start, or a dataset closed meanwhile,
    // only the painting is switched on again.
    struct Resume {
        DocumentListWindow *fm;
        QVariant key;
        ~Resume()
        {
            if (fm->DataSet->isOpen() && !value::isNull(key))
                fm->DataSet->locate(fm->DataSet->keyField(), key);
            // After the locate, so the first repaint already shows the right row.
            fm->m_g->setUpdatesEnabled(true);
        }
    } resume{this, key};
    DocumentActionContext c = context(templateName);
    RunDocumentAction(action, c);
}

// An empty list ends the command at once, and the menu does not open again either.
void DocumentListWindow::runExport(DocumentAction action, QAction *entry)
{
    if (DataSet->isEmpty())
        return;
    runLocked([this, action] {
        ClearSelection();
        runKeepingRow(action, QString());
    });
    // Outside runLocked, which gives the focus back to the grid; the menu has to open after that.
    reopenMenu(m_tbVig, m_pmVig, entry);
}

void DocumentListWindow::ExportClientBank()
{
    runExport(DocumentAction::ExportClientBank, m_miClientBank);
}

void DocumentListWindow::ExportLedger()
{
    runExport(DocumentAction::ExportLedger, m_miLedger);
}

void DocumentListWindow::PrintList()
{
    // Unlike the exports, this leaves the selection as it is and also runs for an empty list.
    runLocked([this] { runKeepingRow(DocumentAction::PrintList, QStringLiteral("p_radur")); });
    reopenMenu(m_tbPrn, m_pmPrn, m_miPrintList);
}

// The zero timer waits until the handler of the entry has returned and the menu has finished
// closing. The window is the timer's context, so if it is destroyed first, the call with its
// captured pointers is dropped.
void DocumentListWindow::reopenMenu(QToolButton *button, QMenu *menu, QAction *entry)
{
    // The menu opens again with the entry just used highlighted: Enter repeats it, Esc leaves.
    QTimer::singleShot(0, this, [button, menu, entry] {
        // The window may have been hidden or left in the meantime, and a menu must not pop up for
        // a button nobody sees.
        if (!button->isVisible())
            return;
        DropDownButton(button);
        menu->setActiveAction(entry);
    });
}

void DocumentListWindow::ShowTotals()
{
    ClearSelection();
    ExecCard(new DocumentTotalsCard(this, DataSet, m_app), 0, 0, m_g);
}

void DocumentListWindow::ChangeFilter()
{
    // Any result but mrOk means the filter card wrote nothing to the dataset, so there is no
    // reason to read the rows again.
    if (ExecCard(new DocumentFilterCard(this, DataSet, m_app), 0, 0, m_g) != mrOk)
        return;
    // Emptied before the rows are read, so the old filter text does not stand over the new rows;
    // the new text follows once they are there.
    m_lFlt->clear();
    RefreshList();
    UpdateFilterCaption();
}

// Useful for deleting: commands for a single document call ClearSelection first and fall back to
// the current row.
void DocumentListWindow::SelectAll()
{
    m_g->selectAll();
}
