// The menu bar from the keyboard as the desktop convention has it: Alt (pressed and released) and
// F10 reach it from anywhere in the main window.

#include "DialogScript.h"
#include "support/GuiHelpers.h"
#include "support/ProgramFolder.h"

#include "app/ui/Main_fm_u.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

class MenuKeyboard : public ::testing::Test
{
protected:
    ProgramFolder pf;
    TMain_fm w{pf.path()};

    void SetUp() override
    {
        ASSERT_TRUE(gui::showActive(w));
        ASSERT_TRUE(gui::waitFor([&] { return w.FirstActivationDone(); }));
        gui::flushEvents();
    }
    void TearDown() override { gui::closePopups(); }

    QMenuBar *bar() { return w.menuBar(); }
    // The key on whatever has the keyboard now: an open drop-down, else the focused widget.
    void key(Qt::Key k)
    {
        QWidget *target = QApplication::activePopupWidget();
        if (!target)
            target = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
        QTest::keyClick(target, k);
        gui::flushEvents();
    }
    // Alt pressed and released on `target`, as the user does it.
    static void alt(QWidget *target)
    {
        QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
        QTest::keyRelease(target, Qt::Key_Alt, Qt::NoModifier);
        gui::flushEvents();
    }
    static std::string text(const QAction *a) { return a ? a->text().toStdString() : "(none)"; }
    ::testing::AssertionResult onBarWithoutDropDown(int top)
    {
        if (bar()->hasFocus() && bar()->activeAction() == w.TopAction(top) && !QApplication::activePopupWidget())
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "bar focus " << bar()->hasFocus() << ", highlighted " << text(bar()->activeAction())
               << ", open drop-down " << (QApplication::activePopupWidget() != nullptr);
    }

    // Opens the document list from the menu; `inList` is the widget of the list that has the
    // keyboard.
    void openDocumentList(QWidget *&inList)
    {
        w.RunMenuItem(TMain_fm::TopDocuments, 10);
        ASSERT_TRUE(gui::waitFor([&] { return w.ChildWindow() != nullptr; }));
        gui::flushEvents();
        inList = QApplication::focusWidget();
        ASSERT_NE(inList, nullptr);
        ASSERT_TRUE(w.ChildWindow()->isAncestorOf(inList));
    }
};

} // namespace

TEST_F(MenuKeyboard, AltAndF10ReachTheMenuBarFromTheDocumentList)
{
    QWidget *inList = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDocumentList(inList));

    alt(inList);
    ASSERT_TRUE(onBarWithoutDropDown(TMain_fm::TopDocuments));
    key(Qt::Key_Escape); // back where the keyboard was
    ASSERT_EQ(QApplication::focusWidget(), inList);

    QTest::keyClick(inList, Qt::Key_F10);
    gui::flushEvents();
    EXPECT_TRUE(onBarWithoutDropDown(TMain_fm::TopDocuments));
}

TEST_F(MenuKeyboard, F10ReachesTheMenuBarAgainAfterEscLeftItInTheEmptyWindow)
{
    // At start the bar has the keyboard; Esc leaves it with nothing highlighted. With no window
    // open the bar keeps the focus (there is no other widget to give it back to), and F10 must
    // still bring the highlight back, as Alt does.
    ASSERT_TRUE(onBarWithoutDropDown(TMain_fm::TopDocuments));
    key(Qt::Key_Escape);
    ASSERT_EQ(bar()->activeAction(), nullptr);
    ASSERT_TRUE(w.isVisible()); // Esc on the bar must not have asked the closing question

    key(Qt::Key_F10);
    EXPECT_TRUE(onBarWithoutDropDown(TMain_fm::TopDocuments));
}

// A report card closed from the keyboard puts the keyboard back on its menu item before the main
// window is active again; leaving the menu with Esc then gives it back to the document list, as
// after the user's own Alt.
TEST_F(MenuKeyboard, EscAfterTheReturnToTheMenuGivesTheKeyboardBackToTheList)
{
    QWidget *inList = nullptr;
    ASSERT_NO_FATAL_FAILURE(openDocumentList(inList));

    // Another window holds the activation (no widget of the program has the keyboard) when the
    // return to the menu runs.
    QWidget other;
    ASSERT_TRUE(gui::showActive(other));
    ASSERT_EQ(QApplication::focusWidget(), nullptr);
    w.ReturnToMenu(TMain_fm::TopReports, 10);
    gui::flushEvents();
    other.hide();
    ASSERT_TRUE(gui::showActive(w));
    ASSERT_TRUE(gui::waitFor([&] { return QApplication::activePopupWidget() != nullptr; }));
    gui::flushEvents();

    key(Qt::Key_Escape); // the drop-down closes
    key(Qt::Key_Escape); // the bar is left
    gui::flushEvents();
    EXPECT_EQ(QApplication::focusWidget(), inList);
}
