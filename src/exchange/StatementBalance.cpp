/*
 * Adds up the money that document sections move on one account and compares the sums with the
 * statement's balance blocks and with the book. AccountMovements() turns a section into dated
 * credits and debits; the caller gathers them over the whole statement and hands them, with the
 * blocks, to StatementBalanceLines(), which returns the mismatches as text and changes nothing.
 * The book is asked through a callback, so this code needs no database of its own. Amounts are
 * compared without a tolerance.
 */
#include "exchange/StatementBalance.h"

#include <algorithm>

namespace
{

const QString kDateFormat = QStringLiteral("dd.MM.yyyy");

// The account of a side: "...Счет", or "...РасчСчет" when a bank gives only that one.
QString accountOf(const StatementParty &p)
{
    return p.account.isEmpty() ? p.settlementAccount : p.account;
}

bool within(const QDate &date, const StatementBalance &b)
{
    // A movement without a valid date belongs to no block, so with several blocks it is left out
    // of all their totals.
    if (!date.isValid())
        return false;
    // Both end days belong to the period, and a missing end leaves it open on that side. Two
    // blocks that share a day both count a movement of that day.
    return (!b.start.isValid() || date >= b.start) && (!b.end.isValid() || date <= b.end);
}

// " (выписка за 16.03.2015)" or " (выписка за 16.03.2015–17.03.2015)"; empty without dates.
QString periodText(const StatementBalance &b)
{
    if (!b.start.isValid() && !b.end.isValid())
        return QString();
    const QString from = b.start.isValid() ? b.start.toString(kDateFormat) : QStringLiteral("…");
    const QString to = b.end.isValid() ? b.end.toString(kDateFormat) : QStringLiteral("…");
    return QStringLiteral(" (выписка за %1)").arg(from == to ? from : from + QChar(0x2013) + to);
}

} // namespace

QString BalanceAmountText(Money amount)
{
    const qint64 k = amount.kopecks;
    // Adding 1 before the sign change keeps the lowest qint64 from overflowing. For -1250 this
    // gives 1249 + 1 = 1250, shown as "-12,50".
    const quint64 abs = k < 0 ? quint64(-(k + 1)) + 1 : quint64(k);
    QString whole = QString::number(abs / 100);
    // Works from the right, so a space put in does not shift the places still to come: "1234567"
    // becomes "1234 567", then "1 234 567".
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(' '));
    return (k < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',') +
           QStringLiteral("%1").arg(abs % 100, 2, 10, QLatin1Char('0'));
}

QList<AccountMovement> AccountMovements(const StatementSection &s, const QString &account)
{
    QList<AccountMovement> out;
    if (account.isEmpty())
        return out;
    const bool payer = accountOf(s.payer) == account;
    const bool recipient = accountOf(s.recipient) == account;
    // One valid date is enough to turn this fallback off: a section with just a date written off
    // gives no movement to the recipient's account. When both sides are the account, two movements
    // come out.
    if (!s.writtenOff.isValid() && !s.received.isValid()) {
        if (payer)
            out.append({s.date, s.amount, false});
        if (recipient)
            out.append({s.date, s.amount, true});
        return out;
    }
    if (payer && s.writtenOff.isValid())
        out.append({s.writtenOff, s.amount, false});
    if (recipient && s.received.isValid())
        out.append({s.received, s.amount, true});
    return out;
}

QStringList StatementBalanceLines(const QList<StatementBalance> &blocks, const QString &account,
                                  const QList<AccountMovement> &movements, const BookBalanceBefore &bookBalance)
{
    QList<StatementBalance> ours;
    for (const StatementBalance &b : blocks) {
        if (!account.isEmpty() && b.account == account)
            ours << b;
    }
    QStringList lines;
    if (ours.isEmpty())
        return lines;
    const bool several = ours.size() > 1;

    for (const StatementBalance &b : std::as_const(ours)) {
        const QString period = several ? periodText(b) : QString();
        // A block may lack any of these figures, and the sum is checked when all four are there: 1
        // 000,00 + 500,00 − 200,00 must close at 1 300,00.
        if (b.opening && b.credited && b.debited && b.closing) {
            const Money computed = *b.opening + *b.credited - *b.debited;
            if (computed != *b.closing)
                lines << QStringLiteral("Остаток на конец по выписке %1 не равен начальному %2 + поступило %3 "
                                        "\u2212 списано %4 = %5")
                                 .arg(BalanceAmountText(*b.closing), BalanceAmountText(*b.opening),
                                      BalanceAmountText(*b.credited), BalanceAmountText(*b.debited),
                                      BalanceAmountText(computed)) +
                             period;
        }
        // The sums start anew for each block. Each is compared on its own, so a block that gives
        // one total is still checked for that one.
        Money credited, debited;
        for (const AccountMovement &m : movements) {
            if (several && !within(m.date, b))
                continue;
            (m.credit ? credited : debited) += m.amount;
        }
        if (b.credited && credited != *b.credited)
            lines << QStringLiteral("Обороты: поступило по документам %1, по выписке %2")
                             .arg(BalanceAmountText(credited), BalanceAmountText(*b.credited)) +
                         period;
        if (b.debited && debited != *b.debited)
            lines << QStringLiteral("Обороты: списано по документам %1, по выписке %2")
                             .arg(BalanceAmountText(debited), BalanceAmountText(*b.debited)) +
                         period;
    }

    // The book knows the account's balance before the statement; later blocks follow from the
    // statement's own documents, which the book may not hold yet.
    const StatementBalance *first = nullptr;
    // A block without a start is passed over, as there would be no day to ask the book about. Of
    // two blocks starting on the same day the one listed first is kept.
    for (const StatementBalance &b : std::as_const(ours)) {
        if (b.start.isValid() && (!first || b.start < first->start))
            first = &b;
    }
    if (first && first->opening && bookBalance) {
        // For a block starting 16.03.2015 the callback gets that day, while the line names
        // 15.03.2015, the day whose closing balance is meant.
        const Money book = bookBalance(first->start);
        if (book != *first->opening)
            lines << QStringLiteral("Остаток на начало по выписке %1, по книге на %2 %3")
                         .arg(BalanceAmountText(*first->opening), first->start.addDays(-1).toString(kDateFormat),
                              BalanceAmountText(book));
    }
    return lines;
}
