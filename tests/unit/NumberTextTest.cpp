// The text rules of number fields and the entry masks: what may be typed, what is kept, how a
// value is shown. Core routines, shared by the fields and the list grids.

#include "common/EditMask.h"
#include "common/NumberText.h"
#include "ground/Value.h"

#include <gtest/gtest.h>

namespace
{

NumberRules money10()
{
    NumberRules r;
    r.decimals = 2;
    r.maxLength = 10;
    r.minValue = 0;
    r.maxValue = 9999999.99;
    r.decimalSeparator = QLatin1Char(',');
    return r;
}

} // namespace

TEST(NumberTextTest, TypedTextRules)
{
    struct Case {
        const char *text;
        bool accepted;
    } cases[] = {
        {"", true},           {"1234567", true},     {"12345678", false}, // eighth integer digit
        {"1234567,89", true}, {"1234567.89", true},  {"12,345", false},   // third decimal
        {"-", true},          {"-5", false},         {"+", true},         // a lone sign is 0; no negatives
        {"12a", false},       {"1,2,3", false},      {" 12 ", true},
        {"1 234", true},      {"12345678,5", false},                        // a digit in front of a full integer part
        {"1234567,", true},   {"+123456,5", true},   {"+1234567,5", false}, // the sign takes a place
    };
    for (const Case &c : cases)
        EXPECT_EQ(NumberText::acceptsTyped(c.text, money10()), c.accepted) << c.text;

    NumberRules signedRules = money10();
    signedRules.minValue = signedRules.maxValue = 0;
    EXPECT_TRUE(NumberText::acceptsTyped("-5", signedRules));

    NumberRules kolvo = money10();
    kolvo.kolvo = true;
    EXPECT_TRUE(NumberText::acceptsTyped("123456789012", kolvo));
    EXPECT_TRUE(NumberText::acceptsTyped("1,123456", kolvo));
    EXPECT_FALSE(NumberText::acceptsTyped("1x", kolvo));
}

TEST(NumberTextTest, LeavingNeverCutsTheNumber)
{
    // A number too long for the field can only come from elsewhere (typing refuses it): it is
    // kept whole, never cut to the integer places.
    struct Case {
        const char *text;
        const char *kept;
    } cases[] = {
        {"12345678,5", "12345678,5"},
        {"123456789", "123456789"},
        {"1234567,89", "1234567,89"},
        {"123", "123"},
        {"12.5", "12,5"},
        {" 1 234,5 ", "1234,5"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(NumberText::leave(c.text, money10()), QString(c.kept)) << c.text;
}

TEST(NumberTextTest, DisplayFormats)
{
    NumberRules r = money10();
    EXPECT_EQ(NumberText::format(value::of(Money(123456)), "######0.00", r), "1234,56");
    EXPECT_EQ(NumberText::format(value::of(Money(0)), "######0.00", r), "0,00");
    EXPECT_EQ(NumberText::format(qint64(0), "##########", r), "");
    EXPECT_EQ(NumberText::format(qint64(42), "##########", r), "42");
    EXPECT_EQ(NumberText::format(1.5, "0.######", r), "1,5");
    EXPECT_EQ(NumberText::format(3.0, "0.######", r), "3");
    EXPECT_EQ(NumberText::format(QVariant(), "######0.00", r), "");
}

TEST(EditMaskTest, ProgramMasksInQtTerms)
{
    struct Case {
        const char *mask;
        const char *qt;
    } cases[] = {
        {"99.99", "00.00;_"},           // optional digits
        {"aa.aa.aaaa", "nn.nn.nnnn;_"}, // letters or digits
        {"", ""},
        {"00;1;_", "99;_"},   // required digits; the tail after ";" is dropped
        {"\\9-9", "\\9-0;_"}, // an escaped character stays literal
        {"LlH", "Aa\\H;_"},   // H is special to Qt only: escaped
    };
    for (const Case &c : cases)
        EXPECT_EQ(toQtInputMask(c.mask), QString(c.qt)) << c.mask;
}
