#include "uikit/controls/CaptionedNumberEdit.h"
#include "uikit/controls/CaptionedEdit.h"
#include "ground/Value.h"

#include "support/GuiHelpers.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

struct NumberCard {
    QWidget window;
    CaptionedNumberEdit *edit;
    CaptionedEdit *next;
    NumberCard()
    {
        CaptionedNumberEdit::setSeparators(QLatin1Char(','), QLatin1Char(' '));
        edit = new CaptionedNumberEdit(&window);
        next = new CaptionedEdit(&window);
        edit->move(200, 10);
        next->move(200, 40);
        edit->setMaxLength(10);
        edit->setDecimals(2);
        edit->setRange(0, 9999999.99);
        edit->setDisplayFormat("######0.00");
        EXPECT_TRUE(gui::showActive(window));
        edit->setFocus();
    }
};

} // namespace

// The edge cases of typing into a real field.
TEST(NumberEditTest, TypingIntoTheField)
{
    NumberCard card;
    CaptionedNumberEdit *e = card.edit;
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

// A digit that does not fit is refused as it comes, wherever the cursor stands; leaving the field
// never changes the number.
TEST(NumberEditTest, DigitInFrontOfAFullIntegerPartIsRefused)
{
    NumberCard card;
    CaptionedNumberEdit *e = card.edit;
    QTest::keyClicks(e, "1234567,8");
    e->home(false);
    QTest::keyClick(e, Qt::Key_9);
    EXPECT_EQ(e->text(), "1234567,8");
    e->setCursorPosition(3);
    QTest::keyClick(e, Qt::Key_5); // in the middle neither
    EXPECT_EQ(e->text(), "1234567,8");
    QTest::keyClick(e, Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), card.next);
    EXPECT_EQ(e->value(), value::of(Money(123456780)));
    EXPECT_EQ(e->text(), "1234567,80");
}

// Pasting and deleting the separator go past the same rule as typing.
TEST(NumberEditTest, PasteOrDeletedSeparatorThatDoesNotFitIsRefused)
{
    NumberCard card;
    CaptionedNumberEdit *e = card.edit;
    QTest::keyClicks(e, "1234567,89");
    e->home(false);
    QGuiApplication::clipboard()->setText("9");
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text(), "1234567,89");
    e->setCursorPosition(8); // after the separator
    QTest::keyClick(e, Qt::Key_Backspace);
    EXPECT_EQ(e->text(), "1234567,89") << "without the separator the number would not fit";

    e->clear();
    QGuiApplication::clipboard()->setText("12,5");
    QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(e->text(), "12,5") << "what fits is pasted";
    EXPECT_EQ(e->value(), value::of(Money(1250)));
}

// A number that came too long from elsewhere (an older database, another program) is kept whole
// when the field is left, and can be shortened.
TEST(NumberEditTest, NumberTooLongFromElsewhereIsKeptOnLeaving)
{
    NumberCard card;
    CaptionedNumberEdit *e = card.edit;
    e->setValue(value::of(Money(1234567890)));
    e->setFocus();
    EXPECT_EQ(e->text(), "12345678,90");
    card.next->setFocus();
    EXPECT_EQ(e->value(), value::of(Money(1234567890)));
    e->setFocus();
    e->home(false);
    QTest::keyClick(e, Qt::Key_Delete);
    EXPECT_EQ(e->text(), "2345678,90");
    card.next->setFocus();
    EXPECT_EQ(e->value(), value::of(Money(234567890)));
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
