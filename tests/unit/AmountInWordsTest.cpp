/*
 * Pins down the Russian wording of money amounts, from whole texts to the helpers for plural
 * forms, three-digit groups and plain numbers. A parameterised table sends amounts through the
 * double overload and, where they have whole kopecks, through the exact Money overload, expecting
 * one text from both. Separate tests cover rounding below a kopeck, the limits of the 64-bit range
 * and the spacing of words over generated amounts. Money counts kopecks while the double counts
 * roubles, so the tests convert by 100 between the two.
 */
#include "printing/AmountInWords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

// Readable failure messages for texts.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

struct AmountCase {
    double amount;
    const char *words; // UTF-8
};

// GoogleTest looks for PrintTo in the namespace of the type, so this one has to stand beside
// AmountCase; without it a failing case would be shown as raw bytes.
void PrintTo(const AmountCase &c, std::ostream *os)
{
    *os << std::to_string(c.amount);
}

class AmountInWordsTable : public ::testing::TestWithParam<AmountCase>
{
};

TEST_P(AmountInWordsTable, DoubleAndExactMoneyGiveTheDocumentText)
{
    const AmountCase &c = GetParam();
    const QString expected = QString::fromUtf8(c.words);
    EXPECT_EQ(AmountInWords(c.amount), expected);
    // The exact overload must agree wherever the amount has whole kopecks.
    const double kopecks = c.amount * 100.0;
    // The product need not be whole in binary: 1.15 * 100 comes out just below 115, which the
    // tolerance accepts and llround() turns into 115. The upper bound leaves 1e15 to the double
    // overload alone.
    if (std::abs(kopecks - std::round(kopecks)) < 1e-6 && std::abs(c.amount) < 1e13) {
        EXPECT_EQ(AmountInWords(Money(std::llround(kopecks))), expected);
    }
}

// Each group has a gender of its own: 2002000 needs the masculine "два" before millions but the
// feminine "две" before thousands. The word for roubles appears even when the last group is zero,
// as in 1000.
INSTANTIATE_TEST_SUITE_P(
    Examples, AmountInWordsTable,
    ::testing::Values(
        AmountCase{1234.56, "Одна тысяча двести тридцать четыре рубля 56 копеек"},
        AmountCase{21, "Двадцать один рубль 00 копеек"}, AmountCase{0.5, "Ноль рублей 50 копеек"},
        AmountCase{1.01, "Один рубль 01 копейка"}, AmountCase{3.02, "Три рубля 02 копейки"},
        AmountCase{-5, "Минус пять рублей 00 копеек"}, AmountCase{0, "Ноль рублей 00 копеек"},
        AmountCase{-1234.56, "Минус одна тысяча двести тридцать четыре рубля 56 копеек"},
        // Grammatical forms after 11-19 and in higher positions.
        AmountCase{11, "Одиннадцать рублей 00 копеек"}, AmountCase{12, "Двенадцать рублей 00 копеек"},
        AmountCase{14, "Четырнадцать рублей 00 копеек"}, AmountCase{111, "Сто одиннадцать рублей 00 копеек"},
        AmountCase{1011, "Одна тысяча одиннадцать рублей 00 копеек"},
        // Units after hundreds: one blank, although the tens word is missing.
        AmountCase{101, "Сто один рубль 00 копеек"}, AmountCase{102, "Сто два рубля 00 копеек"},
        AmountCase{22.22, "Двадцать два рубля 22 копейки"}, AmountCase{5.11, "Пять рублей 11 копеек"},
        AmountCase{2.21, "Два рубля 21 копейка"},
        // All-zero groups of three digits say nothing and leave no blank behind.
        AmountCase{1000, "Одна тысяча рублей 00 копеек"}, AmountCase{2000, "Две тысячи рублей 00 копеек"},
        AmountCase{5000, "Пять тысяч рублей 00 копеек"}, AmountCase{1000000, "Один миллион рублей 00 копеек"},
        AmountCase{1000001, "Один миллион один рубль 00 копеек"},
        AmountCase{2002000, "Два миллиона две тысячи рублей 00 копеек"},
        AmountCase{1000100, "Один миллион сто рублей 00 копеек"},
        AmountCase{100000001, "Сто миллионов один рубль 00 копеек"},
        AmountCase{99999999.99, "Девяносто девять миллионов девятьсот девяносто девять тысяч девятьсот девяносто "
                                "девять рублей 99 копеек"},
        AmountCase{1e9, "Один миллиард рублей 00 копеек"}, AmountCase{3e12, "Три триллиона рублей 00 копеек"},
        // Kopecks as the amount reads, not as its binary value.
        AmountCase{0.29, "Ноль рублей 29 копеек"}, AmountCase{1.15, "Один рубль 15 копеек"},
        AmountCase{0.07, "Ноль рублей 07 копеек"}, AmountCase{4.35, "Четыре рубля 35 копеек"},
        AmountCase{1234567.89, "Один миллион двести тридцать четыре тысячи пятьсот шестьдесят семь рублей "
                               "89 копеек"},
        AmountCase{1e15, "Один квадриллион рублей 00 копеек"}));

struct RoundingCase {
    double amount;
    const char *words;
};

// A tie is judged on the decimal digits: 2.675 is 267.5 kopecks and goes to the even 268, 0.135 is
// 13.5 and goes to 14, while 1.005 is 100.5 and goes down to 100.
TEST(AmountInWords, KopecksRoundOnTheDecimalDigitsHalfToEven)
{
    const RoundingCase cases[] = {
        {2.675, "Два рубля 68 копеек"},   // the double lies below 2.675, the document does not
        {0.125, "Ноль рублей 12 копеек"}, // a true half kopeck goes to the even neighbour
        {0.135, "Ноль рублей 14 копеек"},
        {1.005, "Один рубль 00 копеек"},
        {0.126, "Ноль рублей 13 копеек"},
        {1.9999, "Два рубля 00 копеек"}, // 100 kopecks carry into the roubles
        {999.995, "Одна тысяча рублей 00 копеек"},
        {-0.001, "Ноль рублей 00 копеек"}, // nothing left to be negative
        {-2.675, "Минус два рубля 68 копеек"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AmountInWords(c.amount), QString::fromUtf8(c.words)) << c.amount;
}

TEST(AmountInWords, BeyondSixtyFourBitsGivesEmptyText)
{
    // The limit is on whole roubles: 1e19 is past 2^63, about 9.22e18, while 9e18 below still
    // fits, although its count of kopecks would not.
    EXPECT_EQ(AmountInWords(1e19), QString());
    EXPECT_EQ(AmountInWords(-1e300), QString());
    EXPECT_EQ(AmountInWords(std::numeric_limits<double>::infinity()), QString());
    EXPECT_EQ(AmountInWords(std::numeric_limits<double>::quiet_NaN()), QString());
    // Just inside the range every group has its own word.
    EXPECT_TRUE(AmountInWords(9e18).startsWith(QString::fromUtf8("Девять квинтиллионов")));
}

TEST(AmountInWords, MoneyIsExactOverTheWholeRange)
{
    // Seven kopecks are left, so the minus stays before zero roubles; in the rounding test -0.001
    // comes to no kopecks and loses it.
    EXPECT_EQ(AmountInWords(Money(-7)), QString::fromUtf8("Минус ноль рублей 07 копеек"));
    // The largest value is 9223372036854775807 kopecks, that is 92233720368547758 roubles and 07
    // kopecks; a detour through double would lose the last digits.
    EXPECT_EQ(AmountInWords(Money(std::numeric_limits<qint64>::max())),
              QString::fromUtf8("Девяносто два квадриллиона двести тридцать три триллиона семьсот двадцать миллиардов "
                                "триста шестьдесят восемь миллионов пятьсот сорок семь тысяч семьсот пятьдесят "
                                "восемь рублей 07 копеек"));
}

TEST(AmountInWords, SmallestMoneyDoesNotOverflow)
{
    // The smallest qint64 has no positive counterpart, so its sign cannot simply be flipped in
    // that type. Its magnitude ends in 808, hence 08 kopecks here against 07 for the largest.
    const QString text = AmountInWords(Money(std::numeric_limits<qint64>::min()));
    EXPECT_TRUE(text.startsWith(QString::fromUtf8("Минус девяносто два квадриллиона"))) << text.toStdString();
    EXPECT_TRUE(text.endsWith(QString::fromUtf8("рублей 08 копеек"))) << text.toStdString();
}

// Whatever groups of digits are empty, whatever tens or units are missing: the words stand one
// blank apart, and nothing but words at both ends.
TEST(AmountInWords, SingleBlanksBetweenWordsAndNoneAtTheEnds)
{
    std::vector<qint64> kopecks;
    // Each head is shifted by whole groups of three digits and given a small tail in kopecks: head
    // 5, scale 1000 and tail 100 make 500100 kopecks, or 5001 roubles, with the hundreds and tens
    // missing between the words.
    for (const qint64 head : {1, 2, 5, 10, 11, 20, 21, 100, 101, 110, 111, 200, 205, 999})
        for (qint64 scale = 1; scale <= 1000000000000LL; scale *= 1000)
            for (const qint64 tail : {0, 1, 7, 100, 1001})
                kopecks.push_back(head * scale * 100 + tail);
    kopecks.push_back(0);
    kopecks.push_back(std::numeric_limits<qint64>::max());
    kopecks.push_back(std::numeric_limits<qint64>::min());
    for (const qint64 k : kopecks) {
        for (const qint64 signedK : {k, -k}) {
            if (k == std::numeric_limits<qint64>::min() && signedK != k)
                continue;
            const QString text = AmountInWords(Money(signedK));
            EXPECT_FALSE(text.contains(QStringLiteral("  "))) << text.toStdString();
            EXPECT_EQ(text, text.trimmed()) << text.toStdString();
            EXPECT_FALSE(text.isEmpty()) << signedK;
            // The bound of 1e15 kopecks is 1e13 roubles, the same as in the table test; below it a
            // double still tells neighbouring kopecks apart.
            if (std::abs(double(signedK)) < 1e15) {
                EXPECT_EQ(AmountInWords(double(signedK) / 100), text) << signedK;
            }
        }
    }
    // Zero gives an empty text, which is right for a single group, so emptiness is not checked
    // here.
    for (int n = 0; n < 1000; ++n) {
        for (int gender : {kGenderMasculine, kGenderFeminine, kGenderNeuter}) {
            const QString words = TripletInWords(gender, n);
            EXPECT_FALSE(words.contains(QStringLiteral("  "))) << n;
            EXPECT_EQ(words, words.trimmed()) << n;
        }
    }
}

TEST(PluralForm, ByTheLastTwoDigits)
{
    // Form 0 goes with a last digit of 1, form 1 with 2 to 4, form 2 with the rest, but 11 to 14
    // take form 2 first: 111 ends in 11 and gives 2, while 101 gives 0. The sign does not count.
    const struct {
        qint64 n;
        int form;
    } cases[] = {{1, 0},  {2, 1},  {3, 1},  {4, 1},   {5, 2}, {11, 2},  {12, 2},   {14, 2},   {19, 2},
                 {21, 0}, {22, 1}, {25, 2}, {111, 2}, {0, 2}, {101, 0}, {1000, 2}, {1011, 2}, {-21, 0}};
    for (const auto &c : cases)
        EXPECT_EQ(PluralForm(c.n), c.form) << c.n;
}

TEST(TripletInWords, GenderHundredsAndTeens)
{
    const struct {
        int gender;
        int n;
        const char *words;
    } cases[] = {
        {kGenderMasculine, 1, "один"},
        {kGenderFeminine, 1, "одна"},
        {kGenderNeuter, 1, "одно"},
        {kGenderMasculine, 2, "два"},
        {kGenderFeminine, 2, "две"},
        {kGenderNeuter, 2, "два"},
        {kGenderMasculine, 215, "двести пятнадцать"},
        {kGenderMasculine, 300, "триста"},
        {kGenderMasculine, 0, ""},
        {kGenderMasculine, 10, "десять"},
        {kGenderMasculine, 40, "сорок"},
        {kGenderFeminine, 999, "девятьсот девяносто девять"},
        {kGenderFeminine, 121, "сто двадцать одна"},
        // Units without tens: one blank after the hundreds.
        {kGenderMasculine, 205, "двести пять"},
        {kGenderFeminine, 902, "девятьсот две"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TripletInWords(c.gender, c.n), QString::fromUtf8(c.words)) << c.n;
}

TEST(NumberInWords, FormsZeroAndNeuter)
{
    // The three nouns stand in the order of PluralForm's results, so 0 picks the third. The gender
    // argument governs the last group only: 2001 in the masculine still has the feminine "две"
    // before thousands. Empty nouns leave no blank behind.
    const QString f0 = QString::fromUtf8("окно"), f1 = QString::fromUtf8("окна"), f2 = QString::fromUtf8("окон");
    EXPECT_EQ(NumberInWords(1, kGenderNeuter, f0, f1, f2), QString::fromUtf8("одно окно"));
    EXPECT_EQ(NumberInWords(0, kGenderNeuter, f0, f1, f2), QString::fromUtf8("ноль окон"));
    EXPECT_EQ(NumberInWords(0, kGenderMasculine, {}, {}, {}), QString::fromUtf8("ноль"));
    EXPECT_EQ(NumberInWords(1000000, kGenderMasculine, {}, {}, {}), QString::fromUtf8("один миллион"));
    EXPECT_EQ(NumberInWords(2001, kGenderMasculine, {}, {}, {}), QString::fromUtf8("две тысячи один"));
    EXPECT_EQ(NumberInWords(21000, kGenderMasculine, {}, {}, {}), QString::fromUtf8("двадцать одна тысяча"));
    EXPECT_EQ(NumberInWords(-3, kGenderMasculine, {}, {}, {}), QString::fromUtf8("минус три"));
}

TEST(IsAmountInWordsFunction, AnyLetterCase)
{
    EXPECT_TRUE(IsAmountInWordsFunction(QStringLiteral("VeskSummaString")));
    EXPECT_TRUE(IsAmountInWordsFunction(QStringLiteral("vesksummastring")));
    EXPECT_TRUE(IsAmountInWordsFunction(QStringLiteral("VESKSUMMASTRING")));
    EXPECT_FALSE(IsAmountInWordsFunction(QStringLiteral("VeskSumma")));
    EXPECT_FALSE(IsAmountInWordsFunction(QString()));
}

} // namespace
