// The bank exchange windows on a real database, driven by keys: the two export cards on the
// document list's rows, the register with its colours, client panel, marks, card of a loaded
// document, import, acceptance and new client.

#include "ChoiceKeys.h"
#include "DialogScript.h"

#include "uikit/controls/CaptionedComboBox.h"
#include "uikit/controls/CaptionedDateEdit.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedMemo.h"
#include "exchange/ui/RegisterRowCard.h"
#include "exchange/ui/AcceptanceCard.h"
#include "exchange/ui/BankRegisterWindow.h"
#include "exchange/ui/StatementImportCard.h"
#include "exchange/ui/NewClientCard.h"
#include "exchange/ui/ClientBankExportCard.h"
#include "exchange/ui/ExportProblemsDialog.h"
#include "exchange/ui/LedgerExportCard.h"
#include "app/AppContext.h"
#include "documents/ui/DocumentActions.h"
#include "documents/ui/DocumentListWindow.h"
#include "exchange/StatementImport.h"
#include "exchange/ui/ExchangeWindows.h"
#include "common/FileMessages.h"
#include "uikit/CloseDialog.h"
#include "uikit/ListGrid.h"
#include "uikit/MessageDialog.h"
#include "support/ExchangeFileReader.h"
#include "support/GuiHelpers.h"
#include "support/FullDisk.h"
#include "support/NamedChild.h"
#include "support/ProgramDbFixture.h"
#include "support/StatementFiles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPlainTextEdit>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace TestStatement;

namespace
{

// This counterparty passes the export's checks: the check digit of its INN is the weighted sum
// 249, which leaves 7 modulo 11, and the last digit is 7. SetUp enters it in the client directory
// under its short code, so rows from it get a client at import.
const Party kVektor = counterparty("6671045297", "40702810816540001234", "ООО \"ВЕКТОР ПЛЮС\"");
// This counterparty is absent from the directory until a test adds it or creates it through the
// new client's card. Its INN fails the check on purpose: the weighted sum is 209, which leaves 0
// modulo 11, while the last digit is 7. Import takes it as it is, but the export checks report it.
const Party kLuch = counterparty("6658123457", "40702810900000000777", "АО \"ЛУЧ\"");

using gui::press;

// Keys and shortcuts reach a window once it is active, so tests call this before pressing, and
// again after a nested dialog has closed. ASSERT_TRUE returns from this helper alone: when
// activation fails the test is marked failed but its next lines still run.
void activate(QWidget *w)
{
    ASSERT_TRUE(gui::showActive(*w));
}

// The separator keeps the dialog's texts apart, so a phrase looked up with contains() has to lie
// within one of them and cannot match by accident across two neighbouring labels.
QString texts(DialogService::Request &r)
{
    return DialogService::describe(*r.dialog).join(" | ");
}

// A message dialog whose texts contain `text`, closed with `key` (Esc: "Нет" or close).
DialogScript::Answer message(const QString &text, Qt::Key key = Qt::Key_Escape)
{
    // The text and the key are copied into the answer because it runs later, when the dialog
    // opens, and the arguments of this call are gone by then. The text check is an EXPECT so that
    // the key is still pressed and the dialog still answered when the wording differs.
    return [text, key](DialogService::Request &r) {
        EXPECT_TRUE(texts(r).contains(text)) << texts(r).toStdString();
        DialogScript::pressOn(*r.dialog, key);
    };
}

// Answers a question with "Да". The button is clicked directly because the focus starts on "Нет",
// where Enter would refuse; that starting focus is checked here too, so each use of this helper
// also tests the default.
DialogScript::Answer yes(const QString &text)
{
    return [text](DialogService::Request &r) {
        EXPECT_TRUE(texts(r).contains(text)) << texts(r).toStdString();
        auto *d = qobject_cast<MessageDialog *>(r.dialog);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->focusWidget(), NamedChild<QPushButton>(d, "bNo")); // the question starts on "Нет"
        NamedChild<QPushButton>(d, "bYes")->click();
    };
}

// A file that is missing or cannot be opened reads as empty bytes. Comparing the result with "old"
// or "earlier" therefore fails both when the file was overwritten and when it was deleted.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test starts from an organisation, one known counterparty and one sub-account. Book entries
// are written straight to the database and statements to the program folder; the windows are then
// opened over them and driven by keys, with a DialogScript answering what they open. Results are
// read back from the tables and files and not from the windows alone.
class ExchangeUi : public ProgramDbFixture
{
protected:
    // The base class goes first, since the lines after it already write through db(). The
    // organisation set here does not require a sub-account at acceptance; the test that needs the
    // stricter rule calls setOrganisation again with 1.
    void SetUp() override
    {
        ProgramDbFixture::SetUp();
        setOrganisation(db());
        addCounterparty(db(), "ВЕКТОР", kVektor.inn, kVektor.account, "ООО \"ВЕКТОР ПЛЮС\"");
        addSchet(db(), "62.01");
    }
    FbConnection &db() { return dm.db(); }

    // The context the exchange windows work in.
    AppContext context{dm, data};

    // Closing and opening the dataset runs its query again, so entries added directly through db()
    // become visible. Call it after the last such change. It returns the same shared dataset each
    // time, so a reference kept from an earlier call sees the reopened rows as well.
    Dataset &documents()
    {
        Dataset &ds = data.qRADUR;
        ds.close();
        ds.open();
        return ds;
    }

    // A file of the program folder with exactly these bytes; its path.
    QString writeFile(const QString &name, const QByteArray &content)
    {
        // The check below is an EXPECT because ASSERT cannot be used in a function that returns a
        // value. The file is closed when this function returns, so its bytes are on disk before
        // the caller hands the path on.
        const QString path = pf.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
        f.write(content);
        return path;
    }

    // The name is fixed, so a second call in one test overwrites the first statement. A test that
    // needs another file beside it calls writeFile with its own name.
    QString statement(const QList<Doc> &docs) { return writeFile("kl_to_1c.txt", bytes(lines(docs))); }

    // The window reads the register when it opens, so rows put in by ImportStatement or by SQL
    // have to be there before this call.
    std::unique_ptr<BankRegisterWindow> openRegister()
    {
        // With no parent the window belongs to the returned pointer alone. It is a local of the
        // test, so it is destroyed before the fixture whose context it uses.
        auto reg = std::make_unique<BankRegisterWindow>(nullptr, context);
        activate(reg.get());
        return reg;
    }
};

} // namespace

// Two runs over the same list: the first writes the file in the DOS code page and must remember
// path and code page, the second finds the file there and must leave it as it was after a refusal.
TEST_F(ExchangeUi, ClientBankExportCard)
{
    addBookEntry(db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(123450));
    // A receipt between the two payment orders. It must be left out of the count, the sum and the
    // file.
    addBookEntry(db(), "dt", QDate(2015, 3, 3), "ВЕКТОР", QDate(2015, 3, 1), "7", Money(999));
    addBookEntry(db(), "kp", QDate(2015, 3, 4), "ВЕКТОР", QDate(2015, 2, 27), "13", Money(5));
    // Orders without a purpose would bring up the list of problems before the export, so the
    // entries get one here. It has to follow the entries, as it fills those already in the book.
    givePurposes(db());
    Dataset &list = documents();
    // The cursor is put on the second row, counting from 0, so that the check after the export can
    // tell whether it came back there and not to the start.
    list.moveTo(1);
    const QString path = pf.filePath("buffer/klient_bank.txt");

    // Answers are taken in the order in which the dialogs open. A dialog opened by a key pressed
    // inside an answer is served by the next one in the queue while the first answer is still
    // waiting for that key press to return, so the order of the expect calls is part of the test.
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        auto *card = qobject_cast<ClientBankExportCard *>(r.dialog);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->windowTitle(), "  Выгрузка документов \"Клиент-Банк\"");
        // The sum is that of the two orders: 1234-50 and 0-05 give 1234-55, as Money counts
        // hundredths. The receipt of 9-99 is not in it. The blank at the end belongs to the text.
        EXPECT_EQ(NamedChild<QLabel>(card, "lMessage")->text(), "2  [п/п] на сумму 1234-55 ");
        EXPECT_EQ(NamedChild<CaptionedMemo>(card, "ePATH1")->toPlainText(),
                  path); // the exchange folder, made at the export
        EXPECT_EQ(NamedChild<CaptionedComboBox>(card, "cKODIR")->currentText(), "Windows");
        // The focus is on "Отмена" and yet Ctrl+Enter below exports, so the shortcut works
        // whichever control has the focus.
        EXPECT_EQ(card->focusWidget(), NamedChild<QPushButton>(card, "bCancel"));
        EXPECT_EQ(NamedChild<QPushButton>(card, "bSave")->text(), "Выгрузить");
        // The choice differs from the opening value, so the file and the saved setting can both
        // prove that it was used.
        NamedChild<CaptionedComboBox>(card, "cKODIR")->setValue("DOS");
        press(card, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_FALSE(card->isVisible());
    });
    script.expect(message("Выгружено 2  [п/п] на сумму 1234-55 "));
    EXPECT_EQ(ShowClientBankExport(nullptr, context, list), QDialog::Accepted);
    EXPECT_EQ(list.recNo(), 1);
    // The file is decoded as IBM866 because "DOS" was chosen on the card; the header must name the
    // same code page, or the bank would read the Cyrillic text wrongly.
    const ExchangeFileContent c = readExchangeFile(readAll(path), "IBM866");
    EXPECT_EQ(c.sections.size(), 2);
    EXPECT_EQ(c.headerValue("Кодировка"), "DOS");
    // The path and the code page are kept in the database, which is where the next opening of the
    // card takes its "DOS" from.
    EXPECT_EQ(db().queryRow("select PATH1, KODIR from S_OFFIC"), QVariantMap({{"PATH1", path}, {"KODIR", "DOS"}}));

    // Again: the file exists; "Нет" keeps it and the card open; an emptied path is refused.
    QFile::remove(path);
    QFile old(path);
    old.open(QIODevice::WriteOnly);
    // These bytes are no exchange file, so any write by the export would show in the last check.
    old.write("old");
    old.close();
    script.expect([&](DialogService::Request &r) {
        auto *card = qobject_cast<ClientBankExportCard *>(r.dialog);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(NamedChild<CaptionedComboBox>(card, "cKODIR")->currentText(), "DOS"); // remembered
        press(card, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(card->isVisible());
        // The path is cleared after the first refusal, so one opening of the card covers two
        // different reasons for staying open.
        NamedChild<CaptionedMemo>(card, "ePATH1")->clear();
        activate(card); // the question took the activation away
        press(card, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(card->isVisible());
        press(card, Qt::Key_Escape);
    });
    // Esc answers "Нет" to the question raised by the first Ctrl+Enter; the "Запрет" message after
    // it belongs to the second one, pressed with the empty path.
    script.expect(message("Заменить файл"));
    script.expect(message("Запрет"));
    EXPECT_EQ(ShowClientBankExport(nullptr, context, list), QDialog::Rejected);
    EXPECT_EQ(readAll(path), "old");
}

// Orders the bank would refuse are shown before anything is written, with the question
// "Выгрузить файл, несмотря на ошибки?" that starts on "Нет": Enter, Esc and Alt+N (Alt+Н) answer
// "Нет" and leave the card open with the old file and no marks; Alt+D (Alt+Д) writes them.
TEST_F(ExchangeUi, ClientBankExportAsksBeforeWritingOrdersThatFailTheirChecks)
{
    addCounterparty(db(), "ЛУЧ", kLuch.inn, kLuch.account); // invented: wrong INN and account key
    addBookEntry(db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(123450));
    givePurposes(db());
    // Added after givePurposes on purpose: it stays without a purpose and becomes the first line
    // of the list of problems.
    addBookEntry(db(), "kp", QDate(2015, 3, 3), "ВЕКТОР", QDate(2015, 3, 3), "13", Money(100)); // no purpose
    addBookEntry(db(), "kp", QDate(2015, 3, 4), "ЛУЧ", QDate(2015, 3, 4), "15", Money(5));
    // With a purpose set, this order is reported for its INN and account alone, so the expected
    // text shows two problems of one order joined by a semicolon.
    db().execute("update RADUR set NAZNA = 'Оплата' where DOKU = '15'");
    // The list is opened after the last change to the book, so it holds the purpose written by
    // SQL.
    Dataset &list = documents();
    const QString path = pf.filePath("buffer/klient_bank.txt");
    ASSERT_TRUE(QDir().mkpath(pf.filePath("buffer")));
    {
        // The block closes the file at its end, so "old" is on disk before the card looks at the
        // path.
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("old");
    }
    // One line for each faulty order, in the order of the book. Order 12 is missing from it
    // because its counterparty's details and its purpose pass the checks.
    const QString listText = "п/п № 13 от 03.03.2015 на 1-00: Не указано назначение платежа\n"
                             "п/п № 15 от 04.03.2015 на 0-05: ИНН получателя 6658123457: неверное контрольное число; "
                             "Счет получателя 40702810900000000777: неверный контрольный ключ (БИК 046577321)";
    // The export fills DVYG in the orders it has written, so this count is 0 after a refusal and 3
    // after all three orders went out.
    const auto marked = [this] { return db().queryValue("select count(*) from RADUR where DVYG is not null").toInt(); };

    // The dialog as it opens, answered with `key` (and `modifiers`) on its focused widget.
    const auto problems = [&](Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        // The key and modifiers are copied because they are parameters of the outer lambda and end
        // with its call, while the answer runs later. The expected list is a local of the test and
        // outlives the script, so a reference is enough.
        return [=, &listText](DialogService::Request &r) {
            auto *d = qobject_cast<ExportProblemsDialog *>(r.dialog);
            ASSERT_NE(d, nullptr) << texts(r).toStdString();
            EXPECT_EQ(d->objectName(), "dlgExportProblems");
            EXPECT_EQ(d->windowTitle(), "  Ошибки в платежных поручениях");
            EXPECT_EQ(NamedChild<QLabel>(d, "lCount")->text(), "Банк может не принять платежные поручения (2):");
            EXPECT_EQ(NamedChild<QPlainTextEdit>(d, "mList")->toPlainText(), listText);
            EXPECT_EQ(NamedChild<QLabel>(d, "lQuestion")->text(), "Выгрузить файл, несмотря на ошибки?");
            // "Нет" has both the focus and the default role, so Enter refuses from the button and
            // from the list alike.
            EXPECT_EQ(d->focusWidget(), d->noButton());
            EXPECT_TRUE(d->noButton()->isDefault());
            EXPECT_EQ(d->yesButton()->text(), "&Да");
            EXPECT_EQ(d->noButton()->text(), "&Нет");
            // Nothing is cut: the texts fit their labels, the buttons their captions.
            for (QLabel *label : {NamedChild<QLabel>(d, "lCount"), NamedChild<QLabel>(d, "lQuestion")})
                EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
            for (QPushButton *b : {d->yesButton(), d->noButton()})
                EXPECT_GE(b->width(), b->sizeHint().width());
            ASSERT_TRUE(gui::showActive(*d)); // the window's shortcuts need the activation
            // Activation may move the focus, so it is put back on "Нет" and each key is tried from
            // the same place.
            d->noButton()->setFocus();
            // Tab needs a branch of its own and has to be tested first: its Qt code is above 0xff
            // as well, and it moves the focus instead of answering.
            if (key == Qt::Key_Tab) {
                // Tab reaches the list and goes on; Enter there is still "Нет".
                gui::press(d, Qt::Key_Tab);
                EXPECT_EQ(d->focusWidget(), NamedChild<QPlainTextEdit>(d, "mList"));
                gui::press(d, Qt::Key_Down);
                gui::press(d, Qt::Key_Return);
                EXPECT_FALSE(d->isVisible());
                return;
            }
            // N and D (0x4E and 0x44) go through press. Н (0x041D) and Д (0x0414) are sent as key
            // events with their text, and so are Enter and Esc, whose Qt codes begin at
            // 0x01000000.
            if (key > 0xff) {
                // A Cyrillic letter has no key of the Latin layout that QTest could press.
                QWidget *focus = d->focusWidget();
                // The event carries the code of the capital and the small letter as its text:
                // 0x041D gives "н". The text is what a Russian layout would supply with the key.
                const QString letter = QString(QChar(char16_t(key))).toLower();
                QTest::sendKeyEvent(QTest::Press, focus, key, letter, modifiers);
                // The press alone may have closed the dialog already, and then no release is sent
                // to the widget that had the focus.
                if (d->isVisible())
                    QTest::sendKeyEvent(QTest::Release, focus, key, letter, modifiers);
            } else {
                gui::press(d, key, modifiers);
            }
            // A button's own letter clicks it a moment later, as the user sees it pressed.
            EXPECT_TRUE(gui::waitFor([d] { return !d->isVisible(); })) << "the key answers the question";
        };
    };

    // The card's answer presses Ctrl+Enter six times, and each press opens the list of problems
    // once. The six answers queued after it must therefore stay in step with the loop and the last
    // attempt.
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        auto *card = qobject_cast<ClientBankExportCard *>(r.dialog);
        ASSERT_NE(card, nullptr) << texts(r).toStdString();
        // Five rounds for the five refusals below: Enter, Esc, Alt+N, Alt+Н and Enter from the
        // list. File and marks are checked after each, so a failure points at the key that caused
        // it.
        for (int i = 0; i < 5; ++i) {
            activate(card); // the question took the activation away
            press(card, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_TRUE(card->isVisible());
            EXPECT_EQ(readAll(path), "old");
            EXPECT_EQ(marked(), 0);
        }
        // "Нет" to a file in a folder not there yet does not make the folder.
        NamedChild<CaptionedMemo>(card, "ePATH1")->setPlainText(pf.filePath("new/klient_bank.txt"));
        activate(card);
        press(card, Qt::Key_Return, Qt::ControlModifier);
        // The folder would be made as part of writing, as the first test shows, so its absence
        // proves that the question comes before the export touches the disk.
        EXPECT_FALSE(QFileInfo::exists(pf.filePath("new")));
        activate(card);
        press(card, Qt::Key_Escape);
    });
    script.expect(problems(Qt::Key_Return));
    script.expect(problems(Qt::Key_Escape));
    script.expect(problems(Qt::Key_N, Qt::AltModifier));
    script.expect(problems(Qt::Key(0x041D), Qt::AltModifier)); // Alt+Н
    script.expect(problems(Qt::Key_Tab));
    script.expect(problems(Qt::Key_Escape));
    EXPECT_EQ(ShowClientBankExport(nullptr, context, list), QDialog::Rejected);
    EXPECT_EQ(readAll(path), "old");
    EXPECT_EQ(marked(), 0);

    // Both layouts of the "Да" shortcut get a full export of their own: D as a Latin key, and
    // 0x0414, the letter Д.
    for (const Qt::Key yesKey : {Qt::Key_D, Qt::Key(0x0414)}) { // Alt+D, Alt+Д
        // The marks of the previous round are cleared so that the count of 3 at the end of this
        // one is its own work.
        db().execute("update RADUR set DVYG = null");
        // Reopening brings the cleared marks into the dataset. This is the same object as list
        // above, under a second name.
        Dataset &fresh = documents();
        script.expect([&](DialogService::Request &r) {
            auto *card = qobject_cast<ClientBankExportCard *>(r.dialog);
            ASSERT_NE(card, nullptr) << texts(r).toStdString();
            press(card, Qt::Key_Return, Qt::ControlModifier);
        });
        // The order of questions is part of the contract: first the faulty orders, then replacing
        // the existing file, and the report last.
        script.expect(problems(yesKey, Qt::AltModifier));
        script.expect(yes("Заменить файл"));
        // The faulty orders are exported with the good one: 1234-50, 1-00 and 0-05 give 1235-55.
        script.expect(message("Выгружено 3  [п/п] на сумму 1235-55 "));
        EXPECT_EQ(ShowClientBankExport(nullptr, context, fresh), QDialog::Accepted) << yesKey;
        // The code page was not touched on this card, so the file comes out in its opening value,
        // Windows.
        const ExchangeFileContent c = readExchangeFile(readAll(path), "windows-1251");
        ASSERT_EQ(c.sections.size(), 3) << yesKey;
        // Sections are counted from 0, so index 2 is the third order: the one with the wrong INN
        // and account was written too.
        EXPECT_EQ(c.value(2, "Номер"), "15");
        EXPECT_EQ(marked(), 3);
    }
}

// The code page of the three exchange cards is chosen from the keyboard, and the hint says how.
TEST_F(ExchangeUi, CodePageIsChosenFromTheKeyboard)
{
    addBookEntry(db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(123450));
    Dataset &list = documents();
    // The import card works on the register's dataset. The window is declared before the cards, so
    // it is destroyed after them and the dataset outlives its user.
    auto reg = openRegister();
    // The ledger export writes its own code page: it has no choice field.
    struct Card {
        std::unique_ptr<QWidget> card;
        QStringList choices;
    };
    // Each card is listed with the names of the choice fields it should have. The list is compared
    // with what the key check finds, so a card that gains or loses such a field fails here until
    // the list is changed.
    Card cards[] = {{std::make_unique<ClientBankExportCard>(nullptr, &list, context), {"cKODIR"}},
                    {std::make_unique<LedgerExportCard>(nullptr, &list, context), {}},
                    {std::make_unique<StatementImportCard>(nullptr, reg->DataSet, context), {"cKODIR"}}};
    for (const auto &[card, choices] : cards) {
        // The class name goes into each failure message of the pass; without it the same check on
        // three cards could not be told apart.
        SCOPED_TRACE(card->metaObject()->className());
        ASSERT_TRUE(gui::showActive(*card));
        const gui::ChoiceKeysResult r = gui::checkChoiceKeys(card.get());
        EXPECT_EQ(r.checked, choices);
        EXPECT_TRUE(r.faults.isEmpty()) << r.faults.join("\n").toStdString();
        // A card without a choice field has no cKODIR to look up, so its pass ends here, after the
        // key check has confirmed that there is nothing to choose.
        if (choices.isEmpty()) {
            card->hide();
            continue;
        }
        auto *kodir = card->findChild<CaptionedComboBox *>("cKODIR");
        ASSERT_NE(kodir, nullptr);
        EXPECT_EQ(kodir->toolTip(), "Пробел, ←, → — сменить значение; F4, Alt+↓, Ins — открыть список");
        // Space from Windows gives DOS, the value the card writes.
        kodir->setValue("Windows");
        kodir->setFocus();
        QTest::keyClick(kodir, Qt::Key_Space);
        EXPECT_EQ(kodir->value(), QVariant("DOS"));
        // The card is hidden before the next one is shown and activated, so two of them do not
        // compete for the focus.
        card->hide();
    }
}

// Two barriers stand in the way of such an order: the checks, which the user may overrule, and the
// export itself, which may not be overruled. The test passes the first and must be stopped by the
// second.
TEST_F(ExchangeUi, ClientBankExportRefusesAnOrderWithoutClient)
{
    addBookEntry(db(), "kp", QDate(2015, 3, 2), "", QDate(2015, 3, 2), "12", Money(100));
    Dataset &list = documents();
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        // This one key press runs through both dialogs queued below, the list of problems and then
        // the refusal. When it returns the card must still be open, and Esc ends it.
        press(r.dialog, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(r.dialog->isVisible());
        press(r.dialog, Qt::Key_Escape);
    });
    // The checks name it first; written all the same, the export still refuses it.
    script.expect([&](DialogService::Request &r) {
        auto *d = qobject_cast<ExportProblemsDialog *>(r.dialog);
        ASSERT_NE(d, nullptr) << texts(r).toStdString();
        // The order has no purpose either, yet the missing client is the one problem expected in
        // the list.
        EXPECT_EQ(NamedChild<QPlainTextEdit>(d, "mList")->toPlainText(),
                  "п/п № 12 от 02.03.2015 на 1-00: Не указан клиент");
        d->yesButton()->click();
    });
    script.expect([&](DialogService::Request &r) {
        EXPECT_NE(qobject_cast<CloseDialog *>(r.dialog), nullptr);
        EXPECT_TRUE(texts(r).contains("Платежное поручение № 12 от 02.03.2015: не указан клиент"))
            << texts(r).toStdString();
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(ShowClientBankExport(nullptr, context, list), QDialog::Rejected);
    // The refusal comes before anything is created, so no empty or half-written file is left
    // behind.
    EXPECT_FALSE(QFile::exists(pf.filePath("buffer/klient_bank.txt")));
}

// The first export writes a new file and the second meets it and is answered "Нет". The file name
// is fixed by the card, which shows it in a label, so there is no path to type as on the other
// card.
TEST_F(ExchangeUi, LedgerExportCard)
{
    addBookEntry(db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(150000));
    Dataset &list = documents();
    // The folder is made beforehand to keep this test to the file itself; a missing folder has its
    // own test below.
    QDir(pf.path()).mkpath("buffer");
    const QString path = pf.filePath("buffer/tovik.dbf");
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        auto *card = qobject_cast<LedgerExportCard *>(r.dialog);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->windowTitle(), "  Выгрузка для Vesk · Книга");
        EXPECT_EQ(NamedChild<QLabel>(card, "lCaption")->text(), "Выгрузить данные по фильтру во внешний файл");
        EXPECT_EQ(NamedChild<QLabel>(card, "lFile")->text(), "tovik.dbf");
        EXPECT_EQ(card->FilePath(), path);
        EXPECT_EQ(card->focusWidget(), NamedChild<QPushButton>(card, "bCancel"));
        press(card, Qt::Key_Return, Qt::ControlModifier);
    });
    script.expect(message("Данные выгружены"));
    EXPECT_EQ(ShowLedgerExport(nullptr, context, list), QDialog::Accepted);
    // The expected length is 518 bytes for the one entry in the list. The next test exports the
    // same entry and expects the same length.
    EXPECT_EQ(readAll(path).size(), 225 + 292 + 1);

    // "Нет" leaves the file and the card open.
    script.expect([&](DialogService::Request &r) {
        press(r.dialog, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(r.dialog->isVisible());
    });
    script.expect(message("Заменить файл tovik.dbf"));
    // The answer above returns without closing the card, and the call must still end as rejected,
    // since nothing was exported.
    EXPECT_EQ(ShowLedgerExport(nullptr, context, list), QDialog::Rejected);
}

// The same export with no folder to write to: first the card makes it, then it meets a name it
// cannot turn into a folder.
TEST_F(ExchangeUi, LedgerExportCardMakesAMissingExchangeFolder)
{
    addBookEntry(db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(150000));
    Dataset &list = documents();
    // An ASSERT, because with the folder already there the rest would pass without testing that it
    // gets made.
    ASSERT_FALSE(QFileInfo::exists(pf.filePath("buffer")));
    const QString path = pf.filePath("buffer/tovik.dbf");
    DialogScript script;
    script.expect([&](DialogService::Request &r) { press(r.dialog, Qt::Key_Return, Qt::ControlModifier); });
    script.expect(message("Данные выгружены"));
    EXPECT_EQ(ShowLedgerExport(nullptr, context, list), QDialog::Accepted);
    EXPECT_EQ(readAll(path).size(), 225 + 292 + 1);

    // A folder that cannot be made (a file holds its name) is said, and the card stays.
    ASSERT_TRUE(QDir(pf.filePath("buffer")).removeRecursively());
    // An empty file takes the name of the folder. The real folder had to be removed with its
    // contents first, or the name would not be free.
    QFile blocker(pf.filePath("buffer"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // From here on file errors are shown as dialogs, so the script can answer the one about the
    // folder.
    InstallFileMessageDialog();
    script.expect([&](DialogService::Request &r) {
        press(r.dialog, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(r.dialog->isVisible());
        press(r.dialog, Qt::Key_Escape);
    });
    // One attempt gives two messages: the reason from the file layer, then the card's own refusal.
    script.expect(message("Невозможно создать каталог '" + pf.filePath("buffer") + "'"));
    script.expect(message("Запрет"));
    EXPECT_EQ(ShowLedgerExport(nullptr, context, list), QDialog::Rejected);
    // The handler is set through a static call and would outlast this test, so it is taken out
    // again.
    FileMessages::setHandler(nullptr);
}

// Both export cards on a full disk: the reason in Russian with the file, the earlier file as it
// was, nothing left beside it, and neither "Выгружено" nor "Данные выгружены"; the card stays.
TEST_F(ExchangeUi, ExportCardsOnAFullDiskKeepTheEarlierFile)
{
    addBookEntry(db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(150000));
    givePurposes(db());
    Dataset &list = documents();
    QDir(pf.path()).mkpath("buffer");
    // One pass for each card over the same steps. The file name decides further down which of the
    // two is opened.
    for (const QString name : {"klient_bank.txt", "tovik.dbf"}) {
        const QString path = pf.filePath("buffer/" + name);
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly | QIODevice::Truncate));
        old.write("earlier");
        old.close();
        // The disk is made full after the earlier file has been written and closed; placed any
        // higher, it would spoil the preparation. It ends with the pass, so the next one can write
        // its own file.
        const ScopedFullDisk full;
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            press(r.dialog, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_TRUE(r.dialog->isVisible());
            press(r.dialog, Qt::Key_Escape);
        });
        // Replacing is agreed to, so the write is really tried and the failure comes from the disk
        // and not from a "Нет".
        script.expect(yes("Заменить файл"));
        script.expect([&](DialogService::Request &r) {
            EXPECT_NE(qobject_cast<CloseDialog *>(r.dialog), nullptr);
            EXPECT_TRUE(texts(r).contains("Невозможно записать файл '" + path + "': нет места на диске"))
                << texts(r).toStdString();
            DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
        });
        EXPECT_EQ(name == "tovik.dbf" ? ShowLedgerExport(nullptr, context, list)
                                      : ShowClientBankExport(nullptr, context, list),
                  QDialog::Rejected);
        EXPECT_EQ(readAll(path), "earlier");
        // The filter looks for this name inside the names in the folder, so a temporary file named
        // after it would be caught. It is needed because the second pass still has the first
        // card's file beside its own.
        EXPECT_EQ(leftovers(pf.filePath("buffer")).filter(name), QStringList{name});
    }
}

// Three statement rows cover the three ways a document can stand to the book: held under the same
// date, held under another date, and not held at all. Colours, marks and the client panel are then
// checked row by row.
TEST_F(ExchangeUi, RegisterLoadsAStatementAndShowsItsRows)
{
    addBookEntry(db(), "dt", QDate(2015, 3, 16), "ВЕКТОР", QDate(2015, 3, 13), "417", Money(11800000), "62.01");
    // Booked on 14 March, while the statement below gives 16 March for the same order. This
    // difference of dates is what makes the second row blue and marked at once.
    addBookEntry(db(), "kp", QDate(2015, 3, 14), "ВЕКТОР", QDate(2015, 3, 14), "12", Money(150000), "62.01");
    const QString path = statement({incoming("417", "13.03.2015", "118000.00", "16.03.2015", kVektor),
                                    outgoing("12", "14.03.2015", "1500.00", "16.03.2015", kVektor),
                                    incoming("5", "15.03.2015", "10.00", "16.03.2015", kLuch)});
    auto reg = openRegister();
    EXPECT_EQ(reg->windowTitle(), "  Документы \"Банк-Клиент\"");
    EXPECT_EQ(reg->width(), 795);
    // Nothing has been loaded yet, so the three rows counted below come from the import.
    EXPECT_TRUE(reg->DataSet->isEmpty());
    {
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            auto *card = qobject_cast<StatementImportCard *>(r.dialog);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->windowTitle(), "  Загрузка документов \"Банк-Клиент\"");
            EXPECT_EQ(NamedChild<QPushButton>(card, "bSave")->text(), "Загрузить");
            EXPECT_EQ(card->focusWidget(), NamedChild<QPushButton>(card, "bCancel"));
            NamedChild<CaptionedMemo>(card, "ePATH2")->setPlainText(path);
            press(card, Qt::Key_Return, Qt::ControlModifier);
        });
        // Alt+Z opens the import card. The key press returns when the card is done, so the
        // register can be checked right after it.
        press(reg.get(), Qt::Key_Z, Qt::AltModifier);
    }
    ASSERT_EQ(reg->DataSet->recordCount(), 3);
    EXPECT_EQ(query("select PATH2 from S_OFFIC").toString(), path);
    activate(reg.get());

    // The first row: the received payment the book holds under the same date: blue, no mark.
    DatasetModel *model = NamedChild<ListGrid>(reg.get(), "g")->datasetModel();
    // The model gives a colour for the blue cells alone. For the rest the conversion yields an
    // invalid QColor, so "not valid" in the checks below means the normal text colour.
    const auto colour = [&](int row, const char *field) {
        return model->data(model->index(row, model->columnOf(field)), Qt::ForegroundRole).value<QColor>();
    };
    EXPECT_EQ(reg->DataSet->recNo(), 0);
    EXPECT_EQ(NamedChild<QLabel>(reg.get(), "lPLATE")->text(), "  ООО \"ВЕКТОР ПЛЮС\"");
    EXPECT_EQ(colour(0, "NAZNA"), QColor(Qt::blue));
    EXPECT_EQ(colour(0, "DAT_R_G"), QColor(Qt::blue));
    // The book holds this payment under the same date, so there is nothing left to accept and the
    // import leaves the mark off.
    EXPECT_FALSE(model->isChecked(0, model->columnOf("STS")));
    // The payment order booked on another date: blue but marked, its date and sub-account in
    // the normal colour.
    EXPECT_EQ(colour(1, "NAZNA"), QColor(Qt::blue));
    EXPECT_FALSE(colour(1, "DAT_R_G").isValid());
    EXPECT_FALSE(colour(1, "SCHET_G").isValid());
    EXPECT_TRUE(model->isChecked(1, model->columnOf("STS")));
    // Money written off stands in KT_G and money received in DT_G, as the third row shows. The
    // blank at the end belongs to the cell's text.
    EXPECT_EQ(model->cellText(1, model->columnOf("KT_G")), "1500-00 ");
    EXPECT_EQ(model->cellText(1, model->columnOf("SCHET_G")), "62.01");
    // A document of a client not in the book: normal colour.
    EXPECT_FALSE(colour(2, "NAZNA").isValid());
    EXPECT_EQ(model->cellText(2, model->columnOf("DT_G")), "10-00 ");

    // The panel follows the cursor; Tab toggles the mark of the current row.
    QTest::keyClick(NamedChild<ListGrid>(reg.get(), "g"), Qt::Key_Down);
    QTest::keyClick(NamedChild<ListGrid>(reg.get(), "g"), Qt::Key_Down);
    EXPECT_EQ(NamedChild<QLabel>(reg.get(), "lPLATE")->text(), "  АО \"ЛУЧ\"");
    press(reg.get(), Qt::Key_Tab);
    // The import had marked this row as new, so the first Tab clears the mark and the second sets
    // it. Both are read from the table, which proves that toggling is saved at once.
    EXPECT_EQ(query("select STS from BANKB where DOKU = '5'").toString(), "");
    press(reg.get(), Qt::Key_Tab);
    EXPECT_EQ(query("select STS from BANKB where DOKU = '5'").toString(), "*");
}

// Two failures on one opening of the card: a path with no file, then a file that is no statement.
// The row already in the register must survive both.
TEST_F(ExchangeUi, ABadStatementLeavesTheRegisterAndSaysWhy)
{
    // The row is put in by SQL, so the test has something to lose without depending on an import
    // that works.
    db().execute("insert into BANKB (NMR, OPER, DAT_R, DOKU, SUMMA, STS) values (gen_id(entity_id, 1), 'dt', "
                 "'2015-03-16', '1', 1, '*')");
    const QString path = writeFile("bad.txt", "<html><body>not a statement</body></html>\n");
    auto reg = openRegister();
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        auto *card = qobject_cast<StatementImportCard *>(r.dialog);
        ASSERT_NE(card, nullptr);
        NamedChild<CaptionedMemo>(card, "ePATH2")->setPlainText(pf.filePath("missing.txt"));
        press(card, Qt::Key_Return, Qt::ControlModifier);
        NamedChild<CaptionedMemo>(card, "ePATH2")->setPlainText(path);
        // The message about the missing file took the activation, and without it the second
        // Ctrl+Enter would not reach the card.
        activate(card);
        press(card, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(card->isVisible());
        press(card, Qt::Key_Escape);
    });
    script.expect(message("отсутствует файл"));
    // The error must name the file and the line where reading stopped, here the first, and say
    // that the register is unchanged.
    script.expect([&](DialogService::Request &r) {
        EXPECT_TRUE(texts(r).contains("Файл '" + path + "', строка 1:")) << texts(r).toStdString();
        EXPECT_TRUE(texts(r).contains("Реестр загруженных документов не изменен.")) << texts(r).toStdString();
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
    });
    press(reg.get(), Qt::Key_Z, Qt::AltModifier);
    EXPECT_EQ(reg->DataSet->recordCount(), 1);
}

// Rows not accepted yet are the user's work: the card asks before a file replaces them, "Нет"
// first, and "Нет" keeps them.
TEST_F(ExchangeUi, LoadingOverRowsNotAcceptedAsksFirst)
{
    // The rows are loaded without the window, so the one import driven by keys is the one under
    // test.
    ImportStatement(db(),
                    statement({incoming("1", "13.03.2015", "10.00", "16.03.2015", kLuch),
                               incoming("2", "13.03.2015", "20.00", "16.03.2015", kLuch)}),
                    ClientBank::CodePage::Windows);
    // The rows get a client and lose their marks, as if a user had worked on them. The question
    // below must count these two.
    db().execute("update BANKB set KLIEN = 'ВЕКТОР', STS = ''");
    const QString path =
        writeFile("new.txt", bytes(lines({incoming("3", "14.03.2015", "30.00", "17.03.2015", kVektor)})));
    auto reg = openRegister();
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        auto *card = qobject_cast<StatementImportCard *>(r.dialog);
        ASSERT_NE(card, nullptr);
        NamedChild<CaptionedMemo>(card, "ePATH2")->setPlainText(path);
        press(card, Qt::Key_Return, Qt::ControlModifier); // answered "Нет"
        EXPECT_TRUE(card->isVisible());
        // Checked between the two key presses, while the card is still open: after "Нет" both rows
        // must still be there with the user's changes.
        EXPECT_EQ(query("select count(*) from BANKB where KLIEN = 'ВЕКТОР' and STS = ''").toInt(), 2);
        activate(card);
        press(card, Qt::Key_Return, Qt::ControlModifier); // answered "Да"
    });
    script.expect([&](DialogService::Request &r) {
        auto *d = qobject_cast<MessageDialog *>(r.dialog);
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(NamedChild<QLabel>(d, "lText1")->text(), "В реестре есть непринятые документы: 2.");
        EXPECT_EQ(NamedChild<QLabel>(d, "lText2")->text(), "Заменить их документами из файла?");
        EXPECT_EQ(d->focusWidget(), NamedChild<QPushButton>(d, "bNo"));
        // Enter is pressed on the focused "Нет", so a hasty Enter keeps the rows.
        DialogScript::pressOn(*r.dialog, Qt::Key_Return);
    });
    script.expect(yes("Заменить их документами из файла?"));
    press(reg.get(), Qt::Key_Z, Qt::AltModifier);
    // The two old rows are gone and the one from the file is there: loading replaces the register
    // and does not add to it.
    ASSERT_EQ(reg->DataSet->recordCount(), 1);
    EXPECT_EQ(reg->DataSet->value("DOKU").toString(), "3");
    EXPECT_EQ(query("select PATH2 from S_OFFIC").toString(), path);
}

// A file cut in transfer is refused before anything is asked or replaced.
TEST_F(ExchangeUi, ACutStatementLeavesAFilledRegister)
{
    ImportStatement(db(), statement({incoming("1", "13.03.2015", "10.00", "16.03.2015", kLuch)}),
                    ClientBank::CodePage::Windows);
    // A row with a client is work that would be lost. The script holds no answer to a question
    // about replacing it, because the file must be refused before that question comes up.
    db().execute("update BANKB set KLIEN = 'ВЕКТОР'");
    QStringList cut = lines({incoming("2", "13.03.2015", "20.00", "16.03.2015", kLuch),
                             incoming("3", "13.03.2015", "30.00", "16.03.2015", kLuch)});
    // Dropping the last ten lines leaves the second document without its closing line, while the
    // first stays whole. The message must name the line where the unfinished document begins.
    cut = cut.mid(0, cut.size() - 10);
    const QString path = writeFile("cut.txt", bytes(cut));
    auto reg = openRegister();
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        auto *card = qobject_cast<StatementImportCard *>(r.dialog);
        ASSERT_NE(card, nullptr);
        NamedChild<CaptionedMemo>(card, "ePATH2")->setPlainText(path);
        press(card, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(card->isVisible());
        press(card, Qt::Key_Escape);
    });
    script.expect([&](DialogService::Request &r) {
        EXPECT_TRUE(texts(r).contains("Файл '" + path +
                                      "' неполный (оборван при передаче): документ со строки 47 "
                                      "не завершен строкой \"КонецДокумента\". Файл не загружен."))
            << texts(r).toStdString();
        EXPECT_TRUE(texts(r).contains("Реестр загруженных документов не изменен.")) << texts(r).toStdString();
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
    });
    press(reg.get(), Qt::Key_Z, Qt::AltModifier);
    // Not even the whole document from the cut file is taken: the register keeps its one row and
    // the client given to it.
    ASSERT_EQ(reg->DataSet->recordCount(), 1);
    EXPECT_EQ(query("select KLIEN from BANKB").toString(), "ВЕКТОР");
}

TEST_F(ExchangeUi, TheImportReportIsTheProgramsDialogGrownToItsLines)
{
    // One document loaded, one without a date of writing off or receipt: the report says both,
    // each on a line of its own, in the program's dialog with "Закрыть".
    const QString path = statement(
        {incoming("1", "13.03.2015", "10.00", "16.03.2015", kLuch), incoming("2", "13.03.2015", "20.00", "", kLuch)});
    auto reg = openRegister();
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        auto *card = qobject_cast<StatementImportCard *>(r.dialog);
        ASSERT_NE(card, nullptr);
        NamedChild<CaptionedMemo>(card, "ePATH2")->setPlainText(path);
        press(card, Qt::Key_Return, Qt::ControlModifier);
    });
    script.expect([&](DialogService::Request &r) {
        auto *dlg = qobject_cast<CloseDialog *>(r.dialog);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(r.kind, DialogService::Request::Message);
        EXPECT_EQ(dlg->windowTitle(), "");
        EXPECT_EQ(NamedChild<QPushButton>(dlg, "bClose")->text(), "Закрыть");
        EXPECT_TRUE(NamedChild<QPushButton>(dlg, "bClose")->isVisible());
        // The same dialog class carries buttons for other uses, so the unused one has to be hidden
        // and not merely left without a function.
        EXPECT_FALSE(NamedChild<QPushButton>(dlg, "bYes")->isVisible());
        const QString text = NamedChild<QLabel>(dlg, "lText1")->text();
        EXPECT_TRUE(text.contains("Загружено документов: 1 из 2\n")) << text.toStdString();
        EXPECT_TRUE(text.contains("Не загружены документы без даты списания и поступления: 1")) << text.toStdString();
        // Every line is shown whole: the label is as tall as its wrapped text, the button inside.
        EXPECT_GE(NamedChild<QLabel>(dlg, "lText1")->height(),
                  NamedChild<QLabel>(dlg, "lText1")->heightForWidth(NamedChild<QLabel>(dlg, "lText1")->width()));
        // The button's bottom right corner, in the dialog's coordinates, must lie inside the
        // dialog. A dialog that did not grow with its text would push it out.
        EXPECT_TRUE(
            dlg->rect().contains(NamedChild<QPushButton>(dlg, "bClose")
                                     ->mapTo(dlg, NamedChild<QPushButton>(dlg, "bClose")->rect().bottomRight())));
        // Twice the left edge plus the width, less the dialog's width, is the left margin minus
        // the right one. A button of 101 in a dialog of 400 may stand at 149, which gives -1: an
        // odd pixel cannot be shared, hence the limit of 1.
        EXPECT_LE(std::abs(NamedChild<QPushButton>(dlg, "bClose")->mapTo(dlg, QPoint(0, 0)).x() * 2 +
                           NamedChild<QPushButton>(dlg, "bClose")->width() - dlg->width()),
                  1)
            << "the button in the middle of the bar";
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible());
    });
    press(reg.get(), Qt::Key_Z, Qt::AltModifier);
    // Two dialogs, the card and the report. More would mean that the same result was said twice.
    EXPECT_EQ(script.shown(), 2);
    EXPECT_EQ(reg->DataSet->recordCount(), 1);
}

// The card refuses to save while either date is empty and puts the focus on the field at fault.
// Each date is emptied in turn and then given a new value, so the saved row can show which values
// were written.
TEST_F(ExchangeUi, CardOfALoadedDocumentNeedsBothDates)
{
    db().execute("insert into BANKB (NMR, OPER, DAT_R, DATA, DOKU, SUMMA, SCHET, STS, NAZNA) values "
                 "(gen_id(entity_id, 1), 'dt', '2015-03-16', '2015-03-13', '417', 118000, '62.01', '*', 'Оплата')");
    auto reg = openRegister();
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        auto *card = qobject_cast<RegisterRowCard *>(r.dialog);
        ASSERT_NE(card, nullptr);
        auto *schet = NamedChild<CaptionedEdit>(card, "eSCHET");
        auto *bookDate = NamedChild<CaptionedDateEdit>(card, "dDAT_R");
        auto *documentDate = NamedChild<CaptionedDateEdit>(card, "dDATA");
        ASSERT_TRUE(schet && bookDate && documentDate);
        EXPECT_EQ(card->windowTitle(), "  Выписка [поступление]");
        EXPECT_EQ(schet->text(), "62.01");
        EXPECT_EQ(NamedChild<CaptionedEdit>(card, "eDOKU")->text(), "417");
        EXPECT_TRUE(NamedChild<QPushButton>(card, "bSave")->isVisible());
        // This card has no visible "Отмена"; the button exists and is hidden.
        EXPECT_FALSE(NamedChild<QPushButton>(card, "bCancel")->isVisible());
        bookDate->setValue(QVariant());
        press(card, Qt::Key_Return, Qt::ControlModifier);
        // The message has been answered by now, and the focus must be on the empty date so that
        // the user can type at once.
        EXPECT_EQ(card->focusWidget(), bookDate);
        bookDate->setValue(QDate(2015, 3, 17));
        documentDate->setValue(QVariant());
        activate(card);
        press(card, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_EQ(card->focusWidget(), documentDate);
        documentDate->setValue(QDate(2015, 3, 12));
        activate(card);
        schet->setFocus();
        // The focus is set on the field first, because Delete acts on the control that has it.
        press(card, Qt::Key_Delete); // clears the sub-account
        EXPECT_EQ(schet->text(), "");
        press(card, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_FALSE(card->isVisible());
    });
    // These two answer the two refusals in the order in which the dates are emptied above: first
    // the book date, then the document date.
    script.expect(message(RegisterRowCard::NoBookDateMessage));
    script.expect(message(RegisterRowCard::NoDocumentDateMessage));
    // Backspace on the register opens the card of the current row, here the one row there is.
    press(reg.get(), Qt::Key_Backspace);
    const QVariantMap row = db().queryRow("select DAT_R, DATA, SCHET from BANKB");
    EXPECT_EQ(row.value("DAT_R"), QDate(2015, 3, 17));
    EXPECT_EQ(row.value("DATA"), QDate(2015, 3, 12));
    // An emptied sub-account is stored as NULL, which arrives here as an invalid value, and not as
    // an empty string.
    EXPECT_FALSE(row.value("SCHET").isValid());
    EXPECT_EQ(RegisterRowCard::TitleOf("kt"), "  Выписка [списание]");
    // A payment order of the book is not an operation of the bank statement, so its code has no
    // title.
    EXPECT_EQ(RegisterRowCard::TitleOf("kp"), "");
}

// The new client's card as a user reads it: a code without the legal form and the quotes, the
// long name from its start, the 10-digit INN without blank places, "Отмена" beside "Создать".
TEST_F(ExchangeUi, NewClientCardIsReadableAndCanBeCancelled)
{
    const QString name = "Общество с ограниченной ответственностью \"Северный ветер\"";
    const QString path = statement(
        {incoming("1", "13.03.2015", "10.00", "16.03.2015", counterparty("7707083893", "40702810900000000555", name))});
    // Loading without the window leaves the new client's card as the one dialog of this test.
    ImportStatement(db(), path, ClientBank::CodePage::Windows);
    auto reg = openRegister();
    ASSERT_EQ(reg->DataSet->recordCount(), 1);
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        auto *card = qobject_cast<NewClientCard *>(r.dialog);
        ASSERT_NE(card, nullptr);
        auto *code = qobject_cast<CaptionedEdit *>(card->FieldControl("KLIEN"));
        auto *namep = qobject_cast<CaptionedEdit *>(card->FieldControl("NAMEP"));
        auto *inn = qobject_cast<CaptionedEdit *>(card->FieldControl("INN"));
        ASSERT_TRUE(code && namep && inn);
        EXPECT_EQ(code->value().toString(), "Северный ветер");
        EXPECT_EQ(namep->text(), name);
        // This guards the loop below: if the name fitted its field, the start of the text would be
        // in view wherever the cursor stood, and the check would prove little.
        ASSERT_GT(namep->fontMetrics().horizontalAdvance(name), namep->width()) << "the name is longer than its field";
        // The field with the focus has its text selected, to be typed over; the others show their start.
        for (auto *edit : card->findChildren<QLineEdit *>()) {
            // The focused field is left out because selecting its text moves the cursor to the
            // end.
            if (edit->isVisible() && edit != card->focusWidget()) {
                EXPECT_EQ(edit->cursorPosition(), 0) << edit->objectName().toStdString();
            }
        }
        EXPECT_EQ(inn->displayText().trimmed(), "7707083893");
        // An underscore would be an unfilled place of the input mask shown to the user.
        EXPECT_FALSE(inn->displayText().contains('_')) << inn->displayText().toStdString();
        EXPECT_EQ(inn->value().toString(), "7707083893");
        EXPECT_TRUE(NamedChild<QPushButton>(card, "bSave")->isVisible());
        EXPECT_EQ(NamedChild<QPushButton>(card, "bSave")->text(), "Создать");
        ASSERT_TRUE(NamedChild<QPushButton>(card, "bCancel")->isVisible());
        EXPECT_EQ(NamedChild<QPushButton>(card, "bCancel")->text(), "Отмена");
        EXPECT_LT(NamedChild<QPushButton>(card, "bSave")->x(), NamedChild<QPushButton>(card, "bCancel")->x());
        NamedChild<QPushButton>(card, "bCancel")->click();
        EXPECT_FALSE(card->isVisible());
    });
    // Alt+K opens the card for the client of the current row.
    press(reg.get(), Qt::Key_K, Qt::AltModifier);
    EXPECT_EQ(script.shown(), 1);
    EXPECT_EQ(query("select count(*) from S_KLIEN where INN = '7707083893'").toInt(), 0);
    // The comparison is not true for NULL or for an empty code, so the count finds just those rows
    // that were given a client. After "Отмена" there must be none.
    EXPECT_EQ(query("select count(*) from BANKB where KLIEN > ''").toInt(), 0);
}

// One pass through the register's daily work: create the missing client, set the marks, accept the
// documents. Each stage relies on the state left by the one before it, so their order matters.
TEST_F(ExchangeUi, NewClientMarksAndAcceptance)
{
    const QString path = statement({incoming("1", "13.03.2015", "10.00", "16.03.2015", kLuch),
                                    incoming("2", "14.03.2015", "20.00", "17.03.2015", kLuch),
                                    incoming("3", "14.03.2015", "30.00", "17.03.2015", kVektor)});
    ImportStatement(db(), path, ClientBank::CodePage::Windows);
    auto reg = openRegister();
    ASSERT_EQ(reg->DataSet->recordCount(), 3);
    {
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            auto *card = qobject_cast<NewClientCard *>(r.dialog);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(card->windowTitle(), "  Карточка нового клиента");
            EXPECT_EQ(NamedChild<QPushButton>(card, "bSave")->text(), "Создать");
            auto *code = qobject_cast<CaptionedEdit *>(card->FieldControl("KLIEN"));
            ASSERT_NE(code, nullptr);
            // The code is proposed from the name on the statement, with the legal form and the
            // quotes taken off.
            EXPECT_EQ(code->value().toString(), "ЛУЧ");
            code->setValue("ЛУЧ");
            press(card, Qt::Key_Return, Qt::ControlModifier);
        });
        press(reg.get(), Qt::Key_K, Qt::AltModifier);
    }
    // Both rows of this payer get the new client from one card, although the card was opened on
    // the first of them.
    EXPECT_EQ(query("select count(*) from BANKB where KLIEN = 'ЛУЧ'").toInt(), 2);
    EXPECT_EQ(query("select count(*) from S_KLIEN where KLIEN = 'ЛУЧ' and INN = '6658123457'").toInt(), 1);
    // Filling in the client must not move the cursor, or the next key would act on another row.
    EXPECT_EQ(reg->DataSet->recNo(), 0);
    // On a row with a client nothing happens (no card).
    activate(reg.get());
    press(reg.get(), Qt::Key_K, Qt::AltModifier);

    {
        DialogScript script;
        script.expect(yes("Сбросить метки [все]"));
        reg->SetAllMarks(false);
        // The menu of marks is hidden after the call, since an open popup would take the keys
        // meant for the register.
        NamedChild<QMenu>(reg.get(), "pmMet")->hide();
    }
    // The marks are cleared first and set afterwards, so both directions show a real change: 3 to
    // 0, then 0 to 3.
    EXPECT_EQ(query("select count(*) from BANKB where STS = '*'").toInt(), 0);
    {
        DialogScript script;
        script.expect(yes("Установить метки [все]"));
        reg->SetAllMarks(true);
        NamedChild<QMenu>(reg.get(), "pmMet")->hide();
    }
    EXPECT_EQ(query("select count(*) from BANKB where STS = '*'").toInt(), 3);

    // All three rows have clients now and the sub-account is not required: all are accepted.
    activate(reg.get());
    {
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            auto *card = qobject_cast<AcceptanceCard *>(r.dialog);
            ASSERT_NE(card, nullptr);
            EXPECT_EQ(NamedChild<QLabel>(card, "lCaption")->text(), "Прием отмеченных документов");
            EXPECT_EQ(NamedChild<QPushButton>(card, "bSave")->text(), "Принять");
            press(card, Qt::Key_Return, Qt::ControlModifier);
        });
        press(reg.get(), Qt::Key_Z, Qt::ControlModifier);
    }
    // Accepted documents leave the register and become entries of the book. The book was empty
    // before, so the three receipts counted next are these.
    EXPECT_TRUE(reg->DataSet->isEmpty());
    EXPECT_EQ(query("select count(*) from RADUR where OPER = 'dt'").toInt(), 3);
}

TEST_F(ExchangeUi, AcceptanceThatLeavesRowsSaysSo)
{
    setOrganisation(db(), 1); // a sub-account is required
    // The payer is known, so the client gets filled in and the sub-account is the one thing
    // missing.
    ImportStatement(db(), statement({incoming("3", "14.03.2015", "30.00", "17.03.2015", kVektor)}),
                    ClientBank::CodePage::Windows);
    auto reg = openRegister();
    DialogScript script;
    script.expect([&](DialogService::Request &r) { press(r.dialog, Qt::Key_Return, Qt::ControlModifier); });
    script.expect([&](DialogService::Request &r) {
        EXPECT_TRUE(texts(r).contains("Не все отмеченные документы приняты.")) << texts(r).toStdString();
        EXPECT_TRUE(texts(r).contains("не заполнены клиент и/или корр.счет в документах"));
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
    });
    press(reg.get(), Qt::Key_Z, Qt::ControlModifier);
    // The refused document stays in the register, where the user can complete it and accept it
    // again.
    EXPECT_EQ(reg->DataSet->recordCount(), 1);
}

// The rule without a window. The first argument is the date found in the book: when it is empty
// the row has the normal colour. When it is filled the row is blue, but with the mark "*" the date
// and sub-account cells go back to normal, as these are what differs.
TEST_F(ExchangeUi, RowColours)
{
    EXPECT_EQ(BankRegisterWindow::RowColour("dat", "", "NAZNA"), QColor(Qt::blue));
    EXPECT_EQ(BankRegisterWindow::RowColour("dat", "", "DAT_R_G"), QColor(Qt::blue));
    EXPECT_FALSE(BankRegisterWindow::RowColour("dat", "*", "DAT_R_G").isValid());
    EXPECT_FALSE(BankRegisterWindow::RowColour("dat", "*", "SCHET_G").isValid());
    EXPECT_EQ(BankRegisterWindow::RowColour("dat", "*", "KLIEN"), QColor(Qt::blue));
    EXPECT_FALSE(BankRegisterWindow::RowColour("", "*", "KLIEN").isValid());
}

// The document list's "Загрузить" opens the register and its export menu the two export cards,
// once the exchange has registered them (as the main window does at start).
TEST_F(ExchangeUi, TheDocumentListOpensTheExchangeWindows)
{
    addBookEntry(db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(100));
    InstallExchangeActions();
    // The handlers are set through free functions and would stay for later tests. A destructor
    // takes them out even if an ASSERT leaves the test early.
    struct Uninstall {
        ~Uninstall()
        {
            for (DocumentAction a :
                 {DocumentAction::LoadRegister, DocumentAction::ExportClientBank, DocumentAction::ExportLedger})
                SetDocumentActionHandler(a, {});
        }
    } uninstall;
    QWidget host;
    host.resize(900, 600);
    host.setLayout(new QVBoxLayout);
    AppContext app(dm, data);
    app.SetWorkDate(QDate(2015, 10, 20));
    // The list is a child of host and also a local variable. It must be declared after host, so
    // that it is destroyed first and host does not try to delete it; app comes before it because
    // the list uses it.
    DocumentListWindow list(&host, app);
    host.layout()->addWidget(&list);
    activate(&host);

    DialogScript script;
    // Each answer is queued before its action is triggered, because the window is opened and
    // answered while trigger() is still running.
    script.expect([&](DialogService::Request &r) {
        EXPECT_NE(qobject_cast<BankRegisterWindow *>(r.dialog), nullptr) << texts(r).toStdString();
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
    });
    NamedChild<QAction>(&list, "aZag")->trigger();
    script.expect([&](DialogService::Request &r) {
        EXPECT_NE(qobject_cast<ClientBankExportCard *>(r.dialog), nullptr) << texts(r).toStdString();
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
    });
    NamedChild<QAction>(&list, "miClientBank")->trigger();
    // A popup left open by the menu action would get in the way of the next window.
    gui::closePopups();
    script.expect([&](DialogService::Request &r) {
        EXPECT_NE(qobject_cast<LedgerExportCard *>(r.dialog), nullptr) << texts(r).toStdString();
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
    });
    NamedChild<QAction>(&list, "miLedger")->trigger();
    gui::closePopups();
}

// The report of an import that does not add up: the balance line and the section not loaded, and
// "Сохранить в файл…" writing it as shown (UTF-8); a failed write is said, the earlier file stays
// and so does the report.
TEST_F(ExchangeUi, TheImportReportShowsTheBalanceAndIsSavedToAFile)
{
    // The closing balance is wrong on purpose: 0.00 at the start plus 30.00 received less 0.00
    // written off gives 30.00, but the statement says 40.00. The 30.00 covers both documents, so
    // the one that is not loaded does not cause the difference.
    const QString path = writeFile(
        "kl_to_1c.txt",
        bytes(linesWithBalances({incoming("1", "13.03.2015", "10.00", "16.03.2015", kLuch),
                                 incoming("2", "13.03.2015", "20.00", "", kLuch)},
                                {{"16.03.2015", "16.03.2015", OurAccount, "0.00", "30.00", "0.00", "40.00"}})));
    const QString saved = pf.filePath("отчет.txt");
    // These are the lines of the report in full. They are compared with the label and, with a line
    // end added, with the saved file, so screen and file cannot drift apart.
    const QStringList expected{
        "Файл '" + path + "' (Windows-1251)",
        "Загружено документов: 1 из 2",
        "Остаток на конец по выписке 40,00 не равен начальному 0,00 + поступило 30,00 − списано 0,00 = 30,00",
        "Не загружены документы без даты списания и поступления: 1",
        "строка 52: документ № 2 без даты списания и поступления не загружен (дата 13.03.2015, сумма 20,00)",
    };
    const auto saveAs = [&](const QString &file) {
        // The file name is copied because the answer runs after saveAs has returned; the fixture's
        // folder is reached by reference.
        return [&, file](DialogService::Request &r) {
            EXPECT_EQ(r.kind, DialogService::Request::SaveFile);
            EXPECT_EQ(r.caption, "Сохранить отчет о загрузке");
            EXPECT_EQ(r.directory, pf.filePath("kl_to_1c_отчет.txt")); // beside the statement
            // The answer sets the path in the request, as if the user had picked that file.
            r.path = file;
        };
    };
    auto reg = openRegister();
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        auto *card = qobject_cast<StatementImportCard *>(r.dialog);
        ASSERT_NE(card, nullptr);
        NamedChild<CaptionedMemo>(card, "ePATH2")->setPlainText(path);
        press(card, Qt::Key_Return, Qt::ControlModifier);
    });
    // Everything queued after this answer happens inside it: two attempts to save, with two
    // dialogs each, while the report stays open.
    script.expect([&](DialogService::Request &r) {
        auto *dlg = qobject_cast<CloseDialog *>(r.dialog);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(NamedChild<QLabel>(dlg, "lText1")->text(), expected.join('\n'));
        auto *save = NamedChild<QPushButton>(dlg, "bSaveReport");
        auto *close = NamedChild<QPushButton>(dlg, "bClose");
        ASSERT_TRUE(save && close);
        EXPECT_EQ(save->text(), "&Сохранить в файл…");
        EXPECT_TRUE(save->isVisible());
        // Both buttons whole, side by side, inside the dialog; the text of the save button fits.
        const QRect s(save->mapTo(dlg, QPoint(0, 0)), save->size());
        const QRect c(close->mapTo(dlg, QPoint(0, 0)), close->size());
        EXPECT_TRUE(dlg->rect().contains(s) && dlg->rect().contains(c));
        EXPECT_FALSE(s.intersects(c));
        // The caption is measured without the ampersand, which marks the shortcut letter and takes
        // no room.
        EXPECT_GE(save->width(), save->fontMetrics().horizontalAdvance("Сохранить в файл…") + 8);
        EXPECT_EQ(dlg->focusWidget(), close); // Enter closes

        // Alt+С as the Russian layout gives it.
        QTest::sendKeyEvent(QTest::Press, dlg, Qt::Key(0x0421), QStringLiteral("С"), Qt::AltModifier);
        QTest::sendKeyEvent(QTest::Release, dlg, Qt::Key(0x0421), QStringLiteral("С"), Qt::AltModifier);
        // A mnemonic clicks the button as the eye can follow: a moment later.
        EXPECT_TRUE(gui::waitFor([&] { return QFileInfo::exists(saved); }));
        // The file holds the text of the label plus a final line end, in UTF-8, whatever the code
        // page of the statement was.
        EXPECT_EQ(readAll(saved), (expected.join('\n') + '\n').toUtf8());
        EXPECT_TRUE(dlg->isVisible());
        activate(dlg); // the message took the activation away
        {
            // The disk is full for this one key press. The report saved before must come through
            // the failed write unchanged.
            const ScopedFullDisk full;
            QTest::keyClick(dlg, Qt::Key_C, Qt::AltModifier); // the same key with the Latin layout
        }
        EXPECT_EQ(readAll(saved), (expected.join('\n') + '\n').toUtf8());
        // One name with this word means that the failed write left no temporary file behind. The
        // filter leaves out the other contents of the program folder.
        EXPECT_EQ(leftovers(pf.path()).filter("отчет"), QStringList{"отчет.txt"});
        EXPECT_TRUE(dlg->isVisible());
        DialogScript::pressOn(*r.dialog, Qt::Key_Return);
        EXPECT_FALSE(dlg->isVisible());
    });
    script.expect(saveAs(saved));
    script.expect(message("Отчет сохранен в файл '" + saved + "'."));
    script.expect(saveAs(saved));
    script.expect([&](DialogService::Request &r) {
        EXPECT_TRUE(texts(r).contains("Не удалось записать файл")) << texts(r).toStdString();
        EXPECT_TRUE(texts(r).contains("нет места на диске")) << texts(r).toStdString();
        EXPECT_TRUE(texts(r).contains("Отчет не сохранен.")) << texts(r).toStdString();
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
    });
    press(reg.get(), Qt::Key_Z, Qt::AltModifier);
    // Six dialogs: the card, the report, the choice of a file and its success message, then the
    // choice again and the failure.
    EXPECT_EQ(script.shown(), 6);
    EXPECT_EQ(reg->DataSet->recordCount(), 1);
}

// A report longer than the screen scrolls: its last line can be reached, and the buttons stay.
TEST_F(ExchangeUi, ALongImportReportScrolls)
{
    QList<Doc> docs{incoming("1", "13.03.2015", "10.00", "16.03.2015", kLuch)};
    // One good document and 150 without dates, numbered 100 to 249, give a report of more than 150
    // lines.
    for (int i = 0; i < 150; ++i)
        docs << incoming(QString::number(100 + i), "13.03.2015", "1.00", "", kLuch);
    const QString path = statement(docs);
    auto reg = openRegister();
    DialogScript script;
    script.expect([&](DialogService::Request &r) {
        auto *card = qobject_cast<StatementImportCard *>(r.dialog);
        ASSERT_NE(card, nullptr);
        NamedChild<CaptionedMemo>(card, "ePATH2")->setPlainText(path);
        press(card, Qt::Key_Return, Qt::ControlModifier);
    });
    script.expect([&](DialogService::Request &r) {
        auto *dlg = r.dialog;
        auto *label = NamedChild<QLabel>(dlg, "lText1");
        auto *scroll = NamedChild<QScrollArea>(dlg, "sbReport");
        ASSERT_TRUE(label && scroll);
        EXPECT_TRUE(label->text().endsWith("строка 4815: документ № 249 без даты списания и поступления не загружен "
                                           "(дата 13.03.2015, сумма 1,00)"))
            << label->text().right(200).toStdString();
        // The label keeps its full height while the dialog is held to the screen, so the rest of
        // the text is reached by scrolling and not cut off.
        EXPECT_GE(label->height(), label->heightForWidth(label->width()));
        EXPECT_LE(dlg->height(), QGuiApplication::primaryScreen()->availableGeometry().height());
        EXPECT_TRUE(NamedChild<QPushButton>(dlg, "bClose")->isVisible());
        // Tab from "Закрыть" reaches the text; the keys scroll it to its end.
        QScrollBar *bar = scroll->verticalScrollBar();
        EXPECT_GT(bar->maximum(), 0);
        DialogScript::pressOn(*dlg, Qt::Key_Tab);
        DialogScript::pressOn(*dlg, Qt::Key_Tab);
        EXPECT_EQ(dlg->focusWidget(), scroll);
        // The limit of 100 ends the loop if PageDown does not scroll, and the check after it then
        // fails instead of the test running for ever.
        for (int i = 0; i < 100 && bar->value() < bar->maximum(); ++i)
            DialogScript::pressOn(*dlg, Qt::Key_PageDown);
        EXPECT_EQ(bar->value(), bar->maximum());
        DialogScript::pressOn(*dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible());
    });
    press(reg.get(), Qt::Key_Z, Qt::AltModifier);
    // The 150 documents without dates are in the report but not in the register, which holds the
    // one good document.
    EXPECT_EQ(reg->DataSet->recordCount(), 1);
}
