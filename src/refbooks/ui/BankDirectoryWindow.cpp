/*
 * Shows the bank directory S_BANK in a read-only grid and loads a new directory file into it. The
 * list window owns its own dataset: setUpBanks gives it the query and two calculated columns, and
 * Reload opens it and attaches it to the grid. Ins runs LoadFile, which opens the load card as a
 * modal dialog and reads the list again only when the card was accepted. The card checks the path
 * and hands the file to LoadBankDirectory; it closes only after a successful load, while a refusal
 * leaves it open with the path still in the field.
 */
#include "refbooks/ui/BankDirectoryWindow.h"

#include "app/AppContext.h"
#include "app/AppData.h"
#include "common/FileRoutines.h"
#include "data/Dataset.h"
#include "refbooks/BankDirectory.h"
#include "refbooks/BankDirectoryReader.h"
#include "refbooks/ui/RefBookList.h"
#include "uikit/CloseDialog.h"
#include "uikit/DatasetBinder.h"
#include "uikit/DialogService.h"
#include "uikit/FieldKeyFilter.h"
#include "uikit/ListActions.h"
#include "uikit/ListGrid.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/FieldCaption.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

namespace
{

const QString kBik = QStringLiteral("BIK");
const QString kName = QStringLiteral("NAMEP");
const QString kPlace = QStringLiteral("PLACE_G");
const QString kAccount = QStringLiteral("KORSC");
const QString kState = QStringLiteral("STATE_G");

constexpr int kCardWidth = 480;
constexpr int kCaptionWidth = 70;
constexpr int kLine = 21;

// Tied to a scope, so the normal cursor comes back both on leaving the block and when the load
// throws. Override cursors stack in Qt, so each set needs exactly one restore.
struct WaitCursor {
    WaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QApplication::restoreOverrideCursor(); }
};

// Must run before the dataset is first opened. TNP, NNP, DELETED, DATEOUT and RSTR have no grid
// column of their own: they are selected because the calc handler builds the place and the state
// from them, so dropping one from the query breaks those two columns.
void setUpBanks(Dataset &ds)
{
    ds.setSelectSql(QStringLiteral("select BIK, NAMEP, TNP, NNP, KORSC, PTTYPE, DELETED, DATEOUT, RSTR from S_BANK "
                                   "order by BIK"));
    ds.setKeyField(kBik);
    ds.addCalcField(kPlace, RowStore::Kind::Text, 32);
    ds.addCalcField(kState, RowStore::Kind::Text, 120);
    ds.setCalcHandler([](Dataset &d) {
        BankEntry place;
        place.placeType = d.value(QStringLiteral("TNP")).toString();
        place.placeName = d.value(QStringLiteral("NNP")).toString();
        d.setCalcValue(kPlace, place.placeText());
        const QString rstr = d.value(QStringLiteral("RSTR")).toString();
        // RSTR holds the restriction codes separated by commas, so "A,B" gives two entries. Empty
        // text is handled apart because split() would return a list with one empty entry, and the
        // bank would seem to have a restriction.
        d.setCalcValue(kState, BankStateText(d.value(QStringLiteral("DELETED")).toInt() != 0,
                                             d.value(QStringLiteral("DATEOUT")).toDate(),
                                             rstr.isEmpty() ? QStringList() : rstr.split(QLatin1Char(','))));
    });
}

} // namespace

BankDirectoryWindow::BankDirectoryWindow(QWidget *owner, AppContext &app) : ListWindowBase(owner), m_app(app)
{
    setObjectName(QStringLiteral("TS_BANK_fm"));
    setWindowTitle(QStringLiteral("  Справочник БИК"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    m_grid = new ListGrid(this);
    m_grid->setObjectName(QStringLiteral("g"));
    SetMainGrid(m_grid);
    // Widths in the pixels of the designed data font: a BIK, "г. Санкт-Петербург", 20 digits,
    // "ограничения: URRS (ограничение участия)"; the name takes the rest.
    AddGridColumn(m_grid, 1, kBik, QString(), QStringLiteral("БИК"), 0, 72);
    // Width 0 takes what the others leave: they add up to 72 + 136 + 150 + 290 = 648, so in a
    // window 980 wide about 332 pixels remain for the name, less the frame and scroll bar.
    AddGridColumn(m_grid, 1, kName, QString(), QStringLiteral("Наименование"), 0, 0);
    AddGridColumn(m_grid, 1, kPlace, QString(), QStringLiteral("Населенный пункт"), 0, 136);
    AddGridColumn(m_grid, 1, kAccount, QString(), QStringLiteral("Корр.счет"), 0, 150);
    AddGridColumn(m_grid, 1, kState, QString(), QStringLiteral("Состояние"), 0, 290);
    layout->addWidget(m_grid, 1);

    m_lEmpty = new QLabel(this);
    m_lEmpty->setObjectName(QStringLiteral("lEmpty"));
    m_lEmpty->setWordWrap(true);
    m_lEmpty->setFont(CaptionFont());
    m_lEmpty->setContentsMargins(8, 6, 8, 6);
    m_lEmpty->setText(QStringLiteral("Справочник БИК не загружен. Нажмите Ins и выберите файл справочника "
                                     "банков (ED807, *.xml или *.zip), опубликованный Банком России."));
    m_lEmpty->hide();
    layout->addWidget(m_lEmpty);

    m_p2 = new QWidget(this);
    m_p2->setObjectName(QStringLiteral("p2"));
    auto *legend = new QHBoxLayout(m_p2);
    legend->setContentsMargins(4, 2, 4, 2);
    QLabel *lIns = AddHint(m_p2, QStringLiteral("lIns"), QStringLiteral("  Ins — загрузить"));
    QLabel *lFind = AddHint(m_p2, QStringLiteral("lFind"),
                            QStringLiteral("  поиск: наберите начало БИК или "
                                           "названия в его колонке"));
    Q_UNUSED(lIns);
    Q_UNUSED(lFind);
    legend->addStretch(1);
    layout->addWidget(m_p2);

    m_pmGrid = AddGridMenu(m_grid);
    m_aEsc = AddListAction(this, m_alList, m_pmGrid, QStringLiteral("aEsc"), QKeySequence(Qt::Key_Escape), QString(),
                           nullptr, [this] { done(mrCancel); });
    m_aIns = AddListAction(this, m_alList, m_pmGrid, QStringLiteral("aIns"), QKeySequence(Qt::Key_Insert),
                           QStringLiteral("Загрузить"), nullptr,
                           [this] { RunWithActionsDisabled(m_alList, m_p2, [this] { LoadFile(); }); });

    // Wide enough for the state of a bank with restrictions, never wider than the screen.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    // On a screen 800 pixels wide the window gets 760; from 1020 pixels up it gets its full 980.
    RefBookList::PlaceListWindow(this, qMin(Width, screen.width() - 40));

    // The window is the dataset's parent and deletes it after the destructor body has run. Reload
    // comes last because it needs the configured dataset, the grid and the empty-list label.
    m_banks = new Dataset(&m_app.appData().db(), this);
    setUpBanks(*m_banks);
    SetReturnFields({kBik});
    Reload();
}

BankDirectoryWindow::~BankDirectoryWindow()
{
    if (m_banks) {
        Dataset *ds = m_banks;
        // The close goes through guarded() because an exception that escapes a destructor ends the
        // program.
        guarded([ds] { ds->close(); });
    }
}

void BankDirectoryWindow::Reload()
{
    // Only the first call opens the dataset and attaches it to the grid; later calls reread the
    // same dataset, so the grid stays connected.
    if (m_banks->isOpen()) {
        m_banks->reopen(); // stays on the bank it stood on
    } else {
        m_banks->open();
        SetDataSet(m_banks);
    }
    // Set after either branch, since a load can turn an empty list into a filled one.
    m_lEmpty->setVisible(m_banks->isEmpty());
}

void BankDirectoryWindow::LoadFile()
{
    // DoSave reaches done(mrOk) only after a successful load, so a cancelled card costs no second
    // read of the table.
    BankLoadCard card(this, m_app);
    if (DialogService::exec(card) == QDialog::Accepted)
        Reload();
}

void BankDirectoryWindow::showEvent(QShowEvent *event)
{
    ListWindowBase::showEvent(event);
    // The grid takes the focus so that typed characters go straight to its search.
    m_grid->setFocus();
}

BankLoadCard::BankLoadCard(QWidget *owner, AppContext &app) : CardBase(owner), m_app(app)
{
    setObjectName(QStringLiteral("TS_BANK_ld"));
    setWindowTitle(QStringLiteral("  Загрузка справочника БИК"));
    ButtonFlags = bfSave | bfCancel;
    // The binder gets no dataset: the path lives only in the field and belongs to no table row.
    m_unbound = new DatasetBinder(this);

    const int bodyWidth = kCardWidth - 2 * Margin;
    const int left = kCaptionWidth + 12;
    const int buttonWidth = 24;
    // The 12 pixels are a gap of 4 before the button and 8 after it, so the button ends at
    // bodyWidth - 8, the same right edge as the note below.
    const int fieldWidth = bodyWidth - left - buttonWidth - 12;

    m_ePATH = new CaptionedEdit(pBlank);
    m_ePATH->setObjectName(QStringLiteral("ePATH"));
    m_ePATH->setEmptyIsNull(false);
    SetupTextEdit(m_ePATH, QStringLiteral("PATH"), nullptr, nullptr, QString(), true, m_unbound);
    m_ePATH->setGeometry(left, 12, fieldWidth, kLine);
    if (FieldCaption *caption = m_ePATH->caption()) {
        caption->setFont(CaptionFont());
        caption->setPlainCaption(QStringLiteral("Файл"), kCaptionWidth);
    }
    FieldKeyFilter::of(m_ePATH)->setChooseHandler([this](QWidget *) { ChoosePath(); });

    auto *choose = new QToolButton(pBlank);
    choose->setObjectName(QStringLiteral("bPATH"));
    choose->setText(QStringLiteral("…"));
    choose->setToolTip(QStringLiteral("Ins"));
    // Without focus of its own the button leaves the cursor in the path field when clicked.
    choose->setFocusPolicy(Qt::NoFocus);
    choose->setGeometry(left + fieldWidth + 4, 12, buttonWidth, kLine);
    connect(choose, &QToolButton::clicked, this, [this] { guarded([this] { ChoosePath(); }); });

    auto *note = new QLabel(pBlank);
    note->setObjectName(QStringLiteral("lNote"));
    note->setWordWrap(true);
    note->setFont(CaptionFont());
    note->setText(QStringLiteral("Справочник банков Банка России (ED807): полный файл заменяет справочник, "
                                 "файл изменений дополняет его. Ins — выбрать файл."));
    note->setGeometry(8, 12 + kLine + 10, bodyWidth - 16, 40);

    // The note ends at 12 + 21 + 10 + 40 = 83; 10 more pixels separate it from the bottom margin
    // and the button bar.
    resize(kCardWidth, 12 + kLine + 10 + 40 + 10 + Margin + BarHeight);
}

void BankLoadCard::FormShow()
{
    // The base class runs first, then its save action is given the caption that fits a load.
    CardBase::FormShow();
    aSave->setText(QStringLiteral("Загрузить"));
    aSave->setToolTip(QStringLiteral("Загрузить"));
    m_ePATH->setFocus();
}

QString BankLoadCard::Path() const
{
    // Blanks around a typed path are dropped, so a field holding only blanks counts as empty in
    // DoSave and ChoosePath alike.
    return m_ePATH->text().trimmed();
}

void BankLoadCard::SetPath(const QString &path)
{
    m_ePATH->setValue(path);
}

void BankLoadCard::ChoosePath()
{
    // The picker starts in the folder of the path already entered, so "/data/in/banks.xml" opens
    // /data/in if that folder exists. An empty path or a folder that is gone starts it in the home
    // directory.
    QString start = QFileInfo(Path()).absolutePath();
    if (Path().isEmpty() || !QFileInfo(start).isDir())
        start = QDir::homePath();
    const QString chosen = DialogService::getOpenFileName(
        this, QString(), start,
        QStringLiteral("Справочник БИК (*.xml *.zip);;(*.xml) (*.xml);;(*.zip) (*.zip);;Все файлы (*.*) (*)"));
    // Cancelling the picker returns empty text, and the path entered before is kept.
    if (!chosen.isEmpty())
        SetPath(chosen);
}

void BankLoadCard::DoSave()
{
    const QString path = Path();
    if (path.isEmpty()) {
        ShowClose(this, QStringLiteral("Запрет"), QStringLiteral("не указан файл"));
        m_ePATH->setFocus();
        return;
    }
    // Converted once, so the existence check and the load work on the same name. isFile() is also
    // false for a folder, which is therefore refused here.
    const QString file = FileRoutines::NativePath(path);
    if (!QFileInfo(file).isFile()) {
        ShowClose(this, QStringLiteral("Запрет"), QStringLiteral("отсутствует файл"));
        m_ePATH->setFocus();
        return;
    }
    // The result is declared outside the block so that it outlives the wait cursor: the cursor is
    // restored before any of the messages below waits for the user.
    BankLoadResult r;
    {
        WaitCursor wait;
        r = LoadBankDirectory(m_app.appData().db(), file);
    }
    if (!r.ok) {
        // Nothing was written: the directory stays as it was.
        ShowCloseText(this, QStringLiteral("Справочник БИК не загружен.\n") + r.error +
                                QStringLiteral("\n\nСправочник не изменен."));
        m_ePATH->setFocus();
        return;
    }
    QString text = QStringLiteral("Загружено банков: %1").arg(r.loaded);
    // The count of deleted banks is told only for a file of changes; a full file replaces the
    // whole directory.
    if (r.changesOnly)
        text += QStringLiteral("\nУдалено банков: %1").arg(r.deleted);
    ShowCloseText(this, text);
    done(mrOk);
}

int ShowBankDirectory(QWidget *owner, AppContext &app)
{
    BankDirectoryWindow list(owner, app);
    return DialogService::exec(list);
}
