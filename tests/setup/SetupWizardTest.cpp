// The installer's window and its message dialog, real widgets on the offscreen platform.

#include "SetupMedia.h"

#include "uikit/controls/CaptionedEdit.h"
#include "gui/DialogScript.h"
#include "setup/ui/SetupWindow.h"
#include "setup/ui/SetupMessageDialog.h"
#include "support/NamedChild.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using Setup::SetupWindow;

// The static size calculation is tested first with no dialog built, then the button layout on a
// dialog that is really shown.
TEST(SetupMessageDialogTest, SizeFollowsTheMessageAndTheButtonSet)
{
    // The button set weighs on the width as well as the text: 20 letters with Yes/No give 400,
    // while 40 letters with OK/Cancel give only 280. With OK alone, going from 10 to 100 letters
    // widens the dialog from 150 to 400 and adds 20 to its height.
    EXPECT_EQ(SetupMessageDialog::DialogSize(QString(20, 'x'), SetupMessageDialog::SetYesNo), QSize(400, 120));
    EXPECT_EQ(SetupMessageDialog::DialogSize(QString(100, 'x'), SetupMessageDialog::SetOk), QSize(400, 140));
    EXPECT_EQ(SetupMessageDialog::DialogSize(QString(10, 'x'), SetupMessageDialog::SetOk), QSize(150, 120));
    EXPECT_EQ(SetupMessageDialog::DialogSize(QString(40, 'x'), SetupMessageDialog::SetOkCancel), QSize(280, 120));
    EXPECT_EQ(SetupMessageDialog::DialogSize(QString(10, 'x'), SetupMessageDialog::SetYesNoCancel), QSize(300, 120));

    SetupMessageDialog three(nullptr, "Сохранить?", "", SetupMessageDialog::SetYesNoCancel,
                             SetupMessageDialog::FocusCancel);
    // show() returns at once, unlike exec(), so the test can go on to measure. It has to come
    // before the checks below, because a child of a window that is not shown reports isVisible()
    // as false whatever its own state.
    three.show();
    const int c = three.width() / 2;
    // QRect::center() rounds down, so an odd and an even button width give different centres. With
    // a width of 75 the term is 1 and the expected centre is c itself: in a dialog 300 wide, the
    // button covers 113 to 187 and its centre is 150. An even width would give c - 1.
    EXPECT_EQ(NamedChild<QPushButton>(&three, "bNo")->geometry().center().x(), c - 1 + (75 % 2));
    // QRect::right() is the last pixel inside the button, hence the + 1 before the gap of 10 is
    // counted.
    EXPECT_EQ(NamedChild<QPushButton>(&three, "bYes")->geometry().right() + 1,
              NamedChild<QPushButton>(&three, "bNo")->x() - 10);
    EXPECT_EQ(NamedChild<QPushButton>(&three, "bCancel")->x(),
              NamedChild<QPushButton>(&three, "bNo")->geometry().right() + 1 + 10);
    // The unused button still exists as a child and is only hidden, so it can be looked up by name
    // in this set too.
    EXPECT_FALSE(NamedChild<QPushButton>(&three, "bOk")->isVisible());
    // focusWidget() names the child that would get the keys even when the window is not the active
    // one, which hasFocus() would require.
    EXPECT_EQ(three.focusWidget(), NamedChild<QPushButton>(&three, "bCancel"));

    // Everything up to and including "Exception 1." is cut off; a text without that prefix comes
    // back whole.
    EXPECT_EQ(SetupDialogs::ErrorText("Access violation. Exception 1.Файл занят"), "Файл занят");
    EXPECT_EQ(SetupDialogs::ErrorText("Файл занят"), "Файл занят");
}

TEST(SetupMessageDialogTest, EscapeIsNoAndTheQuestionStartsOnNo)
{
    // The three answers are queued before the first question, because each Ask returns only once
    // its dialog has been answered. They are used in order: Escape, Enter on "Нет", a click on
    // "Да".
    DialogScript script;
    script.expect([](DialogService::Request &r) {
        auto *dlg = qobject_cast<SetupMessageDialog *>(r.dialog);
        // A failed ASSERT leaves only this lambda, not the test.
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->focusWidget(), NamedChild<QPushButton>(dlg, "bNo"));
        EXPECT_EQ(NamedChild<QLabel>(dlg, "lDlgOk")->text(), "Продолжить установку");
        // The question has 20 letters, which with Yes/No gives the same 400 as the size
        // calculation.
        EXPECT_EQ(dlg->width(), 400);
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
    });
    script.press(Qt::Key_Return); // Enter on the focused "Нет"
    script.expect([](DialogService::Request &r) {
        auto *dlg = qobject_cast<SetupMessageDialog *>(r.dialog);
        QTest::keyClick(NamedChild<QPushButton>(dlg, "bNo"), Qt::Key_Left);
        NamedChild<QPushButton>(dlg, "bYes")->click();
    });
    EXPECT_FALSE(SetupDialogs::Ask(nullptr, "Продолжить установку", QString(), SetupMessageDialog::FocusNo));
    EXPECT_FALSE(SetupDialogs::Ask(nullptr, "Продолжить установку", QString(), SetupMessageDialog::FocusNo));
    EXPECT_TRUE(SetupDialogs::Ask(nullptr, "Продолжить установку", QString(), SetupMessageDialog::FocusNo));
}

TEST(SetupWizardTest, TheFirstPageFollowsThePathAndNoChangesNothing)
{
    SetupMedia media;
    SetupContext c = media.context();
    // The path offered at the start is this root plus "/Radur".
    c.root = media.path();
    SetupWindow w(c);
    auto *ePath = NamedChild<CaptionedEdit>(&w, "ePath");
    auto *pcWizard = NamedChild<QStackedWidget>(&w, "pcWizard");
    auto *tsStart = NamedChild<QWidget>(&w, "tsStart");
    auto *bNext = NamedChild<QPushButton>(&w, "bNext");
    auto *lProgVers = NamedChild<QLabel>(&w, "lProgVers");
    auto *bCancel = NamedChild<QPushButton>(&w, "bCancel");
    // The pointers are used unchecked from here on, so a missing widget must end the test now.
    ASSERT_TRUE(ePath && pcWizard && tsStart && bNext && lProgVers && bCancel);
    w.show();
    EXPECT_EQ(w.windowTitle(), "  Vesk · Банк от 05.10.2015");
    EXPECT_EQ(w.size(), QSize(494, 355));
    EXPECT_EQ(ePath->text(), media.path() + "/Radur");
    EXPECT_EQ(pcWizard->currentWidget(), tsStart);
    EXPECT_TRUE(bNext->isEnabled());
    EXPECT_EQ(bNext->text(), "Установить");

    // Letter by letter: the analysis runs after every key, the button follows the last one.
    ePath->clear();
    ePath->setFocus();
    // A path without a leading slash is refused as an installation folder.
    QTest::keyClicks(ePath, "tmp");
    EXPECT_EQ(lProgVers->text(), "Каталог установки Программы ... ?");
    EXPECT_EQ(NamedChild<QLabel>(&w, "lProgTodo")->text(), "Установка невозможна");
    EXPECT_FALSE(bNext->isEnabled());
    ePath->clear();
    QTest::keyClicks(ePath, media.path());
    EXPECT_EQ(lProgVers->text(), "Каталог установки Программы не пуст");
    EXPECT_FALSE(bNext->isEnabled());
    // The keys are added to the text already there, giving a folder that does not exist yet: the
    // label empties and the button comes on.
    QTest::keyClicks(ePath, "/new");
    EXPECT_EQ(lProgVers->text(), "");
    EXPECT_TRUE(bNext->isEnabled());

    {
        // The script must exist before the click, which opens the question; the braces end it
        // before the next script is made.
        DialogScript script;
        script.press(Qt::Key_Return); // "Нет" has the focus
        bNext->click();
    }
    EXPECT_EQ(pcWizard->currentWidget(), tsStart);
    EXPECT_TRUE(bNext->isEnabled());
    EXPECT_TRUE(bCancel->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(media.path() + "/new"));

    // Ins on the path opens the folder browser; the chosen folder replaces the path.
    {
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            EXPECT_EQ(r.kind, DialogService::Request::Folder);
            // The path written into the request is what the browser returns as the user's choice.
            r.path = media.path() + "/fb";
        });
        ePath->setFocus();
        QTest::keyClick(ePath, Qt::Key_Insert);
    }
    EXPECT_EQ(ePath->text(), media.path() + "/fb");
    EXPECT_EQ(lProgVers->text(), "Каталог установки Программы не пуст");

    // The arrow keys move between the buttons.
    ePath->setText(media.path() + "/new");
    // The path names the absent folder again, so the button is enabled; a disabled one could not
    // take the focus from the arrow key.
    bCancel->setFocus();
    QTest::keyClick(bCancel, Qt::Key_Left);
    EXPECT_EQ(w.focusWidget(), bNext);
    // Enter on a button presses it.
    {
        DialogScript script;
        script.press(Qt::Key_Escape);
        QTest::keyClick(bNext, Qt::Key_Return);
        // Exactly one question proves that Enter pressed the button; Escape then answered "Нет".
        EXPECT_EQ(script.shown(), 1);
    }
}

TEST(SetupWizardTest, InstallThenUpdateWriteTheirLogAndEndOnDone)
{
    SetupMedia media;
    SetupContext c = media.context();
    c.root = media.path();
    const QString install = media.path() + "/Radur";
    {
        // The block destroys the first window, so the second one below analyses the folder afresh
        // and finds the program installed.
        SetupWindow w(c);
        auto *bNext = NamedChild<QPushButton>(&w, "bNext");
        auto *mProgress = NamedChild<QPlainTextEdit>(&w, "mProgress");
        ASSERT_TRUE(bNext && mProgress);
        w.show();
        DialogScript script;
        script.expect([](DialogService::Request &r) {
            auto *dlg = qobject_cast<SetupMessageDialog *>(r.dialog);
            NamedChild<QPushButton>(dlg, "bYes")->click();
        });
        // The question and the whole installation run inside this click, so the checks after it
        // already see the final page.
        bNext->click();
        EXPECT_EQ(NamedChild<QStackedWidget>(&w, "pcWizard")->currentWidget(), NamedChild<QWidget>(&w, "tsFinish"));
        EXPECT_TRUE(w.runSucceeded());
        EXPECT_TRUE(mProgress->toPlainText().endsWith("Ярлык для запуска Программы на Рабочем столе\n · Vesk · "
                                                      "Банк.desktop"))
            << mProgress->toPlainText().toStdString();
        EXPECT_EQ(bNext->text(), "Готово");
        EXPECT_EQ(w.focusWidget(), bNext);
        EXPECT_FALSE(NamedChild<QPushButton>(&w, "bCancel")->isEnabled());
        QTest::keyClick(&w, Qt::Key_Escape); // Cancel is off: Esc does nothing
        EXPECT_TRUE(w.isVisible());
        // On the last page the same button closes the window instead of starting a run.
        bNext->click();
        EXPECT_FALSE(w.isVisible());
    }
    SetupWindow w(c);
    auto *bNext = NamedChild<QPushButton>(&w, "bNext");
    auto *mProgress = NamedChild<QPlainTextEdit>(&w, "mProgress");
    ASSERT_TRUE(bNext && mProgress);
    w.show();
    EXPECT_EQ(NamedChild<CaptionedEdit>(&w, "ePath")->text(), install);
    EXPECT_EQ(NamedChild<QLabel>(&w, "lProgVers")->text(), "содержит программу версии от 05.10.2015");
    EXPECT_EQ(bNext->text(), "Обновить");
    // The database went missing after the analysis: the update stops before replacing anything.
    QFile::remove(install + "/data/radur.fdb");
    DialogScript script;
    script.expect([](DialogService::Request &r) { NamedChild<QPushButton>(r.dialog, "bYes")->click(); });
    bNext->click();
    EXPECT_FALSE(w.runSucceeded());
    // The two line breaks require an empty line between the run's messages and the closing one.
    EXPECT_TRUE(mProgress->toPlainText().endsWith("\n\n · Не обновлено")) << mProgress->toPlainText().toStdString();
    // A failure does not end on "Готово": the button says it closes the wizard, and does.
    EXPECT_EQ(bNext->text(), "Закрыть");
    EXPECT_EQ(w.focusWidget(), bNext);
    bNext->click();
    EXPECT_FALSE(w.isVisible());
}
