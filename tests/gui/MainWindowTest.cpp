#include "DialogScript.h"
#include "support/GuiHelpers.h"
#include "support/ProgramFolder.h"

#include "main/MainMenuHandlers.h"
#include "main/MainWindow.h"
#include "app/AppData.h"
#include "data/ProgramDatasets.h"
#include "uikit/MessageDialog.h"
#include "support/NamedChild.h"

#include <QAction>
#include <QFontMetricsF>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

namespace
{

// The caption as the user reads it: without the accelerator marks.
QString caption(const QAction *action)
{
    QString text = action->text();
    return text.remove(QLatin1Char('&'));
}

using gui::closePopups;

// Lets the queued work of the window (the return to the menu) run.
void settle()
{
    gui::flushEvents();
}

// Shows the window and waits until its first activation has run.
void startWindow(MainWindow &w)
{
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(gui::waitFor([&] { return w.FirstActivationDone(); }));
    settle();
}

// Expects the error dialog with `text` as its only message and closes it with Esc.
DialogScript::Answer errorDialog(const QString &text)
{
    return [text](DialogService::Request &request) {
        auto *dlg = qobject_cast<MessageDialog *>(request.dialog);
        ASSERT_NE(dlg, nullptr);
        auto *bClose = NamedChild<QPushButton>(dlg, "bClose");
        ASSERT_TRUE(bClose);
        EXPECT_EQ(dlg->objectName(), "dlgError");
        EXPECT_EQ(NamedChild<QLabel>(dlg, "lText1")->text(), text);
        EXPECT_TRUE(bClose->isVisible());
        EXPECT_EQ(bClose->text(), "Отмена");
        DialogScript::pressOn(*dlg, Qt::Key_Escape);
    };
}

// Expects a message dialog of kind `objectName` with `text` on its second line and closes it.
DialogScript::Answer lineTwo(const char *objectName, const QString &text)
{
    return [objectName, text](DialogService::Request &request) {
        auto *dlg = qobject_cast<MessageDialog *>(request.dialog);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->objectName(), objectName);
        EXPECT_EQ(NamedChild<QLabel>(dlg, "lText1")->text(), "");
        EXPECT_EQ(NamedChild<QLabel>(dlg, "lText2")->text(), text);
        DialogScript::pressOn(*dlg, Qt::Key_Escape);
    };
}

// The items the database decides about, and those that stay usable without it.
void expectDataMenus(MainWindow &w, bool enabled)
{
    for (int top : {0, 1, 2})
        EXPECT_EQ(w.TopAction(top)->isEnabled(), enabled) << top;
    for (int id : {10, 20, 30})
        EXPECT_EQ(w.MenuAction(3, id)->isEnabled(), enabled) << id;
    // The separator between "Архивы" and "Удалить данные" goes with them.
    const QList<QAction *> service = w.TopAction(3)->menu()->actions();
    ASSERT_TRUE(service.value(2)->isSeparator());
    EXPECT_EQ(service.value(2)->isEnabled(), enabled);
    for (int top : {3, 4, 5})
        EXPECT_TRUE(w.TopAction(top)->isEnabled()) << top;
    EXPECT_TRUE(w.MenuAction(3, 40)->isEnabled());
    EXPECT_TRUE(w.MenuAction(4, 10)->isEnabled());
}

} // namespace

TEST(MainWindowTest, MenuTreeHasTheItemsAndIds)
{
    ProgramFolder pf(false);
    MainWindow w(pf.path());
    struct Item {
        int top, id;
        const char *caption;
    } items[] = {
        {0, 10, "Документы"},
        {1, 20, "Отчеты"},
        {1, 10, "Ведомость операций"},
        {1, 20, "Оборотная ведомость"},
        {1, 30, "Ведомость по дням"},
        {1, 31, "Ведомость по дням  [Дт]"},
        {1, 32, "Ведомость по дням  [Кт]"},
        {1, 40, "Ведомость по клиентам"},
        {1, 41, "Ведомость по клиентам  [Дт]"},
        {1, 42, "  -  Ведомость сводная"},
        {1, 43, "Ведомость по клиентам  [Кт]"},
        {1, 44, "  -  Ведомость сводная"},
        {1, 50, "Журнал регистрации"},
        {2, 30, "Справочники"},
        {2, 10, "Назн.платежа"},
        {2, 20, "Корр.счета"},
        {2, 30, "КБК"},
        {2, 40, "ОКТМО"},
        {2, 50, "Клиенты"},
        {2, 60, "Организация"},
        {2, 70, "Справочник БИК"},
        {3, 40, "Сервис"},
        {3, 10, "Резерв"},
        {3, 20, "Архивы"},
        {3, 30, "Удалить данные"},
        {3, 40, "Программа"},
        {4, 50, "Справка"},
        {4, 10, "О программе"},
    };
    // The drop-downs' own ids clash with their items' ids (Отчеты 20 and Оборотная ведомость
    // 20): the top items are reached by index.
    const char *tops[] = {"Документы", "Отчеты", "Справочники", "Сервис", "Справка"};
    for (int top = 0; top < 5; ++top)
        EXPECT_EQ(caption(w.TopAction(top)), tops[top]);
    for (const Item &item : items) {
        SCOPED_TRACE(item.top * 100 + item.id);
        const bool isTop = (item.top == 0 || std::string(item.caption) == tops[item.top]);
        QAction *action = isTop ? w.TopAction(item.top) : w.MenuAction(item.top, item.id);
        ASSERT_NE(action, nullptr);
        EXPECT_EQ(caption(action), item.caption);
    }
    // The working date is the last top item, captioned with today's date.
    EXPECT_EQ(w.menuBar()->actions().size(), 6);
    EXPECT_EQ(w.menuBar()->actions().last(), w.TopAction(MainWindow::TopWorkDate));
    EXPECT_EQ(w.TopAction(MainWindow::TopWorkDate)->text(), QDate::currentDate().toString("dd.MM.yyyy"));
    EXPECT_EQ(w.WorkDate(), QDate::currentDate());
    EXPECT_EQ(w.windowTitle(), "  Vesk · Банк    ");
}

// A short name stored with a line break (before the field kept them out) is one line in the title.
TEST(MainWindowTest, TitleShowsTheShortNameOnOneLine)
{
    ProgramFolder pf;
    MainWindow w(pf.path());
    w.SetTitle("ООО\r\n\"Ромашка\"\n");
    EXPECT_EQ(w.windowTitle(), "  Vesk · Банк    ООО \"Ромашка\"");
}

TEST(MainWindowTest, FirstActivationOnGoodDatabaseEnablesMenusAndSetsTitle)
{
    ProgramFolder pf;
    pf.exec("update S_OFFIC set NAMEP = 'ООО \"Ромашка\"', PROGR = 'RADUR'");
    MainWindow w(pf.path());
    int hookCalls = 0;
    w.SetConnectedHook([&](MainWindow &) { ++hookCalls; });
    startWindow(w);
    EXPECT_TRUE(w.appData().Connected());
    EXPECT_EQ(w.windowTitle(), "  Vesk · Банк    ООО \"Ромашка\"");
    expectDataMenus(w, true);
    EXPECT_EQ(hookCalls, 1);
    // The keyboard starts on the menu bar.
    EXPECT_TRUE(w.menuBar()->hasFocus());
    EXPECT_EQ(w.menuBar()->activeAction(), w.TopAction(0));
    // Activating the window again does not connect again.
    w.FormActivate();
    EXPECT_EQ(hookCalls, 1);
    closePopups();
}

TEST(MainWindowTest, FirstActivationRefusedShowsTheReasonAndDisablesDataMenus)
{
    struct Case {
        const char *name;
        std::function<void(ProgramFolder &)> prepare;
        QString message;
    } cases[] = {
        {"version", [](ProgramFolder &pf) { pf.exec("update S_OFFIC set VER = '2015-10-06'"); },
         "База данных другой версии программы"},
        {"program", [](ProgramFolder &pf) { pf.exec("update S_OFFIC set PROGR = 'vesko'"); },
         "База данных другой программы"},
        {"no database", [](ProgramFolder &pf) { QFile::remove(pf.dbPath()); }, "База данных не найдена"},
        {"no ini", [](ProgramFolder &pf) { pf.removeIni(); }, "radur.ini  не найден"},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder pf;
        c.prepare(pf);
        MainWindow w(pf.path());
        int hookCalls = 0;
        w.SetConnectedHook([&](MainWindow &) { ++hookCalls; });
        {
            DialogScript script;
            script.expect(errorDialog(c.message));
            startWindow(w);
        }
        EXPECT_FALSE(w.appData().Connected());
        EXPECT_EQ(w.windowTitle(), "  Vesk · Банк    ");
        expectDataMenus(w, false);
        EXPECT_EQ(hookCalls, 0);
        closePopups();
    }
}

TEST(MainWindowTest, FolderChecks)
{
    struct Case {
        const char *name;
        bool backup;
        QString dir; // ini value; "@" stands for the program folder
        std::vector<DialogScript::Answer> answers;
        bool passes;
        bool existsAfter;
    };
    auto question = [](const char *second, Qt::Key key) {
        return [second, key](DialogService::Request &request) {
            auto *dlg = qobject_cast<MessageDialog *>(request.dialog);
            ASSERT_NE(dlg, nullptr);
            auto *lText1 = NamedChild<QLabel>(dlg, "lText1");
            ASSERT_TRUE(lText1);
            EXPECT_EQ(dlg->objectName(), "dlgYesNo");
            EXPECT_TRUE(lText1->text().startsWith("Каталог /"));
            EXPECT_TRUE(lText1->text().endsWith("/new/sub не существует"));
            EXPECT_EQ(NamedChild<QLabel>(dlg, "lText2")->text(), second);
            EXPECT_EQ(dlg->focusWidget(), NamedChild<QPushButton>(dlg, "bYes"));
            DialogScript::pressOn(*dlg, key);
        };
    };
    std::vector<Case> cases;
    cases.push_back({"backup C:\\", true, "C:\\", {lineTwo("dlgCancel", "Неправильно указан каталог")}, false, false});
    cases.push_back({"archive C:\\", false, "C:\\", {lineTwo("dlgClose", "Неправильно указан каталог")}, false, false});
    cases.push_back({"backup root", true, "/", {lineTwo("dlgCancel", "Неправильно указан каталог")}, false, true});
    cases.push_back({"backup exists", true, "\\backup", {}, true, true});
    // A copy folder that is or holds the data or the program folder: the working database would
    // be listed (and deleted) as a copy.
    const auto overlap = [](const char *objectName, const char *setting, const char *kept) {
        return [=](DialogService::Request &request) {
            auto *dlg = qobject_cast<MessageDialog *>(request.dialog);
            ASSERT_NE(dlg, nullptr);
            auto *lText1 = NamedChild<QLabel>(dlg, "lText1");
            ASSERT_TRUE(lText1);
            EXPECT_EQ(dlg->objectName(), objectName);
            EXPECT_TRUE(lText1->text().contains(QString::fromUtf8(setting))) << lText1->text().toStdString();
            EXPECT_TRUE(lText1->text().contains(QString::fromUtf8(kept))) << lText1->text().toStdString();
            EXPECT_EQ(NamedChild<QLabel>(dlg, "lText2")->text(), "Укажите для копий отдельный каталог.");
            DialogScript::pressOn(*dlg, Qt::Key_Escape);
        };
    };
    cases.push_back({"backup is the data folder",
                     true,
                     "\\data",
                     {overlap("dlgCancel", "(настройка [backup] dir) совпадает с каталогом базы данных", "")},
                     false,
                     true});
    cases.push_back({"archive holds the program",
                     false,
                     "\\",
                     {overlap("dlgClose", "(настройка [archive] dir) совпадает с каталогом программы", "")},
                     false,
                     true});
    cases.push_back({"backup created",
                     true,
                     "\\new\\sub",
                     {question("Создать", Qt::Key_Return), lineTwo("dlgClose", "Каталог создан")},
                     true,
                     true});
    cases.push_back({"archive created",
                     false,
                     "\\new\\sub",
                     {question("Создать?", Qt::Key_Return), lineTwo("dlgClose", "Каталог создан")},
                     true,
                     true});
    cases.push_back({"archive refused", false, "\\new\\sub", {question("Создать?", Qt::Key_Escape)}, false, false});
    // A file where a parent folder should be: creating fails.
    cases.push_back({"backup not created",
                     true,
                     "\\radur.ini\\new\\sub",
                     {[](DialogService::Request &request) { DialogScript::pressOn(*request.dialog, Qt::Key_Return); },
                      lineTwo("dlgClose", "Каталог НЕ создан")},
                     false,
                     false});
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder pf(false);
        pf.writeIni({"[db]", "mode=fbembed", c.backup ? "[backup]" : "[archive]", "dir=" + c.dir});
        QDir(pf.path()).mkpath("data");
        QDir(pf.path()).mkpath("backup");
        MainWindow w(pf.path());
        ASSERT_TRUE(w.appData().config().read());
        const QString folder = c.backup ? w.appData().config().GetBackupDir() : w.appData().config().GetArchiveDir();
        DialogScript script;
        for (auto &answer : c.answers)
            script.expect(answer);
        EXPECT_EQ(c.backup ? w.CheckBackupFolder() : w.CheckArchiveFolder(), c.passes);
        EXPECT_EQ(QDir(folder).exists(), c.existsAfter) << folder.toStdString();
    }
}

// The menu item runs its window only after the folder check has passed.
TEST(MainWindowTest, BackupItemOpensItsWindowOnlyAfterTheFolderCheck)
{
    ProgramFolder pf(false);
    pf.writeIni({"[db]", "mode=fbembed", "[backup]", "dir=C:\\"});
    MainWindow w(pf.path());
    ASSERT_TRUE(w.appData().config().read());
    int opened = 0;
    w.SetMenuHandler(MainWindow::TopService, 10, [&](MainWindow &) { ++opened; });
    {
        DialogScript script;
        script.expect(lineTwo("dlgCancel", "Неправильно указан каталог"));
        w.MenuAction(3, 10)->trigger();
    }
    EXPECT_EQ(opened, 0);
    pf.writeIni({"[db]", "mode=fbembed", "[backup]", "dir=\\backup"});
    QDir(pf.path()).mkpath("backup");
    ASSERT_TRUE(w.appData().config().read());
    w.MenuAction(3, 10)->trigger();
    EXPECT_EQ(opened, 1);
    settle();
    closePopups();
}

// Every item the user can choose opens something: each leaf of the bar and of its drop-downs is
// an item of the menu table with its handler registered.
TEST(MainWindowTest, EveryItemHasWhatItOpens)
{
    ProgramFolder pf(false);
    MainWindow w(pf.path());
    QList<QAction *> leaves;
    std::function<void(const QList<QAction *> &)> walk = [&](const QList<QAction *> &actions) {
        for (QAction *a : actions) {
            if (a->isSeparator())
                continue;
            if (a->menu())
                walk(a->menu()->actions());
            else
                leaves.append(a);
        }
    };
    walk(w.menuBar()->actions());
    EXPECT_EQ(leaves.size(), 23);
    for (const MainMenuItem &item : MainMenuItems()) {
        if (item.kind == MainMenuItem::BarMenu || item.kind == MainMenuItem::SubMenu ||
            item.kind == MainMenuItem::Separator)
            continue;
        SCOPED_TRACE(item.top * 100 + item.id);
        EXPECT_TRUE(leaves.removeOne(w.MenuAction(item.top, item.id)));
        EXPECT_TRUE(w.HasMenuHandler(item.top, item.id));
    }
    EXPECT_TRUE(leaves.isEmpty()) << "every leaf is a row of the table";
}

TEST(MainWindowTest, ClosingAsksAndNoKeepsTheWindow)
{
    ProgramFolder pf(false);
    pf.removeIni();
    MainWindow w(pf.path());
    {
        DialogScript script;
        script.expect(errorDialog("radur.ini  не найден"));
        startWindow(w);
    }
    closePopups();
    auto closing = [](Qt::Key key) {
        return [key](DialogService::Request &request) {
            auto *dlg = qobject_cast<MessageDialog *>(request.dialog);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(dlg->objectName(), "dlgYesNo");
            EXPECT_EQ(NamedChild<QLabel>(dlg, "lText1")->text(), "Завершить работу");
            EXPECT_FALSE(NamedChild<QLabel>(dlg, "lText2")->isVisibleTo(dlg));
            EXPECT_EQ(dlg->focusWidget(), NamedChild<QPushButton>(dlg, "bNo"));
            DialogScript::pressOn(*dlg, key);
        };
    };
    {
        // Esc in the main window asks; Enter on the focused "Нет" keeps the program running
        // and the keyboard goes back to the menu bar.
        DialogScript script;
        script.expect(closing(Qt::Key_Return));
        QApplication::setActiveWindow(&w);
        w.setFocus();
        QTest::keyClick(&w, Qt::Key_Escape);
        EXPECT_EQ(script.shown(), 1);
    }
    settle();
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.menuBar()->hasFocus());
    closePopups();
    {
        DialogScript script;
        script.expect([](DialogService::Request &request) {
            auto *dlg = qobject_cast<MessageDialog *>(request.dialog);
            ASSERT_NE(dlg, nullptr);
            NamedChild<QPushButton>(dlg, "bYes")->click();
        });
        EXPECT_TRUE(w.close());
    }
    EXPECT_FALSE(w.isVisible());
}

// After a window opened from the menu closes, the highlight is back on the item that opened
// it: for (1, 44) "Отчеты" is open, "Ведомость по клиентам" is highlighted with its own
// drop-down open, and there the second "  -  Ведомость сводная" is highlighted.
TEST(MainWindowTest, ReturnToMenuLandsOnTheItemThatWasUsed)
{
    ProgramFolder pf;
    MainWindow w(pf.path());
    startWindow(w);
    ASSERT_TRUE(w.appData().Connected());

    struct Case {
        int top, id;
        int firstLevel;  // id of the highlighted item in the drop-down (0: none open)
        int secondLevel; // id of the highlighted item in the second-level drop-down
    } cases[] = {
        {1, 44, 40, 44}, {1, 31, 30, 31}, {1, 50, 50, 0}, {1, 10, 10, 0}, {2, 60, 60, 0}, {2, 70, 70, 0},
        {3, 40, 40, 0},  {3, 30, 30, 0},  {4, 10, 10, 0}, {5, 60, 0, 0},  {0, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.top * 100 + c.id);
        int calls = 0;
        if (c.id != 0)
            w.SetMenuHandler(c.top, c.id, [&](MainWindow &) { ++calls; });
        if (c.id != 0)
            w.RunMenuItem(c.top, c.id);
        else
            w.ReturnToMenu(0, 0);
        settle();
        EXPECT_EQ(calls, c.id != 0 ? 1 : 0);
        QMenuBar *bar = w.menuBar();
        EXPECT_EQ(bar->activeAction(), w.TopAction(c.top));
        QMenu *menu = w.TopAction(c.top)->menu();
        if (c.firstLevel == 0) {
            if (menu) {
                EXPECT_FALSE(menu->isVisible());
            }
            EXPECT_TRUE(bar->hasFocus());
        } else {
            ASSERT_NE(menu, nullptr);
            EXPECT_TRUE(menu->isVisible());
            EXPECT_EQ(menu->activeAction(), w.MenuAction(c.top, c.firstLevel));
            QMenu *sub = w.MenuAction(c.top, c.firstLevel)->menu();
            if (c.secondLevel == 0) {
                EXPECT_EQ(sub, nullptr);
            } else {
                ASSERT_NE(sub, nullptr);
                EXPECT_TRUE(sub->isVisible());
                EXPECT_EQ(sub->activeAction(), w.MenuAction(c.top, c.secondLevel));
                if (c.id == 44) {
                    EXPECT_EQ(caption(sub->activeAction()), "  -  Ведомость сводная");
                }
            }
        }
        closePopups();
        settle();
    }
}

// The keys the menu leaves to the user work from where the return put them: Enter on the
// highlighted item runs it again.
TEST(MainWindowTest, EnterAfterReturnRunsTheSameItemAgain)
{
    ProgramFolder pf;
    MainWindow w(pf.path());
    startWindow(w);
    int calls = 0;
    w.SetMenuHandler(1, 44, [&](MainWindow &) { ++calls; });
    w.RunMenuItem(1, 44);
    settle();
    QMenu *sub = w.MenuAction(1, 40)->menu();
    ASSERT_TRUE(sub->isVisible());
    QTest::keyClick(sub, Qt::Key_Return);
    settle();
    EXPECT_EQ(calls, 2);
    closePopups();
}

TEST(MainWindowTest, ExceptionInAMenuWindowIsShownLoggedAndTheProgramGoesOn)
{
    ProgramFolder pf(false);
    MainWindow w(pf.path());
    w.SetMenuHandler(2, 10, [](MainWindow &) { throw std::runtime_error("Сбой окна"); });
    {
        DialogScript script;
        script.expect(errorDialog("Сбой окна"));
        w.RunMenuItem(2, 10);
    }
    QFile log(pf.filePath("radur.err"));
    ASSERT_TRUE(log.exists());
    settle();
    closePopups();
}

TEST(MainWindowTest, WorkDateCaptionAndPeriod)
{
    ProgramFolder pf;
    MainWindow w(pf.path());
    startWindow(w);
    closePopups();
    w.SetWorkDate(QDate(2015, 10, 5));
    EXPECT_EQ(w.WorkDate(), QDate(2015, 10, 5));
    EXPECT_EQ(w.TopAction(MainWindow::TopWorkDate)->text(), "05.10.2015");

    // No documents: the period is empty but known from the first question on.
    EXPECT_FALSE(w.PeriodKnown());
    EXPECT_TRUE(w.PeriodStart().isNull());
    EXPECT_TRUE(w.PeriodEnd().isNull());
    EXPECT_TRUE(w.PeriodKnown());
    w.SetPeriodStart(QDate(2015, 1, 1));
    EXPECT_EQ(w.PeriodStart().toDate(), QDate(2015, 1, 1));
    EXPECT_TRUE(w.PeriodEnd().isNull());
}

TEST(MainWindowTest, ChildWindowReplacesTheStartPanel)
{
    ProgramFolder pf;
    MainWindow w(pf.path());
    w.show();
    auto *first = new QWidget;
    QPointer<QWidget> firstGuard(first);
    w.ShowChildWindow(first);
    EXPECT_EQ(w.ChildWindow(), first);
    EXPECT_FALSE(w.p1()->isVisible());
    EXPECT_TRUE(first->isVisible());

    // A second list replaces the first one.
    auto *second = new QWidget;
    w.ShowChildWindow(second);
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(firstGuard.isNull());
    EXPECT_EQ(w.ChildWindow(), second);
    EXPECT_FALSE(w.p1()->isVisible());

    w.CloseChildWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(w.ChildWindow(), nullptr);
    EXPECT_TRUE(w.p1()->isVisible());

    // A child that deletes itself gives the area back as well.
    auto *third = new QWidget;
    w.ShowChildWindow(third);
    delete third;
    EXPECT_EQ(w.ChildWindow(), nullptr);
    EXPECT_TRUE(w.p1()->isVisible());
}

TEST(MainWindowTest, SiteLabelShowsTheAddress)
{
    ProgramFolder pf(false);
    MainWindow w(pf.path());
    auto *lSite = NamedChild<QLabel>(&w, "lSite");
    ASSERT_TRUE(lSite);
    EXPECT_EQ(lSite->text(), "www.radur.example");
    EXPECT_EQ(lSite->toolTip(), "www.radur.example");
    // 108 pixels, wider when the address needs more in the program's font.
    EXPECT_GE(lSite->width(), 108);
    EXPECT_GE(lSite->width(), QFontMetricsF(lSite->font()).horizontalAdvance(lSite->text()));
    EXPECT_EQ(lSite->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(NamedChild<QWidget>(&w, "p2")->height(), 24);
}

// The "Справочники" items open their books in browsing mode and bring the keyboard back to
// the item; "Организация" changes the title with the organisation's name.
TEST(MainWindowTest, ReferenceBookItemsOpenTheirWindows)
{
    ProgramFolder pf;
    MainWindow w(pf.path());
    startWindow(w);
    const struct {
        int id;
        const char *window;
    } books[] = {{10, "TS_NAZNA_fm"}, {20, "TS_SCHET_fm"}, {30, "TS_KBK_fm"}, {40, "TS_OKATO_fm"}, {50, "TS_KLIEN_fm"}};
    for (const auto &b : books) {
        SCOPED_TRACE(b.window);
        {
            DialogScript script;
            script.expect([&](DialogService::Request &request) {
                EXPECT_EQ(request.dialog->objectName(), b.window);
                DialogScript::pressOn(*request.dialog, Qt::Key_Escape);
            });
            w.RunMenuItem(2, b.id);
        }
        settle();
        EXPECT_EQ(w.TopAction(2)->menu()->activeAction(), w.MenuAction(2, b.id));
        closePopups();
        settle();
    }

    {
        DialogScript script;
        script.expect([](DialogService::Request &request) {
            EXPECT_EQ(request.dialog->objectName(), "TS_OFFIC_bk");
            auto *name = request.dialog->findChild<QWidget *>("eNAMEP");
            ASSERT_NE(name, nullptr);
            name->setFocus();
            QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(name, "Lesnik");
            QTest::keyClick(request.dialog->focusWidget(), Qt::Key_Return, Qt::ControlModifier);
        });
        w.RunMenuItem(2, 60);
    }
    settle();
    EXPECT_TRUE(w.windowTitle().endsWith("Lesnik")) << w.windowTitle().toStdString();
    closePopups();
}

// The program ends with the document list open: the list goes while the data module it reads
// is still there, and the start panel is not shown again by a window being destroyed.
TEST(MainWindowTest, EndingWithTheDocumentListOpenFreesTheListFirst)
{
    ProgramFolder pf;
    auto *w = new MainWindow(pf.path());
    startWindow(*w);
    closePopups();
    w->RunMenuItem(MainWindow::TopDocuments, 10);
    settle();
    QPointer<QWidget> list = w->ChildWindow();
    ASSERT_FALSE(list.isNull());
    EXPECT_EQ(list->objectName(), "TBANKS_fm");
    QPointer<ProgramDatasets> dm = &w->dm();
    bool dmAliveWhenListWent = false;
    QObject::connect(list.data(), &QObject::destroyed, [&] { dmAliveWhenListWent = !dm.isNull(); });
    delete w;
    EXPECT_TRUE(list.isNull());
    EXPECT_TRUE(dmAliveWhenListWent);
}
