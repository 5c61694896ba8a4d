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

// Debit or credit: "dt"/"dp" are debit, "kp"/"kt" credit, any other code neither.
void setDebitCredit(Dataset &ds)
{
    const QString oper = ds.value(QStringLiteral("OPER")).toString();
    const QVariant sum = ds.value(QStringLiteral("SUMMA"));
    if (oper == QLatin1String("dt") || oper == QLatin1String("dp"))
        ds.setCalcValue(QStringLiteral("DT"), sum);
    else if (oper == QLatin1String("kp") || oper == QLatin1String("kt"))
        ds.setCalcValue(QStringLiteral("KT"), sum);
}

void setAmountTexts(Dataset &ds)
{
    ds.setCalcValue(QStringLiteral("DT_G"), FmtSum(ds.value(QStringLiteral("DT")), 2, QStringLiteral(" ")));
    ds.setCalcValue(QStringLiteral("KT_G"), FmtSum(ds.value(QStringLiteral("KT")), 2, QStringLiteral(" ")));
}

QString docRef(const Dataset &ds)
{
    return FmtDocNumDate(ds.value(QStringLiteral("DATA")), ds.value(QStringLiteral("DOKU")), 8, kShortDateFormat);
}

void setSchet(Dataset &ds)
{
    ds.setCalcValue(QStringLiteral("SCHET_G"), FmtAccount(ds.value(QStringLiteral("SCHET"))));
}

void declareDocFields(Dataset &ds)
{
    ds.addCalcField(QStringLiteral("DAT_R_G"), Kind::Text, 15);
    ds.addCalcField(QStringLiteral("DOK_G"), Kind::Text, 17);
    ds.addCalcField(QStringLiteral("DT"), Kind::Money, 2);
    ds.addCalcField(QStringLiteral("DT_G"), Kind::Text, 15);
    ds.addCalcField(QStringLiteral("KT"), Kind::Money, 2);
    ds.addCalcField(QStringLiteral("KT_G"), Kind::Text, 15);
    ds.addCalcField(QStringLiteral("SCHET_G"), Kind::Text, 5);
}

void calcDocFields(Dataset &ds)
{
    ds.setCalcValue(QStringLiteral("DAT_R_G"), FmtDate(ds.value(QStringLiteral("DAT_R")), kShortDateFormat, true));
    ds.setCalcValue(QStringLiteral("DOK_G"), docRef(ds));
    setDebitCredit(ds);
    setAmountTexts(ds);
    setSchet(ds);
}

} // namespace

QString SentMarkText(const QVariant &sentAt)
{
    if (value::isNull(sentAt))
        return QString(QLatin1String(""));
    return sentAt.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm"));
}

void setupRadur(Dataset &ds)
{
    declareDocFields(ds);
    ds.addCalcField(QStringLiteral("OPNAM_G"), Kind::Text, 3);
    ds.addCalcField(QStringLiteral("UIN1_G"), Kind::Text, 10);
    ds.addCalcField(QStringLiteral("UIN2_G"), Kind::Text, 10);
    ds.addCalcField(QStringLiteral("DVYG_G"), Kind::Text, 16);
    ds.setCalcHandler([](Dataset &d) {
        calcDocFields(d);
        d.setCalcValue(QStringLiteral("DVYG_G"), SentMarkText(d.value(QStringLiteral("DVYG"))));
        const QString oper = d.value(QStringLiteral("OPER")).toString();
        if (oper == QLatin1String("kp"))
            d.setCalcValue(QStringLiteral("OPNAM_G"), QStringLiteral("п/п"));
        else if (oper == QLatin1String("dp"))
            d.setCalcValue(QStringLiteral("OPNAM_G"), QStringLiteral("п/т"));
        else if (oper == QLatin1String("kt") || oper == QLatin1String("dt"))
            d.setCalcValue(QStringLiteral("OPNAM_G"), QString(QLatin1String("")));
        const QString uin = d.value(QStringLiteral("UIN")).toString();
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
    ds.addCalcField(QStringLiteral("SCHET_G"), Kind::Text, 8);
    ds.setCalcHandler([](Dataset &d) {
        d.setCalcValue(QStringLiteral("DOKU_G"), PadLeft(d.value(QStringLiteral("DOKU")), 8));
        d.setCalcValue(QStringLiteral("SCHET_G"), QStringLiteral("сч ") + FmtAccount(d.value(QStringLiteral("SCHET"))));
    });
}

void setupPrRegis(Dataset &ds)
{
    ds.addCalcField(QStringLiteral("DOK"), Kind::Text, 17);
    ds.addCalcField(QStringLiteral("SUMMA_G"), Kind::Text, 15);
    ds.addCalcField(QStringLiteral("DAT_R_G"), Kind::Text, 15);
    ds.setCalcHandler([](Dataset &d) {
        d.setCalcValue(QStringLiteral("DOK"), docRef(d));
        d.setCalcValue(QStringLiteral("SUMMA_G"), FmtSum(d.value(QStringLiteral("SUMMA")), 2, QStringLiteral(" ")));
        d.setCalcValue(QStringLiteral("DAT_R_G"), FmtDate(d.value(QStringLiteral("DAT_R")), kShortDateFormat, false));
    });
}

} // namespace DisplayFields
