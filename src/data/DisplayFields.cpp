/*
 * Turns the raw columns of a row into the split amounts and ready texts that lists and reports
 * show. A setup function declares its computed columns and then installs a handler, which reads
 * source columns by name and writes the computed ones back into the same row. The handlers capture
 * nothing and work on the dataset passed to them. Where DT and KT also have text forms, the
 * amounts must be computed first, because the texts are made from them.
 */
#include "data/DisplayFields.h"

#include "data/Dataset.h"
#include "common/DisplayFormat.h"
#include "ground/Value.h"

#include <QDateTime>

namespace DisplayFields
{

namespace
{

using Kind = RowStore::Kind;

// Writes SUMMA to one side at most: OPER "dp" with 500 sets DT to 500 and leaves KT untouched,
// "kp" does the reverse, and an unknown code writes neither.
void setDebitCredit(Dataset &ds)
{
    const QString oper = ds.value(QStringLiteral("OPER")).toString();
    const QVariant sum = ds.value(QStringLiteral("SUMMA"));
    if (IsDebit(oper))
        ds.setCalcValue(QStringLiteral("DT"), sum);
    else if (IsCredit(oper))
        ds.setCalcValue(QStringLiteral("KT"), sum);
}

// Reads DT and KT back from the row, not SUMMA, so it must run after setDebitCredit.
void setAmountTexts(Dataset &ds)
{
    ds.setCalcValue(QStringLiteral("DT_G"), AmountText(ds.value(QStringLiteral("DT"))));
    ds.setCalcValue(QStringLiteral("KT_G"), AmountText(ds.value(QStringLiteral("KT"))));
}

QString docRef(const Dataset &ds)
{
    return DocumentRefText(ds.value(QStringLiteral("DATA")), ds.value(QStringLiteral("DOKU")));
}

void setSchet(Dataset &ds)
{
    ds.setCalcValue(QStringLiteral("SCHET_G"), FmtAccount(ds.value(QStringLiteral("SCHET"))));
}

void declareDocFields(Dataset &ds)
{
    ds.addCalcField(QStringLiteral("DAT_R_G"), Kind::Text, 15);
    // 17 is the width of a reference such as "05.10.15,     123": eight for the date, one for the
    // comma, eight for the number.
    ds.addCalcField(QStringLiteral("DOK_G"), Kind::Text, 17);
    ds.addCalcField(QStringLiteral("DT"), Kind::Money, 2);
    ds.addCalcField(QStringLiteral("DT_G"), Kind::Text, 15);
    ds.addCalcField(QStringLiteral("KT"), Kind::Money, 2);
    ds.addCalcField(QStringLiteral("KT_G"), Kind::Text, 15);
    ds.addCalcField(QStringLiteral("SCHET_G"), Kind::Text, 5);
}

void calcDocFields(Dataset &ds)
{
    ds.setCalcValue(QStringLiteral("DAT_R_G"), EntryDateText(ds.value(QStringLiteral("DAT_R"))));
    ds.setCalcValue(QStringLiteral("DOK_G"), docRef(ds));
    setDebitCredit(ds);
    setAmountTexts(ds);
    setSchet(ds);
}

} // namespace

// The comparison is case-sensitive: "DT" in capitals counts as neither debit nor credit.
bool IsDebit(const QString &oper)
{
    return oper == QLatin1String("dt") || oper == QLatin1String("dp");
}

bool IsCredit(const QString &oper)
{
    return oper == QLatin1String("kp") || oper == QLatin1String("kt");
}

QString AmountText(const QVariant &amount)
{
    return FmtSum(amount, 2, QStringLiteral(" "));
}

QString EntryDateText(const QVariant &date)
{
    return FmtDate(date, kShortDateFormat, true);
}

QString DocumentRefText(const QVariant &date, const QVariant &number)
{
    return FmtDocNumDate(date, number, 8, kShortDateFormat);
}

QVariant OperationShortName(const QString &oper)
{
    if (oper == QLatin1String("kp"))
        return QStringLiteral("п/п");
    if (oper == QLatin1String("dp"))
        return QStringLiteral("п/т");
    if (oper == QLatin1String("kt") || oper == QLatin1String("dt"))
        return QString(QLatin1String(""));
    return QVariant();
}

QString SentMarkText(const QVariant &sentAt)
{
    if (value::isNull(sentAt))
        return QString(QLatin1String(""));
    // Seconds are cut off, not rounded: 09:30:59 shows as 09:30.
    return sentAt.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

void setupRadur(Dataset &ds)
{
    declareDocFields(ds);
    ds.addCalcField(QStringLiteral("OPNAM_G"), Kind::Text, 3);
    ds.addCalcField(QStringLiteral("UIN1_G"), Kind::Text, 10);
    ds.addCalcField(QStringLiteral("UIN2_G"), Kind::Text, 10);
    // The pattern of SentMarkText gives 10 + 1 + 5 = 16 characters.
    ds.addCalcField(QStringLiteral("DVYG_G"), Kind::Text, 16);
    ds.setCalcHandler([](Dataset &d) {
        calcDocFields(d);
        d.setCalcValue(QStringLiteral("DVYG_G"), SentMarkText(d.value(QStringLiteral("DVYG"))));
        const QVariant shortName = OperationShortName(d.value(QStringLiteral("OPER")).toString());
        // An unknown code gives an invalid variant, and OPNAM_G is then not written at all; "kt"
        // and "dt" do write their text.
        if (!shortName.isNull())
            d.setCalcValue(QStringLiteral("OPNAM_G"), shortName);
        const QString uin = d.value(QStringLiteral("UIN")).toString();
        // A UIN of 20 characters splits into 10 and 10, one of 14 into 10 and 4. With 10 or fewer
        // the second half is empty, and characters past the 20th are not shown.
        d.setCalcValue(QStringLiteral("UIN1_G"), QString(uin.left(10)));
        d.setCalcValue(QStringLiteral("UIN2_G"), QString(uin.mid(10, 10)));
    });
}

void setupBankb(Dataset &ds)
{
    declareDocFields(ds);
    ds.setCalcHandler([](Dataset &d) {
        // A row being inserted shows nothing computed (the other rows do).
        if (d.state() == Dataset::State::Insert && d.calcRow() == d.recNo())
            return;
        calcDocFields(d);
    });
}

void setupSchetOnly(Dataset &ds)
{
    ds.addCalcField(QStringLiteral("SCHET_G"), Kind::Text, 5);
    ds.setCalcHandler([](Dataset &d) { setSchet(d); });
}

// The amounts stay Money here: no DT_G or KT_G is declared, so setAmountTexts has no columns to
// fill and is not called.
void setupPrOpera(Dataset &ds)
{
    ds.addCalcField(QStringLiteral("DOK"), Kind::Text, 17);
    ds.addCalcField(QStringLiteral("SCHET_G"), Kind::Text, 5);
    ds.addCalcField(QStringLiteral("DT"), Kind::Money, 2);
    ds.addCalcField(QStringLiteral("KT"), Kind::Money, 2);
    ds.setCalcHandler([](Dataset &d) {
        d.setCalcValue(QStringLiteral("DOK"), docRef(d));
        setSchet(d);
        setDebitCredit(d);
    });
}

void setupPrRash(Dataset &ds)
{
    ds.addCalcField(QStringLiteral("DOKU_G"), Kind::Text, 8);
    // Three wider than the SCHET_G of the other datasets, which leaves room for the prefix "сч "
    // before a five-character code.
    ds.addCalcField(QStringLiteral("SCHET_G"), Kind::Text, 8);
    ds.setCalcHandler([](Dataset &d) {
        d.setCalcValue(QStringLiteral("DOKU_G"), PadLeft(d.value(QStringLiteral("DOKU")), 8));
        d.setCalcValue(QStringLiteral("SCHET_G"), QStringLiteral("сч ") + FmtAccount(d.value(QStringLiteral("SCHET"))));
    });
}

void setupPrRegis(Dataset &ds)
{
    ds.addCalcField(QStringLiteral("DOK"), Kind::Text, 17);
    // The query of this report returns no OPER, so SUMMA becomes a single text column instead of
    // being split into debit and credit.
    ds.addCalcField(QStringLiteral("SUMMA_G"), Kind::Text, 15);
    ds.addCalcField(QStringLiteral("DAT_R_G"), Kind::Text, 15);
    ds.setCalcHandler([](Dataset &d) {
        d.setCalcValue(QStringLiteral("DOK"), docRef(d));
        d.setCalcValue(QStringLiteral("SUMMA_G"), FmtSum(d.value(QStringLiteral("SUMMA")), 2, QStringLiteral(" ")));
        d.setCalcValue(QStringLiteral("DAT_R_G"), FmtDate(d.value(QStringLiteral("DAT_R")), kShortDateFormat, false));
    });
}

} // namespace DisplayFields
