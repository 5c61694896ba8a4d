// The document rules that need no database: the filter caption, the VAT texts, the territory
// code rule, the UIN rules, the kinds of the four operation codes and the lines of the totals
// card.

#include "documents/DocumentCard.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentList.h"
#include "documents/DocumentTotals.h"

#include <QDate>

#include <gtest/gtest.h>

// Lets GoogleTest print a QString as readable text in failures. It is found by argument-dependent
// lookup, so it has to stay in the global namespace, where QString lives; inside the unnamed
// namespace below it would not be found. Being static, it does not clash with a function of the
// same signature in another test file.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

// Builds a filter in one expression for the tables below. The arguments come in the order in which
// the caption prints them: start and end of the period, client, account, mark. An invalid QVariant
// leaves that parameter unrestricted.
DocumentFilter filter(QVariant df, QVariant dt, QVariant klien, QVariant schet, QVariant sts)
{
    DocumentFilter f;
    f.DF_ = df;
    f.DT_ = dt;
    f.KLIEN_ = klien;
    f.SCHET_ = schet;
    f.STS_ = sts;
    return f;
}

const QVariant kNull;

TEST(DocumentFilterCaption, EachParameterKeepsItsPlace)
{
    const QDate jan1(2015, 1, 1), jan31(2015, 1, 31);
    const struct {
        DocumentFilter f;
        // Once anything restricts the list, the hyphen and all three commas are printed, so an
        // empty place still shows which parameter is missing: an end date alone gives
        // "-31.01.15,,,". With no restriction at all the caption is empty, without brackets. The
        // account "51." loses its dot, while "51.01" stays whole.
        const char *caption;
    } cases[] = {
        {filter(jan1, jan31, kNull, kNull, 1), " [ 01.01.15-31.01.15,,,с меткой ]"},
        {filter(kNull, kNull, kNull, kNull, kNull), ""},
        {filter(jan1, kNull, kNull, kNull, kNull), " [ 01.01.15-,,,]"},
        {filter(kNull, jan31, kNull, kNull, kNull), " [ -31.01.15,,,]"},
        {filter(kNull, kNull, "К-12", kNull, kNull), " [ -,К-12,,]"},
        {filter(kNull, kNull, kNull, "51.", kNull), " [ -,,51,]"},
        {filter(kNull, kNull, kNull, "51.01", 0), " [ -,,51.01,без метки ]"},
        {filter(jan1, jan31, "A", "76.", 0), " [ 01.01.15-31.01.15,A,76,без метки ]"},
        // Blank codes and marks other than 0 and 1 restrict nothing.
        {filter(kNull, kNull, "  ", "", 7), ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.f.caption(), QString::fromUtf8(c.caption));
}

TEST(DocumentFilterCaption, PeriodOnlyAndEmptiness)
{
    EXPECT_TRUE(DocumentFilter().isEmpty());
    // An empty filter counts as period-only too: the question is whether client, account and mark
    // are unset, not whether a date is given. The totals card relies on this to show balances
    // without a filter.
    EXPECT_TRUE(DocumentFilter().periodOnly());
    EXPECT_FALSE(filter(QDate(2015, 1, 1), kNull, kNull, kNull, kNull).isEmpty());
    EXPECT_TRUE(filter(QDate(2015, 1, 1), kNull, kNull, kNull, kNull).periodOnly());
    EXPECT_FALSE(filter(kNull, kNull, "A", kNull, kNull).periodOnly());
    EXPECT_FALSE(filter(kNull, kNull, kNull, "51", kNull).periodOnly());
    EXPECT_FALSE(filter(kNull, kNull, kNull, kNull, 0).periodOnly()) << "unmarked only is a restriction";
}

TEST(DocumentFilterCaption, MarkChoicesAndTheirKeys)
{
    // ASSERT_EQ stops the test here if the size is wrong, because the lines below index the list.
    ASSERT_EQ(MarkChoices().size(), 3);
    EXPECT_EQ(MarkChoices()[0].text, QStringLiteral("с меткой"));
    EXPECT_EQ(MarkChoices()[1].text, QStringLiteral("без метки"));
    EXPECT_EQ(MarkChoices()[2].text, QStringLiteral("все"));
    EXPECT_EQ(MarkFromKey("1"), QVariant(1));
    EXPECT_EQ(MarkFromKey("0"), QVariant(0)) << "\"без метки\" restricts to 0, it is not NULL";
    // An empty key gives an invalid QVariant, which means no restriction by mark, and KeyFromMark
    // turns it back into an empty key.
    EXPECT_FALSE(MarkFromKey("").isValid());
    EXPECT_EQ(KeyFromMark(QVariant()), QString());
    EXPECT_EQ(KeyFromMark(0), QStringLiteral("0"));
    EXPECT_EQ(KeyFromMark(1), QStringLiteral("1"));
}

TEST(VatTexts, ComputedFromTheSumToTheKopeck)
{
    // The tax is contained in the sum, so it is sum * rate / (100 + rate): 100000 kopecks at 20 %
    // give 100000 * 20 / 120 = 16666.67, rounded to 16667 and shown as 166-67. The largest case
    // ends on an exact half, 1666666666.5 kopecks, and must go up to 16666666-67.
    const struct {
        qint64 kopecks;
        int rate;
        const char *text;
    } cases[] = {
        {100000, 20, "166-67"}, {100000, 18, "152-54"},
        {100000, 10, "90-91"},  {110000, 10, "100-00"},
        {0, 20, "0-00"},        {3, 20, "0-01"}, // 0.005 exactly: half away from zero
        {1, 20, "0-00"},        {9999999999, 20, "16666666-67"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(VatText(value::of(Money(c.kopecks)), c.rate), QString::fromUtf8(c.text))
            << c.kopecks << " at " << c.rate;
    EXPECT_EQ(VatText(QVariant(), 18), QStringLiteral("0-00")) << "an empty sum counts as 0";
}

TEST(VatTexts, TheFiveChoicesInOrder)
{
    // The extra parentheses around QStringList are needed, because the macro would otherwise split
    // its arguments at the commas inside the braces.
    EXPECT_EQ(VatChoices(value::of(Money(100000))),
              (QStringList{"без налога (НДС)", "НДС 0% 0-00", "НДС 10% 90-91", "НДС 18% 152-54", "НДС 20% 166-67"}));
    EXPECT_EQ(VatChoices(QVariant()),
              (QStringList{"без налога (НДС)", "НДС 0% 0-00", "НДС 10% 0-00", "НДС 18% 0-00", "НДС 20% 0-00"}));
}

TEST(TerritoryCode, OkatoBefore2014OktmoFromThenOrWithoutDate)
{
    EXPECT_EQ(OkatoColumnFor(QDate(2013, 12, 31)), QStringLiteral("OKATO"));
    // The first day of 2014 already belongs to the new column, so the comparison must not leave
    // out the boundary.
    EXPECT_EQ(OkatoColumnFor(QDate(2014, 1, 1)), QStringLiteral("OKTMO"));
    EXPECT_EQ(OkatoColumnFor(QDate(2015, 10, 5)), QStringLiteral("OKTMO"));
    EXPECT_EQ(OkatoColumnFor(QVariant()), QStringLiteral("OKTMO"));
    // Differs from the case above: this QVariant is valid but holds a null date, and both count as
    // having no date.
    EXPECT_EQ(OkatoColumnFor(QDate()), QStringLiteral("OKTMO"));
}

TEST(UinRules, StatusChosenAndCopy)
{
    EXPECT_EQ(UinAfterStatusChosen(QString()).toString(), QStringLiteral("0"));
    EXPECT_EQ(UinAfterStatusChosen(QVariant()).toString(), QStringLiteral("0"));
    // A number already entered is kept; only an empty one is replaced by "0".
    EXPECT_EQ(UinAfterStatusChosen("18210102010011000110").toString(), QStringLiteral("18210102010011000110"));
    // The number of the original document is not passed in, so a copy cannot inherit it: "01"
    // gives "0", and an empty or NULL argument gives an empty text.
    EXPECT_EQ(UinOfCopy("01"), QStringLiteral("0"));
    EXPECT_EQ(UinOfCopy(""), QString());
    EXPECT_EQ(UinOfCopy(QVariant()), QString());
}

TEST(TaxPeriod, OnlyDotsIsEmpty)
{
    // Dots and spaces are what an unfilled input mask leaves behind, so such a text counts as
    // empty just as NULL does.
    EXPECT_TRUE(IsEmptyTaxPeriod("  .  .    "));
    EXPECT_TRUE(IsEmptyTaxPeriod(".  ."));
    EXPECT_TRUE(IsEmptyTaxPeriod(QVariant()));
    EXPECT_FALSE(IsEmptyTaxPeriod("МС.03.2015"));
}

TEST(DocumentKinds, CardTitleAndSides)
{
    EXPECT_EQ(documentKind("kp").title, QStringLiteral("  Платежное поручение"));
    EXPECT_EQ(documentKind("dp").title, QStringLiteral("  Платежное требование"));
    EXPECT_EQ(documentKind("kt").title, QStringLiteral("  Выписка [списание]"));
    EXPECT_EQ(documentKind("dt").title, QStringLiteral("  Выписка [поступление]"));
    EXPECT_TRUE(documentKind("kp").paymentCard);
    EXPECT_TRUE(documentKind("dp").paymentCard);
    EXPECT_FALSE(documentKind("kt").paymentCard);
    // An unknown code still returns a kind that can be read, here one without the payment card.
    EXPECT_FALSE(documentKind("xx").paymentCard);
    EXPECT_EQ(documentKind("kp").vidOpl, QStringLiteral("01"));
    EXPECT_EQ(documentKind("dp").vidOpl, QStringLiteral("02"));
    EXPECT_TRUE(documentKind("kp").taxFields);
    EXPECT_FALSE(documentKind("dp").taxFields);
    EXPECT_TRUE(documentKind("kp").organisationPays);
    EXPECT_FALSE(documentKind("dp").organisationPays) << "a request shows the client as the payer";
    // The sign follows the side of the operation: both codes starting with "d" add, and both
    // starting with "k" subtract.
    EXPECT_EQ(DirectionSign("dt"), QStringLiteral("+"));
    EXPECT_EQ(DirectionSign("dp"), QStringLiteral("+"));
    EXPECT_EQ(DirectionSign("kp"), QStringLiteral("-"));
    EXPECT_EQ(DirectionSign("kt"), QStringLiteral("-"));
}

TEST(DocumentCardTexts, MissingDateMessageAndChoices)
{
    EXPECT_EQ(MissingDateMessage(), QStringLiteral("Документ от  \"   .   .   \"  ?"));
    EXPECT_EQ(PriorityChoices(), (QStringList{"1", "2", "3", "4", "5", "6"}));
    // The blank choice is ten spaces, not an empty string, so a comparison with an empty text
    // would not match it.
    EXPECT_EQ(PaymentWayChoices().first(), QString(10, QLatin1Char(' ')));
    EXPECT_EQ(PaymentWayChoices().mid(1), (QStringList{"Срочно", "Телеграфом", "Почтой"}));
}

// Flattens a line into caption, debit and credit. A hidden side becomes "·", which keeps it apart
// from a side that is shown with the text "0-00". The red flag is left out, so tests check it
// separately.
QStringList shown(const TotalsLine &l)
{
    return {l.caption, l.debit.shown ? l.debit.text : QStringLiteral("·"),
            l.credit.shown ? l.credit.text : QStringLiteral("·")};
}

TEST(TotalsCard, NegativeBalanceInRedOnTheCreditSide)
{
    DocumentTotals t;
    // The figures agree with each other: -1500-00 at the start plus 2000-00 minus 500-00 gives 0
    // at the end. The negative start balance is expected on the credit side without a minus,
    // marked only by the red flag.
    t.SALDO_F = Money(-150000);
    t.SUM_D = Money(200000);
    t.SUM_K = Money(50000);
    t.OBORO_D = Money(150000);
    t.SALDO_T = Money(0);
    const QList<TotalsLine> lines = TotalsLines(t, filter(QDate(2015, 1, 1), QDate(2015, 1, 31), kNull, kNull, kNull));
    ASSERT_EQ(lines.size(), 4);
    EXPECT_EQ(shown(lines[0]), (QStringList{"Сальдо на начало", "·", "1500-00"}));
    EXPECT_TRUE(lines[0].credit.red);
    EXPECT_EQ(shown(lines[1]), (QStringList{"Операции за период", "2000-00", "500-00"}));
    EXPECT_EQ(shown(lines[2]), (QStringList{"Оборот за период", "1500-00", "·"})) << "a zero side is hidden";
    // A zero balance is still shown, on the debit side, unlike a zero turnover.
    EXPECT_EQ(shown(lines[3]), (QStringList{"Сальдо на конец", "0-00", "·"}));
    EXPECT_FALSE(lines[3].debit.red);
}

TEST(TotalsCard, BalancesOnlyForAPeriodFilterAndNoTurnoverHidden)
{
    DocumentTotals t;
    t.SALDO_F = Money(12345);
    t.SALDO_T = Money(12345);
    // Each filter sets one parameter other than the period, and each alone has to hide both
    // balances, although the totals hold 123-45. The mark 0 is included because it restricts the
    // list as much as any other value.
    for (const DocumentFilter &f : {filter(kNull, kNull, "A", kNull, kNull), filter(kNull, kNull, kNull, "51", kNull),
                                    filter(kNull, kNull, kNull, kNull, 0)}) {
        const QList<TotalsLine> lines = TotalsLines(t, f);
        EXPECT_EQ(shown(lines[0]), (QStringList{"Сальдо на начало", "·", "·"}));
        EXPECT_EQ(shown(lines[3]), (QStringList{"Сальдо на конец", "·", "·"}));
    }
    // Without restrictions the balances return. The operations line shows its zeros as 0-00, while
    // the turnover line hides both of its zero sides.
    const QList<TotalsLine> all = TotalsLines(t, DocumentFilter());
    EXPECT_EQ(shown(all[0]), (QStringList{"Сальдо на начало", "123-45", "·"}));
    EXPECT_EQ(shown(all[1]), (QStringList{"Операции за период", "0-00", "0-00"}));
    EXPECT_EQ(shown(all[2]), (QStringList{"Оборот за период", "·", "·"}));
}

TEST(DocumentListColumns, TenColumnsAsTheGridShowsThem)
{
    QStringList fields, titles;
    int free = 0;
    for (const DocumentListColumn &c : DocumentListColumns()) {
        fields << c.field;
        titles << c.title;
        // The comparison adds 1 for a column of width 0, so the sum counts the columns without a
        // fixed width.
        free += c.width == 0;
    }
    // Order matters as well as content, since fields and titles are compared as whole lists; the
    // blank titles belong to OPNAM_G and STS.
    EXPECT_EQ(fields, (QStringList{"DAT_R_G", "OPNAM_G", "DOK_G", "KLIEN", "DT_G", "KT_G", "SCHET_G", "STS", "NAZNA",
                                   "DVYG_G"}));
    EXPECT_EQ(titles,
              (QStringList{"Дата", "", "Документ", "Клиент", "Дебет", "Кредит", "к.сч", "", "Назначение", "Выгружен"}));
    EXPECT_EQ(free, 1) << "only the purpose takes the rest of the width";
}

} // namespace
