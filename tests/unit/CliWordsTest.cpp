/*
 * Runs the "words" command of the command line tool and compares its status, output and error
 * text. A good amount gives one line in words with status 0 and no error text; a bad one gives a
 * nonzero status, no output and a message.
 */
#include "support/CliRun.h"

#include <QString>
#include <QTextStream>

#include <gtest/gtest.h>

// Readable failure messages for texts.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

TEST(CliWords, PrintsTheAmountInWords)
{
    // Comma and point are equal, and a blank may group digits. One decimal counts as tens of
    // kopecks, so "0,5" is 50. The argument "-5" must be taken as an amount, not as an option.
    const struct {
        const char *amount;
        const char *words;
    } cases[] = {
        {"1234.56", "Одна тысяча двести тридцать четыре рубля 56 копеек"},
        {"1234,56", "Одна тысяча двести тридцать четыре рубля 56 копеек"},
        {"99999999.99", "Девяносто девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто девять "
                        "рублей 99 копеек"},
        {"-5", "Минус пять рублей 00 копеек"},
        {"0,5", "Ноль рублей 50 копеек"},
        {"1 000", "Одна тысяча рублей 00 копеек"},
        {"101", "Сто один рубль 00 копеек"},
        {"12501398.90", "Двенадцать миллионов пятьсот одна тысяча триста девяносто восемь рублей 90 копеек"},
        {"2000000.05", "Два миллиона рублей 05 копеек"},
    };
    for (const auto &c : cases) {
        const CliResult r = runCli({QStringLiteral("words"), QString::fromUtf8(c.amount)});
        EXPECT_EQ(r.status, 0) << c.amount;
        EXPECT_EQ(r.out, QString::fromUtf8(c.words) + QLatin1Char('\n')) << c.amount;
        EXPECT_TRUE(r.err.isEmpty()) << c.amount;
    }
}

TEST(CliWords, RefusesWhatIsNoAmount)
{
    // Three decimals are refused, not rounded, and so is an exponent. An empty argument is a wrong
    // amount, whereas a missing one, checked below, has its own message.
    for (const char *bad : {"abc", "1.234", "12..5", "", "1e5"}) {
        const CliResult r = runCli({QStringLiteral("words"), QString::fromUtf8(bad)});
        EXPECT_NE(r.status, 0) << bad;
        EXPECT_TRUE(r.out.isEmpty()) << bad;
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8("Неверная сумма"))) << bad << ": " << r.err.toStdString();
    }
    const CliResult none = runCli({QStringLiteral("words")});
    EXPECT_NE(none.status, 0);
    EXPECT_TRUE(none.err.contains(QString::fromUtf8("Укажите одну сумму")));
}

} // namespace
