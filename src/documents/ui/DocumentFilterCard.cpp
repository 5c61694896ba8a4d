#include "documents/ui/DocumentFilterCard.h"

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

constexpr int kLeft = 110;
constexpr int kLine = 21;
constexpr int kGap = 8;

void caption(FieldCaption *c, const QString &text, int width)
{
    if (c)
        c->setPlainCaption(text, width);
}

} // namespace

DocumentFilterCard::DocumentFilterCard(QWidget *owner, Dataset *dataSet, AppData &vdm, ProgramDatasets &dm)
    : DatasetCard(owner, dataSet), m_vdm(vdm), m_dm(dm), m_unbound(new DatasetBinder(this))
{
    setObjectName(QStringLiteral("TBANKS_flt"));
    setWindowTitle(QStringLiteral("  Фильтр"));
    ButtonFlags = bfApply;

    int y = 14;
    dDF = new CaptionedDateEdit(pBlank);
    dDF->setObjectName(QStringLiteral("dDF"));
    SetupDateEdit(dDF, QStringLiteral("DF"), &WindowBase::ClearDateValue, true, m_unbound);
    dDF->setGeometry(kLeft, y, 140, kLine);
    caption(dDF->caption(), QStringLiteral("Период с"), 100);
    dDT = new CaptionedDateEdit(pBlank);
    dDT->setObjectName(QStringLiteral("dDT"));
    SetupDateEdit(dDT, QStringLiteral("DT"), &WindowBase::ClearDateValue, true, m_unbound);
    dDT->setGeometry(kLeft + 140 + 40, y, 140, kLine);
    caption(dDT->caption(), QStringLiteral("по"), 34);
    y += kLine + kGap;

    eKLIEN = new CaptionedEdit(pBlank);
    eKLIEN->setObjectName(QStringLiteral("eKLIEN"));
    SetupTextEdit(
        eKLIEN, QStringLiteral("KLIEN"), &WindowBase::ClearTextValue, [this](QWidget *) { chooseClient(); }, QString(),
        false, m_unbound);
    eKLIEN->setFocusPolicy(Qt::StrongFocus); // read-only, but a tab stop for Ins and Del
    eKLIEN->setGeometry(kLeft, y, 320, kLine);
    caption(eKLIEN->caption(), QStringLiteral("Клиент"), 100);
    y += kLine + kGap;

    eSCHET = new CaptionedEdit(pBlank);
    eSCHET->setObjectName(QStringLiteral("eSCHET"));
    SetupTextEdit(
        eSCHET, QStringLiteral("SCHET"), &WindowBase::ClearTextValue, [this](QWidget *) { chooseAccount(); }, QString(),
        false, m_unbound);
    eSCHET->setFocusPolicy(Qt::StrongFocus);
    eSCHET->setGeometry(kLeft, y, 130, kLine);
    caption(eSCHET->caption(), QStringLiteral("Корр.счет"), 100);
    y += kLine + kGap;

    cSTS = new CaptionedComboBox(pBlank);
    cSTS->setObjectName(QStringLiteral("cSTS"));
    SetupComboBox(cSTS, QStringLiteral("STS"), true, m_unbound);
    QStringList texts;
    QVariantList keys;
    for (const MarkChoice &c : MarkChoices()) {
        texts << c.text;
        keys << c.key;
    }
    cSTS->setItems(texts, keys);
    SuppressDelKey(cSTS);
    cSTS->setGeometry(kLeft, y, 130, kLine);
    caption(cSTS->caption(), QStringLiteral("Док-ты"), 100);
    y += kLine + kGap;

    resize(ClientWidth, y + 10 + Margin + BarHeight);
    if (DataSet)
        SetFilter(DocumentFilter::fromDataset(*DataSet));
}

void DocumentFilterCard::setKey(CaptionedEdit *edit, const QVariant &key, const QString &shown)
{
    edit->setProperty("Key", key);
    edit->setValue(value::isNull(key) ? QVariant() : QVariant(shown));
}

void DocumentFilterCard::SetFilter(const DocumentFilter &filter)
{
    const DocumentFilter f = filter.normalized();
    dDF->setValue(f.DF_);
    dDT->setValue(f.DT_);
    setKey(eKLIEN, f.KLIEN_, value::toText(f.KLIEN_));
    setKey(eSCHET, f.SCHET_, FmtAccount(f.SCHET_));
    cSTS->setValue(KeyFromMark(f.STS_));
}

DocumentFilter DocumentFilterCard::Filter() const
{
    DocumentFilter f;
    f.DF_ = dDF->value();
    f.DT_ = dDT->value();
    // A field cleared with Del has lost its key as well.
    f.KLIEN_ = value::isNull(eKLIEN->value()) ? QVariant() : eKLIEN->property("Key");
    f.SCHET_ = value::isNull(eSCHET->value()) ? QVariant() : eSCHET->property("Key");
    f.STS_ = MarkFromKey(cSTS->value());
    return f.normalized();
}

void DocumentFilterCard::chooseClient()
{
    const ReturnedParams r = ChooseFromRefBook(this, RefBook::Klien, m_vdm, m_dm, {{col::Client, Filter().KLIEN_}},
                                               RefBookCaller::FilterCard);
    const QVariant code = r.get(col::Client);
    if (!value::isNull(code))
        setKey(eKLIEN, code, value::toText(code));
}

void DocumentFilterCard::chooseAccount()
{
    const ReturnedParams r = ChooseFromRefBook(this, RefBook::Schet, m_vdm, m_dm, {{col::SubAccount, Filter().SCHET_}},
                                               RefBookCaller::FilterCard);
    const QVariant code = r.get(col::SubAccount);
    if (!value::isNull(code))
        setKey(eSCHET, code, FmtAccount(code));
}

void DocumentFilterCard::FormShow()
{
    DatasetCard::FormShow();
    dDF->setFocus();
}

void DocumentFilterCard::DoSave()
{
    const DocumentFilter filter = Filter();
    // A start after the end would give an empty list without a word: the card stays open.
    if (const QString crossed = PeriodOrderError(filter.DF_, filter.DT_); !crossed.isEmpty()) {
        ShowCloseText(this, crossed);
        dDF->setFocus();
        return;
    }
    if (DataSet)
        filter.applyTo(*DataSet);
    DatasetCard::DoSave();
}
