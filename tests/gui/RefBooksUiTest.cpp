// The reference book windows on a fresh database, driven by keys: the lists and their cards,
// the choosing protocol, the refusals, the code lists, the operation chooser and the
// organisation card.

#include "DialogScript.h"

#include "app/AppContext.h"
#include "app/AppData.h"
#include "uikit/controls/FieldCheckBox.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedMemo.h"
#include "uikit/controls/CaptionedNumberEdit.h"
#include "data/ProgramDatasets.h"
#include "fbapi/FbConnection.h"
#include "uikit/DatasetModel.h"
#include "uikit/CloseDialog.h"
#include "uikit/ExceptionGuard.h"
#include "uikit/ListGrid.h"
#include "uikit/MessageDialog.h"
#include "refbooks/RefBookInfo.h"
#include "refbooks/ui/OperationChooser.h"
#include "refbooks/ui/RefBookCard.h"
#include "refbooks/ui/RefBookList.h"
#include "refbooks/ui/RefBookWindows.h"
#include "refbooks/ui/OrganisationCard.h"
#include "refbooks/ui/CodeListWindow.h"
#include "support/GuiHelpers.h"
#include "support/NamedChild.h"
#include "support/ProgramDbFixture.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Keys sent through press reach the window that is shown and active, so this runs before a new
// window is driven and again after a dialog over it has closed. A failed activation is recorded
// with EXPECT, so the test goes on.
void activate(QWidget *w)
{
    EXPECT_TRUE(gui::showActive(*w));
}

using gui::press;

// Casts the scripted dialog to MessageDialog. If another kind of window came up, the failure lists
// what that window says and the result is null, so a caller has to test the pointer before using
// it, as answerYes does.
MessageDialog *dlg(DialogService::Request &r)
{
    auto *d = qobject_cast<MessageDialog *>(r.dialog);
    EXPECT_NE(d, nullptr) << DialogService::describe(*r.dialog).join(" | ").toStdString();
    return d;
}

// Joins the parts that describe gives for the dialog into one line, so that a check can look for a
// word without knowing which part holds it.
QString texts(DialogService::Request &r)
{
    return DialogService::describe(*r.dialog).join(" | ");
}

// The answer to the delete question: "Да" (the focus starts on "Нет").
DialogScript::Answer answerYes(const QString &question)
{
    // The question is captured by value: the lambda runs later, when the dialog appears, and by
    // then the reference parameter may refer to a temporary that is gone.
    return [question](DialogService::Request &r) {
        EXPECT_TRUE(texts(r).contains(question)) << texts(r).toStdString();
        if (MessageDialog *d = dlg(r))
            NamedChild<QPushButton>(d, "bYes")->click();
    };
}

// Accepts any kind of dialog whose description contains the word and closes it with Esc. Unlike
// answerYes it makes no cast, so it does not matter which class shows the refusal.
DialogScript::Answer expectRefusal(const QString &word)
{
    return [word](DialogService::Request &r) {
        EXPECT_TRUE(texts(r).contains(word)) << texts(r).toStdString();
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
    };
}

// Runs the windows against the fixture's database. The helpers split the work: add prepares rows
// without any window, list opens a book's window ready for keys, and the tests then compare the
// window's dataset with what a separate query reads from the table.
class RefBooksUi : public ProgramDbFixture
{
protected:
    void SetUp() override
    {
        // The base fixture is set up before the describer is installed, because the describer
        // calls into dm.
        ProgramDbFixture::SetUp();
        // The refusals a card shows itself get their text as in the program (the main window
        // points the describer at the data module).
        previousDescriber =
            ExceptionGuard::setDescriber([this](const std::exception &e) { return dm.RefusalMessage(e); });
    }
    // The installed describer captures this, and gtest destroys the fixture object after each
    // test. Putting the previous one back keeps a later exception from calling into a dead
    // fixture.
    void TearDown() override { ExceptionGuard::setDescriber(std::move(previousDescriber)); }

    // Opens a book's list and activates it. In these tests mode 0 is the list as opened from the
    // menu and mode 2 the list opened for choosing; current holds the column values the list
    // should position itself on.
    std::unique_ptr<RefBookList> list(RefBook book, int mode, const QVariantMap &current = {},
                                      const QVariant &sts = QVariant())
    {
        // The window gets no parent, so the unique_ptr is its sole owner and the list goes away at
        // the end of the caller's scope.
        std::unique_ptr<RefBookList> l(NewRefBookList(nullptr, book, app, current, sts, mode));
        activate(l.get());
        return l;
    }

    // Stores one row through the book's own dataset, without a card. The values go in as they are
    // stored, so a code is written "51.01" here, while a card is given the keys "5101". The
    // dataset is closed at the end, and each test calls this before it opens a list of the same
    // book.
    void add(RefBook book, const QVariantMap &values)
    {
        Dataset &d = refBookDataset(data, book);
        OpenRefBook(d, QVariant());
        // The new row gets its key before the caller's values are set; the values map holds just
        // the columns a test cares about.
        InsertRefBookRow(d, dm.NewKey());
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            d.setValue(it.key(), it.value());
        d.post();
        d.close();
    }

    // Built from dm and data, which belong to the base class and so exist before this member is
    // initialised.
    AppContext app{dm, data};
    ExceptionGuard::Describer previousDescriber;
};

// Each book: Ins opens the card on a new row, Ctrl+Enter saves it; Backspace opens it again with
// what was stored; Del after "Да" deletes it.
TEST_F(RefBooksUi, CreateOpenSaveDeleteInEveryBook)
{
    // typed and stored differ on purpose. The account keys "5101" must come back as "51.01", and
    // the client case also lists R_SCH and RADUR, which are never typed, to see what an untouched
    // field is stored as.
    struct Case {
        RefBook book;
        QList<QPair<QString, QString>> typed;  // field, keys
        QList<QPair<QString, QString>> stored; // column, value
        QString changedField, changedValue;
    } cases[] = {
        {RefBook::Schet,
         {{"SCHET", "5101"}, {"NAMEV", "Расчетный"}},
         {{"SCHET", "51.01"}, {"NAMEV", "Расчетный"}},
         "NAMEV",
         "Касса"},
        {RefBook::Kbk,
         {{"KBK", "18210102010011000110"}, {"NAMEV", "НДФЛ"}},
         {{"KBK", "18210102010011000110"}, {"NAMEV", "НДФЛ"}},
         "NAMEV",
         "НДФЛ агента"},
        {RefBook::Okato,
         {{"OKTMO", "45382000"}, {"NAMEV", "Москва"}, {"OKATO", "45286575000"}},
         {{"OKTMO", "45382000"}, {"OKATO", "45286575000"}, {"NAMEV", "Москва"}},
         "OKATO",
         ""},
        {RefBook::Klien,
         {{"KLIEN", "Ромашка"},
          {"NAMEP", "ООО Ромашка"},
          {"PLATE", "ООО \"Ромашка\""},
          {"INN", "7721538648"},
          {"KPP", "772101001"},
          {"BIK", "044525987"}},
         {{"KLIEN", "Ромашка"}, {"PLATE", "ООО \"Ромашка\""}, {"INN", "7721538648"}, {"R_SCH", ""}, {"RADUR", ""}},
         "RADUR",
         "Банк"},
        {RefBook::Nazna,
         {{"NAZNA", "аренда"}, {"NAMEP", "Оплата аренды"}},
         {{"NAZNA", "аренда"}, {"NAMEP", "Оплата аренды"}},
         "NAZNA",
         "аренда офиса"},
    };
    // Each pass uses a new list window, and its last step deletes the row it made, so the table's
    // row count can be checked as an exact number.
    for (const Case &c : cases) {
        const RefBookInfo &info = refBookInfo(c.book);
        SCOPED_TRACE(info.table.toStdString());
        auto l = list(c.book, 0);
        Dataset &ds = *l->DataSet;
        EXPECT_EQ(l->windowTitle(), info.title);
        EXPECT_EQ(l->width(), info.width);
        {
            DialogScript script;
            // The answer is queued before the key is pressed, because the checks right after the
            // press already rely on the card having been filled in and closed.
            script.expect([&](DialogService::Request &r) {
                auto *card = qobject_cast<RefBookCard *>(r.dialog);
                // A fatal assertion inside a lambda returns from the lambda alone; the test body
                // carries on after the press.
                ASSERT_NE(card, nullptr);
                EXPECT_EQ(card->windowTitle(), info.cardTitle);
                EXPECT_EQ(card->objectName(), "T" + info.table + "_bk");
                EXPECT_EQ(NamedChild<QLabel>(card, "lSTS")->text(), StatusCaption(info.statusFamily, ""));
                // On a new card where nothing has been typed yet, the save button shows and the
                // cancel button does not.
                EXPECT_TRUE(NamedChild<QPushButton>(card, "bSave")->isVisible());
                EXPECT_FALSE(NamedChild<QPushButton>(card, "bCancel")->isVisible());
                for (const auto &[field, keys] : c.typed)
                    gui::retype(card->FieldControl(field), keys);
                press(card, Qt::Key_Return, Qt::ControlModifier);
                // A hidden card is the sign that the save went through; the refusal tests look for
                // the opposite, a card still visible after the same keys.
                EXPECT_FALSE(card->isVisible());
            });
            press(l.get(), Qt::Key_Insert);
        }
        ASSERT_EQ(ds.recordCount(), 1);
        // isNull is checked besides the text because toString gives the same empty text for NULL
        // and for an empty string, so the first check alone could not tell them apart.
        for (const auto &[field, value] : c.stored) {
            EXPECT_EQ(ds.value(field).toString(), value) << field.toStdString();
            EXPECT_FALSE(ds.value(field).isNull()) << field.toStdString(); // empty text, never NULL
        }

        // The card took the activation from the list. Without giving it back, the next key would
        // not be sure to reach the list.
        activate(l.get());
        {
            DialogScript script;
            script.expect([&](DialogService::Request &r) {
                auto *card = qobject_cast<RefBookCard *>(r.dialog);
                ASSERT_NE(card, nullptr);
                auto *key = qobject_cast<CaptionedEdit *>(card->FieldControl(info.keyField));
                ASSERT_NE(key, nullptr);
                // Backspace must open the row the list stands on, so the card's key field is
                // compared with the list's current row.
                EXPECT_EQ(key->value().toString(), ds.value(info.keyField).toString());
                gui::retype(card->FieldControl(c.changedField), c.changedValue);
                press(card, Qt::Key_Return, Qt::ControlModifier);
            });
            press(l.get(), Qt::Key_Backspace);
        }
        // Read with a query and not from the list's dataset, to prove that the change reached the
        // table. The table holds one row here, so no condition is needed.
        EXPECT_EQ(query("select " + c.changedField + " from " + info.table).toString(), c.changedValue);

        activate(l.get());
        {
            DialogScript script;
            script.expect(answerYes("Удалить"));
            press(l.get(), Qt::Key_Delete);
        }
        // The row has to disappear from the open list as well as from the table.
        EXPECT_TRUE(ds.isEmpty());
        EXPECT_EQ(query("select count(*) from " + info.table).toInt(), 0);
    }
}

// After a card the list reads again only the card's row, and after Esc not even that: a row
// another user changed meanwhile keeps what the list showed until the list is opened again.
TEST_F(RefBooksUi, CardReReadsOnlyItsOwnRow)
{
    add(RefBook::Schet, {{"SCHET", "51.01"}, {"NAMEV", "Расчетный"}});
    add(RefBook::Schet, {{"SCHET", "52.01"}, {"NAMEV", "Валютный"}});
    auto l = list(RefBook::Schet, 0);
    Dataset &ds = *l->DataSet;
    ASSERT_EQ(ds.recordCount(), 2);
    // The list is moved to 51.01 first, since the card opens for the current row. This row is
    // "own" below and 52.01 is the other one.
    ASSERT_TRUE(ds.locate("SCHET", "51.01"));
    const int own = ds.recNo();
    // Row numbers start at 0 and there are two rows, so 1 - own gives the other: 0 becomes 1, and
    // 1 becomes 0.
    const int other = 1 - own;
    const int nameField = ds.fieldIndex("NAMEV");
    // The spy is created after the list has opened its dataset, so that first opening is not
    // counted and any signal it records would be a full reload.
    QSignalSpy reloads(&ds, &Dataset::opened);

    // Changed behind the list's back: the row with the card and the other one.
    pf.exec("update S_SCHET set NAMEV = 'Чужой' where SCHET = '52.01'");
    // Both updates go through pf and not through the list, so the list can learn of them only by
    // reading the rows again. That makes an old name on screen the proof that a row was not read.
    pf.exec("update S_SCHET set NAMEV = 'Изменен' where SCHET = '51.01'");
    {
        DialogScript script;
        script.expect([&](DialogService::Request &r) { press(r.dialog, Qt::Key_Escape); });
        press(l.get(), Qt::Key_Backspace);
    }
    // The table already says "Изменен" for this row, so "Расчетный" shows that the cancelled card
    // caused no reading.
    EXPECT_EQ(ds.valueAt(own, nameField).toString(), "Расчетный") << "Esc reads nothing";

    activate(l.get());
    {
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            auto *card = qobject_cast<RefBookCard *>(r.dialog);
            ASSERT_NE(card, nullptr);
            gui::retype(card->FieldControl("NAMEV"), "Касса");
            press(card, Qt::Key_Return, Qt::ControlModifier);
        });
        press(l.get(), Qt::Key_Backspace);
    }
    // After the save the current row must not have moved. Its name is now the one typed in the
    // card, while the other row still shows "Валютный" although the table holds "Чужой".
    EXPECT_EQ(ds.recNo(), own);
    EXPECT_EQ(ds.valueAt(own, nameField).toString(), "Касса") << "the saved row as stored";
    EXPECT_EQ(ds.valueAt(other, nameField).toString(), "Валютный") << "the other row is not read again";
    EXPECT_EQ(reloads.count(), 0);
}

// A saved new entry stands in its place in the book's order, the list on it.
TEST_F(RefBooksUi, NewEntryTakesItsPlaceInTheOrder)
{
    // Two codes with a gap between them: the new 52.01 belongs in the middle, so neither appending
    // the row nor putting it first would pass.
    add(RefBook::Schet, {{"SCHET", "51.01"}, {"NAMEV", "Расчетный"}});
    add(RefBook::Schet, {{"SCHET", "53.01"}, {"NAMEV", "Аккредитив"}});
    auto l = list(RefBook::Schet, 0);
    Dataset &ds = *l->DataSet;
    {
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            auto *card = qobject_cast<RefBookCard *>(r.dialog);
            ASSERT_NE(card, nullptr);
            gui::retype(card->FieldControl("SCHET"), "5201");
            gui::retype(card->FieldControl("NAMEV"), "Валютный");
            press(card, Qt::Key_Return, Qt::ControlModifier);
        });
        press(l.get(), Qt::Key_Insert);
    }
    ASSERT_EQ(ds.recordCount(), 3);
    const int code = ds.fieldIndex("SCHET");
    // The rows are read by position, not through locate, because the order itself is under test.
    // The new entry has index 1, between 51.01 at 0 and 53.01 at 2.
    EXPECT_EQ(ds.valueAt(0, code).toString(), "51.01");
    EXPECT_EQ(ds.valueAt(1, code).toString(), "52.01");
    EXPECT_EQ(ds.valueAt(2, code).toString(), "53.01");
    EXPECT_EQ(ds.recNo(), 1) << "the list stands on the new entry";
}

// Esc on a new entry's card leaves nothing behind.
TEST_F(RefBooksUi, CancelledNewCardLeavesNoRow)
{
    auto l = list(RefBook::Schet, 0);
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        // The field is found by its object name, "e" followed by the column name. Something is
        // typed before Esc so that there is input to throw away.
        gui::retype(r.dialog->findChild<QWidget *>("eNAMEV"), "Касса");
        press(r.dialog, Qt::Key_Escape);
    });
    press(l.get(), Qt::Key_Insert);
    // Both places are checked: the inserted row must be gone from the list's dataset and must
    // never have reached the table.
    EXPECT_TRUE(l->DataSet->isEmpty());
    EXPECT_EQ(query("select count(*) from S_SCHET").toInt(), 0);
}

// A duplicate code answers "Повтор" with the card still open, the input kept and the focus on
// the key field (OKATO for the territory codes); another refusal shows the database's text.
TEST_F(RefBooksUi, DuplicateAndOtherRefusalsKeepTheCardOpen)
{
    add(RefBook::Schet, {{"SCHET", "51.01"}, {"NAMEV", "Расчетный"}});
    auto l = list(RefBook::Schet, 0);
    {
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            auto *card = qobject_cast<RefBookCard *>(r.dialog);
            ASSERT_NE(card, nullptr);
            QWidget *key = card->FieldControl("SCHET");
            // The keys "5101" become 51.01, the code already stored by add, so the save must fail
            // as a duplicate.
            gui::retype(key, "5101");
            gui::retype(card->FieldControl("NAMEV"), "Второй");
            // The focus is moved to the name on purpose. If it were left on the key, the later
            // focus check would pass even if the card did nothing.
            card->FieldControl("NAMEV")->setFocus();
            // The refusal opens while the card is still up, so its answer is added to the same
            // script from inside the card's own answer, before the key that provokes it.
            script.expect(expectRefusal("Повтор"));
            press(card, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_TRUE(card->isVisible());
            EXPECT_EQ(card->focusWidget(), key);
            EXPECT_EQ(qobject_cast<CaptionedEdit *>(key)->value().toString(), "51.01");
            // The dataset stays in the Insert state after the refusal, which is what lets the same
            // card be corrected and saved again below.
            EXPECT_EQ(l->DataSet->state(), Dataset::State::Insert);
            activate(card); // the window system gives the card back its activation

            // An empty name breaks a rule of the database: its Russian text (the engine's goes to
            // the log), the card stays.
            gui::retype(card->FieldControl("NAMEV"), "");
            // The code is changed to 52.01 as well, so the duplicate no longer stands in the way
            // and the name is the one thing left to refuse.
            gui::retype(key, "5201");
            // This refusal comes in a CloseDialog with a single closing button, so the class, the
            // title, the button and the exact text are checked here in place of expectRefusal.
            script.expect([](DialogService::Request &m) {
                auto *dlg = qobject_cast<CloseDialog *>(m.dialog);
                ASSERT_NE(dlg, nullptr);
                EXPECT_EQ(m.dialog->windowTitle(), "");
                EXPECT_EQ(NamedChild<QPushButton>(dlg, "bClose")->text(), "Закрыть");
                EXPECT_EQ(m.caption, "Наименование не может быть пустым");
                DialogScript::pressOn(*m.dialog, Qt::Key_Escape);
            });
            press(card, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_TRUE(card->isVisible());
            activate(card);

            // With the name filled in, the third attempt on the same card succeeds, which shows
            // that two refusals in a row did no harm to the pending row.
            gui::retype(card->FieldControl("NAMEV"), "Второй");
            press(card, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_FALSE(card->isVisible());
        });
        press(l.get(), Qt::Key_Insert);
    }
    // The row from add and the one saved at the third attempt; the two refused attempts left
    // nothing.
    EXPECT_EQ(query("select count(*) from S_SCHET").toInt(), 2);

    add(RefBook::Okato, {{"OKTMO", "45382000"}, {"OKATO", "45286575000"}, {"NAMEV", "Москва"}});
    auto o = list(RefBook::Okato, 0);
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        auto *card = qobject_cast<RefBookCard *>(r.dialog);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->findChild<QLabel *>("lNoteOKATO")->text(), "до 01.01.2014");
        // Both codes repeat the stored row and just the name differs. The focus must then go to
        // OKATO, not to OKTMO, although OKTMO is a repeat too.
        gui::retype(card->FieldControl("OKTMO"), "45382000");
        gui::retype(card->FieldControl("NAMEV"), "Москва 2");
        gui::retype(card->FieldControl("OKATO"), "45286575000");
        script.expect(expectRefusal("Повтор"));
        press(card, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(card->isVisible());
        EXPECT_EQ(card->focusWidget(), card->FieldControl("OKATO"));
        activate(card);
        // The refused card is given up with Esc, so the count after it must still be the one row
        // made by add.
        press(card, Qt::Key_Escape);
    });
    press(o.get(), Qt::Key_Insert);
    EXPECT_EQ(query("select count(*) from S_OKATO").toInt(), 1);
}

// An entry without a code is never saved, in any book: an empty code is what a document holds for
// "none". The card says which field is missing, puts the focus there and keeps what was typed.
TEST_F(RefBooksUi, EntryWithoutACodeIsRefusedInEveryBook)
{
    // typed leaves the code out, except for the client, whose code is two blanks: blanks must
    // count as no code. For the territory codes the message names both fields, and the focus goes
    // to the first of them, OKTMO.
    struct Case {
        RefBook book;
        QList<QPair<QString, QString>> typed; // field, keys (the code left empty or blank)
        QString message;
        QString focus;
    } cases[] = {
        {RefBook::Schet, {{"NAMEV", "Расчетный"}}, "Не заполнено поле «Корр.счет»", "SCHET"},
        {RefBook::Kbk, {{"NAMEV", "НДФЛ"}}, "Не заполнено поле «КБК»", "KBK"},
        {RefBook::Okato, {{"NAMEV", "Москва"}}, "Не заполнено ни поле «ОКТМО», ни поле «ОКАТО»", "OKTMO"},
        {RefBook::Klien, {{"KLIEN", "  "}, {"NAMEP", "ООО Ромашка"}}, "Не заполнено поле «Клиент»", "KLIEN"},
        {RefBook::Nazna, {{"NAMEP", "Оплата аренды"}}, "Не заполнено поле «Назначение»", "NAZNA"},
    };
    for (const Case &c : cases) {
        const RefBookInfo &info = refBookInfo(c.book);
        SCOPED_TRACE(info.table.toStdString());
        auto l = list(c.book, 0);
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            auto *card = qobject_cast<RefBookCard *>(r.dialog);
            ASSERT_NE(card, nullptr);
            for (const auto &[field, keys] : c.typed)
                gui::retype(card->FieldControl(field), keys);
            // The whole message is passed as the word to look for, so the field's caption in it is
            // checked too.
            script.expect(expectRefusal(c.message));
            press(card, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_TRUE(card->isVisible());
            EXPECT_EQ(card->focusWidget(), card->FieldControl(c.focus));
            EXPECT_EQ(l->DataSet->state(), Dataset::State::Insert) << "what was typed is kept";
            activate(card);
            // Esc drops the row that was kept for correction, so the table must be empty when the
            // pass ends.
            press(card, Qt::Key_Escape);
        });
        press(l.get(), Qt::Key_Insert);
        EXPECT_EQ(query("select count(*) from " + info.table).toInt(), 0);
    }
}

// A client used by a document: "Запрет" when it is deleted alone, skipped silently among several.
TEST_F(RefBooksUi, RefusedDeleteAndSilentSkip)
{
    // Three clients, so that the one in use, "Бета", has a deletable neighbour on each side when
    // all are selected.
    for (const char *k : {"Альфа", "Бета", "Гамма"})
        add(RefBook::Klien, {{"KLIEN", QString(k)}, {"NAMEP", QString(k)}});
    // The document is inserted directly and refers to the client by its KLIEN text. This reference
    // is what makes the database refuse to delete "Бета".
    pf.exec("insert into RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, STS) values "
            "(gen_id(entity_id, 1), 'kp', '2015-10-05', 'Бета', '2015-10-05', '1', 100, 0)");
    auto l = list(RefBook::Klien, 0);
    ASSERT_TRUE(l->DataSet->locate("KLIEN", "Бета"));
    {
        DialogScript script;
        // Two dialogs in a fixed order: first the question, then, after "Да", the refusal.
        script.expect(answerYes("Удалить")).expect(expectRefusal("Запрет"));
        press(l.get(), Qt::Key_Delete);
    }
    EXPECT_EQ(l->DataSet->recordCount(), 3);

    activate(l.get());
    // Ctrl+A selects the three rows, which switches Del from the current row to the selection.
    press(l.get(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(NamedChild<ListGrid>(l.get(), "g")->selectedRowNumbers().size(), 3);
    {
        DialogScript script;
        // The question for a selection has its own wording. Just one answer is queued, as the row
        // that cannot be deleted is to be passed over without a second dialog.
        script.expect(answerYes("Удалить \"выделенные\""));
        press(l.get(), Qt::Key_Delete);
    }
    // "Альфа" and "Гамма" are deleted although the refused row lies between them, so one refusal
    // must not stop or undo the rest.
    EXPECT_EQ(query("select count(*) from S_KLIEN").toInt(), 1);
    EXPECT_EQ(query("select KLIEN from S_KLIEN").toString(), "Бета");
}

// Tab moves the status through its family; the card shows its caption.
TEST_F(RefBooksUi, StatusCycleAndCaptions)
{
    add(RefBook::Klien, {{"KLIEN", "Альфа"}, {"NAMEP", "Альфа"}});
    add(RefBook::Kbk, {{"KBK", "1"}, {"NAMEV", "x"}});
    // stored[i] is the status in the table after Tab number i + 1, and captions[i] is what the
    // card then shows. Each list goes once round its family and so ends at the status the row
    // began with: four steps for a client, two for a KBK.
    struct Case {
        RefBook book;
        QStringList stored, captions;
    } cases[] = {
        {RefBook::Klien, {"+", "-", "#", ""}, {"дебет", "кредит", "отключен", "дебет/кредит"}},
        {RefBook::Kbk, {"#", ""}, {"отключен", "кредит"}},
    };
    for (const Case &c : cases) {
        const RefBookInfo &info = refBookInfo(c.book);
        SCOPED_TRACE(info.table.toStdString());
        auto l = list(c.book, 0);
        // The caption depends on the family as well as on the code: the last step gives
        // "дебет/кредит" for a client but "кредит" for a KBK.
        for (int i = 0; i < c.stored.size(); ++i) {
            activate(l.get());
            press(l.get(), Qt::Key_Tab);
            // The table is queried straight after the key, so Tab has to store the new status at
            // once.
            EXPECT_EQ(query("select STS from " + info.table).toString(), c.stored[i]);
            auto *grid = NamedChild<ListGrid>(l.get(), "g");
            // Tab normally moves the focus to the next widget in Qt. Here the list uses it as a
            // command, so the grid must still have the focus.
            EXPECT_EQ(grid->focusWidget(), grid);
            DialogScript script;
            script.expect([&](DialogService::Request &r) {
                EXPECT_EQ(r.dialog->findChild<QLabel *>("lSTS")->text(), c.captions[i]);
                press(r.dialog, Qt::Key_Escape);
            });
            press(l.get(), Qt::Key_Backspace);
        }
    }
}

// A list opened for choosing returns the row's result columns (the full text for a purpose)
// and nothing after Esc; Tab changes no status there. From the menu, Enter chooses nothing.
TEST_F(RefBooksUi, ChoosingProtocolAndLockedActions)
{
    // One purpose of each kind: "аванс" is stored without a status given, "аренда" with "-" for
    // credit and "возврат" with "+" for debit.
    add(RefBook::Nazna, {{"NAZNA", "аванс"}, {"NAMEP", "Аванс по договору"}});
    add(RefBook::Nazna, {{"NAZNA", "аренда"}, {"NAMEP", "Оплата аренды"}, {"STS", "-"}});
    add(RefBook::Nazna, {{"NAZNA", "возврат"}, {"NAMEP", "Возврат займа"}, {"STS", "+"}});

    {
        DialogScript script;
        // The checks run while ChooseFromRefBook is waiting for its window. Mode 2 confirms that
        // the list was opened for choosing and not as from the menu.
        script.expect([&](DialogService::Request &r) {
            auto *l = qobject_cast<RefBookList *>(r.dialog);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->Mode, 2);
            // A credit document lists the entries usable on the credit side only.
            EXPECT_EQ(l->DataSet->recordCount(), 2);
            // The caller passed "оплата аренды" in lower case and the list stands on "Оплата
            // аренды", so the search for the current value ignores case.
            EXPECT_EQ(l->DataSet->value("NAZNA").toString(), "аренда");
            EXPECT_FALSE(NamedChild<QLabel>(l, "lTb")->isEnabled());
            press(l, Qt::Key_Tab);
            EXPECT_EQ(query("select STS from S_NAZNA where NAZNA = 'аренда'").toString(), "-");
            // Moves off the starting row, so the text returned after Enter can come only from the
            // row chosen and not from the value passed in.
            l->DataSet->locate("NAZNA", "аванс");
            press(l, Qt::Key_Return);
            EXPECT_FALSE(l->isVisible());
        });
        // The operation "kp" makes this a credit document, which leaves "возврат" out of the list.
        // The result carries NAMEP, the full text, and not the short NAZNA by which the row was
        // found.
        const ReturnedParams r = ChooseFromRefBook(nullptr, RefBook::Nazna, app, {{"NAMEP", "оплата аренды"}},
                                                   RefBookCaller::DocumentCard, "kp");
        EXPECT_EQ(r.get("NAMEP").toString(), "Аванс по договору");
        EXPECT_FALSE(r.contains("NAZNA"));
    }
    {
        DialogScript script;
        script.expect([](DialogService::Request &r) { press(r.dialog, Qt::Key_Escape); });
        // After Esc the result still contains the name NAMEP, with a null value. A caller
        // therefore has to test the value for null; contains does not tell a choice from a cancel.
        const ReturnedParams r = ChooseFromRefBook(nullptr, RefBook::Nazna, app, {}, RefBookCaller::FilterCard);
        EXPECT_TRUE(r.contains("NAMEP"));
        EXPECT_TRUE(r.get("NAMEP").isNull());
    }
    {
        auto l = list(RefBook::Nazna, 0);
        // In mode 0 the choosing action and its label are both disabled, and Enter must neither
        // close the list nor fill Prms.
        auto *choose = NamedChild<QAction>(l.get(), "aEnt");
        EXPECT_FALSE(choose->isEnabled());
        EXPECT_FALSE(NamedChild<QLabel>(l.get(), "lEnt")->isEnabled());
        press(l.get(), Qt::Key_Return);
        EXPECT_TRUE(l->isVisible());
        EXPECT_TRUE(l->Prms.get("NAMEP").isNull());
        // Locked actions stay locked after another action has run.
        press(l.get(), Qt::Key_Tab);
        // Running the status action must not enable the choosing action as a side effect, while
        // the status action itself stays available.
        EXPECT_FALSE(choose->isEnabled());
        EXPECT_TRUE(NamedChild<QAction>(l.get(), "aSts")->isEnabled());
    }
}

// OKTMO before OKATO; Left and Right page the column sets, the OKTMO column always shows.
TEST_F(RefBooksUi, OktmoPositioningAndColumnSets)
{
    // The codes of the three rows do not overlap, so the row found shows which of the two codes
    // was used for the search.
    add(RefBook::Okato, {{"OKTMO", "11111111"}, {"OKATO", "22222222222"}, {"NAMEV", "A"}});
    add(RefBook::Okato, {{"OKTMO", "33333333"}, {"OKATO", "44444444444"}, {"NAMEV", "B"}});
    add(RefBook::Okato, {{"OKTMO", "55555555"}, {"OKATO", "66666666666"}, {"NAMEV", "C"}});
    // The two codes point at different rows: OKTMO at the third, OKATO at the second. Landing on
    // row 2, counted from 0, means that OKTMO won.
    auto l = list(RefBook::Okato, 2, {{"OKTMO", "55555555"}, {"OKATO", "44444444444"}}, QString(""));
    EXPECT_EQ(l->DataSet->value("OKTMO").toString(), "55555555");
    auto *grid = NamedChild<ListGrid>(l.get(), "g");
    EXPECT_EQ(grid->currentIndex().row(), 2);

    // Without an OKTMO the search falls back to OKATO, and 44444444444 leads to the second row,
    // whose OKTMO is 33333333. This list is destroyed before keys are sent to the first one.
    auto byOkato = list(RefBook::Okato, 2, {{"OKTMO", ""}, {"OKATO", "44444444444"}});
    EXPECT_EQ(byOkato->DataSet->value("OKTMO").toString(), "33333333");
    byOkato.reset();

    // Columns in table order: OKTMO (0), NAMEV (1), STS (1), NAMEV (2), OKATO (2), STS (2).
    auto shown = [&] {
        // Turns the six columns into a list of flags, so one comparison covers the whole layout
        // and a failure prints it all.
        QList<bool> v;
        for (int i = 0; i < 6; ++i)
            v << !grid->isColumnHidden(i);
        return v;
    };
    activate(l.get());
    EXPECT_EQ(shown(), (QList<bool>{true, true, true, false, false, false}));
    press(l.get(), Qt::Key_Right);
    EXPECT_EQ(shown(), (QList<bool>{true, false, false, true, true, true}));
    // A second Right stays on set 2: paging stops at the last set and does not wrap round to the
    // first.
    press(l.get(), Qt::Key_Right);
    EXPECT_EQ(grid->currentColumnSet(), 2);
    press(l.get(), Qt::Key_Left);
    EXPECT_EQ(shown(), (QList<bool>{true, true, true, false, false, false}));
    // The paging buttons exist only where there are sets to page: the territory list has tbLeft,
    // the KBK list does not.
    EXPECT_NE(l->findChild<QToolButton *>("tbLeft"), nullptr);
    auto other = list(RefBook::Kbk, 0);
    EXPECT_EQ(other->findChild<QToolButton *>("tbLeft"), nullptr);
}

// The client card warns about wrong requisites but saves them.
TEST_F(RefBooksUi, ClientCardWarnsWithoutBlocking)
{
    auto l = list(RefBook::Klien, 0);
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        auto *card = qobject_cast<RefBookCard *>(r.dialog);
        ASSERT_NE(card, nullptr);
        auto *warning = NamedChild<QLabel>(card, "lWarning");
        ASSERT_NE(warning, nullptr);
        gui::retype(card->FieldControl("KLIEN"), "Ошибка");
        gui::retype(card->FieldControl("NAMEP"), "ООО Ошибка");
        EXPECT_TRUE(warning->text().isEmpty());
        // The last digit of a ten-digit INN is a check digit. For 772153864 the weighted sum is
        // 217, which leaves 8 modulo 11, so 7721538648 is valid and the 9 typed here is wrong. The
        // warning appears as soon as the field is filled, before any save.
        gui::retype(card->FieldControl("INN"), "7721538649");
        EXPECT_FALSE(card->Warnings().isEmpty());
        // The label shows what Warnings returns, one warning to a line, so the two are compared as
        // a whole.
        EXPECT_EQ(warning->text(), card->Warnings().join("\n"));
        press(card, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_FALSE(card->isVisible());
    });
    press(l.get(), Qt::Key_Insert);
    // The wrong number is stored exactly as typed: the warning informs and does not correct.
    EXPECT_EQ(query("select INN from S_KLIEN").toString(), "7721538649");
    // The warning label belongs to the client card; the account card is opened to show that other
    // cards are built without it.
    auto schet = list(RefBook::Schet, 0);
    DialogScript s2;
    s2.expect([](DialogService::Request &r) {
        EXPECT_EQ(r.dialog->findChild<QLabel *>("lWarning"), nullptr);
        press(r.dialog, Qt::Key_Escape);
    });
    press(schet.get(), Qt::Key_Insert);
}

// The chooser lists two groups in six rows: 0 is the credit heading, 1 and 2 are kp and kt, 3 is
// the debit heading, 4 and 5 are dt and dp. The arrows do stop on a heading, but Enter does
// nothing there and the hint label is disabled to show it.
TEST_F(RefBooksUi, OperationChooserSkipsHeadings)
{
    {
        DialogScript script;
        script.expect([](DialogService::Request &r) {
            auto *c = qobject_cast<OperationChooser *>(r.dialog);
            ASSERT_NE(c, nullptr);
            EXPECT_EQ(c->windowTitle(), " ");
            auto *rows = NamedChild<QListWidget>(c, "g");
            auto *hint = NamedChild<QLabel>(c, "lEnt");
            ASSERT_TRUE(rows && hint);
            ASSERT_EQ(rows->count(), 6);
            // The chooser starts on row 1, the first real operation, so Enter works at once.
            EXPECT_EQ(rows->currentRow(), 1);
            EXPECT_TRUE(hint->isEnabled());
            EXPECT_EQ(hint->text(), "  Ent");
            // Up from row 1 lands on the heading in row 0, where the hint goes off and Enter must
            // leave both the window and Result as they were.
            press(c, Qt::Key_Up);
            EXPECT_EQ(rows->currentRow(), 0);
            EXPECT_FALSE(hint->isEnabled());
            press(c, Qt::Key_Return); // "- Кредит -": nothing
            EXPECT_TRUE(c->isVisible());
            EXPECT_EQ(c->Result, "");
            press(c, Qt::Key_Escape);
        });
        EXPECT_EQ(ChooseOperation(nullptr), "");
    }
    // downs counts from the starting row 1 and includes the debit heading: three steps lead from 1
    // to 4, which is dt, and four steps to 5, which is dp.
    const struct {
        int downs;
        QString code;
    } cases[] = {{0, "kp"}, {1, "kt"}, {3, "dt"}, {4, "dp"}};
    for (const auto &c : cases) {
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            for (int i = 0; i < c.downs; ++i)
                press(r.dialog, Qt::Key_Down);
            press(r.dialog, Qt::Key_Return);
        });
        EXPECT_EQ(ChooseOperation(nullptr), c.code);
    }
    // Enter on "- Дебет -" leaves the chooser open too.
    DialogScript script;
    // Two steps down from row 1 reach the debit heading in row 3. Enter is ignored there, and one
    // more step followed by Enter returns dt, so the ignored key did not spoil the choice.
    script.expect([](DialogService::Request &r) {
        auto *c = qobject_cast<OperationChooser *>(r.dialog);
        press(c, Qt::Key_Down);
        press(c, Qt::Key_Down);
        EXPECT_EQ(NamedChild<QListWidget>(c, "g")->currentRow(), 3);
        EXPECT_FALSE(NamedChild<QLabel>(c, "lEnt")->isEnabled());
        press(c, Qt::Key_Return);
        EXPECT_TRUE(c->isVisible());
        press(c, Qt::Key_Down);
        press(c, Qt::Key_Return);
    });
    EXPECT_EQ(ChooseOperation(nullptr), "dt");
}

// Opens the list of payer statuses with a known code, an unknown one and none, and expects Enter
// to return the code the list stands on. Esc gives a null value, which a caller can tell from any
// chosen code.
TEST_F(RefBooksUi, CodeListsPositionAndReturnTheCode)
{
    const int statuses = query("select count(*) from S_STT where T = 'S'").toInt();
    // With only a row or two, standing on the right code would prove little, so the test stops
    // here if the table is not filled.
    ASSERT_GT(statuses, 2);
    // The first code is taken from the selection procedure, not from the table, because the order
    // of the rows matters here.
    const QString first = query("select first 1 STT from S_STT_SEL('S')").toString();
    // A code that is in the list is found; "ZZ" and a null value both leave the list on its first
    // row, so Enter there returns that first code.
    struct Case {
        QVariant current;
        QString expected;
    } cases[] = {{"01", "01"}, {"ZZ", first}, {QVariant(), first}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.current.toString().toStdString());
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            auto *l = qobject_cast<CodeListWindow *>(r.dialog);
            ASSERT_NE(l, nullptr);
            EXPECT_EQ(l->windowTitle(), " ");
            EXPECT_EQ(l->width(), CodeListWindow::Width);
            EXPECT_EQ(l->DataSet->recordCount(), statuses);
            EXPECT_EQ(l->DataSet->value("STT").toString(), c.expected);
            press(l, Qt::Key_Return);
        });
        EXPECT_EQ(ChooseCode(nullptr, data, c.current, "S").toString(), c.expected);
    }
    DialogScript script;
    script.expect([](DialogService::Request &r) { press(r.dialog, Qt::Key_Escape); });
    EXPECT_TRUE(ChooseCode(nullptr, data, "01", "T").isNull());
}

// Every name of the three code lists can be read whole: the window is wide and within the screen,
// and each row is as high as its wrapped name needs.
TEST_F(RefBooksUi, CodeListsShowTheirNamesWhole)
{
    // The three kinds of code list share one window class, so the same measurements are repeated
    // for each of them.
    for (const char *kind : {"S", "O", "T"}) {
        SCOPED_TRACE(kind);
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            auto *l = qobject_cast<CodeListWindow *>(r.dialog);
            ASSERT_NE(l, nullptr);
            EXPECT_GE(l->width(), 600);
            // The frame is compared and not the client area, so the window's border must also be
            // inside the usable part of the screen.
            EXPECT_LE(l->frameGeometry().right(), l->screen()->availableGeometry().right());
            ListGrid *g = NamedChild<ListGrid>(l, "g");
            const int column = g->datasetModel()->columnOf("NAMEV");
            ASSERT_GE(column, 0);
            // Qt's item views keep this margin, the style's focus frame margin plus one pixel, on
            // each side of a cell's text. It is taken off twice below to get the width the text
            // really has.
            const int margin = g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1;
            const int room = g->columnWidth(column) - 2 * margin;
            int wrapped = 0;
            for (int row = 0; row < g->model()->rowCount(); ++row) {
                const QString name = g->model()->index(row, column).data().toString();
                // The rectangle is as wide as the cell's text area and practically unlimited in
                // height, so the result is the height the wrapped name needs.
                const QRect need = g->fontMetrics().boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, name);
                // Word wrap does not break inside a word, so a single word wider than the column
                // would show up here as too much width and not as extra height.
                EXPECT_LE(need.width(), room) << name.toStdString();
                EXPECT_GE(g->rowHeight(row), need.height()) << name.toStdString();
                // Anything higher than one line of the font counts as wrapped.
                if (need.height() > g->fontMetrics().height())
                    ++wrapped;
            }
            // Proves that the height check met at least one name of several lines; with short
            // names alone it would pass without testing wrapping. The strings are wrapped in
            // QLatin1String so that their text is compared and not their pointers.
            if (QLatin1String(kind) == QLatin1String("S")) {
                EXPECT_GT(wrapped, 0) << "the payer statuses have names longer than a line";
            }
            press(l, Qt::Key_Escape);
        });
        EXPECT_TRUE(ChooseCode(nullptr, data, QVariant(), kind).isNull());
    }
}

// The organisation card saves the one row and leaves PROGR and VER alone; Esc discards.
// The short name is the main window's title: one line. Enter goes on to the next field, a line
// break in a paste becomes a blank.
TEST_F(RefBooksUi, OrganisationShortNameTakesNoLineBreak)
{
    // The organisation's dataset is opened before the card is shown, here and in the next test.
    data.qS_OFFIC.open();
    DialogScript script;
    script.expect([](DialogService::Request &r) {
        auto *card = qobject_cast<OrganisationCard *>(r.dialog);
        ASSERT_NE(card, nullptr);
        auto *name = NamedChild<CaptionedMemo>(card, "eNAMEP");
        ASSERT_NE(name, nullptr);
        gui::retype(name, "ООО");
        // Plain Enter must move on to ePLATE and put no line break into the memo; saving needs
        // Ctrl+Enter.
        press(card, Qt::Key_Return);
        EXPECT_EQ(card->focusWidget(), NamedChild<CaptionedMemo>(card, "ePLATE")) << "Enter goes on";
        name->setFocus();
        // The cursor goes to the end so that the paste is added after "ООО" and replaces nothing.
        name->moveCursor(QTextCursor::End);
        // The clipboard text starts with a carriage return and a line feed. The pair must become
        // one blank, not two, which gives "ООО", a blank and the quoted name.
        QGuiApplication::clipboard()->setText("\r\n\"Ромашка\"");
        press(card, Qt::Key_V, Qt::ControlModifier);
        EXPECT_EQ(name->toPlainText(), "ООО \"Ромашка\"");
        press(card, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_FALSE(card->isVisible());
    });
    EXPECT_EQ(ShowOrganisationCard(nullptr, app), QDialog::Accepted);
    EXPECT_EQ(query("select NAMEP from S_OFFIC").toString(), "ООО \"Ромашка\"");
}

// Saves a set of fields and checks each in the table, then changes the card again and leaves with
// Esc, to see that neither the table nor the open dataset took anything over.
TEST_F(RefBooksUi, OrganisationCard)
{
    // Remembered before the card is opened, so that it can be compared with the value after the
    // save.
    const QString ver = query("select VER from S_OFFIC").toString();
    data.qS_OFFIC.open();
    {
        DialogScript script;
        script.expect([](DialogService::Request &r) {
            auto *card = qobject_cast<OrganisationCard *>(r.dialog);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->windowTitle(), "  Организация");
            auto *required = NamedChild<FieldCheckBox>(card, "cKORSC");
            auto *schet = NamedChild<CaptionedEdit>(card, "eSCHET");
            ASSERT_TRUE(required && schet);
            EXPECT_EQ(required->text(), "Корр.счет обязателен");
            EXPECT_EQ(card->focusWidget(), schet);
            gui::retype(schet, "5101");
            gui::retype(NamedChild<CaptionedMemo>(card, "eNAMEP"), "ООО Новое имя");
            gui::retype(NamedChild<CaptionedEdit>(card, "eINN"), "7721538648");
            // click alone does not move the focus in Qt, so the focus is set first, as it would be
            // for a user who leaves the INN field for the check box.
            required->setFocus();
            required->click();
            gui::retype(NamedChild<CaptionedNumberEdit>(card, "eSALDO"), "1234.5");
            press(card, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_FALSE(card->isVisible());
        });
        EXPECT_EQ(ShowOrganisationCard(nullptr, app), QDialog::Accepted);
    }
    // The card edits the one existing row; a count of 2 would mean that it had inserted a new one.
    EXPECT_EQ(query("select count(*) from S_OFFIC").toInt(), 1);
    EXPECT_EQ(query("select NAMEP from S_OFFIC").toString(), "ООО Новое имя");
    EXPECT_EQ(query("select SCHET from S_OFFIC").toString(), "51.01");
    EXPECT_EQ(query("select INN from S_OFFIC").toString(), "7721538648");
    EXPECT_EQ(query("select KORSC from S_OFFIC").toInt(), 1);
    // The balance is compared as a whole number to keep decimals and their formatting out of it:
    // 1234.5 times 100 is 123450.
    EXPECT_EQ(query("select cast(SALDO * 100 as integer) from S_OFFIC").toInt(), 123450);
    EXPECT_EQ(query("select PROGR from S_OFFIC").toString().trimmed().toLower(), "radur");
    EXPECT_EQ(query("select VER from S_OFFIC").toString(), ver);

    {
        DialogScript script;
        script.expect([](DialogService::Request &r) {
            auto *card = qobject_cast<OrganisationCard *>(r.dialog);
            ASSERT_NE(card, nullptr);
            auto *name = NamedChild<CaptionedMemo>(card, "eNAMEP");
            auto *required = NamedChild<FieldCheckBox>(card, "cKORSC");
            ASSERT_TRUE(name && required);
            // The card is opened anew and must show the values saved by the first one.
            EXPECT_EQ(name->value().toString(), "ООО Новое имя");
            EXPECT_TRUE(required->isChecked());
            gui::retype(name, "Не сохранять");
            // The box was checked by the first card, so this click clears it. KORSC still being 1
            // afterwards shows that Esc discarded the click too.
            required->click();
            press(card, Qt::Key_Escape);
        });
        EXPECT_EQ(ShowOrganisationCard(nullptr, app), QDialog::Rejected);
    }
    EXPECT_EQ(query("select NAMEP from S_OFFIC").toString(), "ООО Новое имя");
    EXPECT_EQ(query("select KORSC from S_OFFIC").toInt(), 1);
    // The dataset is shared with the rest of the program through data, so it must not be left
    // holding the discarded name even though the table is unchanged.
    EXPECT_EQ(data.qS_OFFIC.value("NAMEP").toString(), "ООО Новое имя");
}

} // namespace
