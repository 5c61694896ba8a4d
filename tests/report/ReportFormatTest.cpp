// Number and date patterns of text objects and of FormatFloat/FormatDateTime.

#include "ReportTestUtil.h"

#include "report/ReportFormat.h"

using namespace report;

namespace
{

struct NumberCase {
    const char *pattern;
    Value value;
    const char *text;
};

void PrintTo(const NumberCase &c, std::ostream *os)
{
    *os << c.pattern << " / " << defaultText(c.value).toStdString();
}

class NumberFormats : public ::testing::TestWithParam<NumberCase>
{
};

TEST_P(NumberFormats, Format)
{
    const NumberCase &c = GetParam();
    EXPECT_EQ(formatNumber(QString::fromUtf8(c.pattern), c.value), QString::fromUtf8(c.text));
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, NumberFormats,
    ::testing::Values(
        // Blanks between digit places group the digits, as the program's lists show amounts.
        NumberCase{"### ### ##0.00", Value::fromKopecks(123456), "1 234,56"},
        NumberCase{"### ### ##0.00", Value::fromKopecks(500), "5,00"},
        NumberCase{"### ### ##0.00", Value::fromKopecks(99999999999), "999 999 999,99"},
        NumberCase{"### ### ##0.00", Value::fromKopecks(123456789012345), "1234567 890 123,45"},
        NumberCase{"### ### ##0.00", Value::fromKopecks(-123456), "-1 234,56"},
        NumberCase{"### ### ##0.00", Value(), "0,00"}, NumberCase{"#,##0.00", Value::fromInt(1234567), "1 234 567,00"},
        NumberCase{"0.00", Value::fromFloat(2.675), "2,68"}, NumberCase{"0.00", Value::fromFloat(-2.675), "-2,68"},
        NumberCase{"0.00", Value::fromFloat(1e-9), "0,00"}, NumberCase{"0", Value::fromKopecks(150), "2"},
        NumberCase{"0", Value::fromKopecks(-150), "-2"}, NumberCase{"0.##", Value::fromFloat(2.5), "2,5"},
        NumberCase{"0.##", Value::fromInt(3), "3"}, NumberCase{"#.##", Value::fromFloat(0.5), ",5"},
        NumberCase{"000", Value::fromInt(7), "007"}, NumberCase{"0.00 'руб.'", Value::fromInt(3), "3,00 руб."},
        NumberCase{"'Итого: '0.00", Value::fromKopecks(1), "Итого: 0,01"},
        // Sections for positive, negative and zero values.
        NumberCase{"0.00;(0.00);'-'", Value::fromKopecks(-250), "(2,50)"},
        NumberCase{"0.00;(0.00);'-'", Value::fromKopecks(0), "-"}, NumberCase{"0.00;;''", Value::fromKopecks(0), ""},
        // Money goes by its kopecks: no binary rounding on the way.
        NumberCase{"0.0", Value::fromKopecks(5), "0,1"}, NumberCase{"0.0", Value::fromKopecks(-5), "-0,1"},
        NumberCase{"0.00", Value::fromKopecks(9999999999999), "99999999999,99"},
        // Text that is no number is shown as it is.
        NumberCase{"0.00", Value::fromText(QStringLiteral("нет")), "нет"}));

TEST(DateFormats, PatternsInAnyLetterCase)
{
    const Value d = Value::fromDateTime(QDate(2015, 3, 5), QTime(7, 8, 9, 45));
    EXPECT_EQ(formatDate(QStringLiteral("dd.mm.yyyy"), d), QStringLiteral("05.03.2015"));
    EXPECT_EQ(formatDate(QStringLiteral("DD.MM.YY"), d), QStringLiteral("05.03.15"));
    EXPECT_EQ(formatDate(QStringLiteral("d.m.yy"), d), QStringLiteral("5.3.15"));
    EXPECT_EQ(formatDate(QStringLiteral("dd/mm/yyyy"), d), QStringLiteral("05.03.2015"));
    EXPECT_EQ(formatDate(QStringLiteral("hh:nn:ss"), d), QStringLiteral("07:08:09"));
    EXPECT_EQ(formatDate(QStringLiteral("hh:mm"), d), QStringLiteral("07:08")); // m after an hour: minutes
    EXPECT_EQ(formatDate(QStringLiteral("zzz"), d), QStringLiteral("045"));
    EXPECT_EQ(formatDate(QStringLiteral("\"«\"dd\"»\" mmmm yyyy 'г.'"), d), QStringLiteral("«05» марта 2015 г."));
    EXPECT_EQ(formatDate(QStringLiteral("mmmm yyyy"), d), QStringLiteral("март 2015"));
    EXPECT_EQ(formatDate(QStringLiteral("mmm"), d), QStringLiteral("мар"));
    EXPECT_EQ(formatDate(QStringLiteral("dddd"), d), QStringLiteral("четверг"));
    EXPECT_EQ(formatDate(QStringLiteral("dd.mm.yyyy"), Value()), QString());
}

TEST(DefaultTexts, OfEveryKind)
{
    EXPECT_EQ(defaultText(Value()), QString());
    EXPECT_EQ(defaultText(Value::fromKopecks(5)), QStringLiteral("0,05"));
    EXPECT_EQ(defaultText(Value::fromKopecks(-5)), QStringLiteral("-0,05"));
    EXPECT_EQ(defaultText(Value::fromFloat(0.1 + 0.2)), QStringLiteral("0,3"));
    EXPECT_EQ(defaultText(Value::fromInt(-42)), QStringLiteral("-42"));
    EXPECT_EQ(defaultText(Value::fromBool(true)), QStringLiteral("True"));
    EXPECT_EQ(defaultText(Value::fromDateTime(QDate(2015, 10, 5), QTime(0, 0))), QStringLiteral("05.10.2015"));
    EXPECT_EQ(defaultText(Value::fromVariant(QVariant(QTime(10, 5)))), QStringLiteral("10:05:00"));
}

} // namespace
