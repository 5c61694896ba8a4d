// Number and date patterns of text objects and of FormatFloat/FormatDateTime.

#include "ReportTestUtil.h"

#include "report/ReportFormat.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>

#include <iterator>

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
        NumberCase{"### ### ##0.00", Value::fromKopecks(123456789012345), "1 234 567 890 123,45"},
        NumberCase{"### ### ##0.00", Value::fromKopecks(-123456), "-1 234,56"},
        NumberCase{"### ### ##0.00", Value(), "0,00"}, NumberCase{"#,##0.00", Value::fromInt(1234567), "1 234 567,00"},
        NumberCase{"0.00", Value::fromFloat(2.675), "2,68"}, NumberCase{"0.00", Value::fromFloat(-2.675), "-2,68"},
        NumberCase{"0.00", Value::fromFloat(1e-9), "0,00"}, NumberCase{"0", Value::fromKopecks(150), "2"},
        NumberCase{"0", Value::fromKopecks(-150), "-2"}, NumberCase{"0.##", Value::fromFloat(2.5), "2,5"},
        NumberCase{"0.##", Value::fromInt(3), "3"}, NumberCase{"#.##", Value::fromFloat(0.5), ",5"},
        NumberCase{"000", Value::fromInt(7), "007"}, NumberCase{"0.00 'руб.'", Value::fromInt(3), "3,00 руб."},
        // A blank that stands between no two digit places is text, not grouping.
        NumberCase{"0 руб", Value::fromInt(1234567), "1234567 руб"},
        NumberCase{"0.00 0", Value::fromKopecks(123456789), "1234567,89 0"},
        NumberCase{"'Итого: '0.00", Value::fromKopecks(1), "Итого: 0,01"},
        // Sections for positive, negative and zero values.
        NumberCase{"0.00;(0.00);'-'", Value::fromKopecks(-250), "(2,50)"},
        NumberCase{"0.00;(0.00);'-'", Value::fromKopecks(0), "-"}, NumberCase{"0.00;;''", Value::fromKopecks(0), ""},
        // Money goes by its kopecks: no binary rounding on the way.
        NumberCase{"0.0", Value::fromKopecks(5), "0,1"}, NumberCase{"0.0", Value::fromKopecks(-5), "-0,1"},
        NumberCase{"0.00", Value::fromKopecks(9999999999999), "99999999999,99"},
        // Text that is no number is shown as it is.
        NumberCase{"0.00", Value::fromText(QStringLiteral("нет")), "нет"}));

// Every number pattern the shipped templates use, with what it shows for amounts from nothing to
// the largest a NUMERIC(15,2) holds: thousands are grouped all the way up, not only over the
// digit places the pattern writes. A template that takes up a new number pattern fails here
// until the pattern has its row in this table.
TEST(NumberFormats, PatternsOfTheShippedTemplatesGroupEveryThousand)
{
    const QDir dir(QStringLiteral(RADUR_SOURCE_DIR "/reports"));
    const QStringList files = dir.entryList({QStringLiteral("*.fr3")}, QDir::Files);
    ASSERT_GE(files.size(), 12) << dir.path().toStdString();
    QSet<QString> patterns;
    const QRegularExpression attribute(QStringLiteral("\\bformat=\"([^\"]*)\""));
    const QRegularExpression call(QStringLiteral("FormatFloat\\(\\s*'((?:[^']|'')*)'"),
                                  QRegularExpression::CaseInsensitiveOption);
    for (const QString &name : files) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QString xml = QString::fromUtf8(f.readAll());
        for (const QRegularExpression &re : {attribute, call}) {
            for (auto it = re.globalMatch(xml); it.hasNext();) {
                const QString pattern = it.next().captured(1).replace(QStringLiteral("&amp;"), QStringLiteral("&"));
                if (!isDatePattern(pattern))
                    patterns.insert(pattern);
            }
        }
    }
    ASSERT_FALSE(patterns.isEmpty());

    const qint64 kopecks[] = {0, 5, 99999, 100000, 99999999, 100000000, 1250139890, -9953573543, 99999999999999};
    const QMap<QString, QStringList> expected = {
        {QStringLiteral("# ##0.00"),
         {"0,00", "0,05", "999,99", "1 000,00", "999 999,99", "1 000 000,00", "12 501 398,90", "-99 535 735,43",
          "999 999 999 999,99"}},
    };
    for (const QString &pattern : patterns) {
        SCOPED_TRACE(pattern.toStdString());
        ASSERT_TRUE(expected.contains(pattern)) << "a template's number pattern without its row in the table";
        const QStringList &texts = expected[pattern];
        for (int i = 0; i < int(std::size(kopecks)); ++i) {
            const Value money = Value::fromKopecks(kopecks[i]);
            EXPECT_EQ(formatNumber(pattern, money), texts[i]);
            EXPECT_EQ(formatValue(pattern, money), texts[i]);
            // A sum or a computed value may come as a double: the same text.
            EXPECT_EQ(formatNumber(pattern, Value::fromFloat(double(kopecks[i]) / 100)), texts[i]);
        }
    }
}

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
