// The payment order and statement entry cards on a real database: what a request hides and
// swaps, the VAT choices, the territory code by the document's year, the UIN after a payer
// status, the date check, printing that stores a new document, a purpose that stays one
// paragraph, and a document whose client was switched off.

#include "ChoiceKeys.h"
#include "DocumentsUiFixture.h"
#include "support/NamedChild.h"

#include "uikit/controls/CaptionedComboBox.h"
#include "uikit/controls/CaptionedDateEdit.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedMemo.h"
#include "uikit/controls/CaptionedNumberEdit.h"
#include "documents/DocumentList.h"
#include "documents/ui/DocumentActions.h"
#include "documents/ui/StatementEntryCard.h"
#include "documents/ui/DocumentFilterCard.h"
#include "documents/ui/PaymentOrderCard.h"
#include "refbooks/ui/CodeListWindow.h"

#include <QClipboard>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>

#include <algorithm>

namespace
{

// Drives the document cards with simulated keys and checks both what the widgets show and what
// ends up in the RADUR table. A test puts its rows in first, queues a handler in a DialogScript,
// and only then sends the key that opens the card, because the handler runs while that key press
// is still being processed. Dialogs raised from inside a card are answered by a second script
// declared within the handler. Once the opening key returns, the card is closed and the table and
// the list can be read. Sums given to addDoc and Money are in hundredths, so 100 means 1-00.
const QDate kDay(2015, 10, 5);

// Adds only the card opener to the fixture; the list, its dataset q(), the grid and the database
// access come from DocumentsUi and are shared by the steps of one test.
class DocumentCards : public DocumentsUi
{
protected:
    // Opens the card of the document with number `doku` from the list (Enter) and runs `check` on it.
    template <class Card> void openCard(const QString &doku, std::function<void(Card &)> check)
    {
        // The list is opened once, so a test may call openCard several times and each later card
        // is reached from the same list.
        if (!list)
            openList();
        // An ASSERT here leaves only this helper, not the test that called it. The same holds
        // inside the handlers, where it ends just the lambda; the test body goes on after it.
        ASSERT_TRUE(q().locate("DOKU", doku));
        DialogScript script;
        // The handler has to be queued before Enter is sent below. It keeps its own copy of
        // `check`, whose references to the test's locals stay valid because it runs before
        // openCard returns.
        script.expect([check](DialogService::Request &r) {
            auto *c = qobject_cast<Card *>(r.dialog);
            ASSERT_NE(c, nullptr) << dialogTexts(r).toStdString();
            check(*c);
            // A check may already have closed the card with Ctrl+Enter; Esc is sent only to a card
            // still open, so that openCard can return with nothing left on the screen.
            if (c->isVisible())
                pressKey(c, Qt::Key_Escape);
        });
        key(Qt::Key_Return);
    }
};

TEST_F(DocumentCards, RequestHidesTheTaxFieldsAndShowsTheClientAsPayer)
{
    addDoc("kp", kDay, "1", 100, {{"KLIEN", "K1"}});
    addDoc("dp", kDay, "2", 100, {{"KLIEN", "K1"}});
    // Lives outside both checks, since the order's height is measured on the first card and
    // compared after that card is gone.
    int orderHeight = 0;
    // Operations "kp" and "dp" open the same card class. The first pass sets the baseline of
    // visible fields, block positions and height that the request is then compared with.
    openCard<PaymentOrderCard>("1", [&](PaymentOrderCard &c) {
        auto *mPLATE = NamedChild<CaptionedMemo>(&c, "mPLATE");
        auto *mS_KLIEN_PLATE = NamedChild<CaptionedMemo>(&c, "mS_KLIEN_PLATE");
        orderHeight = c.height();
        EXPECT_EQ(NamedChild<QLabel>(&c, "lVidOpl")->text(), "01");
        EXPECT_TRUE(NamedChild<CaptionedEdit>(&c, "eSTT")->isVisible());
        EXPECT_TRUE(NamedChild<CaptionedEdit>(&c, "eKBK")->isVisible());
        EXPECT_TRUE(NamedChild<CaptionedEdit>(&c, "eKPP")->isVisible());
        EXPECT_LT(mPLATE->y(), mS_KLIEN_PLATE->y()) << "the organisation pays an order";
        EXPECT_EQ(mS_KLIEN_PLATE->toPlainText(), "ООО Ромашка") << "the client block shows the chosen client";
        EXPECT_EQ(mPLATE->toPlainText(), "ООО Организация");
        EXPECT_EQ(NamedChild<QPushButton>(&c, "bPreview")->text(), "Печать");
        EXPECT_TRUE(NamedChild<QPushButton>(&c, "bPreview")->isVisible());
        EXPECT_EQ(NamedChild<QPushButton>(&c, "bSave")->text(), "Сохранить");
    });
    openCard<PaymentOrderCard>("2", [&](PaymentOrderCard &c) {
        EXPECT_EQ(c.windowTitle(), "  Платежное требование");
        EXPECT_EQ(NamedChild<QLabel>(&c, "lVidOpl")->text(), "02");
        // The fields are of different control classes, so they are gathered as plain widgets, and
        // the object name in the message tells which one is still visible.
        for (QWidget *w :
             QList<QWidget *>{NamedChild<CaptionedEdit>(&c, "eSTT"), NamedChild<CaptionedEdit>(&c, "eKBK"),
                              NamedChild<CaptionedEdit>(&c, "eOKTMO"), NamedChild<CaptionedEdit>(&c, "eOSNPL"),
                              NamedChild<CaptionedEdit>(&c, "eNPER"), NamedChild<CaptionedEdit>(&c, "eNDOK"),
                              NamedChild<CaptionedDateEdit>(&c, "dtDDOK"), NamedChild<CaptionedEdit>(&c, "eTYPPL"),
                              NamedChild<CaptionedEdit>(&c, "eKPP"), NamedChild<CaptionedEdit>(&c, "eS_KLIEN_KPP")})
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_GT(NamedChild<CaptionedMemo>(&c, "mPLATE")->y(), NamedChild<CaptionedMemo>(&c, "mS_KLIEN_PLATE")->y())
            << "the client is the payer of a request";
        // Hiding the fields must also give their space back: a card that kept its old height would
        // pass the visibility checks above but leave a gap.
        EXPECT_LT(c.height(), orderHeight);
        EXPECT_LT(NamedChild<CaptionedMemo>(&c, "eNAZNA")->y(), NamedChild<CaptionedComboBox>(&c, "cNDS")->y());
    });
}

// The VAT text made by the choice follows the sum: the same choice is made again for the new sum.
// A text typed by hand stays as it is.
TEST_F(DocumentCards, ChosenVatTextFollowsTheSumTypedOneStays)
{
    // The sum starts at 0, so the list already has its texts on opening, with 0-00 as the figure,
    // and each later change can be traced to the typing.
    addDoc("kp", kDay, "1", 0, {{"KLIEN", "K1"}});
    openCard<PaymentOrderCard>("1", [](PaymentOrderCard &c) {
        auto *cNDS = NamedChild<CaptionedComboBox>(&c, "cNDS");
        auto *eSUMMA = NamedChild<CaptionedNumberEdit>(&c, "eSUMMA");
        EXPECT_EQ(cNDS->itemText(2), "НДС 10% 0-00");
        eSUMMA->setFocus();
        eSUMMA->selectAll();
        gui::typeText(eSUMMA, "1000");
        pressKey(&c, Qt::Key_Tab);
        EXPECT_EQ(cNDS->count(), 5);
        EXPECT_EQ(cNDS->itemText(0), "без налога (НДС)");
        EXPECT_EQ(cNDS->itemText(1), "НДС 0% 0-00");
        // The VAT is taken out of a sum that includes it: sum * rate / (100 + rate). For 1000 that
        // is 1000 * 10 / 110 = 90.909, shown as 90-91; 18% gives 152.54 and 20% gives 166.67.
        EXPECT_EQ(cNDS->itemText(2), "НДС 10% 90-91");
        EXPECT_EQ(cNDS->itemText(3), "НДС 18% 152-54");
        EXPECT_EQ(cNDS->itemText(4), "НДС 20% 166-67");
        cNDS->setCurrentIndex(4);
        // A new sum: new texts, and the chosen one follows it.
        eSUMMA->setFocus();
        eSUMMA->selectAll();
        gui::typeText(eSUMMA, "1100");
        // Checked before Tab, while the focus is still in the sum: 1100 * 20 / 120 = 183.33. The
        // checks after Tab repeat it for the field and add the dataset value.
        EXPECT_EQ(cNDS->currentText(), "НДС 20% 183-33") << "already while the sum is typed";
        pressKey(&c, Qt::Key_Tab);
        EXPECT_EQ(cNDS->itemText(2), "НДС 10% 100-00");
        EXPECT_EQ(cNDS->currentText(), "НДС 20% 183-33");
        EXPECT_EQ(c.DataSet->value("NDS").toString(), "НДС 20% 183-33");
        // Emptied: the sum becomes 0, and so does the chosen VAT.
        eSUMMA->setFocus();
        eSUMMA->selectAll();
        // Deleting the selected text leaves the field empty rather than "0". The dataset must then
        // hold a real zero, not null, and the chosen 20% line must be made again from it.
        pressKey(&c, Qt::Key_Delete);
        pressKey(&c, Qt::Key_Tab);
        EXPECT_EQ(c.DataSet->value("SUMMA").value<Money>(), Money(0));
        EXPECT_EQ(cNDS->itemText(4), "НДС 20% 0-00");
        EXPECT_EQ(c.DataSet->value("NDS").toString(), "НДС 20% 0-00");

        // Typed by hand: kept whatever the sum.
        cNDS->setFocus();
        cNDS->lineEdit()->selectAll();
        // The prefix makes this text differ from every line of the list. With the sum 300 the 20%
        // line also comes to 50-00, so it is the prefix that shows the typed text was not
        // replaced.
        gui::typeText(cNDS->lineEdit(), "в т.ч. НДС 20% 50-00");
        gui::retype(eSUMMA, "300");
        pressKey(&c, Qt::Key_Tab);
        EXPECT_EQ(c.DataSet->value("NDS").toString(), "в т.ч. НДС 20% 50-00");
        // Keeping the typed text must not stop the list itself from being made anew: 300 * 20 /
        // 120 = 50.
        EXPECT_EQ(cNDS->itemText(4), "НДС 20% 50-00");
    });
}

// An order whose VAT figure does not fit its sum (stored so earlier, or typed by hand) is saved or
// printed only after "Да"; Enter answers "Нет", the default.
TEST_F(DocumentCards, VatThatDoesNotFitTheSumIsAskedAboutBeforeSaveAndPrint)
{
    // The stored VAT belongs to a sum of 1000, while this one is 99999999-99. The fitting figure
    // is 9999999999 * 20 / 120 = 1666666666.5 hundredths, exactly a half, so the expected
    // 16666666-67 also pins rounding upwards.
    addDoc("kp", kDay, "1", 9999999999, {{"KLIEN", "K1"}, {"NDS", "НДС 20% 166-67"}});
    openCard<PaymentOrderCard>("1", [](PaymentOrderCard &c) {
        auto *cNDS = NamedChild<CaptionedComboBox>(&c, "cNDS");
        DialogScript script;
        // Builds a handler for one question: `last` is the closing sentence, which differs between
        // saving and printing, and `yes` picks the button. The captures are by value because the
        // handler runs after this lambda has returned.
        const auto question = [](const QString &last, bool yes) {
            return [=](DialogService::Request &r) {
                const QString texts = dialogTexts(r);
                EXPECT_TRUE(texts.contains("НДС «НДС 20% 166-67» не соответствует сумме 99999999-99"))
                    << texts.toStdString();
                EXPECT_TRUE(texts.contains("(по этой ставке НДС составляет 16666666-67)")) << texts.toStdString();
                EXPECT_TRUE(texts.contains(last)) << texts.toStdString();
                auto *d = qobject_cast<MessageDialog *>(r.dialog);
                ASSERT_NE(d, nullptr);
                if (yes)
                    NamedChild<QPushButton>(d, "bYes")->click();
                else
                    DialogScript::pressOn(*r.dialog, Qt::Key_Return); // the default button: "Нет"
            };
        };
        // Gives the card a pending change. Its fate shows in the state checks below, and at the
        // end in the stored purpose.
        gui::retype(NamedChild<CaptionedMemo>(&c, "eNAZNA"), "Оплата");
        script.expect(question("Сохранить документ?", false));
        pressKey(&c, Qt::Key_Return, Qt::ControlModifier);
        // After "Нет" the card must stay open with the focus in the VAT field. The focus may sit
        // on the inner line edit of the editable combo box, so a descendant counts as well.
        EXPECT_TRUE(c.isVisible());
        EXPECT_TRUE(c.focusWidget() == cNDS || cNDS->isAncestorOf(c.focusWidget())) << "the focus on the VAT";
        EXPECT_NE(c.DataSet->state(), Dataset::State::Browse) << "nothing stored";

        // Printing stores the document first, so it has to ask the same question. A refusal must
        // stop it before the store, which the state other than Browse shows.
        script.expect(question("Напечатать документ?", false));
        pressKey(&c, Qt::Key_P, Qt::ControlModifier);
        EXPECT_NE(c.DataSet->state(), Dataset::State::Browse) << "nothing stored, nothing printed";

        script.expect(question("Сохранить документ?", true));
        pressKey(&c, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_FALSE(c.isVisible());
    });
    // After "Да" the document is stored with the VAT text as it was: the answer accepts the
    // mismatch and does not correct the figure.
    EXPECT_EQ(db("select NAZNA from RADUR").toString(), "Оплата");
    EXPECT_EQ(db("select NDS from RADUR").toString(), "НДС 20% 166-67");
}

TEST_F(DocumentCards, TerritoryCodeIsOkatoBefore2014AndOktmoAfter)
{
    // The two codes of the row differ, so the text that lands in the field tells which of them was
    // taken.
    dm.db().execute("insert into S_OKATO (NMR, OKTMO, OKATO, NAMEV) values "
                    "(gen_id(entity_id, 1), '45382000', '45286580000', 'Москва')");
    // The dates are the last day of the old rule and the first day of the new one, so a comparison
    // off by a single day fails one of the two cases.
    addDoc("kp", QDate(2013, 12, 31), "1", 100, {{"KLIEN", "K1"}});
    addDoc("kp", QDate(2014, 1, 1), "2", 100, {{"KLIEN", "K1"}});
    // The book row is found by its OKTMO in both cases; only the document's date decides which
    // code comes back. Either code is stored in the same column, OKATO, hence the one query for
    // both documents.
    const auto chooseOn = [this](const QString &doku, const QString &expected) {
        openCard<PaymentOrderCard>(doku, [&](PaymentOrderCard &c) {
            auto *eOKTMO = NamedChild<CaptionedEdit>(&c, "eOKTMO");
            DialogScript script;
            script.expect(pickFromBook("TS_OKATO_fm", "OKTMO", "45382000"));
            eOKTMO->setFocus();
            pressKey(&c, Qt::Key_Insert);
            EXPECT_EQ(eOKTMO->text().trimmed(), expected);
            pressKey(&c, Qt::Key_Return, Qt::ControlModifier);
        });
        EXPECT_EQ(db("select OKATO from RADUR where DOKU = :D", {{"D", doku}}).toString(), expected);
    };
    chooseOn("1", "45286580000");
    chooseOn("2", "45382000");
}

TEST_F(DocumentCards, PayerStatusFillsAnEmptyUinOnly)
{
    addDoc("kp", kDay, "1", 100, {{"KLIEN", "K1"}});
    addDoc("kp", kDay, "2", 100, {{"KLIEN", "K1"}, {"UIN", "123456"}});
    // Picks status "01" in the code list with Enter. It keeps no state, so both cards below can
    // use it.
    const auto status = [](DialogService::Request &r) {
        auto *l = qobject_cast<CodeListWindow *>(r.dialog);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(l->DataSet->locate("STT", "01"));
        DialogScript::pressOn(*r.dialog, Qt::Key_Return);
    };
    openCard<PaymentOrderCard>("1", [&](PaymentOrderCard &c) {
        auto *eSTT = NamedChild<CaptionedEdit>(&c, "eSTT");
        DialogScript script;
        script.expect(status);
        eSTT->setFocus();
        pressKey(&c, Qt::Key_Insert);
        EXPECT_EQ(eSTT->text(), "01");
        // Choosing a status puts "0" into a UIN that was empty. The second document has "123456"
        // there, and the same choice must leave it alone.
        EXPECT_EQ(NamedChild<CaptionedEdit>(&c, "eUIN")->text(), "0");
    });
    openCard<PaymentOrderCard>("2", [&](PaymentOrderCard &c) {
        DialogScript script;
        script.expect(status);
        NamedChild<CaptionedEdit>(&c, "eSTT")->setFocus();
        pressKey(&c, Qt::Key_Insert);
        EXPECT_EQ(NamedChild<CaptionedEdit>(&c, "eUIN")->text(), "123456");
    });
}

TEST_F(DocumentCards, NoSaveWithoutTheDocumentDate)
{
    addDoc("kt", kDay, "1", 100, {{"KLIEN", "K1"}});
    addDoc("kp", kDay, "2", 100, {{"KLIEN", "K1"}});
    // "kt" and "kp" open different card classes, so the check goes through their common base and
    // proves the rule for both.
    for (const char *doku : {"1", "2"}) {
        openCard<DocumentCardBase>(doku, [](DocumentCardBase &c) {
            auto *dDATA = NamedChild<CaptionedDateEdit>(&c, "dDATA");
            DialogScript script;
            dDATA->setFocus();
            pressKey(&c, Qt::Key_A, Qt::ControlModifier);
            pressKey(&c, Qt::Key_Delete);
            // Moving the focus off the date passes the emptied value on to the dataset. The ASSERT
            // that follows makes sure of it, since otherwise the refusal would be tested on a date
            // that is still there.
            NamedChild<CaptionedNumberEdit>(&c, "eSUMMA")->setFocus();
            ASSERT_TRUE(c.DataSet->value("DATA").isNull());
            EXPECT_FALSE(c.DataSet->value("DAT_R").isNull()) << "the book date alone is not enough";
            // The refusal quotes the date as an empty mask. After it the card stays open with the
            // focus back on the date, ready for typing.
            script.expect(message("Документ от  \"   .   .   \"  ?"));
            pressKey(&c, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_TRUE(c.isVisible());
            EXPECT_EQ(c.focusWidget(), dDATA);
        });
    }
    EXPECT_EQ(db("select count(*) from RADUR where DATA is null").toInt(), 0);
}

TEST_F(DocumentCards, PrintingANewOrderStoresItFirst)
{
    openList();
    QStringList printed;
    // Stands in for the real print action while `print` is in scope and notes the template name.
    // The state and the row count are read at the moment of printing, which is what proves the
    // order of storing and printing.
    ScopedDocumentAction print(DocumentAction::PrintDocument, [&](DocumentActionContext &c) {
        printed << c.templateName;
        EXPECT_EQ(c.documents.state(), Dataset::State::Browse) << "stored before it is printed";
        EXPECT_EQ(db("select count(*) from RADUR").toInt(), 1);
    });
    DialogScript script;
    // Insert brings up three dialogs in turn: the operation, the client, then the card. The
    // expectations have to be queued in that order.
    script.expect(chooseOperation("kp"));
    script.expect(pickFromBook("TS_KLIEN_fm", "KLIEN", "K1"));
    script.expect([&](DialogService::Request &r) {
        auto *c = qobject_cast<PaymentOrderCard *>(r.dialog);
        ASSERT_NE(c, nullptr);
        pressKey(c, Qt::Key_P, Qt::ControlModifier);
        // Checked right after the key, so the print action has run within Ctrl+P. The card stays
        // open in Browse state, with nothing left for Esc to cancel.
        EXPECT_EQ(printed, QStringList{"p_kp"});
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(c->DataSet->state(), Dataset::State::Browse);
        pressKey(c, Qt::Key_Escape);
    });
    key(Qt::Key_Insert);
    EXPECT_EQ(documentCount(), 1) << "a later Esc does not remove a printed document";
}

TEST_F(DocumentCards, PurposeStaysOneParagraphOfAtMost210Characters)
{
    addDoc("kt", kDay, "1", 100, {{"KLIEN", "K1"}});
    openCard<StatementEntryCard>("1", [](StatementEntryCard &c) {
        auto *eNAZNA = NamedChild<CaptionedMemo>(&c, "eNAZNA");
        eNAZNA->setFocus();
        gui::typeText(eNAZNA, "Оплата");
        pressKey(&c, Qt::Key_Return);
        EXPECT_NE(c.focusWidget(), eNAZNA) << "Enter goes on to the next field";
        EXPECT_EQ(eNAZNA->toPlainText(), "Оплата");
        // Set from code rather than typed, so the limit must hold for the text however it arrives:
        // 300 characters are cut to 210.
        eNAZNA->setPlainText(QString(300, 'x'));
        EXPECT_EQ(eNAZNA->toPlainText().size(), 210);
        eNAZNA->setFocus();
        // From the end of the text there is a line above, so Up has somewhere to go inside the
        // memo. From the start there is none, and the same key moves the focus to the previous
        // field.
        eNAZNA->moveCursor(QTextCursor::End);
        pressKey(&c, Qt::Key_Up);
        EXPECT_EQ(c.focusWidget(), eNAZNA) << "Up inside the text moves within it";
        eNAZNA->moveCursor(QTextCursor::Start);
        pressKey(&c, Qt::Key_Up);
        EXPECT_EQ(c.focusWidget(), NamedChild<CaptionedNumberEdit>(&c, "eSUMMA")) << "Up from the first line goes back";
    });
}

// What is typed into a payment order is what is stored: a digit that does not fit the sum is refused
// (the sum is never cut), an emoji in the purpose is refused with a word beside the field, and
// Ctrl+V with nothing to paste (an empty clipboard, a picture) changes nothing and loses nothing.
TEST_F(DocumentCards, WhatIsTypedIntoAnOrderIsWhatIsStored)
{
    addDoc("kp", kDay, "1", 0, {{"KLIEN", "K1"}});
    openCard<PaymentOrderCard>("1", [](PaymentOrderCard &c) {
        auto *eSUMMA = NamedChild<CaptionedNumberEdit>(&c, "eSUMMA");
        auto *eNAZNA = NamedChild<CaptionedMemo>(&c, "eNAZNA");
        eSUMMA->setFocus();
        eSUMMA->selectAll();
        gui::typeText(eSUMMA, "12345678,90");
        // The caret goes to the front without selecting, so the 9 would be inserted rather than
        // replace anything. It would make 912345678,90, one digit too many, and the text must stay
        // unchanged.
        eSUMMA->home(false);
        gui::typeText(eSUMMA, "9");
        EXPECT_EQ(eSUMMA->text(), "12345678,90");
        pressKey(&c, Qt::Key_Tab);
        EXPECT_EQ(c.DataSet->value("SUMMA").value<Money>(), Money(1234567890));

        eNAZNA->setFocus();
        gui::typeText(eNAZNA, "Оплата");
        // The emoji lies outside the basic Unicode plane and takes two UTF-16 units, so it cannot
        // be sent as a single character; the key event carries it as a string.
        QTest::sendKeyEvent(QTest::Click, eNAZNA, Qt::Key_unknown, QString::fromUtf8("😀"), Qt::NoModifier);
        EXPECT_EQ(eNAZNA->toPlainText(), "Оплата");
        auto *hint = c.findChild<QLabel *>("EntryHint");
        ASSERT_NE(hint, nullptr);
        EXPECT_TRUE(hint->isVisible());
        EXPECT_EQ(hint->text(), "Символ «😀» нельзя сохранить: база данных хранит текст в кодировке Windows-1251");
        EXPECT_EQ(c.focusWidget(), eNAZNA) << "typing goes on";

        // With everything selected, a paste that put in an empty text would wipe the purpose. That
        // is the loss both Ctrl+V presses below are checked for.
        eNAZNA->selectAll();
        QGuiApplication::clipboard()->clear();
        pressKey(&c, Qt::Key_V, Qt::ControlModifier);
        auto *picture = new QMimeData;
        QImage image(4, 4, QImage::Format_RGB32);
        image.fill(Qt::blue);
        picture->setImageData(image);
        // The clipboard takes ownership of the mime data, so the test must not delete it. It holds
        // an image and no text.
        QGuiApplication::clipboard()->setMimeData(picture);
        pressKey(&c, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(eNAZNA->toPlainText(), "Оплата");
        EXPECT_TRUE(c.isVisible());
        pressKey(&c, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_FALSE(c.isVisible());
    });
    EXPECT_EQ(db("select NAZNA from RADUR").toString(), "Оплата");
    // Multiplied by 100 and cast to bigint so that the comparison is between whole numbers, with
    // no floating point in between.
    EXPECT_EQ(db("select cast(SUMMA * 100 as bigint) from RADUR").toLongLong(), 1234567890);
}

// The names of the fields the focus passes through from the focused one when `key` is pressed
// `steps` times on whatever has the focus.
QStringList walk(QWidget *card, Qt::Key key, int steps)
{
    QStringList names;
    for (int i = 0; i < steps; ++i) {
        // The name is read after the press, so the starting field is not in the result, while the
        // field reached last is. A lost focus gives an empty name instead of a crash.
        pressKey(card, key);
        names << (card->focusWidget() ? card->focusWidget()->objectName() : QString());
    }
    return names;
}

// Everything of a payment order by keys alone: Enter and Down go from field to field in the order
// of the paper form, Up goes back, Ins opens the books, Ctrl+Enter saves; the list is back on the
// document with the focus.
// Every choice field of the payment order card and of the filter card steps from the keyboard
// and says how in its hint; the chosen priority reaches the row.
TEST_F(DocumentCards, ChoiceFieldsAreChangedFromTheKeyboard)
{
    addDoc("kp", kDay, "1", 100, {{"KLIEN", "K1"}});
    openList();
    ASSERT_TRUE(q().locate("DOKU", "1"));
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        auto *c = qobject_cast<PaymentOrderCard *>(r.dialog);
        ASSERT_NE(c, nullptr);
        auto *cOCHER = NamedChild<CaptionedComboBox>(c, "cOCHER");
        const gui::ChoiceKeysResult keys = gui::checkChoiceKeys(c);
        // The exact list matters: with a field missing from it, `faults` would be empty merely
        // because nothing was tried there. cNDS is not among them and has its hint checked apart.
        EXPECT_EQ(keys.checked, QStringList({"cOCHER", "cVIDPL"}));
        EXPECT_TRUE(keys.faults.isEmpty()) << keys.faults.join("\n").toStdString();
        // The editable VAT field keeps Space and the arrows for its text; its hint tells the list keys.
        EXPECT_EQ(NamedChild<CaptionedComboBox>(c, "cNDS")->toolTip(), "F4, Alt+↓, Ins — открыть список");
        cOCHER->setFocus();
        // A known starting value makes the step readable: Left goes from "5" to "4".
        cOCHER->setValue("5");
        pressKey(c, Qt::Key_Left);
        EXPECT_EQ(cOCHER->currentText(), "4");
        pressKey(c, Qt::Key_Escape);
    });
    key(Qt::Key_Return);

    // The filter card is built directly on the list's dataset, without the list opening it, and
    // has to be shown and active before keys can reach it.
    DocumentFilterCard filter(nullptr, &q(), app);
    ASSERT_TRUE(gui::showActive(filter));
    const gui::ChoiceKeysResult keys = gui::checkChoiceKeys(&filter);
    EXPECT_EQ(keys.checked, QStringList({"cSTS"}));
    EXPECT_TRUE(keys.faults.isEmpty()) << keys.faults.join("\n").toStdString();
}

TEST_F(DocumentCards, PaymentOrderFilledAndSavedByKeysAlone)
{
    dm.db().execute("insert into S_KBK (NMR, KBK, NAMEV) values "
                    "(gen_id(entity_id, 1), '18210102010011000110', 'НДФЛ')");
    // A second document gives the list another row to stand on, so the position checks at the end
    // mean something.
    addDoc("kt", kDay, "0", 100, {{"KLIEN", "K1"}});
    addDoc("kp", kDay, "1", 0, {{"KLIEN", "K1"}});
    openList();
    ASSERT_TRUE(q().locate("DOKU", "1"));
    // The fields in the order the focus visits them. eKLIEN is left out because the card opens on
    // it and walk() does not report its starting field.
    const QStringList order{"eSCHET", "dDAT_R", "eDOKU", "dDATA", "eSUMMA", "eSTT",   "cOCHER", "eUIN", "eKBK",
                            "eOKTMO", "eOSNPL", "eNPER", "eNDOK", "dtDDOK", "eTYPPL", "eNAZNA", "cNDS"};
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        auto *c = qobject_cast<PaymentOrderCard *>(r.dialog);
        ASSERT_NE(c, nullptr);
        auto *cNDS = NamedChild<CaptionedComboBox>(c, "cNDS");
        EXPECT_EQ(c->focusWidget(), NamedChild<CaptionedEdit>(c, "eKLIEN"));
        // Through every field and back, with each of the keys.
        EXPECT_EQ(walk(c, Qt::Key_Return, order.size()), order);
        QStringList back = order;
        std::reverse(back.begin(), back.end());
        // Going back starts on cNDS, the last field, which is therefore not reported, and ends on
        // eKLIEN. Both lists thus have the same length, and the last walk leaves the focus on the
        // client, where Insert is pressed next.
        back.removeFirst();
        back << "eKLIEN";
        EXPECT_EQ(walk(c, Qt::Key_Up, order.size()), back);
        EXPECT_EQ(walk(c, Qt::Key_Down, order.size()), order);
        EXPECT_EQ(walk(c, Qt::Key_Up, order.size()), back);

        // Now filling them on the way: the client from its book, then typed values.
        DialogScript books;
        books.expect(pickFromBook("TS_KLIEN_fm", "KLIEN", "K2"));
        pressKey(c, Qt::Key_Insert);
        EXPECT_EQ(NamedChild<CaptionedMemo>(c, "mS_KLIEN_PLATE")->toPlainText(), "ООО Лютик");
        const auto next = [c] { pressKey(c, Qt::Key_Return); };
        // The first two fields are passed without typing; DAT_R must still hold its old date in
        // the stored row.
        next(); // eSCHET
        next(); // dDAT_R
        next(); // eDOKU
        gui::retype(NamedChild<CaptionedEdit>(c, "eDOKU"), "77");
        next();
        gui::retype(NamedChild<CaptionedDateEdit>(c, "dDATA"), "06102015");
        next();
        gui::retype(NamedChild<CaptionedNumberEdit>(c, "eSUMMA"), "1000");
        next();
        gui::typeText(NamedChild<CaptionedEdit>(c, "eSTT"), "01");
        next();
        EXPECT_EQ(c->focusWidget(), NamedChild<CaptionedComboBox>(c, "cOCHER"));
        pressKey(c, Qt::Key_3);
        next();
        gui::typeText(NamedChild<CaptionedEdit>(c, "eUIN"), "0");
        next();
        books.expect(pickFromBook("TS_KBK_fm", "KBK", "18210102010011000110"));
        pressKey(c, Qt::Key_Insert);
        next();
        gui::typeText(NamedChild<CaptionedEdit>(c, "eOKTMO"), "45382000");
        next();
        gui::typeText(NamedChild<CaptionedEdit>(c, "eOSNPL"), "ТП");
        next();
        // Typed without separators: the stored value is "МС.10.2015", so the field puts in the
        // dots itself. The dates are typed as bare digits too, day first.
        gui::typeText(NamedChild<CaptionedEdit>(c, "eNPER"), "МС102015");
        next();
        gui::typeText(NamedChild<CaptionedEdit>(c, "eNDOK"), "0");
        next();
        gui::typeText(NamedChild<CaptionedDateEdit>(c, "dtDDOK"), "01102015");
        next();
        gui::typeText(NamedChild<CaptionedEdit>(c, "eTYPPL"), "0");
        next();
        gui::typeText(NamedChild<CaptionedMemo>(c, "eNAZNA"), "Налог за сентябрь");
        next();
        ASSERT_EQ(c->focusWidget(), cNDS);
        EXPECT_EQ(cNDS->itemText(4), "НДС 20% 166-67") << "the sum was left, its VAT texts are new";
        pressKey(c, Qt::Key_Insert); // the drop-down opens; the keys go on to the field
        // The keys may only follow once the drop-down is on screen; sent earlier they would act on
        // the field instead. Down then moves from the first line to "НДС 0%", and Enter picks it
        // without leaving the field.
        ASSERT_TRUE(gui::waitFor([cNDS] { return cNDS->view()->isVisible(); }));
        gui::press(c, Qt::Key_Down);
        gui::press(c, Qt::Key_Return);
        EXPECT_EQ(cNDS->currentText(), "НДС 0% 0-00");
        EXPECT_EQ(c->focusWidget(), cNDS);
        pressKey(c, Qt::Key_Return, Qt::ControlModifier);
    });
    key(Qt::Key_Return);
    EXPECT_EQ(script.shown(), 1);
    // Looked up by the new number, so finding the row already proves that the number typed over
    // "1" was stored.
    const QVariantMap row = dm.db().queryRow("select * from RADUR where DOKU = '77'");
    ASSERT_FALSE(row.isEmpty());
    EXPECT_EQ(row.value("KLIEN").toString(), "K2");
    EXPECT_EQ(row.value("DATA").toDate(), QDate(2015, 10, 6));
    EXPECT_EQ(row.value("DAT_R").toDate(), kDay);
    EXPECT_EQ(row.value("SUMMA").value<Money>(), Money(100000));
    EXPECT_EQ(row.value("STT").toString(), "01");
    EXPECT_EQ(row.value("OCHER").toString(), "3");
    EXPECT_EQ(row.value("UIN").toString(), "0");
    EXPECT_EQ(row.value("KBK").toString(), "18210102010011000110");
    EXPECT_EQ(row.value("OKATO").toString().trimmed(), "45382000");
    EXPECT_EQ(row.value("OSNPL").toString(), "ТП");
    EXPECT_EQ(row.value("NPER").toString(), "МС.10.2015");
    EXPECT_EQ(row.value("NDOK").toString(), "0");
    EXPECT_EQ(row.value("DDOK").toDate(), QDate(2015, 10, 1));
    EXPECT_EQ(row.value("TYPPL").toString(), "0");
    EXPECT_EQ(row.value("NAZNA").toString(), "Налог за сентябрь");
    EXPECT_EQ(row.value("NDS").toString(), "НДС 0% 0-00");
    // The number changed from "1" to "77" while the card was open, so the list has to find the
    // document by something other than its old number. The grid row and recNo must agree as well.
    EXPECT_EQ(q().value("DOKU").toString(), "77") << "the list stands on the document just saved";
    EXPECT_EQ(grid()->currentIndex().row(), q().recNo());
    EXPECT_EQ(list->focusWidget(), grid());
}

// A statement entry by keys alone; Esc after changes stores nothing, and the list is back on the
// document either way.
TEST_F(DocumentCards, StatementEntryByKeysAndEscStoresNothing)
{
    addDoc("dt", kDay, "5", 100, {{"KLIEN", "K1"}, {"NAZNA", "Было"}});
    addDoc("kp", kDay, "6", 100, {{"KLIEN", "K1"}});
    openList();
    const QStringList order{"eSCHET", "dDAT_R", "eDOKU", "dDATA", "eSUMMA", "eNAZNA"};
    // Esc comes first: the row must still hold its old values when the saving pass begins.
    for (const bool save : {false, true}) {
        SCOPED_TRACE(save ? "Ctrl+Enter" : "Esc");
        ASSERT_TRUE(q().locate("DOKU", "5"));
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            auto *c = qobject_cast<StatementEntryCard *>(r.dialog);
            ASSERT_NE(c, nullptr);
            auto *eSUMMA = NamedChild<CaptionedNumberEdit>(c, "eSUMMA");
            auto *eNAZNA = NamedChild<CaptionedMemo>(c, "eNAZNA");
            EXPECT_EQ(c->focusWidget(), NamedChild<CaptionedEdit>(c, "eKLIEN"));
            EXPECT_EQ(walk(c, Qt::Key_Down, order.size()), order);
            QStringList back = order;
            std::reverse(back.begin(), back.end());
            back.removeFirst();
            back << "eKLIEN";
            EXPECT_EQ(walk(c, Qt::Key_Up, order.size()), back);
            // Five steps from eKLIEN: eSCHET, dDAT_R, eDOKU, dDATA, eSUMMA.
            walk(c, Qt::Key_Return, 5); // on to the sum
            ASSERT_EQ(c->focusWidget(), eSUMMA);
            // A point is accepted as the decimal separator here; 250.5 is stored as 25050
            // hundredths. After Esc the sum is still the 100 hundredths given to addDoc.
            gui::retype(eSUMMA, "250.5");
            pressKey(c, Qt::Key_Return);
            ASSERT_EQ(c->focusWidget(), eNAZNA);
            gui::retype(eNAZNA, "Стало");
            pressKey(c, save ? Qt::Key_Return : Qt::Key_Escape, save ? Qt::ControlModifier : Qt::NoModifier);
            if (!save && c->isVisible())
                ADD_FAILURE() << "Esc leaves the card";
        });
        key(Qt::Key_Return);
        EXPECT_EQ(script.shown(), 1);
        EXPECT_EQ(db("select NAZNA from RADUR where DOKU = '5'").toString(), save ? "Стало" : "Было");
        EXPECT_EQ(db("select SUMMA from RADUR where DOKU = '5'").value<Money>(), save ? Money(25050) : Money(100));
        EXPECT_EQ(q().value("DOKU").toString(), "5");
        // Read from the list's dataset, not the table: a purpose abandoned with Esc must not
        // linger in the row shown.
        EXPECT_EQ(q().value("NAZNA").toString(), save ? "Стало" : "Было") << "the list shows what is stored";
        EXPECT_EQ(q().state(), Dataset::State::Browse);
        EXPECT_EQ(list->focusWidget(), grid());
    }
}

TEST_F(DocumentCards, SwitchedOffClientStillShowsItsDocument)
{
    addDoc("kp", kDay, "1", 100, {{"KLIEN", "K1"}, {"NAZNA", "Старый"}});
    // '#' switches the client off after the document was made. The card must still find its name
    // for the client block, not just show the code kept in the document.
    dm.db().execute("update S_KLIEN set STS = '#' where KLIEN = 'K1'");
    openCard<PaymentOrderCard>("1", [](PaymentOrderCard &c) {
        EXPECT_EQ(NamedChild<CaptionedEdit>(&c, "eKLIEN")->text(), "K1");
        EXPECT_EQ(NamedChild<CaptionedMemo>(&c, "mS_KLIEN_PLATE")->toPlainText(), "ООО Ромашка");
        EXPECT_EQ(NamedChild<CaptionedMemo>(&c, "eNAZNA")->toPlainText(), "Старый");
    });
}

} // namespace
