#include "documents/ui/PaymentOrderCard.h"

#include "app/AppData.h"
#include "data/Columns.h"
#include "uikit/controls/FieldCaption.h"
#include "uikit/controls/CaptionedComboBox.h"
#include "uikit/controls/CaptionedDateEdit.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedMemo.h"
#include "uikit/controls/CaptionedNumberEdit.h"
#include "data/Dataset.h"
#include "data/ProgramDatasets.h"
#include "documents/DocumentList.h"
#include "documents/DocumentLock.h"
#include "documents/ui/DocumentActions.h"
#include "ground/Value.h"
#include "uikit/DatasetBinder.h"
#include "uikit/FieldKeyFilter.h"
#include "uikit/YesNoDialog.h"
#include "refbooks/ui/RefBookWindows.h"

#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QToolButton>

namespace
{

constexpr int kWidth = 764;
constexpr int kLine = 21;

CaptionedEdit *textField(QWidget *parent, const QString &name, int maxLength)
{
    auto *e = new CaptionedEdit(parent);
    e->setObjectName(name);
    e->setEmptyIsNull(false);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    return e;
}

} // namespace

PaymentOrderCard::PaymentOrderCard(QWidget *owner, Dataset *dataSet, AppData &vdm, ProgramDatasets &dm,
                                   std::unique_ptr<DocumentLock> lock)
    : DocumentCardBase(owner, dataSet, vdm, dm, std::move(lock)), m_office(new DatasetBinder(this)),
      m_client(new DatasetBinder(this))
{
    setObjectName(QStringLiteral("TBANKS_kp"));
    ButtonFlags = bfPrint | bfSave;
    resize(kWidth, 600);
    buildFields();
    buildRequisites();
    layOut();
}

void PaymentOrderCard::buildFields()
{
    // In the order of entry (Tab, Enter and the arrows follow it).
    createClientField(pBlank);
    createAccountField(pBlank);
    createBookDateField(pBlank);
    createNumberField(pBlank);
    createDateField(pBlank);
    createSumField(pBlank);

    eSTT = textField(pBlank, QStringLiteral("eSTT"), 2);
    SetupTextEdit(
        eSTT, col::PayerStatus, nullptr, [this](QWidget *) { ChooseStatus(); }, QString(), true);
    cOCHER = new CaptionedComboBox(pBlank);
    cOCHER->setObjectName(QStringLiteral("cOCHER"));
    SetupComboBox(cOCHER, col::Priority, true);
    {
        const QSignalBlocker quiet(cOCHER);
        cOCHER->setItems(PriorityChoices());
    }
    Source->load();
    SuppressDelKey(cOCHER);
    eUIN = textField(pBlank, QStringLiteral("eUIN"), 20);
    SetupTextEdit(eUIN, col::AccrualId, nullptr, nullptr, QString(), true);

    eKBK = textField(pBlank, QStringLiteral("eKBK"), 0);
    SetupTextEdit(
        eKBK, col::BudgetCode, nullptr, [this](QWidget *) { ChooseKbk(); }, KbkMask(), true);
    eOKTMO = textField(pBlank, QStringLiteral("eOKTMO"), 0);
    SetupTextEdit(
        eOKTMO, col::Okato, nullptr, [this](QWidget *) { ChooseTerritory(); }, OktmoMask(), true);
    eOSNPL = textField(pBlank, QStringLiteral("eOSNPL"), 2);
    SetupTextEdit(
        eOSNPL, col::TaxBasis, nullptr, [this](QWidget *) { ChooseBasis(); }, QString(), true);
    eNPER = textField(pBlank, QStringLiteral("eNPER"), 0);
    SetupTextEdit(eNPER, col::TaxPeriod, nullptr, nullptr, TaxPeriodMask(), true);
    eNDOK = textField(pBlank, QStringLiteral("eNDOK"), 8);
    SetupTextEdit(eNDOK, col::TaxDocumentNumber, nullptr, nullptr, QString(), true);
    dtDDOK = new CaptionedDateEdit(pBlank);
    dtDDOK->setObjectName(QStringLiteral("dtDDOK"));
    SetupDateEdit(dtDDOK, col::TaxDocumentDate, nullptr, true);
    eTYPPL = textField(pBlank, QStringLiteral("eTYPPL"), 2);
    SetupTextEdit(
        eTYPPL, col::TaxPaymentType, nullptr, [this](QWidget *) { ChoosePaymentType(); }, QString(), true);

    createPurposeField(pBlank);

    cNDS = new CaptionedComboBox(pBlank);
    cNDS->setObjectName(QStringLiteral("cNDS"));
    cNDS->setEditable(true);
    cNDS->lineEdit()->setMaxLength(20);
    SetupComboBox(cNDS, col::Vat, true);
    RebuildVatChoices();
    // Typing a new sum carries a chosen VAT text along at once (a print from the sum field sees
    // it); leaving the field does the same for what came otherwise.
    connect(eSUMMA, &QLineEdit::textEdited, this, [this] { guarded([this] { VatFollowsSum(); }); });

    cVIDPL = new CaptionedComboBox(pBlank);
    cVIDPL->setObjectName(QStringLiteral("cVIDPL"));
    SetupComboBox(cVIDPL, col::PaymentWay, true);
    {
        const QSignalBlocker quiet(cVIDPL);
        cVIDPL->setItems(PaymentWayChoices());
    }
    Source->load();
    cVIDPL->setFocusPolicy(Qt::ClickFocus); // not in the tab order

    lVidOpl = new QLabel(Kind.vidOpl, pBlank);
    lVidOpl->setObjectName(QStringLiteral("lVidOpl"));
    lVidOpl->setAlignment(Qt::AlignCenter);
    lVidOpl->setFrameStyle(QFrame::Box | QFrame::Plain);
    lVidOpl->setFont(DataFont());
}

void PaymentOrderCard::buildRequisites()
{
    m_office->setAutoEdit(false);
    m_client->setAutoEdit(false);
    Dataset &office = m_dm.qS_OFFIC;
    if (!office.isOpen())
        office.open();
    m_office->setDataset(&office);
    openClient();
    m_client->setDataset(&m_dm.qKLIEN);

    const auto shown = [this](QWidget *w) {
        w->setFocusPolicy(Qt::NoFocus); // skipped by Tab
        return w;
    };
    const auto edit = [&](const QString &name, const QString &field, DatasetBinder *source) {
        CaptionedEdit *e = textField(pBlank, name, 0);
        SetupTextEdit(e, field, nullptr, nullptr, QString(), false, source);
        shown(e);
        return e;
    };
    const auto memo = [&](const QString &name, const QString &field, int lines, DatasetBinder *source) {
        auto *m = new CaptionedMemo(pBlank);
        m->setObjectName(name);
        m->setMaxLines(lines);
        SetupMemo(m, field, false, source);
        m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        shown(m);
        return m;
    };
    eINN = edit(QStringLiteral("eINN"), col::TaxpayerId, m_office);
    eKPP = edit(QStringLiteral("eKPP"), col::ReasonCode, m_office);
    mPLATE = memo(QStringLiteral("mPLATE"), col::FullName, 10, m_office);
    eR_SCH = edit(QStringLiteral("eR_SCH"), col::Account, m_office);
    eRADUR = memo(QStringLiteral("eRADUR"), col::BankName, 2, m_office);
    eBIK = edit(QStringLiteral("eBIK"), col::BankCode, m_office);
    eK_SCH = edit(QStringLiteral("eK_SCH"), col::CorrAccount, m_office);
    eS_KLIEN_INN = edit(QStringLiteral("eS_KLIEN_INN"), col::TaxpayerId, m_client);
    eS_KLIEN_KPP = edit(QStringLiteral("eS_KLIEN_KPP"), col::ReasonCode, m_client);
    mS_KLIEN_PLATE = memo(QStringLiteral("mS_KLIEN_PLATE"), col::FullName, 10, m_client);
    eS_KLIEN_R_SCH = edit(QStringLiteral("eS_KLIEN_R_SCH"), col::Account, m_client);
    eS_KLIEN_RADUR = memo(QStringLiteral("eS_KLIEN_RADUR"), col::BankName, 2, m_client);
    eS_KLIEN_BIK = edit(QStringLiteral("eS_KLIEN_BIK"), col::BankCode, m_client);
    eS_KLIEN_K_SCH = edit(QStringLiteral("eS_KLIEN_K_SCH"), col::CorrAccount, m_client);
}

QLabel *PaymentOrderCard::label(const QString &name, const QString &text, int x, int y, int w, int h)
{
    auto *l = new QLabel(text, pBlank);
    l->setObjectName(name);
    l->setFont(CaptionFont());
    l->setGeometry(x, y, w, h);
    return l;
}

void PaymentOrderCard::layOut()
{
    // Columns after the paper form: the name blocks on the left, the label column, the values.
    const int nameRight = 392; // right edge of the name blocks
    const int valueLeft = 456; // the value column
    const int right = kWidth - 2 * Margin - 8;
    const int valueWidth = right - valueLeft;

    // Spaced to stay within the main window (600 px) at the program's fonts.
    int y = 8;
    eKLIEN->setGeometry(92, y, 240, kLine);
    setCaption(eKLIEN, QStringLiteral("Клиент"), 86);
    eSCHET->setGeometry(valueLeft - 20, y, 104, kLine);
    setCaption(eSCHET, QStringLiteral("Корр.счет"), 76);
    dDAT_R->setGeometry(right - 118, y, 118, kLine);
    setCaption(dDAT_R, QStringLiteral("Дата"), 44);
    y += kLine + 6;
    eDOKU->setGeometry(92, y, 90, kLine);
    setCaption(eDOKU, QStringLiteral("Документ №"), 86);
    dDATA->setGeometry(220, y, 118, kLine);
    setCaption(dDATA, QStringLiteral("от"), 32);
    eSTT->setGeometry(right - 60, y, 60, kLine);
    setCaption(eSTT, QStringLiteral("Статус"), 56);
    y += kLine + 10;

    // The two sides: the organisation pays an order, the client a request.
    struct Side {
        CaptionedEdit *inn, *kpp, *account, *bik, *corr;
        CaptionedMemo *name, *bank;
    };
    const Side office{eINN, eKPP, eR_SCH, eBIK, eK_SCH, mPLATE, eRADUR};
    const Side client{eS_KLIEN_INN,   eS_KLIEN_KPP,   eS_KLIEN_R_SCH, eS_KLIEN_BIK,
                      eS_KLIEN_K_SCH, mS_KLIEN_PLATE, eS_KLIEN_RADUR};
    const Side &payer = Kind.organisationPays ? office : client;
    const Side &recipient = Kind.organisationPays ? client : office;

    const auto party = [&](const Side &s, int top, const QString &caption, const QString &tag) {
        s.inn->setGeometry(34, top, 150, kLine);
        setCaption(s.inn, QStringLiteral("ИНН"), 30);
        s.kpp->setGeometry(234, top, nameRight - 234, kLine);
        setCaption(s.kpp, QStringLiteral("КПП"), 40);
        s.kpp->setVisible(Kind.taxFields);
        s.name->setGeometry(4, top + kLine + 4, nameRight - 4, 40);
        label(QStringLiteral("l") + tag, caption, 4, top + kLine + 45, 200);
        s.account->setGeometry(valueLeft, top + kLine + 18, valueWidth, kLine);
        setCaption(s.account, QStringLiteral("Сч. №  "), valueLeft - nameRight - 4);
    };
    const auto bank = [&](const Side &s, int top, const QString &caption, const QString &tag) {
        s.bank->setGeometry(4, top, nameRight - 4, 36);
        label(QStringLiteral("l") + tag, caption, 4, top + 38, 200);
        s.bik->setGeometry(valueLeft, top, 110, kLine);
        setCaption(s.bik, QStringLiteral("БИК   "), valueLeft - nameRight - 4);
        s.corr->setGeometry(valueLeft, top + kLine + 6, valueWidth, kLine);
        setCaption(s.corr, QStringLiteral("Сч. №  "), valueLeft - nameRight - 4);
    };

    party(payer, y, QStringLiteral("Плательщик"), QStringLiteral("Payer"));
    eSUMMA->setGeometry(valueLeft, y, 140, kLine);
    setCaption(eSUMMA, QStringLiteral("Сумма  "), valueLeft - nameRight - 4);
    y += 88;
    bank(payer, y, QStringLiteral("Банк плательщика"), QStringLiteral("PayerBank"));
    y += 58;
    bank(recipient, y, QStringLiteral("Банк получателя"), QStringLiteral("RecipientBank"));
    y += 58;
    party(recipient, y, QStringLiteral("Получатель"), QStringLiteral("Recipient"));
    // Beside the recipient: operation type, purpose code, priority, code (UIN).
    const int small = y + kLine + 40;
    label(QStringLiteral("lVid"), QStringLiteral("Вид оп."), nameRight + 6, small, 56, kLine);
    lVidOpl->setGeometry(valueLeft, small, 40, kLine);
    label(QStringLiteral("lNazPl"), QStringLiteral("Наз.пл."), valueLeft + 56, small, 56, kLine);
    cOCHER->setGeometry(right - 50, small, 50, kLine);
    setCaption(cOCHER, QStringLiteral("Очер.плат"), 78);
    eUIN->setGeometry(valueLeft, small + kLine + 4, 190, kLine);
    setCaption(eUIN, QStringLiteral("Код УИН"), valueLeft - nameRight - 4);
    y += 112;

    // The tax row: fields 104 to 110 with their labels above.
    const struct {
        QWidget *field;
        const char *caption;
        int width;
    } tax[] = {{eKBK, "КБК", 190},  {eOKTMO, "ОКТМО", 120},   {eOSNPL, "Основание", 66}, {eNPER, "Период", 86},
               {eNDOK, "№ НД", 72}, {dtDDOK, "Дата НД", 116}, {eTYPPL, "Тип НД", 54}};
    const int taxTop = y + 16;
    int x = 4;
    for (const auto &t : tax) {
        t.field->setGeometry(x, taxTop, t.width, kLine);
        QLabel *l = label(QStringLiteral("l") + t.field->objectName().mid(t.field == dtDDOK ? 2 : 1),
                          QString::fromUtf8(t.caption), x, y, t.width);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        setCaption(t.field, QString(), 0);
        m_taxRow << t.field << l;
        x += t.width + 6;
    }
    y = taxTop + kLine + 8;

    // A request has no tax row: the purpose and what follows move up into its place.
    if (!Kind.taxFields) {
        for (QWidget *w : std::as_const(m_taxRow))
            w->setVisible(false);
        eSTT->setVisible(false);
        y -= taxTop + kLine + 8 - (taxTop - 16);
    }
    lNAZNA = label(QStringLiteral("lNAZNA"), QStringLiteral("Назначение платежа"), 4, y, 300);
    y += 18;
    eNAZNA->setGeometry(4, y, right - 4 - 28, 44);
    bNAZNA->setGeometry(eNAZNA->geometry().right() + 4, y, 24, 22);
    y += 44 + 8;
    cNDS->setGeometry(96, y, 200, kLine);
    setCaption(cNDS, QStringLiteral("В том числе"), 90);
    cVIDPL->setGeometry(right - 120, y, 120, kLine);
    setCaption(cVIDPL, QStringLiteral("Вид пл"), 56);
    y += kLine + 8;
    resize(kWidth, y + Margin + BarHeight + 4);
}

void PaymentOrderCard::openClient()
{
    Dataset &k = m_dm.qKLIEN;
    k.close();
    k.setParam(QStringLiteral("KLIEN_"), DataSet ? DataSet->value(QStringLiteral("KLIEN")) : QVariant());
    k.open();
}

void PaymentOrderCard::clientChanged()
{
    openClient();
    m_client->load();
}

void PaymentOrderCard::RebuildVatChoices()
{
    // The stored wording is left as it is, even when it no longer matches the sum.
    const QSignalBlocker quiet(cNDS);
    const QVariant stored = DataSet && DataSet->isOpen() ? DataSet->value(col::Vat) : QVariant();
    m_vatSum = eSUMMA ? eSUMMA->value() : QVariant();
    cNDS->setItems(VatChoices(m_vatSum));
    cNDS->setValue(value::isNull(stored) ? QVariant() : QVariant(value::toText(stored)));
}

void PaymentOrderCard::VatFollowsSum()
{
    const QVariant sum = eSUMMA->value();
    if (sum == m_vatSum)
        return;
    const QString vat = value::toText(cNDS->value());
    const QString follows = VatTextAfterSumChange(vat, m_vatSum, sum);
    RebuildVatChoices();
    if (follows != vat)
        cNDS->setValue(follows); // through the field into the row
}

void PaymentOrderCard::sumLeft()
{
    DocumentCardBase::sumLeft();
    VatFollowsSum();
}

bool PaymentOrderCard::confirmSave(bool printing)
{
    const QString vat = value::toText(DataSet->value(col::Vat));
    const QVariant sum = DataSet->value(col::Amount);
    if (VatFitsSum(vat, sum))
        return true;
    const QStringList question = VatMismatchQuestion(vat, sum, printing);
    if (ShowYesNo(0, this, question.value(0), question.value(1), question.value(2), 1))
        return true;
    cNDS->setFocus();
    return false;
}

bool PaymentOrderCard::ChooseStatus()
{
    const QVariant code = ChooseCode(this, m_dm, DataSet->value(col::PayerStatus), QStringLiteral("S"));
    if (value::isNull(code))
        return false;
    eSTT->setValue(code);
    eUIN->setValue(UinAfterStatusChosen(DataSet->value(col::AccrualId)));
    return true;
}

bool PaymentOrderCard::ChooseKbk()
{
    const ReturnedParams r =
        ChooseFromRefBook(this, RefBook::Kbk, m_vdm, m_dm, {{col::BudgetCode, DataSet->value(col::BudgetCode)}},
                          RefBookCaller::DocumentCard, Kind.oper);
    const QVariant code = r.get(col::BudgetCode);
    if (value::isNull(code))
        return false;
    eKBK->setValue(code);
    return true;
}

bool PaymentOrderCard::ChooseTerritory()
{
    // OKATO for documents dated before 2014, OKTMO from then on and without a date.
    const QString column = OkatoColumnFor(DataSet->value(col::DocumentDate));
    const ReturnedParams r =
        ChooseFromRefBook(this, RefBook::Okato, m_vdm, m_dm, {{column, DataSet->value(col::Okato)}},
                          RefBookCaller::DocumentCard, Kind.oper);
    const QVariant code = r.get(column);
    if (value::isNull(code))
        return false;
    eOKTMO->setValue(code);
    return true;
}

bool PaymentOrderCard::ChooseBasis()
{
    const QVariant code = ChooseCode(this, m_dm, DataSet->value(col::TaxBasis), QStringLiteral("O"));
    if (value::isNull(code))
        return false;
    eOSNPL->setValue(code);
    return true;
}

bool PaymentOrderCard::ChoosePaymentType()
{
    const QVariant code = ChooseCode(this, m_dm, DataSet->value(col::TaxPaymentType), QStringLiteral("T"));
    if (value::isNull(code))
        return false;
    eTYPPL->setValue(code);
    return true;
}

void PaymentOrderCard::FormShow()
{
    DocumentCardBase::FormShow();
    if (!DataSet || DataSet->state() != Dataset::State::Insert || Mode != 0)
        eKLIEN->setFocus();
}

void PaymentOrderCard::DoNewRecord()
{
    if (Mode != 0)
        return; // a copy keeps its client, sub-account, number and priority
    cOCHER->setValue(DefaultPriority());
    if (!askClientAndAccount())
        return;
    try {
        const QVariant number = NextDocumentNumber(m_vdm.db(), Kind.oper, DataSet->value(col::DocumentDate));
        if (!value::isNull(number))
            eDOKU->setValue(number);
    } catch (const std::exception &) {
        // No number proposed: the user types it.
    }
    eDOKU->setFocus();
}

void PaymentOrderCard::DoPrint()
{
    if (refuseWithoutDate() || !confirmSave(true))
        return;
    postKeepingLock(); // a new document is stored now; the card stays open
    DocumentActionContext context{this, m_vdm, m_dm, *DataSet, Kind.printTemplate};
    RunDocumentAction(DocumentAction::PrintDocument, context);
}
