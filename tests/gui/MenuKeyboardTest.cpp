// The menu bar from the keyboard as the desktop convention has it: Alt (pressed and released) and
// F10 reach it from anywhere in the main window.

#include "DialogScript.h"
#include "support/GuiHelpers.h"
#include "support/ProgramFolder.h"

#include "main/MainWindow.h"
#include "data/ProgramDatasets.h"
#include "documents/ui/DocumentListWindow.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

class MenuKeyboard : public ::testing::Test
{
protected:
    ProgramFolder pf;
    MainWindow w{pf.path()};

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
        w.RunMenuItem(MainWindow::TopDocuments, 10);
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
    ASSERT_TRUE(onBarWithoutDropDown(MainWindow::TopDocuments));
    key(Qt::Key_Escape); // back where the keyboard was
    ASSERT_EQ(QApplication::focusWidget(), inList);

    QTest::keyClick(inList, Qt::Key_F10);
    gui::flushEvents();
    EXPECT_TRUE(onBarWithoutDropDown(MainWindow::TopDocuments));
}

TEST_F(MenuKeyboard, F10ReachesTheMenuBarAgainAfterEscLeftItInTheEmptyWindow)
{
    // At start the bar has the keyboard; Esc leaves it with nothing highlighted. With no window
    // open the bar keeps the focus (there is no other widget to give it back to), and F10 must
    // still bring the highlight back, as Alt does.
    ASSERT_TRUE(onBarWithoutDropDown(MainWindow::TopDocuments));
    key(Qt::Key_Escape);
    ASSERT_EQ(bar()->activeAction(), nullptr);
    ASSERT_TRUE(w.isVisible()); // Esc on the bar must not have asked the closing question

    key(Qt::Key_F10);
    EXPECT_TRUE(onBarWithoutDropDown(MainWindow::TopDocuments));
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
    w.ReturnToMenu(MainWindow::TopReports, 10);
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

namespace
{

// The items of the menu that open a list, chosen again while their list is open.
struct ListItem {
    const char *caption;
    int top;
    int id;
    bool offersAtOpening; // the backup window offers a new copy first
};

const ListItem kListItems[] = {
    {"Документы", MainWindow::TopDocuments, 10, false},     {"Назн.платежа", MainWindow::TopRefBooks, 10, false},
    {"Корр.счета", MainWindow::TopRefBooks, 20, false},     {"КБК", MainWindow::TopRefBooks, 30, false},
    {"ОКТМО", MainWindow::TopRefBooks, 40, false},          {"Клиенты", MainWindow::TopRefBooks, 50, false},
    {"Справочник БИК", MainWindow::TopRefBooks, 70, false}, {"Резерв", MainWindow::TopService, 10, true},
    {"Архивы", MainWindow::TopService, 20, false},          {"Удалить данные", MainWindow::TopService, 30, false},
};

void PrintTo(const ListItem &item, std::ostream *out)
{
    *out << item.caption;
}

class ListChosenAgain : public MenuKeyboard, public ::testing::WithParamInterface<ListItem>
{
protected:
    // F10 and Enter on the widget that has the keyboard: the item "Документы" from the bar.
    void documentsFromTheBar()
    {
        key(Qt::Key_F10);
        ASSERT_TRUE(onBarWithoutDropDown(MainWindow::TopDocuments));
        key(Qt::Key_Return);
        gui::flushEvents();
    }
};

} // namespace

// The document list lives in the main window, whose menu stays within reach: chosen again, the
// item brings the open list back with the keyboard, its rows and its keys (a second list built
// beside it found the dataset closed by the first as it went: an empty list, deaf to the keys,
// and "Набор данных не открыт" on Ins). A list in a window of its own keeps the keyboard: the menu
// bar is out of reach while it is open.
TEST_P(ListChosenAgain, TheOpenListKeepsWorking)
{
    const ListItem item = GetParam();
    ASSERT_TRUE(QDir().mkpath(pf.filePath("backup")));
    ASSERT_TRUE(QDir().mkpath(pf.filePath("archive")));
    ASSERT_EQ(w.MenuAction(item.top, item.id)->text().remove(QLatin1Char('&')), QString::fromUtf8(item.caption));

    if (item.top == MainWindow::TopDocuments) {
        ASSERT_NO_FATAL_FAILURE(documentsFromTheBar());
        auto *list = qobject_cast<DocumentListWindow *>(w.ChildWindow());
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(gui::waitFor([&] { return list->isAncestorOf(QApplication::focusWidget()); }));
        QWidget *inList = QApplication::focusWidget();

        ASSERT_NO_FATAL_FAILURE(documentsFromTheBar());
        gui::flushEvents();
        EXPECT_EQ(w.ChildWindow(), list);
        EXPECT_EQ(w.findChildren<DocumentListWindow *>().size(), 1);
        EXPECT_TRUE(w.dm().qRADUR.isOpen());
        EXPECT_TRUE(gui::waitFor([&] { return QApplication::focusWidget() == inList; }))
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "(none)");

        // Ins answers: the chooser of the new document's kind, not an error.
        QString shown;
        DialogScript script;
        script.expect([&](DialogService::Request &request) {
            shown = request.dialog->objectName();
            DialogScript::pressOn(*request.dialog, Qt::Key_Escape);
        });
        key(Qt::Key_Insert);
        EXPECT_TRUE(gui::waitFor([&] { return script.shown() == 1; }));
        EXPECT_NE(shown, "dlgError");
        return;
    }

    QPointer<QDialog> listWindow;
    bool stayed = false;
    DialogScript script;
    // The backup window offers a copy as soon as it is shown, before it is handed over here.
    if (item.offersAtOpening)
        script.press(Qt::Key_Escape);
    script.expect([&](DialogService::Request &request) {
        listWindow = request.dialog;
        QApplication::setActiveWindow(request.dialog);
        gui::flushEvents();
        QWidget *inList = QApplication::focusWidget();
        ASSERT_NE(inList, nullptr);
        // F10 and Alt with the list open: the menu bar stays out of reach, the list keeps the keys.
        QTest::keyClick(inList, Qt::Key_F10);
        gui::flushEvents();
        alt(inList);
        EXPECT_EQ(bar()->activeAction(), nullptr);
        EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
        EXPECT_EQ(QApplication::activeModalWidget(), request.dialog);
        EXPECT_EQ(QApplication::focusWidget(), inList);
        stayed = request.dialog->isVisible();
        DialogScript::pressOn(*request.dialog, Qt::Key_Escape);
    });
    w.RunMenuItem(item.top, item.id);
    gui::flushEvents();
    EXPECT_TRUE(stayed);
    EXPECT_TRUE(listWindow.isNull() || !listWindow->isVisible());
}

INSTANTIATE_TEST_SUITE_P(MenuLists, ListChosenAgain, ::testing::ValuesIn(kListItems),
                         [](const ::testing::TestParamInfo<ListItem> &p) {
                             return "Top" + std::to_string(p.param.top) + "Item" + std::to_string(p.param.id);
                         });
