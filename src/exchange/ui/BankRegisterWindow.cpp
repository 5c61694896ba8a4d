/*
 * Runs the list window of loaded bank documents. The constructor builds the toolbar, grid,
 * full-name line, key hints and actions, then rechecks the rows against the book and opens the
 * shared dataset qBANKB, which the destructor closes again. Actions other than closing go through
 * runAction, which keeps the rest disabled meanwhile. Work that changes the database past the
 * dataset, such as loading, accepting or assigning a client, is followed by reread, which reopens
 * the dataset and finds the row again by its key.
 */
#include "exchange/ui/BankRegisterWindow.h"

#include "app/AppContext.h"
#include "app/AppData.h"
#include "data/Columns.h"
#include "data/Dataset.h"
#include "data/ProgramDatasets.h"
#include "exchange/BankRegister.h"
#include "exchange/ui/RegisterRowCard.h"
#include "exchange/ui/AcceptanceCard.h"
#include "exchange/ui/StatementImportCard.h"
#include "exchange/ui/NewClientCard.h"
#include "uikit/WaitCursor.h"
#include "uikit/YesNoDialog.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

constexpr int kWidth = 795;

} // namespace

BankRegisterWindow::BankRegisterWindow(QWidget *owner, AppContext &app) : ListWindowBase(owner), m_app(app)
{
    setObjectName(QStringLiteral("TBANKB_fm"));
    setWindowTitle(QStringLiteral("  Документы \"Банк-Клиент\""));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_tb1 = new QToolBar(this);
    m_tb1->setObjectName(QStringLiteral("tb1"));
    const auto toolButton = [this](const QString &name) { return AddToolButton(m_tb1, name); };
    m_tbOpe = toolButton(QStringLiteral("tbOpe"));
    m_tbDel = toolButton(QStringLiteral("tbDel"));
    m_tb1->addSeparator();
    m_tbMet = toolButton(QStringLiteral("tbMet"));
    m_tb1->addSeparator();
    m_tbZag = toolButton(QStringLiteral("tbZag"));
    m_tbPri = toolButton(QStringLiteral("tbPri"));
    m_tb1->addSeparator();
    m_tbKli = toolButton(QStringLiteral("tbKli"));
    layout->addWidget(m_tb1);

    m_grid = new ListGrid(this);
    m_grid->setObjectName(QStringLiteral("g"));
    SetMainGrid(m_grid);
    m_grid->setMultiSelect(true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The widths of the form, or what the grid's font needs for the column's widest text.
    const auto width = [this](int designed, const QString &widest) {
        // The larger of the two wins: a sample text 50 pixels wide gives 62 and replaces a
        // designed width of 59, while one of 40 gives 52 and leaves the 59.
        return qMax(designed, m_grid->fontMetrics().horizontalAdvance(widest) + 12);
    };
    AddGridColumn(m_grid, 0, col::Status, QString(), QString(), 1, 16);
    // The mark is stored as text: "*" shows as checked and an empty string as unchecked. RowColour
    // tests for the same "*".
    m_grid->setCheckBoxColumn(col::Status, QStringLiteral("*"), QString());
    AddGridColumn(m_grid, 0, col::EntryDateShown, QString(), QStringLiteral("Дата"), 1, width(59, "00.00.00"));
    AddGridColumn(m_grid, 0, QString(), QString(), QString(), 1, 24);
    AddGridColumn(m_grid, 0, col::DocumentShown, QString(), QStringLiteral("Документ"), 0,
                  width(116, "00.00.00,  00000000"));
    AddGridColumn(m_grid, 0, col::Client, QString(), QStringLiteral("Клиент"), 0, 158);
    AddGridColumn(m_grid, 0, col::DebitShown, QString(), QStringLiteral("Дебет"), 2, width(86, "0000000-00 "));
    AddGridColumn(m_grid, 0, col::CreditShown, QString(), QStringLiteral("Кредит"), 2, width(86, "0000000-00 "));
    AddGridColumn(m_grid, 0, col::SubAccountShown, QString(), QStringLiteral("к.сч"), 1, width(38, "00.00"));
    AddGridColumn(m_grid, 0, col::Purpose, QString(), QStringLiteral("Назначение"), 0, 0);
    // Values are read by the row being painted with valueAt, not from the current row, so painting
    // does not move the cursor. The null check covers the time before SetDataSet below.
    m_grid->datasetModel()->setStyleHook([this](int row, int column, DatasetModel::CellStyle &style) {
        if (!DataSet)
            return;
        const QString simp = DataSet->valueAt(row, DataSet->fieldIndex(col::BookMatch)).toString();
        const QString sts = DataSet->valueAt(row, DataSet->fieldIndex(col::Status)).toString();
        style.foreground = RowColour(simp, sts, m_grid->datasetModel()->column(column).field);
    });
    layout->addWidget(m_grid, 1);

    m_lPLATE = new QLabel(this);
    m_lPLATE->setObjectName(QStringLiteral("lPLATE"));
    m_lPLATE->setFont(m_grid->font());
    m_lPLATE->setFrameShape(QFrame::Panel);
    m_lPLATE->setFrameShadow(QFrame::Sunken);
    m_lPLATE->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(m_lPLATE);

    m_p2 = new QWidget(this);
    m_p2->setObjectName(QStringLiteral("p2"));
    auto *legend = new QHBoxLayout(m_p2);
    legend->setContentsMargins(4, 2, 4, 2);
    legend->setSpacing(0);
    AddHint(m_p2, QStringLiteral("lEntBs"), QStringLiteral("  Ent:Bs"));
    AddHint(m_p2, QStringLiteral("lDel"), QStringLiteral("  Del"));
    AddHint(m_p2, QStringLiteral("lAlt1"), QStringLiteral("   ~"));
    AddHint(m_p2, QStringLiteral("lMet"), QStringLiteral("a:Tb"));
    AddHint(m_p2, QStringLiteral("lAlt2"), QStringLiteral("  ~"));
    AddHint(m_p2, QStringLiteral("lKli"), QStringLiteral("k-клиент [новый]"));
    legend->addStretch(1);
    AddHint(m_p2, QStringLiteral("lAlt3"), QStringLiteral("~"));
    AddHint(m_p2, QStringLiteral("lZag"), QStringLiteral("z-загрузить"));
    AddHint(m_p2, QStringLiteral("lCtrl"), QStringLiteral("  ^"));
    AddHint(m_p2, QStringLiteral("lPri"), QStringLiteral("z-принять  "));
    layout->addWidget(m_p2);

    // The menu has to exist before the first makeAction call, which passes m_pmGrid on to
    // AddListAction. The tool buttons are made earlier for the same reason.
    m_pmGrid = AddGridMenu(m_grid);

    m_aEsc = makeAction(QStringLiteral("aEsc"), QKeySequence(Qt::Key_Escape), QString(), nullptr,
                        [this] { done(mrCancel); });
    m_aEnt = makeAction(QStringLiteral("aEnt"), QKeySequence(Qt::Key_Return), QStringLiteral("Выбрать"), nullptr,
                        [this] { OpenRow(); });
    // Replaces the single shortcut given above, so that Enter on the numeric keypad opens the row
    // as well as the main Return key.
    m_aEnt->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    m_aOpe = makeAction(QStringLiteral("aOpe"), QKeySequence(Qt::Key_Backspace), QStringLiteral("Открыть"), m_tbOpe,
                        [this] { OpenRow(); });
    m_aDel = makeAction(QStringLiteral("aDel"), QKeySequence(Qt::Key_Delete), QStringLiteral("Удалить"), m_tbDel,
                        [this] { DeleteRows(); });
    m_aMet = makeAction(QStringLiteral("aMet"), QKeySequence(Qt::Key_Tab), QStringLiteral("Метка"), nullptr,
                        [this] { ToggleRowMark(); });
    m_aMets = makeAction(QStringLiteral("aMets"), QKeySequence(Qt::ALT | Qt::Key_A), QStringLiteral("Метки"), m_tbMet,
                         [this] { DropMarksMenu(); });
    m_aZag = makeAction(QStringLiteral("aZag"), QKeySequence(Qt::ALT | Qt::Key_Z), QStringLiteral("Загрузить"), m_tbZag,
                        [this] { Load(); });
    m_aPri = makeAction(QStringLiteral("aPri"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                        QStringLiteral("Принять \"отмеченные\""), m_tbPri, [this] { Accept(); });
    m_aKli = makeAction(QStringLiteral("aKli"), QKeySequence(Qt::ALT | Qt::Key_K), QStringLiteral("Клиент [новый]"),
                        m_tbKli, [this] { NewClient(); });
    m_aAll = makeAction(QStringLiteral("aAll"), QKeySequence(Qt::CTRL | Qt::Key_A), QStringLiteral("Выделить все"),
                        nullptr, [this] { SelectAll(); });
    // A double click goes through the action instead of calling OpenRow directly. While another
    // action runs, aEnt is disabled and the click is ignored, so no second card opens on top.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] {
        if (m_aEnt->isEnabled())
            m_aEnt->trigger();
    });

    m_pmMet = new QMenu(this);
    m_pmMet->setObjectName(QStringLiteral("pmMet"));
    // The two menu items are not made by makeAction, so they wrap their work in runAction
    // themselves.
    m_miSetAll =
        NewMenuItem(1, QStringLiteral("Установить [все]"), [this] { runAction([this] { SetAllMarks(true); }); });
    m_miResetAll =
        NewMenuItem(2, QStringLiteral("Сбросить [все]"), [this] { runAction([this] { SetAllMarks(false); }); });
    m_miSetAll->setObjectName(QStringLiteral("miSetAll"));
    m_miResetAll->setObjectName(QStringLiteral("miResetAll"));
    m_pmMet->addAction(m_miSetAll);
    m_pmMet->addAction(m_miResetAll);
    m_tbMet->setMenu(m_pmMet);
    // With DelayedPopup a short click stays an ordinary button click, and only holding the button
    // down makes Qt drop the menu itself.
    m_tbMet->setPopupMode(QToolButton::DelayedPopup);

    PlaceRegister(this);

    // The book may have changed since the import: every row is checked against it again.
    RecheckRegister(m_app.appData().db());
    // The dataset belongs to the program's data module and may still be open from elsewhere.
    // Closing it first makes open() read the rows anew, with the results of the recheck.
    Dataset &ds = m_app.dm().qBANKB;
    ds.close();
    ds.open();
    SetDataSet(&ds);
    // currentChanged covers moving to another row and rowChanged covers new values in the same
    // row; the name line depends on both.
    connect(&ds, &Dataset::currentChanged, this, [this] { showPlate(); });
    connect(&ds, &Dataset::rowChanged, this, [this] { showPlate(); });
    ds.first();
    // Called directly, so that the line is filled even if first() had no need to move the cursor.
    showPlate();
}

BankRegisterWindow::~BankRegisterWindow()
{
    if (DataSet) {
        Dataset *ds = DataSet;
        // The signals are cut first, because cancel() and close() may emit them and showPlate must
        // not run on a window that is being destroyed.
        disconnect(ds, nullptr, this, nullptr);
        // An exception that leaves a destructor ends the program, so the closing work runs inside
        // guarded(). An unfinished edit is cancelled before the dataset is closed.
        guarded([ds] {
            if (ds->state() == Dataset::State::Edit || ds->state() == Dataset::State::Insert)
                ds->cancel();
            ds->close();
        });
    }
}

// Rows whose simp is "dat" are blue; others get an invalid QColor, meaning no colour of their own.
// A marked "dat" row leaves two cells uncoloured: with sts "*" the purpose is blue but the entry
// date and the sub-account are not. Without the mark the whole row is blue.
QColor BankRegisterWindow::RowColour(const QString &simp, const QString &sts, const QString &field)
{
    if (simp != QLatin1String("dat"))
        return QColor();
    if (sts == QLatin1String("*") && (field == col::EntryDateShown || field == col::SubAccountShown))
        return QColor();
    return QColor(Qt::blue);
}

void BankRegisterWindow::PlaceRegister(QWidget *window)
{
    bool overMain = false;
    const QRect client = PlacementArea(window, overMain);
    // For an area 800 high the window gets 755 and starts (800 - 755) / 2 = 22 below the top. An
    // area of 220 would give 175, so the minimum of 200 applies and the offset is 10.
    const int height = qMax(200, client.height() - 45);
    window->resize(kWidth, height);
    // Over the main window it stands 2 pixels from the left edge of the area; otherwise it is
    // centred across it.
    window->move(overMain ? client.left() + 2 : client.center().x() - kWidth / 2,
                 client.top() + (client.height() - height) / 2);
}

// Closing is recognised by the literal name "aEsc". If that action is renamed, this test has to
// change too, or closing would run inside runAction like the others.
QAction *BankRegisterWindow::makeAction(const QString &name, const QKeySequence &key, const QString &caption,
                                        QToolButton *button, std::function<void()> work)
{
    // Every action but closing runs with the others disabled.
    std::function<void()> handler = name == QLatin1String("aEsc") ? std::move(work) : [this, work] { runAction(work); };
    return AddListAction(this, m_alList, m_pmGrid, name, key, caption, button, std::move(handler));
}

void BankRegisterWindow::runAction(const std::function<void()> &work)
{
    RunWithActionsDisabled(m_alList, m_p2, work);
}

void BankRegisterWindow::showEvent(QShowEvent *event)
{
    ListWindowBase::showEvent(event);
    m_grid->setFocus();
}

void BankRegisterWindow::showPlate()
{
    // recNo() is negative when there is no current row; the line then holds only its two leading
    // blanks.
    const QString plate = DataSet && DataSet->recNo() >= 0 ? DataSet->value(col::FullName).toString() : QString();
    m_lPLATE->setText(QStringLiteral("  ") + plate.trimmed());
}

// Needs a key, a row number or both. A valid key that is still found wins, and locate() has then
// already moved the cursor. Otherwise the row number is used, cut to the rows that are left: row 4
// of five, once one is gone, becomes row 3, the new last one. Load passes no key and 0, which
// leads to the first row.
void BankRegisterWindow::reread(const QVariant &nmr, int row)
{
    DataSet->close();
    DataSet->open();
    if (!nmr.isValid() || !DataSet->locate(col::Key, nmr))
        DataSet->moveTo(qBound(0, row, DataSet->recordCount() - 1));
    showPlate();
}

void BankRegisterWindow::OpenRow()
{
    if (DataSet->isEmpty())
        return;
    // The key is taken before the card runs, so the recheck and the search concern the row that
    // was opened, wherever the cursor stands afterwards.
    const QVariant nmr = DataSet->value(col::Key);
    ExecRowCard(new RegisterRowCard(this, DataSet, m_app), 0, 0, m_grid);
    // The row may now stand for an entry of the book, or no longer: checked again, then read again.
    RecheckRow(m_app.appData().db(), nmr.toInt());
    if (DataSet->locate(col::Key, nmr))
        DataSet->refresh();
    showPlate();
}

void BankRegisterWindow::DeleteRows()
{
    DeleteSelected(0);
    showPlate();
}

void BankRegisterWindow::ToggleRowMark()
{
    // The mark is changed through the dataset itself, so no reread follows, unlike in SetAllMarks.
    ToggleMark(*DataSet);
}

void BankRegisterWindow::DropMarksMenu()
{
    DropDownButton(m_tbMet);
}

void BankRegisterWindow::SetAllMarks(bool marked)
{
    QAction *item = marked ? m_miSetAll : m_miResetAll;
    const QString question = marked ? QStringLiteral("Установить метки [все]") : QStringLiteral("Сбросить метки [все]");
    // Answering no skips only the change; the menu still drops down again below.
    if (ShowYesNo(0, m_grid, QString(), question, QString(), 1)) {
        WaitCursor wait;
        // The key is read before the reread closes the dataset. The call below needs its leading
        // ::, because the plain name would find this one-argument method instead of the free
        // function.
        const QVariant nmr = DataSet->value(col::Key);
        ::SetAllMarks(m_app.appData().db(), marked);
        reread(nmr, DataSet->recNo());
    }
    // The menu drops down again on the item just used.
    DropDownButton(m_tbMet);
    m_pmMet->setActiveAction(item);
}

void BankRegisterWindow::Load()
{
    // The card's result is not looked at: the list is read again from its first row even when the
    // import was cancelled.
    ExecCard(new StatementImportCard(this, DataSet, m_app), 0, 0, m_grid);
    reread(QVariant(), 0);
}

void BankRegisterWindow::Accept()
{
    if (DataSet->isEmpty())
        return;
    // Both the key and the row number are kept, because acceptance can take the current row out of
    // the list and the key alone would then find nothing.
    const QVariant nmr = DataSet->value(col::Key);
    const int row = DataSet->recNo();
    ExecCard(new AcceptanceCard(this, DataSet, m_app), 0, 0, m_grid);
    // The row it stood on may have been accepted: then the row now in its place.
    reread(nmr, row);
}

void BankRegisterWindow::NewClient()
{
    // A new client is offered only for a row that has none yet; a code made up of blanks counts as
    // none.
    if (DataSet->isEmpty() || !DataSet->value(col::Client).toString().trimmed().isEmpty())
        return;
    const QVariant nmr = DataSet->value(col::Key);
    Dataset &clients = m_app.dm().qS_KLIEN;
    clients.close();
    // The parameter is set to null while the dataset is closed, so the following open() does not
    // use a value left by an earlier user of this shared dataset.
    clients.setParam(QStringLiteral("STS_"), QVariant());
    clients.open();
    // Closes the client dataset on every way out: success, a cancelled card or an exception. It is
    // set up before the new row is inserted, so a proposed client that was not saved is cancelled
    // and does not stay pending in the shared dataset.
    struct Close {
        Dataset &ds;
        ~Close()
        {
            WindowBase::guarded([this] {
                if (ds.state() != Dataset::State::Browse && ds.state() != Dataset::State::Inactive)
                    ds.cancel();
                ds.close();
            });
        }
    } close{clients};
    InsertClientFromRow(clients, *DataSet, m_app.appData().NewKey());
    if (ExecCard(new NewClientCard(this, &clients), 0, 0, m_grid) != mrOk)
        return;
    // The values are read from the client dataset after the card, not from the register row, so
    // they are the ones the user saved, including a changed code. This has to happen before the
    // guard above closes the dataset.
    AssignClient(m_app.appData().db(), nmr.toInt(), clients.value(col::Client).toString(),
                 clients.value(col::TaxpayerId).toString(), clients.value(col::Account).toString());
    // AssignClient writes to the database directly, so the list shows the new client only after it
    // is read again.
    reread(nmr, DataSet->recNo());
}

void BankRegisterWindow::SelectAll()
{
    // Relies on the multiple selection and row-wise selection set in the constructor, so whole
    // rows are taken.
    m_grid->selectAll();
}
