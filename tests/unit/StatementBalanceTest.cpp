// The check of a statement's balance blocks against its documents and the book, without a
// database: the book's balance is given by the test.

#include "exchange/StatementBalance.h"

#include <gtest/gtest.h>

// Readable failure messages for texts.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

// The two accounts differ only in their last five digits, so a block or a side counts as ours only
// when the whole number matches.
const QString kOurs = QStringLiteral("40702810500000012345");
const QString kOther = QStringLiteral("40702810500000099999");

// An empty text and one that Money::parse refuses both come back as nullopt, so a misspelt figure
// in a case would pass for one the bank left out. credit(), debit() and the book callback
// dereference the result and therefore need a readable amount.
std::optional<Money> amount(const char *text)
{
    Money m;
    if (!*text || !Money::parse(QString::fromUtf8(text), m))
        return std::nullopt;
    return m;
}

// A block; an empty text is a figure the bank did not give.
StatementBalance block(const QString &account, const char *start, const char *end, const char *opening,
                       const char *credited, const char *debited, const char *closing)
{
    StatementBalance b;
    b.account = account;
    // An empty text gives an invalid QDate. The case without a first date depends on this:
    // start.isValid() is then false and no book balance is expected to be asked for.
    b.start = QDate::fromString(QString::fromLatin1(start), "dd.MM.yyyy");
    b.end = QDate::fromString(QString::fromLatin1(end), "dd.MM.yyyy");
    b.opening = amount(opening);
    b.credited = amount(credited);
    b.debited = amount(debited);
    b.closing = amount(closing);
    return b;
}

// The sum stays positive and the last field alone tells the direction: true adds to the account,
// false in debit() takes from it.
AccountMovement credit(const char *date, const char *sum)
{
    return {QDate::fromString(QString::fromLatin1(date), "dd.MM.yyyy"), *amount(sum), true};
}

AccountMovement debit(const char *date, const char *sum)
{
    return {QDate::fromString(QString::fromLatin1(date), "dd.MM.yyyy"), *amount(sum), false};
}

// The sum and the document date are fixed, so the cases differ only in the accounts and the two
// movement dates. Money counts kopecks, which makes 12345 the 123.45 the expected movements carry.
StatementSection section(const QString &payer, const QString &recipient, const char *writtenOff, const char *received)
{
    StatementSection s;
    // The fallback date: a section with neither movement date is expected to move the account on
    // 30.01.2026. It lies apart from the March 2015 dates of the cases, so a mix-up of the dates
    // shows.
    s.date = QDate(2026, 1, 30);
    s.amount = Money(12345);
    s.amountRead = true;
    s.payer.account = payer;
    s.recipient.account = recipient;
    // An empty text leaves this date invalid, which stands for a bank that did not fill the line
    // in.
    s.writtenOff = QDate::fromString(QString::fromLatin1(writtenOff), "dd.MM.yyyy");
    s.received = QDate::fromString(QString::fromLatin1(received), "dd.MM.yyyy");
    return s;
}

} // namespace

// Both kopeck digits are written even when the first is zero (5 gives 0,05), and a minus stands
// before the grouped digits (-1234567 gives -12 345,67). 999,99 and 1 500,00 lie on either side of
// the first thousands gap.
TEST(StatementBalanceTest, AmountsAreWrittenWithThousandsApartAndADecimalComma)
{
    const struct {
        qint64 kopecks;
        const char *text;
    } cases[] = {
        {0, "0,00"},
        {5, "0,05"},
        {99999, "999,99"},
        {150000, "1 500,00"},
        {-1234567, "-12 345,67"},
        {100000000, "1 000 000,00"},
        {999999999999999, "9 999 999 999 999,99"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BalanceAmountText(Money(c.kopecks)), c.text) << c.kopecks;
}

// One block of the organisation's account: each check on its own, and what is left unchecked.
TEST(StatementBalanceTest, OneBlockIsCheckedAgainstItselfItsDocumentsAndTheBook)
{
    // Received 500 + 300 = 800 and written off 200, the turnovers most blocks below state; with an
    // opening 1000 they give the closing 1000 + 800 − 200 = 1600. A case built on this list
    // therefore reports just what it changes.
    const QList<AccountMovement> matching{credit("02.02.2026", "500"), credit("03.02.2026", "300"),
                                          debit("02.02.2026", "200")};
    const struct {
        const char *what;
        // A missing figure switches off each check that needs it. With no credited sum, neither
        // the closing 5 nor the document of 1 received raises a line, while the debited 200 and
        // the opening 1000 agree with the documents and the book.
        QList<StatementBalance> blocks;
        QList<AccountMovement> movements;
        const char *book; // the book's balance before the first day
        // The complete expected output in order: closing sum, received, written off, then the
        // book. An empty list means that nothing may be reported.
        QStringList lines;
    } cases[] = {
        {"all adds up", {block(kOurs, "01.02.2026", "28.02.2026", "1000", "800", "200", "1600")}, matching, "1000", {}},
        {"the closing balance is not the sum",
         {block(kOurs, "01.02.2026", "28.02.2026", "1000", "800", "200", "1500")},
         matching,
         "1000",
         {"Остаток на конец по выписке 1 500,00 не равен начальному 1 000,00 + поступило 800,00 − списано 200,00 = "
          "1 600,00"}},
        {"the documents received fall short",
         {block(kOurs, "01.02.2026", "28.02.2026", "1000", "800", "200", "1600")},
         {credit("02.02.2026", "700"), debit("02.02.2026", "200")},
         "1000",
         {"Обороты: поступило по документам 700,00, по выписке 800,00"}},
        {"a document written off too many",
         {block(kOurs, "01.02.2026", "28.02.2026", "1000", "800", "200", "1600")},
         matching + QList<AccountMovement>{debit("05.02.2026", "0.01")},
         "1000",
         {"Обороты: списано по документам 200,01, по выписке 200,00"}},
        {"no documents at all",
         {block(kOurs, "01.02.2026", "28.02.2026", "1000", "800", "200", "1600")},
         {},
         "1000",
         {"Обороты: поступило по документам 0,00, по выписке 800,00",
          "Обороты: списано по документам 0,00, по выписке 200,00"}},
        {"the book has another opening balance",
         {block(kOurs, "01.02.2026", "28.02.2026", "1000", "800", "200", "1600")},
         matching,
         "900",
         {"Остаток на начало по выписке 1 000,00, по книге на 31.01.2026 900,00"}},
        {"an overdraft in the book",
         {block(kOurs, "01.02.2026", "28.02.2026", "1000", "800", "200", "1600")},
         matching,
         "-1234.5",
         {"Остаток на начало по выписке 1 000,00, по книге на 31.01.2026 -1 234,50"}},
        {"everything wrong at once, in the order of the checks",
         {block(kOurs, "01.02.2026", "28.02.2026", "1000", "800", "200", "1500")},
         {credit("02.02.2026", "700")},
         "900",
         {"Остаток на конец по выписке 1 500,00 не равен начальному 1 000,00 + поступило 800,00 − списано 200,00 = "
          "1 600,00",
          "Обороты: поступило по документам 700,00, по выписке 800,00",
          "Обороты: списано по документам 0,00, по выписке 200,00",
          "Остаток на начало по выписке 1 000,00, по книге на 31.01.2026 900,00"}},
        {"kopecks exactly: 0.10 + 0.20 is 0.30",
         {block(kOurs, "01.02.2026", "01.02.2026", "0.10", "0.20", "0", "0.30")},
         {credit("01.02.2026", "0.10"), credit("01.02.2026", "0.10")},
         "0.1",
         {}},
        {"a figure the bank left out is not checked",
         {block(kOurs, "01.02.2026", "28.02.2026", "1000", "", "200", "5")},
         {debit("02.02.2026", "200"), credit("02.02.2026", "1")},
         "1000",
         {}},
        {"without a first date the book is not asked",
         {block(kOurs, "", "", "1000", "800", "200", "1600")},
         matching,
         "0",
         {}},
        {"a block of another account is left alone",
         {block(kOther, "01.02.2026", "28.02.2026", "1", "2", "3", "4")},
         matching,
         "0",
         {}},
        {"a block without an account is left alone", {block("", "01.02.2026", "", "1", "", "", "")}, matching, "0", {}},
        {"no block: nothing to check", {}, matching, "0", {}},
    };
    for (const auto &c : cases) {
        QList<QDate> asked;
        // The callback notes each day it is asked about, so the test sees whether and for which
        // day the book was consulted, even when the balances agree and no line results.
        const QStringList lines = StatementBalanceLines(c.blocks, kOurs, c.movements, [&](const QDate &day) {
            asked << day;
            return *amount(c.book);
        });
        EXPECT_EQ(lines, c.lines) << c.what;
        // Looking at the first block is enough because no case here has more than one. isEmpty()
        // must come first, as blocks[0] on an empty list is out of range.
        const bool checksBook = !c.blocks.isEmpty() && c.blocks[0].account == kOurs && c.blocks[0].start.isValid();
        // The book is asked once, with the block's first day, and answers with the balance before
        // it. That is why a block starting on 01.02.2026 is asked about under that date while the
        // message names 31.01.2026.
        EXPECT_EQ(asked, checksBook ? QList<QDate>{c.blocks[0].start} : QList<QDate>{}) << c.what;
    }
}

// Banks that write a block a day: each block takes the documents of its days and names its
// period; only the first is held against the book, the later ones follow from the statement.
TEST(StatementBalanceTest, BlocksOfDaysTakeTheirOwnDocuments)
{
    const QList<StatementBalance> blocks{
        // Out of order in the file: the earliest one is still the one the book is asked about.
        block(kOurs, "17.03.2015", "17.03.2015", "1100", "0", "50", "1050"),
        block(kOther, "16.03.2015", "17.03.2015", "0", "0", "0", "0"),
        block(kOurs, "16.03.2015", "16.03.2015", "1000", "100", "0", "1100"),
    };
    QList<QDate> asked;
    // 1000.00 is the opening of the block of the 16th. Holding the block of the 17th, which opens
    // with 1100, against it would give an extra line.
    const auto book = [&](const QDate &day) {
        asked << day;
        return Money(100000);
    };
    // Each day adds up by itself: 1000 + 100 − 0 = 1100, then 1100 + 0 − 50 = 1050. The block of
    // the other account lies between them and takes no document.
    EXPECT_EQ(StatementBalanceLines(blocks, kOurs, {credit("16.03.2015", "100"), debit("17.03.2015", "50")}, book),
              QStringList());
    // This has to stand before the next call, which uses the same callback and would add its own
    // day to the list.
    EXPECT_EQ(asked, QList<QDate>{QDate(2015, 3, 16)});

    // A payment received on the 17th that the block of the 17th does not count, and one of the
    // 18th no block covers.
    EXPECT_EQ(StatementBalanceLines(blocks, kOurs,
                                    {credit("16.03.2015", "100"), debit("17.03.2015", "50"), credit("17.03.2015", "30"),
                                     credit("18.03.2015", "7")},
                                    book),
              QStringList({"Обороты: поступило по документам 30,00, по выписке 0,00 (выписка за 17.03.2015)"}));

    // The period of a block of several days, and a block that does not add up itself.
    const QList<StatementBalance> weeks{block(kOurs, "02.03.2015", "08.03.2015", "0", "10", "0", "10"),
                                        block(kOurs, "09.03.2015", "15.03.2015", "10", "5", "0", "16")};
    // The credit of 15.03.2015 falls on the last day of the second block, so the end date belongs
    // to the period; otherwise a turnover line would appear too. The first week opens with 0,
    // which the zero book balance matches.
    EXPECT_EQ(StatementBalanceLines(weeks, kOurs, {credit("03.03.2015", "10"), credit("15.03.2015", "5")},
                                    [](const QDate &) { return Money(); }),
              QStringList({"Остаток на конец по выписке 16,00 не равен начальному 10,00 + поступило 5,00 − списано "
                           "0,00 = 15,00 (выписка за 09.03.2015–15.03.2015)"}));
}

// What a section moves on the account: by the side that is ours and the date of that side.
TEST(StatementBalanceTest, ASectionMovesTheAccountOnTheSideWithItsDate)
{
    const struct {
        const char *what;
        StatementSection s;
        // An empty list means the section does not touch our account. When both sides are ours,
        // the debit comes before the credit.
        QList<AccountMovement> moves;
    } cases[] = {
        {"written off", section(kOurs, kOther, "16.03.2015", ""), {debit("16.03.2015", "123.45")}},
        {"received", section(kOther, kOurs, "", "17.03.2015"), {credit("17.03.2015", "123.45")}},
        {"received, the bank filling both dates",
         section(kOther, kOurs, "15.03.2015", "17.03.2015"),
         {credit("17.03.2015", "123.45")}},
        {"within the account itself",
         section(kOurs, kOurs, "16.03.2015", "16.03.2015"),
         {debit("16.03.2015", "123.45"), credit("16.03.2015", "123.45")}},
        {"another account's entry of our payment: received there, not written off here",
         section(kOurs, kOther, "", "17.03.2015"),
         {}},
        {"without dates: by its side, on the document's date",
         section(kOther, kOurs, "", ""),
         {credit("30.01.2026", "123.45")}},
        {"neither side ours", section(kOther, kOther, "16.03.2015", ""), {}},
    };
    for (const auto &c : cases) {
        const QList<AccountMovement> got = AccountMovements(c.s, kOurs);
        // The sizes must agree before the loop, which uses one index for both lists. ASSERT leaves
        // the whole test here, so the cases after a mismatch are not run.
        ASSERT_EQ(got.size(), c.moves.size()) << c.what;
        // Movements are compared by position, so their order is checked along with date, amount
        // and direction.
        for (qsizetype i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].date, c.moves[i].date) << c.what;
            EXPECT_EQ(got[i].amount, c.moves[i].amount) << c.what;
            EXPECT_EQ(got[i].credit, c.moves[i].credit) << c.what;
        }
    }
    // A bank that gives only the settlement account.
    StatementSection s = section(QString(), kOther, "16.03.2015", "");
    // The payer's account was left empty above, so only the settlement account can identify our
    // side.
    s.payer.settlementAccount = kOurs;
    ASSERT_EQ(AccountMovements(s, kOurs).size(), 1);
    // The payer's account is empty as well, so a plain comparison would take it for ours; an empty
    // account must match no side.
    EXPECT_TRUE(AccountMovements(s, QString()).isEmpty());
}
