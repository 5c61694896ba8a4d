/*
 * Opens the program's message dialogs and file browsers and answers them from inside while the
 * calling function is still blocked. A test queues its answers in a DialogScript, then calls a
 * Show function or a picker; the answer checks the live dialog and closes it, and the call then
 * returns the result that the test compares. Answers must be queued before the call and in the
 * order in which the dialogs appear. Loops build a new script for each case, because its
 * destructor is what reports answers that were not used.
 */
#include "DialogScript.h"

#include "app/AppData.h"
#include "common/FileMessages.h"
#include "uikit/CancelDialog.h"
#include "uikit/CloseDialog.h"
#include "uikit/ErrorDialog.h"
#include "uikit/YesNoDialog.h"

#include "uikit/ProgramLook.h"
#include "support/GuiHelpers.h"
#include "support/NamedChild.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QLocale>
#include <QLabel>
#include <QMessageBox>
#include <QFileSystemModel>
#include <QAbstractProxyModel>
#include <QTest>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Records a failure and returns null for a dialog of another type. EXPECT is used because the
// ASSERT macros return without a value and so do not compile in a function that returns one.
MessageDialog *asBase(DialogService::Request &request)
{
    auto *dlg = qobject_cast<MessageDialog *>(request.dialog);
    EXPECT_NE(dlg, nullptr);
    return dlg;
}

} // namespace

// Enter presses the focused button, which is the default button; Esc always answers "Нет".
TEST(DialogTest, YesNoKeysFollowDefaultButton)
{
    // defaultButton 0 means bYes and 1 means bNo. The row with button 0 and Escape is the one that
    // shows Esc does not follow the default: bYes has the focus, yet the answer is false.
    struct Case {
        int defaultButton;
        Qt::Key key;
        bool expected;
    } cases[] = {
        {0, Qt::Key_Return, true},  {1, Qt::Key_Return, false}, {1, Qt::Key_Enter, false},
        {0, Qt::Key_Escape, false}, {1, Qt::Key_Escape, false}, {0, Qt::Key_Space, true},
    };
    for (const Case &c : cases) {
        // Packs both inputs into one number for the failure text: button 1 with Return, whose key
        // code is 16777220, is traced as 16778220.
        SCOPED_TRACE(c.defaultButton * 1000 + int(c.key));
        DialogScript script;
        script.expect([&](DialogService::Request &request) {
            MessageDialog *dlg = asBase(request);
            auto *bYes = NamedChild<QPushButton>(dlg, "bYes");
            auto *bNo = NamedChild<QPushButton>(dlg, "bNo");
            ASSERT_TRUE(bYes && bNo);
            ASSERT_TRUE(dlg->isVisible());
            EXPECT_TRUE(bYes->isVisible());
            EXPECT_TRUE(bNo->isVisible());
            // The message dialogs share one set of three buttons and hide those they do not use,
            // so the child exists here and only its visibility is tested.
            EXPECT_FALSE(NamedChild<QPushButton>(dlg, "bClose")->isVisible());
            EXPECT_EQ(dlg->focusWidget(), c.defaultButton == 0 ? bYes : bNo);
            DialogScript::pressOn(*dlg, c.key);
            // Checked inside the answer, so it proves that the key itself closed the dialog,
            // before the blocked call has returned.
            EXPECT_FALSE(dlg->isVisible());
        });
        EXPECT_EQ(ShowYesNo(0, nullptr, "", "Удалить", "", c.defaultButton), c.expected);
    }
}

// Information and cancel dialogs have one button; Esc and Enter both close them with OK.
TEST(DialogTest, CloseAndCancelHaveOneButtonAndCloseOnEsc)
{
    for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return}) {
        DialogScript script;
        QString closeCaption, cancelCaption;
        int closeResult = -1, cancelResult = -1;
        // Builds one answer for each dialog, with the same checks but its own places to store the
        // caption and the result. These are variables of the loop body, so they are still alive
        // when the Show calls below run the answers.
        auto check = [&](QString &caption, int &result) {
            return [&](DialogService::Request &request) {
                MessageDialog *dlg = asBase(request);
                auto *bClose = NamedChild<QPushButton>(dlg, "bClose");
                ASSERT_TRUE(bClose);
                EXPECT_FALSE(NamedChild<QPushButton>(dlg, "bYes")->isVisible());
                EXPECT_FALSE(NamedChild<QPushButton>(dlg, "bNo")->isVisible());
                EXPECT_TRUE(bClose->isVisible());
                EXPECT_EQ(dlg->focusWidget(), bClose);
                caption = bClose->text();
                DialogScript::pressOn(*dlg, key);
                EXPECT_FALSE(dlg->isVisible());
                // Read after the key press, because the dialog gets its result code only when it
                // closes.
                result = dlg->result();
            };
        };
        script.expect(check(closeCaption, closeResult)).expect(check(cancelCaption, cancelResult));
        ShowClose(nullptr, "Данные выгружены");
        ShowCancel(nullptr, "Запрет");
        EXPECT_EQ(closeCaption, "Закрыть");
        EXPECT_EQ(cancelCaption, "Отмена");
        // Esc must give mrOk too, although a plain QDialog answers it with a rejection. The
        // starting value -1 would remain if an answer had not run to its end.
        EXPECT_EQ(closeResult, MessageDialog::mrOk);
        EXPECT_EQ(cancelResult, MessageDialog::mrOk);
    }
}

TEST(DialogTest, FixedSizesAndFont)
{
    DialogScript script;
    script.expect([](DialogService::Request &request) {
        MessageDialog *dlg = asBase(request);
        auto *pEnd = NamedChild<QFrame>(dlg, "pEnd");
        auto *bYes = NamedChild<QPushButton>(dlg, "bYes");
        ASSERT_TRUE(pEnd && bYes);
        EXPECT_EQ(dlg->size(), QSize(388, 108));
        EXPECT_TRUE(dlg->windowTitle().isEmpty());
        EXPECT_EQ(dlg->font(), ProgramLook::uiFont());
        EXPECT_EQ(dlg->font().pointSize(), 8);
        EXPECT_EQ(pEnd->height(), 34);
        // QRect::bottom() is the last row inside the rectangle, not the one after it. In a dialog
        // 108 high the panel covers rows 74 to 107, so it touches the lower edge.
        EXPECT_EQ(pEnd->geometry().bottom(), 107);
        // Coordinates are relative to the button's parent. The first button ends at 105 + 81 =
        // 186, which leaves a gap of 20 before the second at 206.
        EXPECT_EQ(bYes->geometry(), QRect(105, 6, 81, 25));
        EXPECT_EQ(NamedChild<QPushButton>(dlg, "bNo")->geometry(), QRect(206, 6, 81, 25));
        EXPECT_EQ(bYes->toolTip(), "Да");
        DialogScript::pressOn(*dlg, Qt::Key_Escape);
    });
    ShowYesNo(0, nullptr, "a", "b", "c", 1);
}

// One text fills the whole text panel; more texts stand on their fixed rows.
TEST(DialogTest, SingleTextAndThreeLineLayouts)
{
    DialogScript script;
    script.expect([](DialogService::Request &request) {
        MessageDialog *dlg = asBase(request);
        auto *lText1 = NamedChild<QLabel>(dlg, "lText1");
        ASSERT_TRUE(lText1);
        // The label's geometry is given in its parent's coordinates, so it equals the panel's own
        // rect, which starts at 0, 0, when the label covers the whole panel.
        EXPECT_EQ(lText1->geometry(), NamedChild<QFrame>(dlg, "Panel1")->rect());
        EXPECT_EQ(lText1->alignment(), Qt::AlignCenter);
        EXPECT_FALSE(NamedChild<QLabel>(dlg, "lText2")->isVisible());
        EXPECT_FALSE(NamedChild<QLabel>(dlg, "lText3")->isVisible());
        DialogScript::pressOn(*dlg, Qt::Key_Escape);
    });
    script.expect([](DialogService::Request &request) {
        MessageDialog *dlg = asBase(request);
        auto *lText1 = NamedChild<QLabel>(dlg, "lText1");
        auto *lText2 = NamedChild<QLabel>(dlg, "lText2");
        ASSERT_TRUE(lText1 && lText2);
        // The rows are 19 apart: the first takes 8 to 20 and the second starts at 27.
        EXPECT_EQ(lText1->geometry(), QRect(6, 8, 370, 13));
        EXPECT_EQ(lText2->geometry(), QRect(6, 27, 370, 13));
        EXPECT_EQ(lText1->text(), "Заменить");
        EXPECT_EQ(lText2->text(), "файл");
        EXPECT_TRUE(lText2->isVisible());
        DialogScript::pressOn(*dlg, Qt::Key_Escape);
    });
    // Text 2 alone stays on the middle row.
    script.expect([](DialogService::Request &request) {
        MessageDialog *dlg = asBase(request);
        auto *lText2 = NamedChild<QLabel>(dlg, "lText2");
        ASSERT_TRUE(lText2);
        // Being the single text is not enough to fill the panel: that layout is for text 1 alone.
        // Here text 1 is empty and text 2 keeps the row it has in the layout with more lines.
        EXPECT_TRUE(NamedChild<QLabel>(dlg, "lText1")->text().isEmpty());
        EXPECT_EQ(lText2->text(), "Удалить");
        EXPECT_EQ(lText2->geometry(), QRect(6, 27, 370, 13));
        DialogScript::pressOn(*dlg, Qt::Key_Escape);
    });
    // The calls run in the order of the three answers above; swapping two of them would check a
    // layout against the wrong texts.
    ShowYesNo(0, nullptr, "Запрет", "", "", 0);
    ShowYesNo(0, nullptr, "Заменить", "файл", "", 0);
    ShowYesNo(0, nullptr, "", "Удалить", "", 0);
}

// A card taller than the part of the window it is centred over stays inside the window, above
// and below; one taller than the window is centred as before.
TEST(DialogTest, PlacedDialogStaysInsideTheAnchorsWindow)
{
    QWidget window;
    window.setGeometry(100, 100, 600, 400);
    QWidget anchor(&window);
    anchor.setGeometry(0, 300, 600, 100); // the lower quarter
    window.show();
    const QRect outer = window.frameGeometry();
    // The height that the window system adds for title bar and borders; it may be zero. The
    // window's value is used for the dialogs below, whose y() counts from the top of the frame
    // while their height does not include it.
    const int frame = outer.height() - window.height();
    // Measured from the top of the window and without a frame, plain centring puts the 80 high
    // card at 310 to 390, which fits. The 300 high one would cover 200 to 500 and the 390 high one
    // 155 to 545, both past the lower edge at 400, so they have to move up.
    for (int height : {80, 300, 390}) {
        SCOPED_TRACE(height);
        QWidget dlg;
        dlg.setWindowFlag(Qt::Dialog);
        dlg.resize(200, height);
        PlaceDialog(&dlg, &anchor, 0);
        EXPECT_GE(dlg.y(), outer.top());
        EXPECT_LE(dlg.y() + height + frame, outer.top() + outer.height());
    }
    QWidget tall;
    tall.setWindowFlag(Qt::Dialog);
    tall.resize(200, 900);
    PlaceDialog(&tall, &anchor, 0);
    const QPoint o = anchor.mapToGlobal(QPoint(0, 0));
    // No position keeps 900 inside a window of 400, so the plain centring stands: the top lies 400
    // above the anchor's top, even though that is above the window.
    EXPECT_EQ(tall.y(), o.y() + (100 - 900) / 2);
}

TEST(DialogTest, PlaceDialogByPositionCode)
{
    QWidget window;
    window.setGeometry(100, 100, 600, 400);
    QWidget anchor(&window);
    anchor.setGeometry(50, 40, 500, 300);
    window.show();
    const QPoint o = anchor.mapToGlobal(QPoint(0, 0));

    YesNoDialog dlg(&window, "a", "", "");
    const QSize s = dlg.frameGeometry().size();
    // Code 0 centres both ways. For a card of 388 by 108 without a frame that is 56 right of and
    // 96 below the anchor's corner.
    PlaceDialog(&dlg, &anchor, 0);
    EXPECT_EQ(dlg.frameGeometry().topLeft(), QPoint(o.x() + (500 - s.width()) / 2, o.y() + (300 - s.height()) / 2));
    PlaceDialog(&dlg, &anchor, 1);
    // Code 1 keeps the vertical centring but sets the card 11 short of the anchor's right edge:
    // 500 - 388 - 11 = 101 from the left for the same card.
    EXPECT_EQ(dlg.frameGeometry().topLeft(), QPoint(o.x() + 500 - s.width() - 11, o.y() + (300 - s.height()) / 2));
    // Any other code centres vertically and leaves the left edge alone.
    dlg.move(7, 9);
    PlaceDialog(&dlg, &anchor, 5);
    EXPECT_EQ(dlg.frameGeometry().topLeft(), QPoint(7, o.y() + (300 - s.height()) / 2));

    // Shown over the anchor, the dialog stays where it was placed.
    DialogScript script;
    // This is a new dialog made by ShowYesNo, not dlg. The size measured on dlg still serves
    // because the message dialogs have a fixed size whatever their texts.
    script.expect([&](DialogService::Request &request) {
        EXPECT_EQ(request.dialog->frameGeometry().topLeft(),
                  QPoint(o.x() + 500 - s.width() - 11, o.y() + (300 - s.height()) / 2));
        DialogScript::pressOn(*request.dialog, Qt::Key_Escape);
    });
    ShowYesNo(1, &anchor, "x", "", "", 1);
}

TEST(DialogTest, ErrorDialogThroughDataModuleSink)
{
    QTemporaryDir dir;
    AppData dm(dir.path());
    // The data module has no dialog of its own here: its ShowError passes the text to this sink,
    // and the sink calls the free function that opens the dialog.
    dm.setErrorSink([](const QString &text) { ShowError(text); });
    DialogScript script;
    script.expect([](DialogService::Request &request) {
        auto *dlg = qobject_cast<ErrorDialog *>(request.dialog);
        ASSERT_NE(dlg, nullptr);
        auto *lText1 = NamedChild<QLabel>(dlg, "lText1");
        ASSERT_TRUE(lText1);
        EXPECT_EQ(lText1->text(), "База данных не соответствует");
        EXPECT_EQ(lText1->geometry(), NamedChild<QFrame>(dlg, "Panel1")->rect());
        EXPECT_EQ(NamedChild<QPushButton>(dlg, "bClose")->text(), "Отмена");
        DialogScript::pressOn(*dlg, Qt::Key_Escape);
        EXPECT_FALSE(dlg->isVisible());
    });
    dm.ShowError("База данных не соответствует");
    // The call is synchronous, so the dialog has been shown and answered by now. Zero would mean
    // that the text did not get from the module to the sink.
    EXPECT_EQ(script.shown(), 1);
}

// The core's file messages come in the program's own message dialog: no caption, the text, one
// Russian button "Закрыть" that Esc and Enter press.
TEST(DialogTest, FileMessagesShowInTheCloseDialog)
{
    InstallFileMessageDialog();
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        DialogScript script;
        script.expect([key](DialogService::Request &request) {
            EXPECT_EQ(request.kind, DialogService::Request::Message);
            EXPECT_EQ(request.caption, "Файл не найден");
            EXPECT_TRUE(request.dialog->windowTitle().isEmpty());
            QStringList buttons;
            // The hidden buttons are children of the dialog as well, so they are filtered out by
            // visibility; otherwise their captions would join the list.
            for (const QPushButton *b : request.dialog->findChildren<QPushButton *>())
                if (b->isVisibleTo(request.dialog))
                    buttons << b->text();
            EXPECT_EQ(buttons, QStringList{"Закрыть"});
            DialogScript::pressOn(*request.dialog, key);
            EXPECT_FALSE(request.dialog->isVisible());
        });
        FileMessages::show("Файл не найден");
        EXPECT_EQ(script.shown(), 1);
    }
    // The handler is set through a static function and would outlive this test, so it is removed
    // for the tests that run after it.
    FileMessages::setHandler(nullptr);
}

TEST(DialogTest, PickersAnswerThroughService)
{
    DialogScript script;
    script.expect([](DialogService::Request &request) {
        EXPECT_EQ(request.kind, DialogService::Request::Folder);
        EXPECT_TRUE(request.dialog->isVisible());
        // The answer writes the path into the request instead of driving the browser, and the
        // picker is expected to return exactly that.
        request.path = "/tmp/backup";
    });
    script.expect([](DialogService::Request &request) {
        EXPECT_EQ(request.kind, DialogService::Request::OpenFile);
        EXPECT_EQ(request.filter, "*.txt");
        DialogScript::pressOn(*request.dialog, Qt::Key_Escape);
    });
    EXPECT_EQ(DialogService::getExistingDirectory(nullptr, "Папка", "/tmp"), "/tmp/backup");
    // Esc leaves the request without a path, and a cancelled picker reports that as an empty
    // string.
    EXPECT_TRUE(DialogService::getOpenFileName(nullptr, "Файл", "/tmp", "*.txt").isEmpty());
}

// The browsers open near the proposed path: its folder, or the nearest one above it that exists
// (the exchange folder may not be made yet), with the proposed name filled in; their kinds of
// entries are Russian.
TEST(DialogTest, PickersOpenAtTheProposedPathsFolderInRussian)
{
    QTemporaryDir dir;
    const QString existing = dir.path();
    // proposed is what the caller asks for and folder is where the browser must open. For
    // /buffer/sub/klient_bank.txt under the temporary folder neither buffer nor sub exists, so the
    // search climbs two levels and ends at the temporary folder itself.
    const struct {
        const char *what;
        DialogService::Request::Kind kind;
        QString proposed;
        QString folder;
        QString name;
    } cases[] = {
        {"a file in an existing folder", DialogService::Request::SaveFile, existing + "/klient_bank.txt", existing,
         "klient_bank.txt"},
        {"a file in a missing folder", DialogService::Request::SaveFile, existing + "/buffer/sub/klient_bank.txt",
         existing, "klient_bank.txt"},
        {"a file to open in a missing folder", DialogService::Request::OpenFile, existing + "/buffer/kl_to_1c.txt",
         existing, "kl_to_1c.txt"},
        {"an existing folder", DialogService::Request::Folder, existing, existing, ""},
        {"a missing folder", DialogService::Request::Folder, existing + "/backup", existing, ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        DialogScript script;
        script.expect([&](DialogService::Request &request) {
            EXPECT_EQ(request.kind, c.kind);
            // The request keeps the proposed path unchanged; the climb to an existing folder shows
            // only in the browser's own directory below.
            EXPECT_EQ(request.directory, c.proposed);
            auto *picker = qobject_cast<QFileDialog *>(request.dialog);
            ASSERT_NE(picker, nullptr);
            EXPECT_EQ(picker->directory().absolutePath(), c.folder);
            if (c.kind == DialogService::Request::SaveFile) {
                // value(0) gives an empty string when nothing is selected, so a missing name fails
                // the comparison instead of reading past the end of the list.
                EXPECT_EQ(QFileInfo(picker->selectedFiles().value(0)).fileName(), c.name);
            }
            DialogScript::pressOn(*request.dialog, Qt::Key_Escape);
        });
        if (c.kind == DialogService::Request::SaveFile)
            DialogService::getSaveFileName(nullptr, QString(), c.proposed, "*.txt");
        else if (c.kind == DialogService::Request::OpenFile)
            DialogService::getOpenFileName(nullptr, QString(), c.proposed, "*.txt");
        else
            DialogService::getExistingDirectory(nullptr, QString(), c.proposed);
    }
    // These are Qt's own context and source texts, and a lookup finds a translation only when both
    // match exactly. The second keeps %1 as the place for the file's extension.
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "Folder"), "Папка");
    EXPECT_EQ(QCoreApplication::translate("QAbstractFileIconProvider", "%1 File").arg("txt"), "Файл txt");
}

// The browsers write file sizes in Russian units, in the size column of the browser itself.
TEST(DialogTest, BrowsersWriteSizesInRussian)
{
    // Units step by 1024 and the decimal sign is a comma. 2048 + 512 is 2560 bytes, or 2,5 КБ,
    // while 150 and 120 are written without a decimal. The LL suffixes matter: shifts by 30 and 40
    // would overflow a 32-bit int.
    const struct {
        qint64 bytes;
        const char *text;
    } cases[] = {
        {0, "0 байт"},           {1023, "1023 байт"},    {1024, "1,0 КБ"},
        {2048 + 512, "2,5 КБ"},  {150 * 1024, "150 КБ"}, {3 * 1024 * 1024 / 2, "1,5 МБ"},
        {120LL << 30, "120 ГБ"}, {5LL << 40, "5,0 ТБ"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DialogService::fileSizeText(c.bytes), c.text) << c.bytes;

    QTemporaryDir dir;
    QFile file(dir.filePath("klient_bank.txt"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(2048, 'x'));
    // Closing writes out the buffered bytes, so the browser finds the full 2048 on disk.
    file.close();
    DialogScript script;
    script.expect([&](DialogService::Request &request) {
        auto *picker = qobject_cast<QFileDialog *>(request.dialog);
        ASSERT_NE(picker, nullptr);
        QAbstractProxyModel *proxy = picker->proxyModel();
        ASSERT_NE(proxy, nullptr);
        auto *files = qobject_cast<QFileSystemModel *>(proxy->sourceModel());
        ASSERT_NE(files, nullptr);
        // Column 1 of QFileSystemModel is the size column. The index belongs to the source model
        // and has to be mapped before the proxy can be asked for it.
        const QModelIndex source = files->index(file.fileName(), 1);
        ASSERT_TRUE(source.isValid());
        // The model collects file details in a background thread, so the size may not be there yet
        // when the dialog opens.
        EXPECT_TRUE(QTest::qWaitFor([&] { return files->size(source) == 2048; }));
        // Read through the proxy, as the view does, because the Russian text is expected there;
        // the source model is used only to find the row and wait for the size.
        EXPECT_EQ(proxy->mapFromSource(source).data().toString(), "2,0 КБ");
        DialogScript::pressOn(*request.dialog, Qt::Key_Escape);
    });
    DialogService::getOpenFileName(nullptr, QString(), file.fileName(), "*.txt");
}

// The browsers write the dates of files in the system's short format: Russian, whatever the
// machine's locale, unless the user chose a format himself; the environment stays as it was.
TEST(DialogTest, BrowsersWriteDatesInRussian)
{
    // An unset variable counts as empty as well, so the test runs only when neither variable
    // overrides the format of dates.
    if (!qEnvironmentVariableIsEmpty("LC_ALL") || !qEnvironmentVariableIsEmpty("LC_TIME"))
        GTEST_SKIP() << "the user's own format";
    // Day 5 and month 10 differ, so a format with the month first would show up as 10.05 or
    // similar.
    EXPECT_EQ(QLocale::system().toString(QDate(2015, 10, 5), QLocale::ShortFormat), "05.10.2015");
}

// A card that closes itself as soon as the pick list it opened is left (a new document whose
// client is not chosen) hands the keyboard back to the window that opened it, and so does a
// single dialog: no window is left without the activation.
TEST(DialogTest, ClosedDialogsGiveTheActivationBackToTheirOwner)
{
    QWidget owner;
    owner.resize(400, 300);
    // The owner must hold the activation before a dialog takes it, or the last check would have
    // nothing to prove.
    ASSERT_TRUE(gui::showActive(owner));
    for (bool nested : {false, true}) {
        SCOPED_TRACE(nested);
        QDialog card(&owner);
        // Declared after its parent on purpose: locals are destroyed in reverse order, so book
        // leaves card's children first. A card destroyed earlier would try to delete a child that
        // lives on the stack.
        QDialog book(&card);
        DialogScript script;
        script.expect([&](DialogService::Request &request) {
            EXPECT_EQ(request.dialog, &card);
            if (!nested) {
                DialogScript::pressOn(card, Qt::Key_Escape);
                return;
            }
            // The second dialog opens while the first answer is still running. That works because
            // the script takes an answer off its queue before calling it, so the Esc press queued
            // below is next in line.
            DialogService::exec(book); // left with Esc below
            card.reject();             // and the card goes with it
        });
        // Queued only for the nested round; in the single one it would be left over and fail the
        // script.
        if (nested)
            script.press(Qt::Key_Escape);
        DialogService::exec(card);
        EXPECT_FALSE(card.isVisible());
        // Activation comes back through window system events after exec() has returned, so it is
        // waited for instead of being tested at once.
        EXPECT_TRUE(gui::waitFor([&] { return QApplication::activeWindow() == &owner; }, 1000));
    }
}
