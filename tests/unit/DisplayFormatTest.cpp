/*
 * Checks how values become displayed and printed text: dates, document numbers, sums, account
 * codes, padded texts, and the rounding behind amounts. Most inputs are passed as QVariant, so the
 * cases mix NULL, numbers, Money and plain text to show what each kind falls back to. FmtSum and
 * RoundTo are held to the same rounding: halves go away from zero on the decimal digits as
 * written, not on the binary value. The C locale is the only state a test changes, and that test
 * sets it back to "C".
 */
#include "common/DisplayFormat.h"
#include "ground/Value.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

#include <clocale>

// Readable failure messages for texts.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

// An invalid QVariant stands for a database NULL in these cases.
const QVariant kNull;
const QDate kOct5(2015, 10, 5);

TEST(FmtDate, DatesAndBlankPatterns)
{
    EXPECT_EQ(FmtDate(kOct5, kShortDateFormat, true), QStringLiteral("05.10.15"));
    EXPECT_EQ(FmtDate(kOct5, kLongDateFormat, false), QStringLiteral("05.10.2015"));
    EXPECT_EQ(FmtDate(QDateTime(kOct5, QTime(23, 59)), kShortDateFormat, false), QStringLiteral("05.10.15"));
    EXPECT_EQ(FmtDate(QDate(2009, 1, 2), kShortDateFormat, false), QStringLiteral("02.01.09"));
    // The ends of the years a date field holds, and a year outside them as the print gives it.
    EXPECT_EQ(FmtDate(QDate(1, 1, 1), kLongDateFormat, false), QStringLiteral("01.01.0001"));
    EXPECT_EQ(FmtDate(QDate(9999, 12, 31), kLongDateFormat, false), QStringLiteral("31.12.9999"));
    EXPECT_EQ(FmtDate(QDate(2000, 11, 30), kShortDateFormat, false), QStringLiteral("30.11.00"));
    // The minus sign takes one of the four year places. The two-digit year below is the remainder
    // modulo 100 brought above zero: -44 + 100 = 56.
    EXPECT_EQ(FmtDate(QDate(-44, 3, 15), kLongDateFormat, false), QStringLiteral("15.03.-044"));
    EXPECT_EQ(FmtDate(QDate(-44, 3, 15), kShortDateFormat, false), QStringLiteral("15.03.56"));
    EXPECT_EQ(FmtDate(QStringLiteral("2015-10-05"), kLongDateFormat, false), QStringLiteral("05.10.2015"));

    // NULL keeps the column's shape only when asked to.
    const QString shortPattern = FmtDate(kNull, kShortDateFormat, true);
    const QString longPattern = FmtDate(kNull, kLongDateFormat, true);
    EXPECT_EQ(shortPattern, QStringLiteral(".   ."));
    // The blank masks have 5 and 13 characters, while filled dates have 8 and 10, so count the
    // spaces before changing either mask.
    EXPECT_EQ(shortPattern.size(), 5);
    EXPECT_EQ(longPattern, QStringLiteral("    .   .    "));
    EXPECT_EQ(longPattern.size(), 13);
    EXPECT_EQ(FmtDate(QDate(), kLongDateFormat, true), longPattern); // a null QDate is NULL too
    // Comparing with QString() accepts a null and an empty string alike, since Qt treats the two
    // as equal.
    EXPECT_EQ(FmtDate(kNull, kShortDateFormat, false), QString());
    EXPECT_EQ(FmtDate(kNull, kLongDateFormat, false), QString());

    // Only the two forms of the program are known.
    EXPECT_EQ(FmtDate(kOct5, QStringLiteral("yyyy-mm-dd"), true), QString());
    EXPECT_EQ(FmtDate(kNull, QStringLiteral("dd.mm"), true), QString());

    // What is no date is shown as its text.
    EXPECT_EQ(FmtDate(QStringLiteral("завтра"), kShortDateFormat, false), QStringLiteral("завтра"));
}

TEST(FmtDocNumDate, DateCommaAndRightAlignedNumber)
{
    const struct {
        QVariant date;
        QVariant number;
        // The least number of characters for the number part: 123 at width 8 gets five spaces in
        // front, 45 at width 4 gets two.
        int width;
        // Also picks the mask for a NULL date, and these masks are not those of FmtDate: the short
        // one has 13 characters before the comma instead of 5, the long one 16 instead of 13.
        QString format;
        QString expected;
    } cases[] = {
        {kOct5, 123, 8, kShortDateFormat, QStringLiteral("05.10.15,     123")},
        {kOct5, QStringLiteral("A-7"), 8, kShortDateFormat, QStringLiteral("05.10.15,     A-7")},
        {kOct5, 123.0, 8, kLongDateFormat, QStringLiteral("05.10.2015,     123")},
        {kOct5, 122.5, 4, kShortDateFormat, QStringLiteral("05.10.15, 123")}, // no decimals
        {kOct5, value::of(Money(4500)), 4, kShortDateFormat, QStringLiteral("05.10.15,  45")},
        {kOct5, kNull, 8, kShortDateFormat, QStringLiteral("05.10.15,        ")},
        {kOct5, 1234567890, 8, kShortDateFormat, QStringLiteral("05.10.15,1234567890")}, // kept whole
        // A NULL date: the pattern brings its own comma.
        {kNull, 123, 8, kShortDateFormat, QStringLiteral("    .   .    ,     123")},
        {kNull, 123, 8, kLongDateFormat, QStringLiteral("    .   .       ,     123")},
        {kOct5, 123, 8, QStringLiteral("dd/mm/yy"), QString()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FmtDocNumDate(c.date, c.number, c.width, c.format), c.expected) << c.expected.toStdString();
    // 8 characters of date, the comma, and 8 characters of number.
    EXPECT_EQ(FmtDocNumDate(kOct5, 123, 8, kShortDateFormat).size(), 17);
}

TEST(FmtSum, HyphenForThePointBlankForZero)
{
    const struct {
        QVariant value;
        // With 0 the hyphen goes away together with the decimals; with more places than the value
        // has, zeros fill up, so 7 at 3 reads 7-000.
        int decimals;
        // Follows a nonzero sum only. Zero, NULL and amounts that round to zero give a single
        // space whatever the suffix is.
        QString suffix;
        // A leading hyphen is the sign and the later one is the point: Money(-5) is five
        // hundredths below zero and reads -0-05. The double 1.005 is stored slightly below its
        // written value, yet 1-01 is expected, so rounding the binary value directly would fail
        // here.
        QString expected;
    } cases[] = {
        {1234.56, 2, QStringLiteral(" "), QStringLiteral("1234-56 ")},
        {-1234.56, 2, QStringLiteral(" "), QStringLiteral("-1234-56 ")},
        {1500.5, 2, QStringLiteral(" "), QStringLiteral("1500-50 ")},
        {-12.3, 2, QStringLiteral(" "), QStringLiteral("-12-30 ")},
        {0.07, 2, QStringLiteral(" "), QStringLiteral("0-07 ")},
        {0, 2, QStringLiteral(" "), QStringLiteral(" ")},
        {0.0, 2, QStringLiteral("р."), QStringLiteral(" ")}, // the zero section has no suffix
        {kNull, 2, QStringLiteral(" "), QStringLiteral(" ")},
        {0.004, 2, QStringLiteral(" "), QStringLiteral(" ")}, // zero once rounded
        {-0.004, 2, QStringLiteral(" "), QStringLiteral(" ")},
        {1234567890123.0, 2, QString(), QStringLiteral("1234567890123-00")}, // no grouping
        // Without decimals the suffix follows the whole number directly.
        {1234.56, 0, QStringLiteral(" руб."), QStringLiteral("1235 руб.")},
        {12.5, 0, QStringLiteral("р"), QStringLiteral("13р")},
        {-12.5, 0, QStringLiteral("р"), QStringLiteral("-13р")},
        {7, 3, QString(), QStringLiteral("7-000")},
        // Halves away from zero on the digits the amount reads as.
        {2.675, 2, QString(), QStringLiteral("2-68")},
        {1.005, 2, QString(), QStringLiteral("1-01")},
        {-2.675, 2, QString(), QStringLiteral("-2-68")},
        {999.995, 2, QString(), QStringLiteral("1000-00")},
        {1e20, 2, QString(), QStringLiteral("100000000000000000000-00")},
        {5e-324, 2, QStringLiteral(" "), QStringLiteral(" ")},
        // Money is exact whatever its size.
        {value::of(Money(123456789012345678LL)), 2, QStringLiteral(" "), QStringLiteral("1234567890123456-78 ")},
        {value::of(Money(-5)), 2, QStringLiteral(" "), QStringLiteral("-0-05 ")},
        {value::of(Money(150)), 0, QString(), QStringLiteral("2")},
        {value::of(Money(0)), 2, QStringLiteral(" "), QStringLiteral(" ")},
        // Numbers of other kinds and numeric texts.
        {qint64(42), 2, QStringLiteral(" "), QStringLiteral("42-00 ")},
        {QStringLiteral("1500,5"), 2, QString(), QStringLiteral("1500-50")},
        {QStringLiteral("нет"), 2, QString(), QStringLiteral("нет")}, // no number: its text
    };
    for (const auto &c : cases)
        EXPECT_EQ(FmtSum(c.value, c.decimals, c.suffix), c.expected) << c.expected.toStdString();
}

TEST(FmtSum, DoesNotDependOnTheCLocale)
{
    // Qt programs take the user's locale, and a Russian one reads and writes "1,5" in the C
    // library. Where that locale is not installed this runs under the C locale.
    std::setlocale(LC_NUMERIC, "ru_RU.UTF-8");
    // The locale belongs to the whole process, so it must be reset before other tests run.
    // EXPECT_EQ, unlike ASSERT_EQ, goes on after a failure, and so the reset below is still
    // reached.
    EXPECT_EQ(FmtSum(1.5, 2, QString()), QStringLiteral("1-50"));
    EXPECT_EQ(RoundTo(2.675, 2), 2.68);
    std::setlocale(LC_NUMERIC, "C");
}

TEST(FmtAccount, ThreeCharactersLoseTheLast)
{
    EXPECT_EQ(FmtAccount(QStringLiteral("51.")), QStringLiteral("51"));
    EXPECT_EQ(FmtAccount(QStringLiteral("51.01")), QStringLiteral("51.01"));
    EXPECT_EQ(FmtAccount(QStringLiteral("51")), QStringLiteral("51"));
    EXPECT_EQ(FmtAccount(QStringLiteral("сч.")), QStringLiteral("сч")); // characters, not bytes
    EXPECT_EQ(FmtAccount(kNull), QString());
    // The rule goes by length and not by the dot: the number 510 becomes a three-character text
    // and loses its last digit.
    EXPECT_EQ(FmtAccount(510), QStringLiteral("51"));
}

TEST(PadAndTrim, WidthsAndNull)
{
    EXPECT_EQ(PadLeft(QStringLiteral("123"), 8, QLatin1Char(' ')), QStringLiteral("     123"));
    EXPECT_EQ(PadLeft(QStringLiteral("1234567890"), 8, QLatin1Char('0')), QStringLiteral("1234567890"));
    // NULL pads as an empty text, so the result is fill characters only.
    EXPECT_EQ(PadLeft(kNull, 3, QLatin1Char('*')), QStringLiteral("***"));
    EXPECT_EQ(PadLeft(7, 3, QLatin1Char('0')), QStringLiteral("007"));
    EXPECT_EQ(PadRight(QStringLiteral("ab"), 5, QLatin1Char('.')), QStringLiteral("ab..."));
    EXPECT_EQ(PadRight(QStringLiteral("abcdef"), 5, QLatin1Char('.')), QStringLiteral("abcdef"));
    // A width below the text's length, even a negative one, leaves the text as it is; padding does
    // not cut.
    EXPECT_EQ(PadRight(QStringLiteral("ab"), -1, QLatin1Char('.')), QStringLiteral("ab"));

    EXPECT_EQ(Replicate(QStringLiteral("="), 5), QStringLiteral("====="));
    EXPECT_EQ(Replicate(QStringLiteral("ab"), 2), QStringLiteral("abab"));
    EXPECT_EQ(Replicate(QStringLiteral("="), 0), QString());
    EXPECT_EQ(Replicate(QStringLiteral("="), -3), QString());

    EXPECT_EQ(TrimValue(QStringLiteral("  Иванов  ")), QStringLiteral("Иванов"));
    EXPECT_EQ(TrimValue(QStringLiteral(" a b ")), QStringLiteral("a b"));
    EXPECT_EQ(TrimValue(kNull), QString());
    // A date becomes text in the long form, with a four-digit year, before trimming.
    EXPECT_EQ(TrimValue(kOct5), QStringLiteral("05.10.2015"));
}

TEST(RoundTo, HalvesAwayFromZeroOnTheDecimalValue)
{
    const struct {
        QVariant value;
        // Counts places to the right of the point, and a negative count moves left of it. At -2
        // the value 1250 is 12.5 hundreds and becomes 1300, while 49 is 0.49 hundreds and becomes
        // 0.
        int decimals;
        // NULL and text that is no number give 0.0, whereas FmtSum shows such text as it stands.
        // "3,145" is read with a decimal comma and gives 3.15; Money(1005) is 10.05 and gives 10.1
        // at one decimal.
        double expected;
    } cases[] = {
        {2.675, 2, 2.68},
        {1.005, 2, 1.01},
        {-2.675, 2, -2.68},
        {2.5, 0, 3.0},
        {-2.5, 0, -3.0},
        {2.4999, 0, 2.0},
        {1.115, 2, 1.12},
        {0.285, 2, 0.29},
        {1000.0 / 120.0 * 20.0, 2, 166.67}, // VAT 20 % of 1000
        {1000.0 / 118.0 * 18.0, 2, 152.54},
        {1000.0 / 110.0 * 10.0, 2, 90.91},
        {1100.0 / 110.0 * 10.0, 2, 100.0},
        {1234.5678, 2, 1234.57},
        {1250.0, -2, 1300.0}, // negative decimals round to hundreds
        {49.0, -2, 0.0},
        {0.1, 5, 0.1},
        {1e300, 2, 1e300},
        {5e-324, 2, 0.0},
        {0.0049, 2, 0.0},
        {9.995, 2, 10.0},
        {kNull, 2, 0.0},
        {QStringLiteral("abc"), 2, 0.0},
        {QStringLiteral("3,145"), 2, 3.15},
        {value::of(Money(1005)), 1, 10.1},
        {7, 2, 7.0},
    };
    // EXPECT_EQ compares doubles exactly, with no tolerance, so RoundTo must return the very
    // double that a literal such as 2.68 denotes.
    for (const auto &c : cases)
        EXPECT_EQ(RoundTo(c.value, c.decimals), c.expected) << c.value.toString().toStdString();
}

} // namespace
