// The installer's window and its message dialog, real widgets on the offscreen platform.

#include "SetupMedia.h"

#include "uikit/controls/CaptionedEdit.h"
#include "gui/DialogScript.h"
#include "setup/ui/SetupWindow.h"
#include "setup/ui/SetupMessageDialog.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <gtest/gtest.h>

using Setup::SetupWindow;

TEST(SetupMessageDialogTest, SizeFollowsTheMessageAndTheButtonSet)
{
    EXPECT_EQ(SetupMessageDialog::DialogSize(QString(20, 'x'), SetupMessageDialog::SetYesNo), QSize(400, 120));
    EXPECT_EQ(SetupMessageDialog::DialogSize(QString(100, 'x'), SetupMessageDialog::SetOk), QSize(400, 140));
    EXPECT_EQ(SetupMessageDialog::DialogSize(QString(10, 'x'), SetupMessageDialog::SetOk), QSize(150, 120));
    EXPECT_EQ(SetupMessageDialog::DialogSize(QString(40, 'x'), SetupMessageDialog::SetOkCancel), QSize(280, 120));
    EXPECT_EQ(SetupMessageDialog::DialogSize(QString(10, 'x'), SetupMessageDialog::SetYesNoCancel), QSize(300, 120));

    SetupMessageDialog three(nullptr, "Сохранить?", "", SetupMessageDialog::SetYesNoCancel,
                             SetupMessageDialog::FocusCancel);
    three.show();
    const int c = three.width() / 2;
    EXPECT_EQ(three.bNo->geometry().center().x(), c - 1 + (75 % 2));
    EXPECT_EQ(three.bYes->geometry().right() + 1, three.bNo->x() - 10);
    EXPECT_EQ(three.bCancel->x(), three.bNo->geometry().right() + 1 + 10);
    EXPECT_FALSE(three.bOk->isVisible());
    EXPECT_EQ(three.focusWidget(), three.bCancel);

    EXPECT_EQ(SetupDialogs::ErrorText("Access violation. Exception 1.Файл занят"), "Файл занят");
    EXPECT_EQ(SetupDialogs::ErrorText("Файл занят"), "Файл занят");
}

TEST(SetupMessageDialogTest, EscapeIsNoAndTheQuestionStartsOnNo)
{
    DialogScript script;
    script.expect([](DialogService::Request &r) {
        auto *dlg = qobject_cast<SetupMessageDialog *>(r.dialog);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->focusWidget(), dlg->bNo);
        EXPECT_EQ(dlg->lDlgOk->text(), "Продолжить установку");
        EXPECT_EQ(dlg->width(), 400);
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
    });
    script.press(Qt::Key_Return); // Enter on the focused "Нет"
    script.expect([](DialogService::Request &r) {
        auto *dlg = qobject_cast<SetupMessageDialog *>(r.dialog);
        QTest::keyClick(dlg->bNo, Qt::Key_Left);
        dlg->bYes->click();
    });
    EXPECT_FALSE(SetupDialogs::Ask(nullptr, "Продолжить установку", QString(), SetupMessageDialog::FocusNo));
    EXPECT_FALSE(SetupDialogs::Ask(nullptr, "Продолжить установку", QString(), SetupMessageDialog::FocusNo));
    EXPECT_TRUE(SetupDialogs::Ask(nullptr, "Продолжить установку", QString(), SetupMessageDialog::FocusNo));
}

TEST(SetupWizardTest, TheFirstPageFollowsThePathAndNoChangesNothing)
{
    SetupMedia media;
    SetupContext c = media.context();
    c.root = media.path();
    SetupWindow w(c);
    w.show();
    EXPECT_EQ(w.windowTitle(), "  Vesk · Банк от 05.10.2015");
    EXPECT_EQ(w.size(), QSize(494, 355));
    EXPECT_EQ(w.ePath->text(), media.path() + "/Radur");
    EXPECT_EQ(w.pcWizard->currentWidget(), w.tsStart);
    EXPECT_TRUE(w.bNext->isEnabled());
    EXPECT_EQ(w.bNext->text(), "Установить");

    // Letter by letter: the analysis runs after every key, the button follows the last one.
    w.ePath->clear();
    w.ePath->setFocus();
    QTest::keyClicks(w.ePath, "tmp");
    EXPECT_EQ(w.lProgVers->text(), "Каталог установки Программы ... ?");
    EXPECT_EQ(w.lProgTodo->text(), "Установка невозможна");
    EXPECT_FALSE(w.bNext->isEnabled());
    w.ePath->clear();
    QTest::keyClicks(w.ePath, media.path());
    EXPECT_EQ(w.lProgVers->text(), "Каталог установки Программы не пуст");
    EXPECT_FALSE(w.bNext->isEnabled());
    QTest::keyClicks(w.ePath, "/new");
    EXPECT_EQ(w.lProgVers->text(), "");
    EXPECT_TRUE(w.bNext->isEnabled());

    {
        DialogScript script;
        script.press(Qt::Key_Return); // "Нет" has the focus
        w.bNext->click();
    }
    EXPECT_EQ(w.pcWizard->currentWidget(), w.tsStart);
    EXPECT_TRUE(w.bNext->isEnabled());
    EXPECT_TRUE(w.bCancel->isEnabled());
    EXPECT_FALSE(QFileInfo::exists(media.path() + "/new"));

    // Ins on the path opens the folder browser; the chosen folder replaces the path.
    {
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            EXPECT_EQ(r.kind, DialogService::Request::Folder);
            r.path = media.path() + "/fb";
        });
        w.ePath->setFocus();
        QTest::keyClick(w.ePath, Qt::Key_Insert);
    }
    EXPECT_EQ(w.ePath->text(), media.path() + "/fb");
    EXPECT_EQ(w.lProgVers->text(), "Каталог установки Программы не пуст");

    // The arrow keys move between the buttons.
    w.ePath->setText(media.path() + "/new");
    w.bCancel->setFocus();
    QTest::keyClick(w.bCancel, Qt::Key_Left);
    EXPECT_EQ(w.focusWidget(), w.bNext);
    // Enter on a button presses it.
    {
        DialogScript script;
        script.press(Qt::Key_Escape);
        QTest::keyClick(w.bNext, Qt::Key_Return);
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
        SetupWindow w(c);
        w.show();
        DialogScript script;
        script.expect([](DialogService::Request &r) {
            auto *dlg = qobject_cast<SetupMessageDialog *>(r.dialog);
            dlg->bYes->click();
        });
        w.bNext->click();
        EXPECT_EQ(w.pcWizard->currentWidget(), w.tsFinish);
        EXPECT_TRUE(w.runSucceeded());
        EXPECT_TRUE(w.mProgress->toPlainText().endsWith("Ярлык для запуска Программы на Рабочем столе\n · Vesk · "
                                                        "Банк.desktop"))
            << w.mProgress->toPlainText().toStdString();
        EXPECT_EQ(w.bNext->text(), "Готово");
        EXPECT_EQ(w.focusWidget(), w.bNext);
        EXPECT_FALSE(w.bCancel->isEnabled());
        QTest::keyClick(&w, Qt::Key_Escape); // Cancel is off: Esc does nothing
        EXPECT_TRUE(w.isVisible());
        w.bNext->click();
        EXPECT_FALSE(w.isVisible());
    }
    SetupWindow w(c);
    w.show();
    EXPECT_EQ(w.ePath->text(), install);
    EXPECT_EQ(w.lProgVers->text(), "содержит программу версии от 05.10.2015");
    EXPECT_EQ(w.bNext->text(), "Обновить");
    // The database went missing after the analysis: the update stops before replacing anything.
    QFile::remove(install + "/data/radur.fdb");
    DialogScript script;
    script.expect([](DialogService::Request &r) { qobject_cast<SetupMessageDialog *>(r.dialog)->bYes->click(); });
    w.bNext->click();
    EXPECT_FALSE(w.runSucceeded());
    EXPECT_TRUE(w.mProgress->toPlainText().endsWith("\n\n · Не обновлено")) << w.mProgress->toPlainText().toStdString();
    // A failure does not end on "Готово": the button says it closes the wizard, and does.
    EXPECT_EQ(w.bNext->text(), "Закрыть");
    EXPECT_EQ(w.focusWidget(), w.bNext);
    w.bNext->click();
    EXPECT_FALSE(w.isVisible());
}
