#include "controls/NumberText.h"
#include "controls/VeskNumberEditEh.h"
#include "controls/VeskEditEh.h"
#include "framework/Value.h"

#include <QApplication>
#include <QTest>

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

struct NumberCard {
    QWidget window;
    TVeskNumberEditEh *edit;
    TVeskEditEh *next;
    NumberCard()
    {
        TVeskNumberEditEh::setSeparators(QLatin1Char(','), QLatin1Char(' '));
        edit = new TVeskNumberEditEh(&window);
        next = new TVeskEditEh(&window);
        edit->move(200, 10);
        next->move(200, 40);
        edit->setMaxLength(10);
        edit->setDecimals(2);
        edit->setRange(0, 9999999.99);
        edit->setDisplayFormat("######0.00");
        window.show();
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        edit->setFocus();
    }
};

} // namespace

TEST(NumberTextTest, TypedTextRules)
{
    struct Case {
        const char *text;
        bool accepted;
    } cases[] = {
        {"", true},           {"1234567", true},    {"12345678", false}, // eighth integer digit
        {"1234567,89", true}, {"1234567.89", true}, {"12,345", false},   // third decimal
        {"-", true},          {"-5", false},        {"+", true},         // a lone sign is 0; no negatives
        {"12a", false},       {"1,2,3", false},     {" 12 ", true},
        {"1 234", true},      {"12345678,5", true}, // the length is only checked without a separator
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

TEST(NumberTextTest, LeavingCutsTooLongIntegerPart)
{
    struct Case {
        const char *text;
        const char *kept;
    } cases[] = {
        {"12345678,5", "1234567"}, {"1234567,89", "1234567,89"}, {"123", "123"},
        {"12.5", "12,5"},          {" 1 234,5 ", "1234,5"},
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

// The edge cases of typing into a real field.
TEST(NumberEditTest, TypingIntoTheField)
{
    NumberCard card;
    TVeskNumberEditEh *e = card.edit;
    EXPECT_EQ(e->width(), 200);
    QTest::keyClicks(e, "1234567,89");
    EXPECT_EQ(e->text(), "1234567,89");
    EXPECT_EQ(e->value(), value::of(Money(123456789)));
    QTest::keyClick(e, Qt::Key_9); // a third decimal is refused
    EXPECT_EQ(e->text(), "1234567,89");

    e->clear();
    QTest::keyClicks(e, "123456789");
    EXPECT_EQ(e->text(), "1234567"); // the eighth and ninth digits are refused

    e->clear();
    QTest::keyClicks(e, "-12");
    EXPECT_EQ(e->text(), "-"); // a lone sign counts as 0, the negative number is refused

    // Typed over a selection, the character replaces it.
    e->setText("1234567");
    e->setSelection(0, 7);
    QTest::keyClick(e, Qt::Key_5);
    EXPECT_EQ(e->text(), "5");
}

TEST(NumberEditTest, CommaAndPointGiveTheSameValue)
{
    for (const char *typed : {"12,5", "12.5"}) {
        NumberCard card;
        QTest::keyClicks(card.edit, typed);
        QTest::keyClick(card.edit, Qt::Key_Return);
        EXPECT_EQ(QApplication::focusWidget(), card.next);
        EXPECT_EQ(card.edit->value(), value::of(Money(1250))) << typed;
        EXPECT_EQ(card.edit->text(), "12,50");
    }
}

TEST(NumberEditTest, LeavingEmptyGivesZeroUnlessTheWindowHasItsOwnHandler)
{
    {
        NumberCard card;
        card.next->setFocus();
        EXPECT_EQ(card.edit->value(), value::of(Money(0)));
        EXPECT_EQ(card.edit->text(), "0,00");
    }
    {
        NumberCard card;
        int calls = 0;
        card.edit->setExitHandler([&] { ++calls; });
        card.next->setFocus();
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(card.edit->value().isValid());
    }
}

TEST(NumberEditTest, IntegerPartTypedTooLongIsCutOnLeaving)
{
    NumberCard card;
    TVeskNumberEditEh *e = card.edit;
    QTest::keyClicks(e, "1234567,8");
    e->home(false);
    QTest::keyClick(e, Qt::Key_9); // in front of the separator: still allowed while typing
    EXPECT_EQ(e->text(), "91234567,8");
    QTest::keyClick(e, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), card.next);
    EXPECT_EQ(e->value(), value::of(Money::fromRoubles(9123456)));
}

TEST(NumberEditTest, QuantitySkipsLengthAndFractionLimits)
{
    NumberCard card;
    card.edit->setKolvo(true);
    card.edit->setDecimals(6);
    card.edit->setRange(0, 99999999);
    card.edit->setDisplayFormat("0.######");
    QTest::keyClicks(card.edit, "123,1234567");
    card.next->setFocus();
    EXPECT_DOUBLE_EQ(card.edit->value().toDouble(), 123.1234567);
}
