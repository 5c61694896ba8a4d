#include "documents/ui/DocumentListWindow.h"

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

const QColor kGreyDate(128, 128, 128);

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

DocumentListWindow::DocumentListWindow(QWidget *owner, AppData &vdm, ProgramDatasets &dm, WorkDateSource workDate)
    : ListWindowBase(owner), m_vdm(vdm), m_dm(dm), m_dmAlive(&dm), m_workDate(std::move(workDate))
{
    setObjectName(QStringLiteral("TBANKS_fm"));
    // A child window of the main window: no frame, no caption, no border icons.
    setWindowFlags(Qt::Widget);
    setWindowTitle(QString());

    buildPanels();

    // The nine columns, all in column set 0; the mark as a check box.
    for (const DocumentListColumn &c : DocumentListColumns())
        AddGridColumn(g, 0, c.field, QString(), c.title, c.alignment, c.width);
    g->setCheckBoxColumn(DocumentMarkField(), 1, 0);
    const int dateColumn = g->datasetModel()->columnOf(col::EntryDateShown);
    g->datasetModel()->setStyleHook([this, dateColumn](int row, int column, DatasetModel::CellStyle &style) {
        if (column == dateColumn && DataSet && BookDateIsDocumentDate(*DataSet, row))
            style.foreground = kGreyDate;
    });

    aEsc = makeAction(
        QStringLiteral("aEsc"), QKeySequence(Qt::Key_Escape), QString(), nullptr, [this] { emit closeRequested(); },
        false);
    aEnt = makeAction(QStringLiteral("aEnt"), QKeySequence(Qt::Key_Return), QStringLiteral("Выбрать"), nullptr,
                      [this] { OpenDocument(); });
    aEnt->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    aIns = makeAction(QStringLiteral("aIns"), QKeySequence(Qt::Key_Insert), QStringLiteral("Создать"), tbIns,
                      [this] { CreateDocument(); });
    aOpe = makeAction(QStringLiteral("aOpe"), QKeySequence(Qt::Key_Backspace), QStringLiteral("Открыть"), tbOpe,
                      [this] { OpenDocument(); });
    aDel = makeAction(QStringLiteral("aDel"), QKeySequence(Qt::Key_Delete), QStringLiteral("Удалить"), tbDel,
                      [this] { DeleteDocuments(); });
    aTab = makeAction(
        QStringLiteral("aTab"), QKeySequence(Qt::Key_Tab), QStringLiteral("Метка"), nullptr, [this] { ToggleMark(); },
        false);
    aUp = makeAction(
        QStringLiteral("aUp"), QKeySequence(Qt::CTRL | Qt::Key_Up), QStringLiteral("Вверх [п/п]"), nullptr,
        [this] { MoveUp(); }, false);
    aDown = makeAction(
        QStringLiteral("aDown"), QKeySequence(Qt::CTRL | Qt::Key_Down), QStringLiteral("Вниз [п/п]"), nullptr,
        [this] { MoveDown(); }, false);
    aCpy = makeAction(QStringLiteral("aCpy"), QKeySequence(Qt::ALT | Qt::Key_C), QStringLiteral("Копия"), tbCpy,
                      [this] { CopyDocument(); });
    aZag = makeAction(QStringLiteral("aZag"), QKeySequence(Qt::ALT | Qt::Key_Z), QStringLiteral("Загрузить"), tbZag,
                      [this] { LoadRegister(); });
    aVig = makeAction(
        QStringLiteral("aVig"), QKeySequence(Qt::ALT | Qt::Key_V), QStringLiteral("Выгрузить"), tbVig,
        [this] { DropDownButton(tbVig); }, false);
    aSum = makeAction(QStringLiteral("aSum"), QKeySequence(Qt::ALT | Qt::Key_S), QStringLiteral("Сумма"), tbSum,
                      [this] { ShowTotals(); });
    aPrn = makeAction(
        QStringLiteral("aPrn"), QKeySequence(Qt::CTRL | Qt::Key_P), QStringLiteral("Печать"), tbPrn,
        [this] { DropDownButton(tbPrn); }, false);
    aFlt = makeAction(QStringLiteral("aFlt"), QKeySequence(Qt::ALT | Qt::Key_F), QStringLiteral("Фильтр"), tbFlt,
                      [this] { ChangeFilter(); });
    aAll = makeAction(
        QStringLiteral("aAll"), QKeySequence(Qt::CTRL | Qt::Key_A), QStringLiteral("Выделить все"), nullptr,
        [this] { SelectAll(); }, false);
    aLeft = makeAction(
        QStringLiteral("aLeft"), QKeySequence(), QString(), tbLeft, [this] { PrevColumnSet(g); }, false);
    aRight = makeAction(
        QStringLiteral("aRight"), QKeySequence(), QString(), tbRight, [this] { NextColumnSet(g); }, false);
    // Every column belongs to set 0: there is nothing to page through.
    aLeft->setVisible(false);
    aRight->setVisible(false);
    tb2->setVisible(false);

    // The drop-down menus of "Выгрузить" and "Печать".
    pmVig = new QMenu(this);
    pmVig->setObjectName(QStringLiteral("pmVig"));
    miClientBank = pmVig->addAction(QStringLiteral("Клиент-Банк"));
    miClientBank->setObjectName(QStringLiteral("miClientBank"));
    miLedger = pmVig->addAction(QStringLiteral("Vesk · Книга"));
    miLedger->setObjectName(QStringLiteral("miLedger"));
    aVig->setMenu(pmVig);
    pmPrn = new QMenu(this);
    pmPrn->setObjectName(QStringLiteral("pmPrn"));
    miPrintList = pmPrn->addAction(QStringLiteral("Список документов"));
    miPrintList->setObjectName(QStringLiteral("miPrintList"));
    aPrn->setMenu(pmPrn);
    connect(miClientBank, &QAction::triggered, this, [this] { guarded([this] { ExportClientBank(); }); });
    connect(miLedger, &QAction::triggered, this, [this] { guarded([this] { ExportLedger(); }); });
    connect(miPrintList, &QAction::triggered, this, [this] { guarded([this] { PrintList(); }); });

    connect(g, &QAbstractItemView::doubleClicked, this, [this] {
        if (aEnt->isEnabled())
            aEnt->trigger();
    });

    // The list without a filter, on its last row.
    Dataset &ds = m_dm.qRADUR;
    OpenDocumentList(ds, DocumentFilter());
    SetDataSet(&ds);
    UpdateFilterCaption();
}

DocumentListWindow::~DocumentListWindow()
{
    if (!m_dmAlive)
        return;
    Dataset *ds = &m_dm.qRADUR;
    guarded([ds] {
        if (ds->state() == Dataset::State::Edit || ds->state() == Dataset::State::Insert)
            ds->cancel();
        ds->close();
    });
}

void DocumentListWindow::buildPanels()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    p1 = new QFrame(this);
    p1->setObjectName(QStringLiteral("p1"));
    p1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    auto *top = new QHBoxLayout(p1);
    top->setContentsMargins(2, 2, 2, 0); // no bottom edge
    top->setSpacing(6);
    tb1 = new QToolBar(p1);
    tb1->setObjectName(QStringLiteral("tb1"));
    tbIns = toolButton(tb1, QStringLiteral("tbIns"));
    tbOpe = toolButton(tb1, QStringLiteral("tbOpe"));
    tbDel = toolButton(tb1, QStringLiteral("tbDel"));
    tbCpy = toolButton(tb1, QStringLiteral("tbCpy"));
    tb1->addSeparator();
    tbZag = toolButton(tb1, QStringLiteral("tbZag"));
    tbVig = toolButton(tb1, QStringLiteral("tbVig"));
    tbVig->setPopupMode(QToolButton::InstantPopup);
    tb1->addSeparator();
    tbSum = toolButton(tb1, QStringLiteral("tbSum"));
    tbPrn = toolButton(tb1, QStringLiteral("tbPrn"));
    tbPrn->setPopupMode(QToolButton::InstantPopup);
    tbFlt = toolButton(tb1, QStringLiteral("tbFlt"));
    top->addWidget(tb1);
    lFlt = new QLabel(p1);
    lFlt->setObjectName(QStringLiteral("lFlt"));
    lFlt->setStyleSheet(QStringLiteral("color: blue"));
    QFont f = lFlt->font();
    f.setBold(true);
    lFlt->setFont(f);
    top->addWidget(lFlt, 1);
    tb2 = new QToolBar(p1);
    tb2->setObjectName(QStringLiteral("tb2"));
    tbLeft = toolButton(tb2, QStringLiteral("tbLeft"));
    tbRight = toolButton(tb2, QStringLiteral("tbRight"));
    top->addWidget(tb2);
    layout->addWidget(p1);

    g = new ListGrid(this);
    g->setObjectName(QStringLiteral("g"));
    g->setFrameShape(QFrame::NoFrame);
    SetMainGrid(g);
    g->setMultiSelect(true);
    layout->addWidget(g, 1);

    p2 = new QFrame(this);
    p2->setObjectName(QStringLiteral("p2"));
    p2->setFrameStyle(QFrame::Panel | QFrame::Raised);
    layout->addWidget(p2);
    buildHints();

    pmGrid = AddGridMenu(g);
}

void DocumentListWindow::buildHints()
{
    // "^" stands for Ctrl, "~" for Alt: "   ~" then "c-копия" reads Alt+C, copy.
    auto *row = new QHBoxLayout(p2);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(0);
    const auto hint = [this](const QString &name, const QString &text) { AddHint(p2, name, text); };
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

QAction *DocumentListWindow::makeAction(const QString &name, const QKeySequence &key, const QString &caption,
                                        QToolButton *button, std::function<void()> work, bool locks)
{
    // A locking action runs with the others disabled and gives the grid the focus back.
    std::function<void()> handler = locks ? [this, work] { runLocked(work); } : std::move(work);
    QAction *a = AddListAction(this, alGrid, pmGrid, name, key, caption, button, std::move(handler));
    // The keys belong to the list only while it has the focus (not while the menu bar has it).
    a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    return a;
}

void DocumentListWindow::runLocked(const std::function<void()> &work)
{
    RunWithActionsDisabled(alGrid, p2, work, [this] { g->setFocus(); });
}

void DocumentListWindow::showEvent(QShowEvent *event)
{
    ListWindowBase::showEvent(event);
    g->setFocus();
    // Opened from the menu bar, the bar gives the focus back to where it was when its command
    // has run: the grid takes it again afterwards.
    QTimer::singleShot(0, this, [this] { g->setFocus(); });
}

QDate DocumentListWindow::WorkDate() const
{
    const QDate d = m_workDate ? m_workDate() : QDate();
    return d.isValid() ? d : QDate::currentDate();
}

void DocumentListWindow::ClearSelection()
{
    const QModelIndex current = g->currentIndex();
    if (current.isValid())
        g->selectionModel()->select(current, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    else
        g->clearSelection();
}

void DocumentListWindow::RefreshList(const QVariant &key)
{
    RefreshDocumentList(*DataSet, key);
    ClearSelection();
}

void DocumentListWindow::UpdateFilterCaption()
{
    lFlt->setText(DocumentFilter::fromDataset(*DataSet).caption());
}

int DocumentListWindow::showCard(quint8 mode, std::unique_ptr<DocumentLock> lock)
{
    const QString oper = DataSet->value(col::Operation).toString();
    DatasetCard *card = nullptr;
    if (documentKind(oper).paymentCard)
        card = new PaymentOrderCard(this, DataSet, m_vdm, m_dm, std::move(lock));
    else
        card = new StatementEntryCard(this, DataSet, m_vdm, m_dm, std::move(lock));
    // On "OK" the list reads the card's row again, and nothing else (see settleAfterCard).
    return ExecRowCard(card, 0, mode, g);
}

void DocumentListWindow::settleAfterCard(const QVariant &key, int previousRow)
{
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
    const int previousRow = DataSet->recNo();
    const int key = m_vdm.NewKey();
    InsertNewDocument(*DataSet, key, oper, WorkDate());
    showCard(0, {});
    settleAfterCard(key, previousRow);
}

void DocumentListWindow::OpenDocument()
{
    if (DataSet->isEmpty() || DataSet->recNo() < 0)
        return;
    ClearSelection();
    const QVariant key = DataSet->value(col::Key);
    // While the card is open the document is held, so that a second user gets the lock message
    // instead of writing over this one's changes.
    const int row = DataSet->recNo();
    auto lock = std::make_unique<DocumentLock>(m_vdm.db());
    // What is stored now, not what the list read earlier; a document another user deleted
    // meanwhile leaves the list instead.
    if (!lock->acquire(key.toInt()) || !DataSet->refresh()) {
        settleAfterCard(key, row);
        return;
    }
    showCard(0, std::move(lock)); // the card lets go of it when it closes
    settleAfterCard(key, row);
}

void DocumentListWindow::DeleteDocuments()
{
    DeleteSelected(0);
}

void DocumentListWindow::ToggleMark()
{
    ClearSelection();
    ToggleDocumentMark(*DataSet);
}

void DocumentListWindow::MoveUp()
{
    ClearSelection();
    MoveDocument(*DataSet, m_vdm.db(), DocumentMove::Up);
    ClearSelection();
}

void DocumentListWindow::MoveDown()
{
    ClearSelection();
    MoveDocument(*DataSet, m_vdm.db(), DocumentMove::Down);
    ClearSelection();
}

void DocumentListWindow::CopyDocument()
{
    if (DataSet->isEmpty() || DataSet->recNo() < 0)
        return;
    ClearSelection();
    if (!ShowYesNo(0, g, QString(), QStringLiteral("Копировать"), QString(), 1))
        return;
    const int previousRow = DataSet->recNo();
    const int key = m_vdm.NewKey();
    if (!InsertDocumentCopy(*DataSet, m_vdm.db(), key, WorkDate()))
        return;
    showCard(1, {});
    settleAfterCard(key, previousRow);
}

DocumentActionContext DocumentListWindow::context(const QString &templateName)
{
    return DocumentActionContext{g, m_vdm, m_dm, *DataSet, templateName};
}

void DocumentListWindow::LoadRegister()
{
    ClearSelection();
    DocumentActionContext c = context();
    RunDocumentAction(DocumentAction::LoadRegister, c);
    RefreshList();
}

void DocumentListWindow::runKeepingRow(DocumentAction action, const QString &templateName)
{
    // The action walks the list's dataset (an export or a preview reads every row): the grid does
    // not follow it, and the list stands on the same document afterwards, whatever the action did.
    const QVariant key = DataSet->recNo() >= 0 ? DataSet->value(col::Key) : QVariant();
    g->setUpdatesEnabled(false);
    struct Resume {
        DocumentListWindow *fm;
        QVariant key;
        ~Resume()
        {
            if (fm->DataSet->isOpen() && !value::isNull(key))
                fm->DataSet->locate(fm->DataSet->keyField(), key);
            fm->g->setUpdatesEnabled(true);
        }
    } resume{this, key};
    DocumentActionContext c = context(templateName);
    RunDocumentAction(action, c);
}

void DocumentListWindow::runExport(DocumentAction action, QAction *entry)
{
    if (DataSet->isEmpty())
        return;
    runLocked([this, action] {
        ClearSelection();
        runKeepingRow(action, QString());
    });
    reopenMenu(tbVig, pmVig, entry);
}

void DocumentListWindow::ExportClientBank()
{
    runExport(DocumentAction::ExportClientBank, miClientBank);
}

void DocumentListWindow::ExportLedger()
{
    runExport(DocumentAction::ExportLedger, miLedger);
}

void DocumentListWindow::PrintList()
{
    runLocked([this] { runKeepingRow(DocumentAction::PrintList, QStringLiteral("p_radur")); });
    reopenMenu(tbPrn, pmPrn, miPrintList);
}

void DocumentListWindow::reopenMenu(QToolButton *button, QMenu *menu, QAction *entry)
{
    // The menu opens again with the entry just used highlighted: Enter repeats it, Esc leaves.
    QTimer::singleShot(0, this, [button, menu, entry] {
        if (!button->isVisible())
            return;
        DropDownButton(button);
        menu->setActiveAction(entry);
    });
}

void DocumentListWindow::ShowTotals()
{
    ClearSelection();
    ExecCard(new DocumentTotalsCard(this, DataSet, m_vdm), 0, 0, g);
}

void DocumentListWindow::ChangeFilter()
{
    if (ExecCard(new DocumentFilterCard(this, DataSet, m_vdm, m_dm), 0, 0, g) != mrOk)
        return;
    lFlt->clear();
    RefreshList();
    UpdateFilterCaption();
}

void DocumentListWindow::SelectAll()
{
    g->selectAll();
}
