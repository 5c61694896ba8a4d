/*
 * Asks the database for the totals of a filtered document list and turns the six amounts into the
 * four lines of the card. The first step is one call of RADUR_SUM and keeps no state; the second
 * works on its result alone and never touches the database. Both take the filter, and they must be
 * given the same one, since the second decides from it whether balances are shown.
 */
#include "documents/DocumentTotals.h"

#include "documents/DocumentCard.h"
#include "documents/DocumentFilter.h"
#include "fbapi/FbProcedure.h"

namespace
{

Money money(const FbProcedure &sp, const QString &name)
{
    return value::toMoney(sp.value(name));
}

// Shown even when the amount is zero, as the operations line needs; the turnover line tests for
// zero before it calls this.
TotalsCell cell(Money amount)
{
    return {true, AmountWithHyphen(amount), false};
}

// A balance is one field: in the debit column, or with its absolute value in red in the credit
// column when it is negative; hidden when the filter restricts more than the period.
TotalsLine balance(const QString &caption, Money amount, bool shown)
{
    TotalsLine line{caption, {}, {}};
    if (!shown)
        return line;
    // Zero stays in the debit column: only an amount below zero changes sides. So -1234.56 gives a
    // red 1234-56 under credit, and the debit cell keeps its defaults, which hide it.
    if (amount < Money())
        line.credit = {true, AmountWithHyphen(-amount), true};
    else
        line.debit = cell(amount);
    return line;
}

} // namespace

DocumentTotals ComputeDocumentTotals(FbConnection &db, const DocumentFilter &filter)
{
    const DocumentFilter f = filter.normalized();
    FbProcedure sp(db, QStringLiteral("RADUR_SUM"));
    sp.setParam(QStringLiteral("DF_"), f.DF_);
    sp.setParam(QStringLiteral("DT_"), f.DT_);
    sp.setParam(QStringLiteral("KLIEN_"), f.KLIEN_);
    sp.setParam(QStringLiteral("SCHET_"), f.SCHET_);
    sp.setParam(QStringLiteral("STS_"), f.STS_);
    sp.execute();
    DocumentTotals t;
    t.SALDO_F = money(sp, QStringLiteral("SALDO_F"));
    t.SUM_D = money(sp, QStringLiteral("SUM_D"));
    t.SUM_K = money(sp, QStringLiteral("SUM_K"));
    t.OBORO_D = money(sp, QStringLiteral("OBORO_D"));
    t.OBORO_K = money(sp, QStringLiteral("OBORO_K"));
    t.SALDO_T = money(sp, QStringLiteral("SALDO_T"));
    return t;
}

QString TotalsDebitTitle()
{
    return QStringLiteral("Дебет");
}

QString TotalsCreditTitle()
{
    return QStringLiteral("Кредит");
}

QList<TotalsLine> TotalsLines(const DocumentTotals &totals, const DocumentFilter &filter)
{
    const bool balances = filter.periodOnly();
    QList<TotalsLine> lines;
    lines << balance(QStringLiteral("Сальдо на начало"), totals.SALDO_F, balances);
    lines << TotalsLine{QStringLiteral("Операции за период"), cell(totals.SUM_D), cell(totals.SUM_K)};
    // Both cells start hidden, and each side is filled on its own.
    TotalsLine turnover{QStringLiteral("Оборот за период"), {}, {}};
    if (totals.OBORO_D != Money())
        turnover.debit = cell(totals.OBORO_D);
    if (totals.OBORO_K != Money())
        turnover.credit = cell(totals.OBORO_K);
    lines << turnover;
    lines << balance(QStringLiteral("Сальдо на конец"), totals.SALDO_T, balances);
    return lines;
}
