/*
 * Drives card windows by key presses and compares what the user would see and what reaches the row
 * behind them. The CardBaseTest tests build a plain CardBase, set ButtonFlags before it is shown
 * and find the child widgets by object name. The CardDataTest ones work on the clients dataset,
 * mostly through CountingCard, whose new-record step opens a question; the answer has to be queued
 * in a DialogScript before such a card is shown, or nothing would close the question. The
 * FieldSetupTest ones call the field set-up functions directly and never show a window.
 */
#include "DialogScript.h"
#include "support/GuiHelpers.h"
#include "support/ProgramDbFixture.h"

#include "uikit/controls/CaptionedComboBox.h"
#include "uikit/controls/CaptionedDateEdit.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/ExceptionGuard.h"
#include "uikit/DatasetCard.h"
#include "uikit/CloseDialog.h"
#include "support/NamedChild.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// Shows a card whose new-record steps ask a question, and waits until the question (the
// script's answer number `answered`) is done and the card is active again.
void showCardWithQuestion(QWidget &w, const DialogScript &script, int answered)
{
    // The question comes up in the course of the showing, so the card can be waited for as active
    // only after the script has answered.
    w.show();
    // The comparison is for equality with all dialogs the script has answered so far, not with
    // those of this showing alone.
    ASSERT_TRUE(gui::waitFor([&] { return script.shown() == answered; }));
    ASSERT_TRUE(gui::showActive(w));
}

// One row of the flag table: the flag byte and the look expected for it. A null QPoint can stand
// for a hidden button because no button is expected at (0, 0).
struct FlagsCase {
    quint8 flags;
    bool left;              // the left panel is shown
    QPoint print, settings; // places of the left buttons (null: hidden)
    QString save;           // caption, empty: hidden
    // Compared only when save is not empty.
    QPoint savePlace;
    QString cancel; // caption, empty: hidden
};

// isVisibleTo also gives false for a button whose panel is hidden. The position is relative to the
// button's parent, so bPreview and bSave can both be expected at (0, 7) in the same row of the
// table.
QPoint placeOf(QPushButton *b)
{
    return b->isVisibleTo(b->window()) ? b->pos() : QPoint();
}

} // namespace

TEST(CardBaseTest, ButtonFlagsChooseButtonsCaptionsAndPlaces)
{
    const QPoint first(0, 7), second(88, 7), none;
    // Read down the rows: 4 shows Save as "Сохранить", 8 shows it as "Применить", 16 added to 4
    // brings "Отмена" and moves Save from the second place to the first, and 32 gives "Закрыть"
    // without Save. 2 shows bNastr in the left panel; with 1 as well, bPreview takes the first
    // place and bNastr moves to the second.
    const FlagsCase cases[] = {
        {4, false, none, none, "Сохранить", second, ""},
        {8, false, none, none, "Применить", second, ""},
        {20, false, none, none, "Сохранить", first, "Отмена"},
        {32, false, none, none, "", none, "Закрыть"},
        {1 | 2 | 4 | 16, true, first, second, "Сохранить", first, "Отмена"},
        {2 | 32, true, none, first, "", none, "Закрыть"},
    };
    for (const FlagsCase &c : cases) {
        // A quint8 would be printed as a character; as an int, the flags appear as a number in a
        // failure.
        SCOPED_TRACE(int(c.flags));
        CardBase card;
        card.ButtonFlags = c.flags;
        ASSERT_TRUE(gui::showActive(card));
        auto *save = NamedChild<QPushButton>(&card, "bSave");
        auto *cancel = NamedChild<QPushButton>(&card, "bCancel");
        ASSERT_TRUE(save && cancel);
        EXPECT_EQ(NamedChild<QFrame>(&card, "pLeft")->isVisibleTo(&card), c.left);
        EXPECT_EQ(placeOf(NamedChild<QPushButton>(&card, "bPreview")), c.print);
        EXPECT_EQ(placeOf(NamedChild<QPushButton>(&card, "bNastr")), c.settings);
        EXPECT_EQ(save->isVisibleTo(&card), !c.save.isEmpty());
        if (!c.save.isEmpty()) {
            EXPECT_EQ(save->text(), c.save);
            EXPECT_EQ(save->toolTip(), c.save);
            EXPECT_EQ(save->pos(), c.savePlace);
        }
        EXPECT_EQ(NamedChild<QAction>(&card, "aSave")->isEnabled(), !c.save.isEmpty())
            << "Save works exactly when it is shown";
        EXPECT_EQ(cancel->isVisibleTo(&card), !c.cancel.isEmpty());
        if (!c.cancel.isEmpty()) {
            EXPECT_EQ(cancel->text(), c.cancel);
        }
        // Checked for hidden buttons too: Cancel keeps the second place in every row, and only
        // Save moves.
        EXPECT_EQ(cancel->pos(), second);
        // The width follows from the two places: the second begins at 88 and a button is 81 wide,
        // 88 + 81 = 169. The panel is held against the right edge of pBottom, whatever the width
        // of the card.
        EXPECT_EQ(NamedChild<QFrame>(&card, "pRight")->geometry(),
                  QRect(NamedChild<QFrame>(&card, "pBottom")->width() - 169, 0, 169, 40));
        EXPECT_EQ(save->size(), QSize(81, 27));

        // Esc closes every card with Cancel, whether its Cancel button shows or not.
        QTest::keyClick(&card, Qt::Key_Escape);
        EXPECT_FALSE(card.isVisible());
        EXPECT_EQ(card.result(), WindowBase::mrCancel);
    }
}

// The size given before the showing becomes both the minimum and the maximum, which keeps the user
// from resizing the window.
TEST(CardBaseTest, CardSizeIsFixedWhenShown)
{
    CardBase card;
    card.resize(520, 300);
    card.ButtonFlags = 20;
    ASSERT_TRUE(gui::showActive(card));
    EXPECT_EQ(card.minimumSize(), QSize(520, 300));
    EXPECT_EQ(card.maximumSize(), QSize(520, 300));
    // 508 is 520 less 6 pixels at each side. pBlank is 300 - 6 - 40 = 254 high and so ends at 260,
    // where the 40 pixels of pBottom begin and run to the lower edge.
    EXPECT_EQ(NamedChild<QFrame>(&card, "pBlank")->geometry(), QRect(6, 6, 508, 300 - 6 - 40));
    EXPECT_EQ(NamedChild<QFrame>(&card, "pBottom")->geometry(), QRect(6, 260, 508, 40));
}

// Esc, the Cancel action, while a drop-down is open closes only the drop-down.
TEST(CardBaseTest, EscClosesAnOpenDropDownFirst)
{
    // Each pass ends with its card closed, so the next one builds a new card.
    for (const bool calendar : {true, false}) {
        SCOPED_TRACE(calendar ? "date edit" : "combo box");
        CardBase card;
        card.ButtonFlags = 20;
        auto *date = new CaptionedDateEdit(NamedChild<QFrame>(&card, "pBlank"));
        date->setGeometry(160, 10, 100, 20);
        auto *combo = new CaptionedComboBox(NamedChild<QFrame>(&card, "pBlank"));
        combo->setGeometry(160, 40, 200, 20);
        combo->setItems({"один", "два"});
        ASSERT_TRUE(gui::showActive(card));

        QWidget *field = calendar ? static_cast<QWidget *>(date) : combo;
        field->setFocus();
        QTest::keyClick(field, Qt::Key_Insert);
        const auto isOpen = [&] { return calendar ? date->isDropDownOpen() : combo->isDropDownOpen(); };
        // Were nothing open, the Esc below would close the card itself and the failure would point
        // at the wrong step.
        ASSERT_TRUE(isOpen());

        // Where the user's Esc goes: the open drop-down when it has the keyboard, else the field.
        QWidget *target = QApplication::activePopupWidget() ? QApplication::activePopupWidget() : field;
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(isOpen());
        EXPECT_TRUE(card.isVisible()) << "the first Esc closes the drop-down only";

        // The same from the card's own operation, as a card overriding DoCancel calls it.
        QTest::keyClick(field, Qt::Key_Insert);
        ASSERT_TRUE(isOpen());
        card.DoCancel();
        EXPECT_FALSE(isOpen());
        EXPECT_TRUE(card.isVisible());

        // DoCancel has closed the drop-down, so this Esc finds nothing open and goes through to
        // the card.
        QTest::keyClick(field, Qt::Key_Escape);
        EXPECT_FALSE(card.isVisible()) << "the second Esc closes the card";
        EXPECT_EQ(card.result(), WindowBase::mrCancel);
    }
}

// The way is Save, Right to Cancel, Up back to Save, Left to the edit. Up and Left both go to the
// previous widget, and before the first bottom button that is the field in the body.
TEST(CardBaseTest, ArrowsOnBottomButtonsMoveTheFocus)
{
    CardBase card;
    card.ButtonFlags = 20;
    auto *edit = new CaptionedEdit(NamedChild<QFrame>(&card, "pBlank"));
    edit->setObjectName("eNAMEV");
    edit->setGeometry(160, 10, 200, 20);
    ASSERT_TRUE(gui::showActive(card));
    auto *save = NamedChild<QPushButton>(&card, "bSave");
    auto *cancel = NamedChild<QPushButton>(&card, "bCancel");
    ASSERT_TRUE(save && cancel);
    save->setFocus();
    QTest::keyClick(save, Qt::Key_Right);
    EXPECT_EQ(QApplication::focusWidget(), cancel);
    QTest::keyClick(cancel, Qt::Key_Up);
    EXPECT_EQ(QApplication::focusWidget(), save);
    QTest::keyClick(save, Qt::Key_Left);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

namespace
{

// A client card that counts its new-record steps, which ask something as real cards do.
class CountingCard : public DatasetCard
{
public:
    CountingCard(QWidget *owner, Dataset *ds) : DatasetCard(owner, ds)
    {
        // 4 | 16: Save and Cancel, as in the flag table above.
        ButtonFlags = 20;
        eKLIEN = new CaptionedEdit(pBlank);
        eKLIEN->setGeometry(160, 10, 200, 20);
        eNAMEP = new CaptionedEdit(pBlank);
        eNAMEP->setGeometry(160, 40, 200, 20);
        // The column name ties the edit to the dataset in both directions: typed text goes into
        // the current row, and the row's text appears in the edit. The last argument, true, leaves
        // the field open to typing; false makes it read-only.
        SetupTextEdit(eKLIEN, "KLIEN", nullptr, nullptr, QString(), true);
        SetupTextEdit(eNAMEP, "NAMEP", nullptr, nullptr, QString(), true);
    }
    // Runs when the card is shown on a row being inserted. The count goes up before the question
    // opens, so a call repeated while the question is still up would be counted too.
    void DoNewRecord() override
    {
        ++newRecordCalls;
        ShowClose(this, "Новая запись");
    }
    CaptionedEdit *eKLIEN;
    CaptionedEdit *eNAMEP;
    int newRecordCalls = 0;
};

} // namespace

// Adds nothing to ProgramDbFixture; the name only gives these tests a suite of their own.
class CardDataTest : public ProgramDbFixture
{
};

TEST_F(CardDataTest, NewRecordStepsRunOncePerShowing)
{
    Dataset &k = openClients();
    k.append();
    k.clearNewRecord();
    // The key is set here because CountingCard has fields for KLIEN and NAMEP only.
    k.setValue("NMR", dm.NewKey());

    DialogScript script;
    script.press(Qt::Key_Escape); // the question DoNewRecord asks
    CountingCard card(nullptr, &k);
    showCardWithQuestion(card, script, 1);
    EXPECT_EQ(card.newRecordCalls, 1);

    // Windows opened from the card and closed again re-activate it: nothing runs again.
    script.press(Qt::Key_Escape);
    ShowClose(&card, "Справочник");
    ASSERT_TRUE(gui::showActive(card));
    // A step put off to the event loop would run here, before the count is read.
    gui::flushEvents();
    EXPECT_EQ(card.newRecordCalls, 1);

    // A new showing on an inserted row runs them again; on a browsed row it does not.
    card.done(WindowBase::mrCancel);
    ASSERT_EQ(k.state(), Dataset::State::Browse) << "closing the card cancelled the insert";
    k.append();
    k.clearNewRecord();
    k.setValue("NMR", dm.NewKey());
    script.press(Qt::Key_Escape);
    // 3 counts the whole script: the first question, the "Справочник" window and the question of
    // this second showing.
    showCardWithQuestion(card, script, 3);
    EXPECT_EQ(card.newRecordCalls, 2);
    // Cancelling leaves the dataset in Browse, so the next showing asks nothing, and no further
    // answer is queued for it.
    card.done(WindowBase::mrCancel);
    ASSERT_TRUE(gui::showActive(card));
    gui::flushEvents();
    EXPECT_EQ(card.newRecordCalls, 2);
}

TEST_F(CardDataTest, SaveRefusedByTheDatabaseKeepsTheCardAndTheInput)
{
    addClient("K0");
    Dataset &k = openClients();
    // Taken before append(), so the saved row must show as exactly one more, however many rows
    // were there at the start.
    const int before = k.recordCount();
    k.append();
    k.clearNewRecord();
    k.setValue("NMR", dm.NewKey());

    gui::HandlerProbe probe;
    DialogScript script;
    script.press(Qt::Key_Escape);
    CountingCard card(nullptr, &k);
    showCardWithQuestion(card, script, 1);

    // Typed into the fields, the values go into the row being inserted.
    card.eKLIEN->setFocus();
    QTest::keyClicks(card.eKLIEN, "K1");
    EXPECT_EQ(k.value("KLIEN").toString(), "K1");

    // The name is required (check constraint): Ctrl+Enter fails, the card stays with its input.
    QTest::keyClick(card.eKLIEN, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_EQ(probe.errors.size(), 1);
    EXPECT_TRUE(card.isVisible());
    EXPECT_EQ(k.state(), Dataset::State::Insert);
    EXPECT_EQ(card.eKLIEN->text(), "K1");
    EXPECT_EQ(k.value("KLIEN").toString(), "K1");

    card.eNAMEP->setFocus();
    // QTest::keyClicks turns its text into Latin-1 characters and would lose Cyrillic letters,
    // unlike the "K1" typed above.
    gui::typeText(card.eNAMEP, "Новый клиент");
    QTest::keyClick(card.eNAMEP, Qt::Key_Return, Qt::ControlModifier);
    // Still 1: the probe keeps the error of the refused save, and the second save has added none.
    EXPECT_EQ(probe.errors.size(), 1);
    EXPECT_FALSE(card.isVisible());
    EXPECT_EQ(card.result(), WindowBase::mrOk);
    EXPECT_EQ(k.state(), Dataset::State::Browse);
    EXPECT_EQ(k.recordCount(), before + 1);
    // Setting STS to itself changes nothing; the update is run for the number of rows it finds.
    EXPECT_EQ(dm.db().execute("update S_KLIEN set STS = STS where KLIEN = 'K1'"), 1) << "the row is in the database";
}

TEST_F(CardDataTest, ClosingWhileInsertingDiscardsTheNewRow)
{
    addClient("K0");
    Dataset &k = openClients();
    const int before = k.recordCount();
    k.append();
    k.setValue("NMR", dm.NewKey());

    DialogScript script;
    script.press(Qt::Key_Escape);
    CountingCard card(nullptr, &k);
    showCardWithQuestion(card, script, 1);
    card.close(); // the window's close box
    // The close box ends like Cancel: the same result, and the inserted row is dropped.
    EXPECT_EQ(card.result(), WindowBase::mrCancel);
    EXPECT_EQ(k.state(), Dataset::State::Browse);
    EXPECT_EQ(k.recordCount(), before);
}

TEST_F(CardDataTest, ShowDataCardPlacesShowsAndReturnsTheResult)
{
    addClient("K0", "Старое имя");
    Dataset &k = openClients();
    QWidget anchor;
    anchor.setGeometry(100, 100, 800, 600);
    anchor.show();

    DialogScript script;
    // Queued first, because ShowDataCard gives its result only after the card has closed. The
    // lambda works on the open card, and its Ctrl+Enter is what ends the call. The row is being
    // browsed, so DoNewRecord asks nothing here.
    script.expect([&](DialogService::Request &r) {
        auto *card = dynamic_cast<CountingCard *>(r.dialog);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->Mode, 1);
        EXPECT_EQ(card->eNAMEP->text(), "Старое имя") << "the card shows the caller's current row";
        // Position 1: against the anchor's right edge, 11 pixels in, centred vertically (the
        // window frame is only known once the card is shown: a few pixels of tolerance).
        const QRect a(anchor.mapToGlobal(QPoint(0, 0)), anchor.size());
        const QRect c = card->frameGeometry();
        // QRect::right() is left + width - 1, hence the + 1 on both sides. With the anchor's left
        // edge at 100 its right edge is at 900, and the card's is expected near 889.
        EXPECT_NEAR(c.right() + 1, a.right() + 1 - 11, 8);
        EXPECT_NEAR(c.top(), a.top() + (a.height() - c.height()) / 2, 8);
        card->eNAMEP->setFocus();
        card->eNAMEP->selectAll();
        gui::typeText(card->eNAMEP, "Новое имя");
        QTest::keyClick(card->eNAMEP, Qt::Key_Return, Qt::ControlModifier);
    });
    EXPECT_EQ(ShowDataCard<CountingCard>(nullptr, &k, 1, &anchor, 1), WindowBase::mrOk);
    EXPECT_EQ(k.value("NAMEP").toString(), "Новое имя");
}

TEST(FieldSetupTest, NumberEditRangeAndDisplayFormat)
{
    struct Case {
        int decimals, maxLength;
        bool kolvo;
        double maxValue;
        QString format;
    };
    // Without kolvo, maxLength includes the decimal point: 2 decimals in 10 characters leave 10 -
    // 2 - 1 = 7 integer digits, so 9999999.99. The format has one place for each of them, the last
    // as 0: "######0.00". For length 2 the sum is below zero and no integer digit is left, so
    // 0.99. With kolvo, the same 2 and 10 give a whole-number limit and up to six optional
    // decimals.
    const Case cases[] = {
        {2, 10, false, 9999999.99, "######0.00"},
        {2, 11, false, 99999999.99, "#######0.00"},
        {0, 10, false, 999999999, "##########"}, // at most nine integer digits
        {1, 4, false, 99.9, "#0.0"},
        {3, 9, false, 99999.999, "####0.000"}, // three decimals keep their fraction
        {2, 2, false, 0.99, "0.00"},           // no integer places left
        {2, 10, true, 99999999, "0.######"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString("%1/%2/%3").arg(c.decimals).arg(c.maxLength).arg(c.kolvo).toStdString());
        const WindowBase::NumberFormat f = WindowBase::NumberEditFormat(c.decimals, c.maxLength, c.kolvo);
        EXPECT_DOUBLE_EQ(f.maxValue, c.maxValue);
        EXPECT_EQ(f.displayFormat, c.format);
    }
}

TEST(FieldSetupTest, TextEditButtonsColoursAndTabOrder)
{
    CardBase card;
    QFrame *body = NamedChild<QFrame>(&card, "pBlank");
    auto *a = new CaptionedEdit(body);
    auto *b = new CaptionedEdit(body);
    auto *c = new CaptionedEdit(body);
    int chosen = 0, cleared = 0;
    // Set up in the order c, a, b although created as a, b, c, so the focus chain checked below
    // cannot come from the order of creation. The clear handler comes before the choose handler in
    // the arguments.
    card.SetupTextEdit(
        c, "KLIEN", [&](QWidget *) { ++cleared; }, [&](QWidget *) { ++chosen; }, QString(), false);
    card.SetupTextEdit(
        a, "NAMEP", [&](QWidget *) { ++cleared; }, nullptr, QString(), true);
    card.SetupTextEdit(b, "INN", nullptr, nullptr, "999999999999", true);
    // The name is "e" followed by the column name.
    EXPECT_EQ(c->objectName(), "eKLIEN");
    EXPECT_EQ(card.TabCounter, 3);
    EXPECT_EQ(c->nextInFocusChain(), a) << "tabbed in the order of set-up";

    // Read-only: the colour of button faces; its choose and clear buttons still work.
    EXPECT_TRUE(c->isReadOnly());
    EXPECT_EQ(c->palette().color(QPalette::Base), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(a->palette().color(QPalette::Base), QColor(Qt::white));
    ASSERT_NE(c->findChild<QAction *>("aChoose"), nullptr);
    ASSERT_NE(c->findChild<QAction *>("aClear"), nullptr);
    // Insert runs the choose handler and Delete the clear handler, once each, although the field
    // is read-only.
    QTest::keyClick(c, Qt::Key_Insert);
    QTest::keyClick(c, Qt::Key_Delete);
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(cleared, 1);
    // A clear handler without a choose handler gives no buttons: Del edits as usual.
    EXPECT_EQ(a->findChild<QAction *>("aChoose"), nullptr);
    EXPECT_EQ(a->findChild<QAction *>("aClear"), nullptr);
    QTest::keyClick(a, Qt::Key_Delete);
    EXPECT_EQ(cleared, 1);
    // The fifth argument of SetupTextEdit arrives as the edit mask of the field.
    EXPECT_EQ(b->editMask(), "999999999999");
}
