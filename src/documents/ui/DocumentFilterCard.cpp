/*
 * Lets the user change what the document list is restricted by and hands the result back through
 * the list's dataset. The constructor builds the controls on a binder of their own and fills them
 * from the dataset's current parameters; from then on the values live in the controls alone.
 * Client and account are each held twice, as shown text and as a code in the "Key" property:
 * setKey writes both, Filter() reads both. DoSave checks the period, writes the filter into the
 * dataset and only then lets the base card finish.
 */
#include "documents/ui/DocumentFilterCard.h"

#include "app/AppContext.h"
#include "app/ReportPeriod.h"
#include "data/Columns.h"
#include "uikit/controls/FieldCaption.h"
#include "uikit/controls/CaptionedComboBox.h"
#include "uikit/controls/CaptionedDateEdit.h"
#include "uikit/controls/CaptionedEdit.h"
#include "data/Dataset.h"
#include "common/DisplayFormat.h"
#include "ground/Value.h"
#include "uikit/DatasetBinder.h"
#include "uikit/CloseDialog.h"
#include "refbooks/ui/RefBookWindows.h"

namespace
{

// The captions of the left column are 100 wide, which leaves 10 before a field at 110. The second
// date starts at 110 + 140 + 40 = 290, so its caption of 34 fits into the gap of 40.
constexpr int kLeft = 110;
constexpr int kLine = 21;
constexpr int kGap = 8;

void caption(FieldCaption *c, const QString &text, int width)
{
    if (c)
        c->setPlainCaption(text, width);
}

} // namespace

DocumentFilterCard::DocumentFilterCard(QWidget *owner, Dataset *dataSet, AppContext &app)
    : DatasetCard(owner, dataSet), m_app(app), m_unbound(new DatasetBinder(this))
{
    setObjectName(QStringLiteral("TBANKS_flt"));
    setWindowTitle(QStringLiteral("  Фильтр"));
    ButtonFlags = bfApply;

    int y = 14;
    m_dDF = new CaptionedDateEdit(pBlank);
    m_dDF->setObjectName(QStringLiteral("dDF"));
    SetupDateEdit(m_dDF, QStringLiteral("DF"), &WindowBase::ClearDateValue, true, m_unbound);
    m_dDF->setGeometry(kLeft, y, 140, kLine);
    caption(m_dDF->caption(), QStringLiteral("Период с"), 100);
    m_dDT = new CaptionedDateEdit(pBlank);
    m_dDT->setObjectName(QStringLiteral("dDT"));
    SetupDateEdit(m_dDT, QStringLiteral("DT"), &WindowBase::ClearDateValue, true, m_unbound);
    m_dDT->setGeometry(kLeft + 140 + 40, y, 140, kLine);
    caption(m_dDT->caption(), QStringLiteral("по"), 34);
    y += kLine + kGap;

    m_eKLIEN = new CaptionedEdit(pBlank);
    m_eKLIEN->setObjectName(QStringLiteral("eKLIEN"));
    SetupTextEdit(
        m_eKLIEN, QStringLiteral("KLIEN"), &WindowBase::ClearTextValue, [this](QWidget *) { chooseClient(); },
        QString(), false, m_unbound);
    m_eKLIEN->setFocusPolicy(Qt::StrongFocus); // read-only, but a tab stop for Ins and Del
    m_eKLIEN->setGeometry(kLeft, y, 320, kLine);
    caption(m_eKLIEN->caption(), QStringLiteral("Клиент"), 100);
    y += kLine + kGap;

    m_eSCHET = new CaptionedEdit(pBlank);
    m_eSCHET->setObjectName(QStringLiteral("eSCHET"));
    SetupTextEdit(
        m_eSCHET, QStringLiteral("SCHET"), &WindowBase::ClearTextValue, [this](QWidget *) { chooseAccount(); },
        QString(), false, m_unbound);
    m_eSCHET->setFocusPolicy(Qt::StrongFocus);
    m_eSCHET->setGeometry(kLeft, y, 130, kLine);
    caption(m_eSCHET->caption(), QStringLiteral("Корр.счет"), 100);
    y += kLine + kGap;

    m_cSTS = new CaptionedComboBox(pBlank);
    m_cSTS->setObjectName(QStringLiteral("cSTS"));
    SetupComboBox(m_cSTS, QStringLiteral("STS"), true, m_unbound);
    QStringList texts;
    QVariantList keys;
    for (const MarkChoice &c : MarkChoices()) {
        texts << c.text;
        keys << c.key;
    }
    m_cSTS->setItems(texts, keys);
    SuppressDelKey(m_cSTS);
    m_cSTS->setGeometry(kLeft, y, 130, kLine);
    caption(m_cSTS->caption(), QStringLiteral("Док-ты"), 100);
    y += kLine + kGap;

    // Four rows of 21 + 8 starting at 14 bring y to 130, so the height is 140 plus the margin and
    // the button bar. A further row that advances y in the same way needs no change here.
    resize(ClientWidth, y + 10 + Margin + BarHeight);
    if (DataSet)
        SetFilter(DocumentFilter::fromDataset(*DataSet));
}

// A null key empties the text too. Text and key must be set together, because Filter() looks at
// the text first and ignores the key when the text is null.
void DocumentFilterCard::setKey(CaptionedEdit *edit, const QVariant &key, const QString &shown)
{
    edit->setProperty("Key", key);
    edit->setValue(value::isNull(key) ? QVariant() : QVariant(shown));
}

void DocumentFilterCard::SetFilter(const DocumentFilter &filter)
{
    const DocumentFilter f = filter.normalized();
    m_dDF->setValue(f.DF_);
    m_dDT->setValue(f.DT_);
    setKey(m_eKLIEN, f.KLIEN_, value::toText(f.KLIEN_));
    setKey(m_eSCHET, f.SCHET_, FmtAccount(f.SCHET_));
    m_cSTS->setValue(KeyFromMark(f.STS_));
}

DocumentFilter DocumentFilterCard::Filter() const
{
    DocumentFilter f;
    f.DF_ = m_dDF->value();
    f.DT_ = m_dDT->value();
    // A field cleared with Del has lost its key as well.
    f.KLIEN_ = value::isNull(m_eKLIEN->value()) ? QVariant() : m_eKLIEN->property("Key");
    f.SCHET_ = value::isNull(m_eSCHET->value()) ? QVariant() : m_eSCHET->property("Key");
    f.STS_ = MarkFromKey(m_cSTS->value());
    return f.normalized();
}

// The book is given the present code. A null code coming back means nothing was chosen, and the
// field keeps what it had.
void DocumentFilterCard::chooseClient()
{
    const ReturnedParams r =
        ChooseFromRefBook(this, RefBook::Klien, m_app, {{col::Client, Filter().KLIEN_}}, RefBookCaller::FilterCard);
    const QVariant code = r.get(col::Client);
    if (!value::isNull(code))
        setKey(m_eKLIEN, code, value::toText(code));
}

// Works like chooseClient, but the text is only the shown form of the account: 51. appears as 51,
// while the key keeps the code as the book returned it, and that is what the filter uses.
void DocumentFilterCard::chooseAccount()
{
    const ReturnedParams r =
        ChooseFromRefBook(this, RefBook::Schet, m_app, {{col::SubAccount, Filter().SCHET_}}, RefBookCaller::FilterCard);
    const QVariant code = r.get(col::SubAccount);
    if (!value::isNull(code))
        setKey(m_eSCHET, code, FmtAccount(code));
}

void DocumentFilterCard::FormShow()
{
    DatasetCard::FormShow();
    m_dDF->setFocus();
}

void DocumentFilterCard::DoSave()
{
    const DocumentFilter filter = Filter();
    // A start after the end would give an empty list without a word: the card stays open.
    if (const QString crossed = PeriodOrderError(filter.DF_, filter.DT_); !crossed.isEmpty()) {
        ShowCloseText(this, crossed);
        m_dDF->setFocus();
        return;
    }
    if (DataSet)
        filter.applyTo(*DataSet);
    // Comes last because the list window re-reads its rows as soon as the card ends with mrOk, and
    // the new parameters must be in the dataset by then.
    DatasetCard::DoSave();
}
