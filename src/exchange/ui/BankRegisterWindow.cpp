#include "exchange/ui/BankRegisterWindow.h"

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

BankRegisterWindow::BankRegisterWindow(QWidget *owner, AppData &vdm, ProgramDatasets &dm)
    : ListWindowBase(owner), m_vdm(vdm), m_dm(dm)
{
    setObjectName(QStringLiteral("TBANKB_fm"));
    setWindowTitle(QStringLiteral("  Документы \"Банк-Клиент\""));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tb1 = new QToolBar(this);
    tb1->setObjectName(QStringLiteral("tb1"));
    const auto toolButton = [this](const QString &name) { return AddToolButton(tb1, name); };
    tbOpe = toolButton(QStringLiteral("tbOpe"));
    tbDel = toolButton(QStringLiteral("tbDel"));
    tb1->addSeparator();
    tbMet = toolButton(QStringLiteral("tbMet"));
    tb1->addSeparator();
    tbZag = toolButton(QStringLiteral("tbZag"));
    tbPri = toolButton(QStringLiteral("tbPri"));
    tb1->addSeparator();
    tbKli = toolButton(QStringLiteral("tbKli"));
    layout->addWidget(tb1);

    g = new ListGrid(this);
    g->setObjectName(QStringLiteral("g"));
    SetMainGrid(g);
    g->setMultiSelect(true);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The widths of the form, or what the grid's font needs for the column's widest text.
    const auto width = [this](int designed, const QString &widest) {
        return qMax(designed, g->fontMetrics().horizontalAdvance(widest) + 12);
    };
    AddGridColumn(g, 0, col::Status, QString(), QString(), 1, 16);
    g->setCheckBoxColumn(col::Status, QStringLiteral("*"), QString());
    AddGridColumn(g, 0, col::EntryDateShown, QString(), QStringLiteral("Дата"), 1, width(59, "00.00.00"));
    AddGridColumn(g, 0, QString(), QString(), QString(), 1, 24);
    AddGridColumn(g, 0, col::DocumentShown, QString(), QStringLiteral("Документ"), 0,
                  width(116, "00.00.00,  00000000"));
    AddGridColumn(g, 0, col::Client, QString(), QStringLiteral("Клиент"), 0, 158);
    AddGridColumn(g, 0, col::DebitShown, QString(), QStringLiteral("Дебет"), 2, width(86, "0000000-00 "));
    AddGridColumn(g, 0, col::CreditShown, QString(), QStringLiteral("Кредит"), 2, width(86, "0000000-00 "));
    AddGridColumn(g, 0, col::SubAccountShown, QString(), QStringLiteral("к.сч"), 1, width(38, "00.00"));
    AddGridColumn(g, 0, col::Purpose, QString(), QStringLiteral("Назначение"), 0, 0);
    g->datasetModel()->setStyleHook([this](int row, int column, DatasetModel::CellStyle &style) {
        if (!DataSet)
            return;
        const QString simp = DataSet->valueAt(row, DataSet->fieldIndex(col::BookMatch)).toString();
        const QString sts = DataSet->valueAt(row, DataSet->fieldIndex(col::Status)).toString();
        style.foreground = RowColour(simp, sts, g->datasetModel()->column(column).field);
    });
    layout->addWidget(g, 1);

    lPLATE = new QLabel(this);
    lPLATE->setObjectName(QStringLiteral("lPLATE"));
    lPLATE->setFont(g->font());
    lPLATE->setFrameShape(QFrame::Panel);
    lPLATE->setFrameShadow(QFrame::Sunken);
    lPLATE->setTextInteractionFlags(Qt::TextSelectableByMouse);
    layout->addWidget(lPLATE);

    p2 = new QWidget(this);
    p2->setObjectName(QStringLiteral("p2"));
    auto *legend = new QHBoxLayout(p2);
    legend->setContentsMargins(4, 2, 4, 2);
    legend->setSpacing(0);
    AddHint(p2, QStringLiteral("lEntBs"), QStringLiteral("  Ent:Bs"));
    AddHint(p2, QStringLiteral("lDel"), QStringLiteral("  Del"));
    AddHint(p2, QStringLiteral("lAlt1"), QStringLiteral("   ~"));
    AddHint(p2, QStringLiteral("lMet"), QStringLiteral("a:Tb"));
    AddHint(p2, QStringLiteral("lAlt2"), QStringLiteral("  ~"));
    AddHint(p2, QStringLiteral("lKli"), QStringLiteral("k-клиент [новый]"));
    legend->addStretch(1);
    AddHint(p2, QStringLiteral("lAlt3"), QStringLiteral("~"));
    AddHint(p2, QStringLiteral("lZag"), QStringLiteral("z-загрузить"));
    AddHint(p2, QStringLiteral("lCtrl"), QStringLiteral("  ^"));
    AddHint(p2, QStringLiteral("lPri"), QStringLiteral("z-принять  "));
    layout->addWidget(p2);

    pmGrid = AddGridMenu(g);

    aEsc = makeAction(QStringLiteral("aEsc"), QKeySequence(Qt::Key_Escape), QString(), nullptr,
                      [this] { done(mrCancel); });
    aEnt = makeAction(QStringLiteral("aEnt"), QKeySequence(Qt::Key_Return), QStringLiteral("Выбрать"), nullptr,
                      [this] { OpenRow(); });
    aEnt->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    aOpe = makeAction(QStringLiteral("aOpe"), QKeySequence(Qt::Key_Backspace), QStringLiteral("Открыть"), tbOpe,
                      [this] { OpenRow(); });
    aDel = makeAction(QStringLiteral("aDel"), QKeySequence(Qt::Key_Delete), QStringLiteral("Удалить"), tbDel,
                      [this] { DeleteRows(); });
    aMet = makeAction(QStringLiteral("aMet"), QKeySequence(Qt::Key_Tab), QStringLiteral("Метка"), nullptr,
                      [this] { ToggleRowMark(); });
    aMets = makeAction(QStringLiteral("aMets"), QKeySequence(Qt::ALT | Qt::Key_A), QStringLiteral("Метки"), tbMet,
                       [this] { DropMarksMenu(); });
    aZag = makeAction(QStringLiteral("aZag"), QKeySequence(Qt::ALT | Qt::Key_Z), QStringLiteral("Загрузить"), tbZag,
                      [this] { Load(); });
    aPri = makeAction(QStringLiteral("aPri"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                      QStringLiteral("Принять \"отмеченные\""), tbPri, [this] { Accept(); });
    aKli = makeAction(QStringLiteral("aKli"), QKeySequence(Qt::ALT | Qt::Key_K), QStringLiteral("Клиент [новый]"),
                      tbKli, [this] { NewClient(); });
    aAll = makeAction(QStringLiteral("aAll"), QKeySequence(Qt::CTRL | Qt::Key_A), QStringLiteral("Выделить все"),
                      nullptr, [this] { SelectAll(); });
    connect(g, &QAbstractItemView::doubleClicked, this, [this] {
        if (aEnt->isEnabled())
            aEnt->trigger();
    });

    pmMet = new QMenu(this);
    pmMet->setObjectName(QStringLiteral("pmMet"));
    miSetAll = NewMenuItem(1, QStringLiteral("Установить [все]"), [this] { runAction([this] { SetAllMarks(true); }); });
    miResetAll =
        NewMenuItem(2, QStringLiteral("Сбросить [все]"), [this] { runAction([this] { SetAllMarks(false); }); });
    miSetAll->setObjectName(QStringLiteral("miSetAll"));
    miResetAll->setObjectName(QStringLiteral("miResetAll"));
    pmMet->addAction(miSetAll);
    pmMet->addAction(miResetAll);
    tbMet->setMenu(pmMet);
    tbMet->setPopupMode(QToolButton::DelayedPopup);

    PlaceRegister(this);

    // The book may have changed since the import: every row is checked against it again.
    RecheckRegister(m_vdm.db());
    Dataset &ds = m_dm.qBANKB;
    ds.close();
    ds.open();
    SetDataSet(&ds);
    connect(&ds, &Dataset::currentChanged, this, [this] { showPlate(); });
    connect(&ds, &Dataset::rowChanged, this, [this] { showPlate(); });
    ds.first();
    showPlate();
}

BankRegisterWindow::~BankRegisterWindow()
{
    if (DataSet) {
        Dataset *ds = DataSet;
        disconnect(ds, nullptr, this, nullptr);
        guarded([ds] {
            if (ds->state() == Dataset::State::Edit || ds->state() == Dataset::State::Insert)
                ds->cancel();
            ds->close();
        });
    }
}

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
    const int height = qMax(200, client.height() - 45);
    window->resize(kWidth, height);
    window->move(overMain ? client.left() + 2 : client.center().x() - kWidth / 2,
                 client.top() + (client.height() - height) / 2);
}

QAction *BankRegisterWindow::makeAction(const QString &name, const QKeySequence &key, const QString &caption,
                                        QToolButton *button, std::function<void()> work)
{
    // Every action but closing runs with the others disabled.
    std::function<void()> handler = name == QLatin1String("aEsc") ? std::move(work) : [this, work] { runAction(work); };
    return AddListAction(this, alList, pmGrid, name, key, caption, button, std::move(handler));
}

void BankRegisterWindow::runAction(const std::function<void()> &work)
{
    RunWithActionsDisabled(alList, p2, work);
}

void BankRegisterWindow::showEvent(QShowEvent *event)
{
    ListWindowBase::showEvent(event);
    g->setFocus();
}

void BankRegisterWindow::showPlate()
{
    const QString plate = DataSet && DataSet->recNo() >= 0 ? DataSet->value(col::FullName).toString() : QString();
    lPLATE->setText(QStringLiteral("  ") + plate.trimmed());
}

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
    const QVariant nmr = DataSet->value(col::Key);
    ExecRowCard(new RegisterRowCard(this, DataSet, m_vdm, m_dm), 0, 0, g);
    // The row may now stand for an entry of the book, or no longer: checked again, then read again.
    RecheckRow(m_vdm.db(), nmr.toInt());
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
    ToggleMark(*DataSet);
}

void BankRegisterWindow::DropMarksMenu()
{
    DropDownButton(tbMet);
}

void BankRegisterWindow::SetAllMarks(bool marked)
{
    QAction *item = marked ? miSetAll : miResetAll;
    const QString question = marked ? QStringLiteral("Установить метки [все]") : QStringLiteral("Сбросить метки [все]");
    if (ShowYesNo(0, g, QString(), question, QString(), 1)) {
        WaitCursor wait;
        const QVariant nmr = DataSet->value(col::Key);
        ::SetAllMarks(m_vdm.db(), marked);
        reread(nmr, DataSet->recNo());
    }
    // The menu drops down again on the item just used.
    DropDownButton(tbMet);
    pmMet->setActiveAction(item);
}

void BankRegisterWindow::Load()
{
    ExecCard(new StatementImportCard(this, DataSet, m_vdm), 0, 0, g);
    reread(QVariant(), 0);
}

void BankRegisterWindow::Accept()
{
    if (DataSet->isEmpty())
        return;
    const QVariant nmr = DataSet->value(col::Key);
    const int row = DataSet->recNo();
    ExecCard(new AcceptanceCard(this, DataSet, m_vdm), 0, 0, g);
    // The row it stood on may have been accepted: then the row now in its place.
    reread(nmr, row);
}

void BankRegisterWindow::NewClient()
{
    if (DataSet->isEmpty() || !DataSet->value(col::Client).toString().trimmed().isEmpty())
        return;
    const QVariant nmr = DataSet->value(col::Key);
    Dataset &clients = m_dm.qS_KLIEN;
    clients.close();
    clients.setParam(QStringLiteral("STS_"), QVariant());
    clients.open();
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
    InsertClientFromRow(clients, *DataSet, m_vdm.NewKey());
    if (ExecCard(new NewClientCard(this, &clients), 0, 0, g) != mrOk)
        return;
    AssignClient(m_vdm.db(), nmr.toInt(), clients.value(col::Client).toString(),
                 clients.value(col::TaxpayerId).toString(), clients.value(col::Account).toString());
    reread(nmr, DataSet->recNo());
}

void BankRegisterWindow::SelectAll()
{
    g->selectAll();
}
