/*
 * Builds and runs the card of a payment order or a payment request; Kind says which, and with it
 * who pays, whether the tax fields show and which template is printed. Entry fields are bound to
 * the document's row, while the requisites of the organisation and of the client come through two
 * further binders, m_office and m_client, for display. The constructor creates all controls first
 * and then lays them out, because layOut() moves fields made by both build methods. The VAT
 * wording is kept in step with the sum through m_vatSum, and saving and printing pass the same
 * questions in confirmSave().
 */
#include "documents/ui/PaymentOrderCard.h"

#include "app/AppContext.h"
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
#include "documents/SimilarDocuments.h"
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

// Makes an unbound text field on `parent`; the caller binds it with SetupTextEdit. A maxLength of
// 0 sets no limit, which the fields with an input mask and the requisites use.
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

PaymentOrderCard::PaymentOrderCard(QWidget *owner, Dataset *dataSet, AppContext &app,
                                   std::unique_ptr<DocumentLock> lock)
    : DocumentCardBase(owner, dataSet, app, std::move(lock)), m_office(new DatasetBinder(this)),
      m_client(new DatasetBinder(this))
{
    setObjectName(QStringLiteral("TBANKS_kp"));
    ButtonFlags = bfPrint | bfSave;
    // The height is provisional: layOut() sets the final one from the last line it places.
    resize(kWidth, 600);
    buildFields();
    buildRequisites();
    layOut();
}

// Creates the fields the user fills in and binds each to its column of the document. The order of
// creation matters, so a new field belongs at its place in the entry order and not at the end.
void PaymentOrderCard::buildFields()
{
    // In the order of entry (Tab, Enter and the arrows follow it).
    createClientField(pBlank);
    createAccountField(pBlank);
    createBookDateField(pBlank);
    createNumberField(pBlank);
    createDateField(pBlank);
    createSumField(pBlank);

    // The function passed to SetupTextEdit opens the code list for this field; the other fields
    // with a chooser below are set up the same way.
    m_eSTT = textField(pBlank, QStringLiteral("eSTT"), 2);
    SetupTextEdit(
        m_eSTT, col::PayerStatus, nullptr, [this](QWidget *) { ChooseStatus(); }, QString(), true);
    m_cOCHER = new CaptionedComboBox(pBlank);
    m_cOCHER->setObjectName(QStringLiteral("cOCHER"));
    SetupComboBox(m_cOCHER, col::Priority, true);
    {
        // Filling the list can change the current item. With signals blocked that does not pass
        // for a choice of the user; the block ends with the braces, before the row is loaded.
        const QSignalBlocker quiet(m_cOCHER);
        m_cOCHER->setItems(PriorityChoices());
    }
    // The combo box was bound while it had no items, so the row is loaded again now that its value
    // can be found among them.
    Source->load();
    SuppressDelKey(m_cOCHER);
    m_eUIN = textField(pBlank, QStringLiteral("eUIN"), 20);
    SetupTextEdit(m_eUIN, col::AccrualId, nullptr, nullptr, QString(), true);

    m_eKBK = textField(pBlank, QStringLiteral("eKBK"), 0);
    SetupTextEdit(
        m_eKBK, col::BudgetCode, nullptr, [this](QWidget *) { ChooseKbk(); }, KbkMask(), true);
    m_eOKTMO = textField(pBlank, QStringLiteral("eOKTMO"), 0);
    SetupTextEdit(
        m_eOKTMO, col::Okato, nullptr, [this](QWidget *) { ChooseTerritory(); }, OktmoMask(), true);
    m_eOSNPL = textField(pBlank, QStringLiteral("eOSNPL"), 2);
    SetupTextEdit(
        m_eOSNPL, col::TaxBasis, nullptr, [this](QWidget *) { ChooseBasis(); }, QString(), true);
    m_eNPER = textField(pBlank, QStringLiteral("eNPER"), 0);
    SetupTextEdit(m_eNPER, col::TaxPeriod, nullptr, nullptr, TaxPeriodMask(), true);
    m_eNDOK = textField(pBlank, QStringLiteral("eNDOK"), 8);
    SetupTextEdit(m_eNDOK, col::TaxDocumentNumber, nullptr, nullptr, QString(), true);
    m_dtDDOK = new CaptionedDateEdit(pBlank);
    m_dtDDOK->setObjectName(QStringLiteral("dtDDOK"));
    SetupDateEdit(m_dtDDOK, col::TaxDocumentDate, nullptr, true);
    m_eTYPPL = textField(pBlank, QStringLiteral("eTYPPL"), 2);
    SetupTextEdit(
        m_eTYPPL, col::TaxPaymentType, nullptr, [this](QWidget *) { ChoosePaymentType(); }, QString(), true);

    createPurposeField(pBlank);

    m_cNDS = new CaptionedComboBox(pBlank);
    m_cNDS->setObjectName(QStringLiteral("cNDS"));
    // The VAT text may be typed freely, not only chosen. The box must be editable before the next
    // line, as QComboBox has no line edit until then.
    m_cNDS->setEditable(true);
    m_cNDS->lineEdit()->setMaxLength(20);
    SetupComboBox(m_cNDS, col::Vat, true);
    // Needs m_eSUMMA, created above, because the choices are worked out from the sum.
    RebuildVatChoices();
    // Typing a new sum carries a chosen VAT text along at once (a print from the sum field sees
    // it); leaving the field does the same for what came otherwise.
    connect(m_eSUMMA, &QLineEdit::textEdited, this, [this] { guarded([this] { VatFollowsSum(); }); });

    m_cVIDPL = new CaptionedComboBox(pBlank);
    m_cVIDPL->setObjectName(QStringLiteral("cVIDPL"));
    SetupComboBox(m_cVIDPL, col::PaymentWay, true);
    {
        const QSignalBlocker quiet(m_cVIDPL);
        m_cVIDPL->setItems(PaymentWayChoices());
    }
    Source->load();
    m_cVIDPL->setFocusPolicy(Qt::ClickFocus); // not in the tab order

    m_lVidOpl = new QLabel(Kind.vidOpl, pBlank);
    m_lVidOpl->setObjectName(QStringLiteral("lVidOpl"));
    m_lVidOpl->setAlignment(Qt::AlignCenter);
    m_lVidOpl->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_lVidOpl->setFont(DataFont());
}

// Creates the read-only blocks of both parties. Each block is tied to its source, organisation or
// client, and not to a role: layOut() decides later which of the two is the payer.
void PaymentOrderCard::buildRequisites()
{
    // These binders only display, so typing must not put the organisation's or the client's
    // dataset into edit.
    m_office->setAutoEdit(false);
    m_client->setAutoEdit(false);
    // The organisation's dataset is shared through the data module and is opened only if it is not
    // open yet. The client's depends on the document and is opened anew by openClient().
    Dataset &office = m_app.dm().qS_OFFIC;
    if (!office.isOpen())
        office.open();
    m_office->setDataset(&office);
    openClient();
    m_client->setDataset(&m_app.dm().qKLIEN);

    const auto shown = [this](QWidget *w) {
        w->setFocusPolicy(Qt::NoFocus); // skipped by Tab
        return w;
    };
    // Both helpers bind to the source they are given instead of the document's binder, which is
    // how the same columns can serve the organisation and the client.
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
    m_eINN = edit(QStringLiteral("eINN"), col::TaxpayerId, m_office);
    m_eKPP = edit(QStringLiteral("eKPP"), col::ReasonCode, m_office);
    m_mPLATE = memo(QStringLiteral("mPLATE"), col::FullName, 10, m_office);
    m_eR_SCH = edit(QStringLiteral("eR_SCH"), col::Account, m_office);
    m_eRADUR = memo(QStringLiteral("eRADUR"), col::BankName, 2, m_office);
    m_eBIK = edit(QStringLiteral("eBIK"), col::BankCode, m_office);
    m_eK_SCH = edit(QStringLiteral("eK_SCH"), col::CorrAccount, m_office);
    m_eS_KLIEN_INN = edit(QStringLiteral("eS_KLIEN_INN"), col::TaxpayerId, m_client);
    m_eS_KLIEN_KPP = edit(QStringLiteral("eS_KLIEN_KPP"), col::ReasonCode, m_client);
    m_mS_KLIEN_PLATE = memo(QStringLiteral("mS_KLIEN_PLATE"), col::FullName, 10, m_client);
    m_eS_KLIEN_R_SCH = edit(QStringLiteral("eS_KLIEN_R_SCH"), col::Account, m_client);
    m_eS_KLIEN_RADUR = memo(QStringLiteral("eS_KLIEN_RADUR"), col::BankName, 2, m_client);
    m_eS_KLIEN_BIK = edit(QStringLiteral("eS_KLIEN_BIK"), col::BankCode, m_client);
    m_eS_KLIEN_K_SCH = edit(QStringLiteral("eS_KLIEN_K_SCH"), col::CorrAccount, m_client);
}

QLabel *PaymentOrderCard::label(const QString &name, const QString &text, int x, int y, int w, int h)
{
    auto *l = new QLabel(text, pBlank);
    l->setObjectName(name);
    l->setFont(CaptionFont());
    l->setGeometry(x, y, w, h);
    return l;
}

// Places the controls from top to bottom, with y as the running top of the next block. Each step
// must add the height of the block just placed, since all that follows hangs on it.
void PaymentOrderCard::layOut()
{
    // Columns after the paper form: the name blocks on the left, the label column, the values.
    const int nameRight = 392; // right edge of the name blocks
    const int valueLeft = 456; // the value column
    const int right = kWidth - 2 * Margin - 8;
    // Everything to the right is measured from `right`, so a change of kWidth or Margin moves the
    // edge and the value column grows or shrinks with it.
    const int valueWidth = right - valueLeft;

    // Spaced to stay within the main window (600 px) at the program's fonts.
    int y = 8;
    m_eKLIEN->setGeometry(92, y, 240, kLine);
    setCaption(m_eKLIEN, QStringLiteral("Клиент"), 86);
    m_eSCHET->setGeometry(valueLeft - 20, y, 104, kLine);
    setCaption(m_eSCHET, QStringLiteral("Корр.счет"), 76);
    m_dDAT_R->setGeometry(right - 118, y, 118, kLine);
    setCaption(m_dDAT_R, QStringLiteral("Дата"), 44);
    y += kLine + 6;
    m_eDOKU->setGeometry(92, y, 90, kLine);
    setCaption(m_eDOKU, QStringLiteral("Документ №"), 86);
    m_dDATA->setGeometry(220, y, 118, kLine);
    setCaption(m_dDATA, QStringLiteral("от"), 32);
    m_eSTT->setGeometry(right - 60, y, 60, kLine);
    setCaption(m_eSTT, QStringLiteral("Статус"), 56);
    y += kLine + 10;

    // The two sides: the organisation pays an order, the client a request.
    struct Side {
        CaptionedEdit *inn, *kpp, *account, *bik, *corr;
        CaptionedMemo *name, *bank;
    };
    const Side office{m_eINN, m_eKPP, m_eR_SCH, m_eBIK, m_eK_SCH, m_mPLATE, m_eRADUR};
    const Side client{m_eS_KLIEN_INN,   m_eS_KLIEN_KPP,   m_eS_KLIEN_R_SCH, m_eS_KLIEN_BIK,
                      m_eS_KLIEN_K_SCH, m_mS_KLIEN_PLATE, m_eS_KLIEN_RADUR};
    // The same widgets change places here: for an order m_eINN stands in the payer's block, for a
    // request in the recipient's. Below this point only `payer` and `recipient` should be used.
    const Side &payer = Kind.organisationPays ? office : client;
    const Side &recipient = Kind.organisationPays ? client : office;

    // Places one party: INN and KPP on the first line, the name under them with its label below,
    // and the account in the value column. `tag` makes the label's object name, as "Payer" gives
    // "lPayer".
    const auto party = [&](const Side &s, int top, const QString &caption, const QString &tag) {
        s.inn->setGeometry(34, top, 150, kLine);
        setCaption(s.inn, QStringLiteral("ИНН"), 30);
        s.kpp->setGeometry(234, top, nameRight - 234, kLine);
        setCaption(s.kpp, QStringLiteral("КПП"), 40);
        s.kpp->setVisible(Kind.taxFields);
        s.name->setGeometry(4, top + kLine + 4, nameRight - 4, 40);
        label(QStringLiteral("l") + tag, caption, 4, top + kLine + 45, 200);
        s.account->setGeometry(valueLeft, top + kLine + 18, valueWidth, kLine);
        // The caption fills the gap between the name blocks and the values: 456 - 392 - 4 = 60
        // pixels.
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
    // The sum takes the payer's first line in the value column, which is free because party() puts
    // the account 39 pixels lower.
    m_eSUMMA->setGeometry(valueLeft, y, 140, kLine);
    setCaption(m_eSUMMA, QStringLiteral("Сумма  "), valueLeft - nameRight - 4);
    y += 88;
    bank(payer, y, QStringLiteral("Банк плательщика"), QStringLiteral("PayerBank"));
    y += 58;
    bank(recipient, y, QStringLiteral("Банк получателя"), QStringLiteral("RecipientBank"));
    y += 58;
    party(recipient, y, QStringLiteral("Получатель"), QStringLiteral("Recipient"));
    // Beside the recipient: operation type, purpose code, priority, code (UIN).
    const int small = y + kLine + 40;
    label(QStringLiteral("lVid"), QStringLiteral("Вид оп."), nameRight + 6, small, 56, kLine);
    m_lVidOpl->setGeometry(valueLeft, small, 40, kLine);
    label(QStringLiteral("lNazPl"), QStringLiteral("Наз.пл."), valueLeft + 56, small, 56, kLine);
    m_cOCHER->setGeometry(right - 50, small, 50, kLine);
    setCaption(m_cOCHER, QStringLiteral("Очер.плат"), 78);
    m_eUIN->setGeometry(valueLeft, small + kLine + 4, 190, kLine);
    setCaption(m_eUIN, QStringLiteral("Код УИН"), valueLeft - nameRight - 4);
    y += 112;

    // The tax row: fields 104 to 110 with their labels above.
    const struct {
        QWidget *field;
        const char *caption;
        int width;
    } tax[] = {{m_eKBK, "КБК", 190},  {m_eOKTMO, "ОКТМО", 120},   {m_eOSNPL, "Основание", 66}, {m_eNPER, "Период", 86},
               {m_eNDOK, "№ НД", 72}, {m_dtDDOK, "Дата НД", 116}, {m_eTYPPL, "Тип НД", 54}};
    // The headings stand at y and the fields 16 pixels below. The fields start at x = 4 and are 6
    // pixels apart, so КБК covers 4 to 194 and ОКТМО starts at 200.
    const int taxTop = y + 16;
    int x = 4;
    for (const auto &t : tax) {
        t.field->setGeometry(x, taxTop, t.width, kLine);
        // The label is named after its field without the prefix, which is two letters for the date
        // field: "eKBK" gives "lKBK" and "dtDDOK" gives "lDDOK".
        QLabel *l = label(QStringLiteral("l") + t.field->objectName().mid(t.field == m_dtDDOK ? 2 : 1),
                          QString::fromUtf8(t.caption), x, y, t.width);
        l->setAlignment(Qt::AlignHCenter | Qt::AlignBottom);
        // The heading above replaces the field's own caption, so that one is emptied.
        setCaption(t.field, QString(), 0);
        // Fields and headings are gathered so that the whole row can be hidden together.
        m_taxRow << t.field << l;
        x += t.width + 6;
    }
    y = taxTop + kLine + 8;

    // A request has no tax row: the purpose and what follows move up into its place.
    if (!Kind.taxFields) {
        for (QWidget *w : std::as_const(m_taxRow))
            w->setVisible(false);
        m_eSTT->setVisible(false);
        // Takes back exactly what the row added, 16 + 21 + 8 = 45 pixels: y goes from 427 back to
        // 382. A change to the row's height above must be repeated here.
        y -= taxTop + kLine + 8 - (taxTop - 16);
    }
    m_lNAZNA = label(QStringLiteral("lNAZNA"), QStringLiteral("Назначение платежа"), 4, y, 300);
    y += 18;
    m_eNAZNA->setGeometry(4, y, right - 4 - 28, 44);
    m_bNAZNA->setGeometry(m_eNAZNA->geometry().right() + 4, y, 24, 22);
    y += 44 + 8;
    m_cNDS->setGeometry(96, y, 200, kLine);
    setCaption(m_cNDS, QStringLiteral("В том числе"), 90);
    m_cVIDPL->setGeometry(right - 120, y, 120, kLine);
    setCaption(m_cVIDPL, QStringLiteral("Вид пл"), 56);
    y += kLine + 8;
    // y is now below the last line, so a request comes out 45 pixels lower in height than an
    // order.
    resize(kWidth, y + Margin + BarHeight + 4);
}

// Reads the client of the current document into qKLIEN. The query is closed first so that it runs
// again with the new KLIEN_; without a document the parameter is null.
void PaymentOrderCard::openClient()
{
    Dataset &k = m_app.dm().qKLIEN;
    k.close();
    k.setParam(QStringLiteral("KLIEN_"), DataSet ? DataSet->value(QStringLiteral("KLIEN")) : QVariant());
    k.open();
}

void PaymentOrderCard::clientChanged()
{
    openClient();
    // Reopening changes the dataset only; this brings the new client's requisites into the fields.
    m_client->load();
}

// Offers the VAT texts for the sum now in the field and shows the stored one. It also notes that
// sum in m_vatSum, the one VatFollowsSum() compares with next time.
void PaymentOrderCard::RebuildVatChoices()
{
    // The stored wording is left as it is, even when it no longer matches the sum.
    const QSignalBlocker quiet(m_cNDS);
    const QVariant stored = DataSet && DataSet->isOpen() ? DataSet->value(col::Vat) : QVariant();
    m_vatSum = m_eSUMMA ? m_eSUMMA->value() : QVariant();
    m_cNDS->setItems(VatChoices(m_vatSum));
    m_cNDS->setValue(value::isNull(stored) ? QVariant() : QVariant(value::toText(stored)));
}

// Carries the VAT text over from the sum in m_vatSum to the one now in the field. It runs on each
// keystroke in the sum field and again on leaving it; the second run then finds the sum unchanged
// and stops.
void PaymentOrderCard::VatFollowsSum()
{
    const QVariant sum = m_eSUMMA->value();
    if (sum == m_vatSum)
        return;
    const QString vat = value::toText(m_cNDS->value());
    // Must come before RebuildVatChoices(), which overwrites m_vatSum. When the sum goes from 100
    // to 200, this call needs 100 as the old sum, and after the rebuild both would be 200.
    const QString follows = VatTextAfterSumChange(vat, m_vatSum, sum);
    RebuildVatChoices();
    // Set only when the wording really changes, so a text that does not depend on the sum causes
    // no edit of the row.
    if (follows != vat)
        m_cNDS->setValue(follows); // through the field into the row
}

void PaymentOrderCard::sumLeft()
{
    DocumentCardBase::sumLeft();
    VatFollowsSum();
}

// Asks up to two questions, first about a VAT text that does not fit the sum and then about
// similar documents. False means that the user refused one and nothing may be stored. `printing`
// only goes into the wording of the first question.
bool PaymentOrderCard::confirmSave(bool printing)
{
    // Taken from the row and not from the fields, so what is checked is what would be stored.
    const QString vat = value::toText(DataSet->value(col::Vat));
    const QVariant sum = DataSet->value(col::Amount);
    if (!VatFitsSum(vat, sum)) {
        const QStringList question = VatMismatchQuestion(vat, sum, printing);
        if (!ShowYesNo(0, this, question.value(0), question.value(1), question.value(2), 1)) {
            // Back to the field in question, so that the user can correct it at once.
            m_cNDS->setFocus();
            return false;
        }
    }
    // Printing stores the document too, so it asks the same.
    const QStringList similar = SimilarDocumentSaveQuestion(*DataSet, m_app.appData().db());
    // An empty list means there is no similar document to ask about.
    return similar.isEmpty() || ShowYesNo(0, this, similar.value(0), similar.value(1), similar.value(2), 1);
}

// Like the other choosers, returns false and leaves the card as it was when no code was chosen,
// and otherwise sets the code through the field.
bool PaymentOrderCard::ChooseStatus()
{
    const QVariant code = ChooseCode(this, m_app.dm(), DataSet->value(col::PayerStatus), QStringLiteral("S"));
    if (value::isNull(code))
        return false;
    m_eSTT->setValue(code);
    // The UIN depends on the status, so it is worked out again from its present value after each
    // choice.
    m_eUIN->setValue(UinAfterStatusChosen(DataSet->value(col::AccrualId)));
    return true;
}

bool PaymentOrderCard::ChooseKbk()
{
    // The present code goes in under the column's name and the chosen one is read back under the
    // same name.
    const ReturnedParams r =
        ChooseFromRefBook(this, RefBook::Kbk, m_app, {{col::BudgetCode, DataSet->value(col::BudgetCode)}},
                          RefBookCaller::DocumentCard, Kind.oper);
    const QVariant code = r.get(col::BudgetCode);
    if (value::isNull(code))
        return false;
    m_eKBK->setValue(code);
    return true;
}

bool PaymentOrderCard::ChooseTerritory()
{
    // OKATO for documents dated before 2014, OKTMO from then on and without a date.
    const QString column = OkatoColumnFor(DataSet->value(col::DocumentDate));
    const ReturnedParams r = ChooseFromRefBook(this, RefBook::Okato, m_app, {{column, DataSet->value(col::Okato)}},
                                               RefBookCaller::DocumentCard, Kind.oper);
    const QVariant code = r.get(column);
    if (value::isNull(code))
        return false;
    m_eOKTMO->setValue(code);
    return true;
}

bool PaymentOrderCard::ChooseBasis()
{
    const QVariant code = ChooseCode(this, m_app.dm(), DataSet->value(col::TaxBasis), QStringLiteral("O"));
    if (value::isNull(code))
        return false;
    m_eOSNPL->setValue(code);
    return true;
}

bool PaymentOrderCard::ChoosePaymentType()
{
    const QVariant code = ChooseCode(this, m_app.dm(), DataSet->value(col::TaxPaymentType), QStringLiteral("T"));
    if (value::isNull(code))
        return false;
    m_eTYPPL->setValue(code);
    return true;
}

void PaymentOrderCard::FormShow()
{
    DocumentCardBase::FormShow();
    // A new document in mode 0 keeps its focus, which DoNewRecord() puts on the number. Opened
    // documents and copies start on the client.
    if (!DataSet || DataSet->state() != Dataset::State::Insert || Mode != 0)
        m_eKLIEN->setFocus();
}

// Fills in a new document: the priority, then the client and account by asking, then a proposed
// number.
void PaymentOrderCard::DoNewRecord()
{
    if (Mode != 0)
        return; // a copy keeps its client, sub-account, number and priority
    m_cOCHER->setValue(DefaultPriority());
    // When the questions are cancelled, no number is looked up and the priority set above stays.
    if (!askClientAndAccount())
        return;
    try {
        // The number is looked up by operation code and document date, so the date must already be
        // in the row.
        const QVariant number = NextDocumentNumber(m_app.appData().db(), Kind.oper, DataSet->value(col::DocumentDate));
        if (!value::isNull(number))
            m_eDOKU->setValue(number);
    } catch (const std::exception &) {
        // No number proposed: the user types it.
    }
    m_eDOKU->setFocus();
}

void PaymentOrderCard::DoPrint()
{
    // The order counts: a missing date stops everything before a question is asked, and each
    // refusal ends the printing with nothing stored.
    if (refuseWithoutDate() || !confirmSave(true) || !confirmSentChange())
        return;
    postKeepingLock(); // a new document is stored now; the card stays open
    // Built after the post, so the action is given the dataset with the document already stored;
    // Kind supplies the template for an order or a request.
    DocumentActionContext context{this, m_app, *DataSet, Kind.printTemplate};
    RunDocumentAction(DocumentAction::PrintDocument, context);
}
