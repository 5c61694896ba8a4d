#include "DialogScript.h"
#include "support/GuiHelpers.h"
#include "support/ProgramFolder.h"

#include "main/MainWindow.h"
#include "uikit/controls/CaptionedDateEdit.h"
#include "uikit/MessageDialog.h"
#include "service/ui/WorkDateCard.h"
#include "support/NamedChild.h"

#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

WorkDateCard *card(DialogService::Request &request)
{
    auto *c = qobject_cast<WorkDateCard *>(request.dialog);
    EXPECT_NE(c, nullptr);
    return c;
}

void saveWithKeys(QDialog &dlg)
{
    gui::press(&dlg, Qt::Key_Return, Qt::ControlModifier);
}

// The refusal of an empty or unfinished date: one line, the cancel button.
DialogScript::Answer refusal()
{
    return [](DialogService::Request &request) {
        auto *dlg = qobject_cast<MessageDialog *>(request.dialog);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->objectName(), "dlgCancel");
        EXPECT_EQ(NamedChild<QLabel>(dlg, "lText1")->text(), "Рабочая дата  \"   .   .   \"  ?");
        EXPECT_FALSE(NamedChild<QLabel>(dlg, "lText2")->isVisibleTo(dlg));
        DialogScript::pressOn(*dlg, Qt::Key_Escape);
    };
}

class WorkDateCardTest : public ::testing::Test
{
protected:
    ProgramFolder pf;
    MainWindow main{pf.path()};

    void SetUp() override
    {
        // The first activation builds the menu again with today's date: it runs first.
        main.show();
        QApplication::setActiveWindow(&main);
        ASSERT_TRUE(gui::waitFor([&] { return main.FirstActivationDone(); }));
        gui::flushEvents();
        main.SetWorkDate(QDate(2015, 10, 5));
    }
    void TearDown() override { gui::closePopups(); }
};

} // namespace

TEST_F(WorkDateCardTest, ShowsTheDateAndOnlyTheSaveButton)
{
    EXPECT_EQ(WorkDateCard::EmptyDateMessage.size(), 30);
    DialogScript script;
    script.expect([](DialogService::Request &request) {
        WorkDateCard *c = card(request);
        ASSERT_NE(c, nullptr);
        auto *dWorkDate = NamedChild<CaptionedDateEdit>(c, "dWorkDate");
        auto *bSave = NamedChild<QPushButton>(c, "bSave");
        ASSERT_TRUE(dWorkDate && bSave);
        EXPECT_EQ(c->windowTitle(), "  Рабочая дата");
        EXPECT_EQ(dWorkDate->displayText(), "05.10.2015");
        EXPECT_EQ(c->focusWidget(), dWorkDate);
        EXPECT_TRUE(bSave->isVisible());
        EXPECT_EQ(bSave->text(), "Сохранить");
        EXPECT_FALSE(NamedChild<QPushButton>(c, "bCancel")->isVisible());
        EXPECT_FALSE(NamedChild<QFrame>(c, "pLeft")->isVisible());
        DialogScript::pressOn(*c, Qt::Key_Escape);
    });
    main.MenuAction(MainWindow::TopWorkDate, 60)->trigger();
    EXPECT_EQ(script.shown(), 1);
    EXPECT_EQ(main.WorkDate(), QDate(2015, 10, 5));
}

TEST_F(WorkDateCardTest, SaveSetsTheWorkingDateAndTheMenuCaption)
{
    DialogScript script;
    script.expect([](DialogService::Request &request) {
        WorkDateCard *c = card(request);
        ASSERT_NE(c, nullptr);
        gui::retype(NamedChild<CaptionedDateEdit>(c, "dWorkDate"), "29022016");
        saveWithKeys(*c);
        EXPECT_FALSE(c->isVisible());
    });
    main.MenuAction(MainWindow::TopWorkDate, 60)->trigger();
    EXPECT_EQ(main.WorkDate(), QDate(2016, 2, 29));
    EXPECT_EQ(main.TopAction(MainWindow::TopWorkDate)->text(), "29.02.2016");
    // The keyboard is back on the date item.
    EXPECT_TRUE(
        gui::waitFor([&] { return main.menuBar()->activeAction() == main.TopAction(MainWindow::TopWorkDate); }));
}

// An empty date, or one typed only in part or impossible, is refused; the card stays open with
// the focus in the date, and closing it changes nothing.
TEST_F(WorkDateCardTest, EmptyOrUnfinishedDateIsRefused)
{
    for (const char *digits : {"", "1203", "31022016"}) {
        SCOPED_TRACE(digits);
        DialogScript script;
        script.expect([&](DialogService::Request &request) {
            WorkDateCard *c = card(request);
            ASSERT_NE(c, nullptr);
            auto *dWorkDate = NamedChild<CaptionedDateEdit>(c, "dWorkDate");
            ASSERT_TRUE(dWorkDate);
            gui::retype(dWorkDate, digits);
            saveWithKeys(*c);
            EXPECT_TRUE(c->isVisible());
            EXPECT_EQ(c->focusWidget(), dWorkDate);
            DialogScript::pressOn(*c, Qt::Key_Escape);
        });
        script.expect(refusal());
        EXPECT_EQ(WorkDateCard::Execute(main.context(), main), int(WindowBase::mrCancel));
        EXPECT_EQ(main.WorkDate(), QDate(2015, 10, 5));
        EXPECT_EQ(main.TopAction(MainWindow::TopWorkDate)->text(), "05.10.2015");
    }
}

// After the refusal of an empty date the user just types the date: the digits go into the field
// from its start, without Home first, and the card saves it.
TEST_F(WorkDateCardTest, DigitsTypedAfterTheRefusalGoIntoTheDate)
{
    DialogScript script;
    script.expect([&](DialogService::Request &request) {
        WorkDateCard *c = card(request);
        ASSERT_NE(c, nullptr);
        auto *dWorkDate = NamedChild<CaptionedDateEdit>(c, "dWorkDate");
        ASSERT_TRUE(dWorkDate);
        // Emptied with Backspace from its end, as the user does.
        QTest::keyClick(dWorkDate, Qt::Key_End);
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(dWorkDate, Qt::Key_Backspace);
        ASSERT_TRUE(dWorkDate->value().isNull());
        script.expect([](DialogService::Request &r) {
            // The message takes the focus from the card, as a window does.
            r.dialog->activateWindow();
            QApplication::setActiveWindow(r.dialog);
            refusal()(r);
        });
        saveWithKeys(*c);
        QApplication::setActiveWindow(c);
        ASSERT_EQ(c->focusWidget(), dWorkDate);
        QTest::keyClicks(dWorkDate, "01022016");
        EXPECT_EQ(dWorkDate->displayText(), "01.02.2016");
        saveWithKeys(*c);
        EXPECT_FALSE(c->isVisible());
    });
    main.MenuAction(MainWindow::TopWorkDate, 60)->trigger();
    EXPECT_EQ(main.WorkDate(), QDate(2016, 2, 1));
}
