/*
 * Turns the payment orders of the list's dataset into a bank file from a small card. The
 * constructor fills the path and code page from the stored settings, and the check box decides,
 * through Sent, which orders are counted, checked and written. DoSave runs in a fixed order:
 * input, order checks, folder, replace question, resend question, export. Each step before the
 * export can return with the card still open and no file written. After the export come the stored
 * settings, the list refresh, the closing message and mrOk.
 */
#include "exchange/ui/ClientBankExportCard.h"

#include "app/AppContext.h"
#include "app/AppData.h"
#include "documents/DocumentList.h"
#include "exchange/ClientBankExport.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeSettings.h"
#include "exchange/ExportChecks.h"
#include "exchange/ui/ExportProblemsDialog.h"
#include "exchange/ui/ExchangeFileFields.h"
#include "common/FileRoutines.h"
#include "uikit/DialogService.h"
#include "uikit/CancelDialog.h"
#include "uikit/DatasetBinder.h"
#include "uikit/CloseDialog.h"
#include "uikit/YesNoDialog.h"
#include "uikit/controls/FieldCheckBox.h"

#include <QAction>
#include <QDateTime>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>

namespace
{

constexpr int kWidth = 460;
constexpr int kHeight = 214;

} // namespace

ClientBankExportCard::ClientBankExportCard(QWidget *owner, Dataset *dataSet, AppContext &app)
    : DatasetCard(owner, dataSet), m_app(app)
{
    setObjectName(QStringLiteral("TBANKS_exp_KLBNK"));
    setWindowTitle(QStringLiteral("  Выгрузка документов \"Клиент-Банк\""));
    ButtonFlags = bfSave | bfCancel;
    resize(kWidth, kHeight);

    const int bodyWidth = kWidth - 2 * Margin;
    m_fields = new ExchangeFileFields(this, pBlank, QStringLiteral("ePATH1"), QStringLiteral("Выгрузить в"), 10,
                                      bodyWidth, [this] { ChoosePath(); });

    // Orders are sent once: those sent before are written again only when asked for.
    m_cALL = new FieldCheckBox(pBlank);
    m_cALL->setObjectName(QStringLiteral("cALL"));
    SetupCheckBox(m_cALL, QStringLiteral("ALL"), false, true, false, true, new DatasetBinder(this));
    m_cALL->setText(QStringLiteral("включая выгруженные"));
    m_cALL->setFocusPolicy(Qt::StrongFocus);
    // The box ends at bottom + 28 (8 + 20) and the message label starts at bottom + 34, which
    // leaves 6 pixels between them.
    m_cALL->setGeometry(8, m_fields->bottom() + 8, 220, 20);
    // ShowCount writes to m_lMessage, which is created just below, so nothing may toggle the box
    // before that.
    connect(m_cALL, &QCheckBox::toggled, this, [this] { ShowCount(); });

    m_lMessage = new QLabel(pBlank);
    m_lMessage->setObjectName(QStringLiteral("lMessage"));
    m_lMessage->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lMessage->setStyleSheet(QStringLiteral("color: blue"));
    m_lMessage->setFont(CaptionFont());
    m_lMessage->setGeometry(8, m_fields->bottom() + 34, bodyWidth - 16, 20);

    const ExchangeSettings stored = ReadExportSettings(m_app.appData().db());
    // A stored path of blanks counts as none: it trims to an empty string and the default file
    // name in the buffer folder is proposed.
    QString path = stored.path.trimmed();
    if (path.isEmpty())
        path =
            FileRoutines::AddTrailingSeparator(m_app.appData().config().GetBufferDir()) + ClientBank::DefaultFileName;
    m_fields->setPath(path);
    m_fields->setCodePage(stored.codePage);
    // The first count is asked for directly, since the box has not been toggled yet.
    ShowCount();
}

SentOrders ClientBankExportCard::Sent() const
{
    return m_cALL->isChecked() ? SentOrders::Include : SentOrders::Skip;
}

// Counts with the same choice DoSave passes to the export. Without a dataset the label keeps its
// text.
void ClientBankExportCard::ShowCount()
{
    if (DataSet)
        m_lMessage->setText(PaymentOrdersText(CountPaymentOrders(*DataSet, Sent())));
}

void ClientBankExportCard::FormShow()
{
    // The base runs first, so the caption, hint and focus set here are the ones that remain.
    DatasetCard::FormShow();
    aSave->setText(QStringLiteral("Выгрузить"));
    aSave->setToolTip(QStringLiteral("Выгрузить"));
    bCancel->setFocus();
}

void ClientBankExportCard::ChoosePath()
{
    QString start = m_fields->path();
    if (start.isEmpty())
        start =
            FileRoutines::AddTrailingSeparator(m_app.appData().config().GetBufferDir()) + ClientBank::DefaultFileName;
    const QString chosen =
        DialogService::getSaveFileName(this, QString(), start, QStringLiteral("(*.txt) (*.txt);;Все файлы (*.*) (*)"));
    // An empty answer leaves the field as it was. A name without a suffix gets one: "pay" becomes
    // "pay.txt", while "pay.dat" stays.
    if (!chosen.isEmpty())
        m_fields->setPath(QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".txt") : chosen);
}

void ClientBankExportCard::DoSave()
{
    const QString path = m_fields->path();
    const QString codePageName = m_fields->codePage();
    // cp has no value until parseCodePage succeeds; the return below keeps an unset one from
    // reaching the export.
    ClientBank::CodePage cp;
    if (path.isEmpty() || !ClientBank::parseCodePage(codePageName, cp)) {
        ShowCancel(this, QStringLiteral("Запрет"));
        return;
    }
    // Read once, so that the check, the resend question and the export all work on the same set of
    // orders.
    const SentOrders sent = Sent();
    // What the bank would refuse is shown before anything is written; "Нет" writes nothing,
    // not even the folder.
    QList<FailedOrder> failed;
    try {
        failed = CheckClientBankExport(m_app.appData().db(), *DataSet, sent);
    } catch (const ExchangeError &e) {
        ShowCloseText(this, e.message());
        return;
    }
    if (!failed.isEmpty() && !AskExportDespiteProblems(this, failed))
        return;
    // For "C:/out/pay.txt" this is "C:/out", which has to exist before the export can write into
    // it.
    QString folder = QFileInfo(FileRoutines::NativePath(path)).path();
    if (!FileRoutines::EnsureFolder(folder)) {
        ShowCancel(this, QStringLiteral("Запрет"));
        return;
    }
    const QString target = FileRoutines::NativePath(path);
    // The old file stays until the new one is complete (it is written beside it, then renamed).
    if (QFileInfo::exists(target) && !ShowYesNo(0, this, QString(), QStringLiteral("Заменить файл"), QString(), 1))
        return;
    // With Skip no sent order is written, so the question is needed for Include alone. Of 12
    // orders with 3 sent before, it names 3; with none sent it is not asked.
    if (sent == SentOrders::Include) {
        const int again = CountPaymentOrders(*DataSet, sent).alreadySent;
        if (again > 0 &&
            !ShowYesNo(0, this,
                       QStringLiteral("Среди документов ") + QString::number(again) + QStringLiteral(" уже выгружены."),
                       QStringLiteral("Выгрузить их снова?"), QString(), 1))
            return;
    }
    ClientBankExportResult r;
    try {
        r = ExportClientBank(m_app.appData().db(), *DataSet, target, cp, QDateTime::currentDateTime(), sent);
    } catch (const ExchangeError &e) {
        ShowCloseText(this, e.message());
        return;
    }
    // Stored after a successful export, so a refused or failed one leaves the earlier settings.
    // The path is kept as the field gives it, not in its native form.
    StoreExportSettings(m_app.appData().db(), path, codePageName);
    // The list shows the sent marks just written.
    RefreshDocumentList(*DataSet);
    // The file exists by now whether or not the marks were written, so both outcomes go on to
    // close the card with mrOk.
    if (r.markError.isEmpty())
        ShowClose(this, ClientBankExportMessage(r));
    else
        ShowCloseText(this, SentMarkFailureMessage(r));
    done(mrOk);
}
