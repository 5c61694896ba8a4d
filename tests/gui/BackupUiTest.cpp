#include "ServiceUiFixture.h"

#include "uikit/controls/CaptionedEdit.h"
#include "service/BackupCopies.h"
#include "service/ui/BackupCard.h"
#include "service/ui/BackupWindow.h"
#include "support/NamedChild.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QTest>
#include <QMenu>
#include <QTableWidget>
#include <QToolButton>

using namespace service_ui;

namespace
{

class BackupUiTest : public ServiceUiTest
{
protected:
    void SetUp() override
    {
        ServiceUiTest::SetUp();
        ASSERT_TRUE(QDir().mkpath(pf.filePath("backup")));
    }
    QString proposed() { return BackupCopies(main->appData()).ProposedName(); }
    // Gives the copy the time the restore question shows: 05.10.2015 17:00.
    void stamp(const QString &fileName)
    {
        QFile f(pf.filePath("backup/" + fileName));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2015, 10, 5), QTime(17, 0)), QFileDevice::FileModificationTime));
    }
    QStringList rows(BackupWindow &fm)
    {
        QStringList out;
        auto *g = NamedChild<QTableWidget>(&fm, "g");
        for (int r = 0; g && r < g->rowCount(); ++r)
            out << (g->item(r, 0) ? g->item(r, 0)->text() : QString());
        return out;
    }
    // The card of the offer at opening or of Ins.
    static BackupCard *card(DialogService::Request &request)
    {
        auto *c = qobject_cast<BackupCard *>(request.dialog);
        EXPECT_NE(c, nullptr) << DialogService::describe(*request.dialog).join(" | ").toStdString();
        return c;
    }
};

} // namespace

TEST_F(BackupUiTest, EnterAtOpeningMakesTheBackupAndClosesTheWindow)
{
    const QString name = proposed();
    DialogScript script;
    script
        .expect([&](DialogService::Request &request) {
            BackupCard *c = card(request);
            ASSERT_NE(c, nullptr);
            auto *bSave = NamedChild<QPushButton>(c, "bSave");
            ASSERT_TRUE(bSave);
            EXPECT_EQ(c->windowTitle(), "");
            EXPECT_EQ(NamedChild<QLabel>(c, "lTitle")->text(), "Создать резервную копию данных");
            EXPECT_EQ(NamedChild<CaptionedEdit>(c, "eBackName")->text(), name);
            EXPECT_EQ(NamedChild<QLabel>(c, "lExt")->text(), ".fdb");
            EXPECT_EQ(bSave->text(), "Создать");
            EXPECT_EQ(NamedChild<QPushButton>(c, "bCancel")->text(), "Отмена");
            // At opening the focus is on "Создать": Enter alone makes the copy.
            EXPECT_EQ(c->focusWidget(), bSave);
            DialogScript::pressOn(*c, Qt::Key_Return);
        })
        .expect(message("dlgClose", "Резервная копия данных создана", name + ".fdb"));

    BackupWindow fm(main->context(), *main);
    EXPECT_EQ(fm.windowTitle(), "  Резервные копии данных");
    EXPECT_EQ(rows(fm), QStringList({""}));
    ASSERT_TRUE(gui::showActive(fm));
    EXPECT_TRUE(gui::waitFor([&] { return !fm.isVisible(); }));
    EXPECT_EQ(script.shown(), 2);
    EXPECT_TRUE(QFileInfo(pf.filePath("backup/" + name + ".fdb")).isFile());
    expectWorking();
}

TEST_F(BackupUiTest, SecondBackupInTheHourAsksBeforeReplacing)
{
    ASSERT_TRUE(BackupCopies(main->appData(), &main->dm()).Create(proposed()).done);
    const QString name = proposed();
    DialogScript script;
    script
        .expect([&](DialogService::Request &request) {
            BackupCard *c = card(request);
            ASSERT_NE(c, nullptr);
            DialogScript::pressOn(*c, Qt::Key_Return);
            // "Нет": the card stays open with the name editable; another name makes a new copy.
            EXPECT_TRUE(c->isVisible());
            activate(c);
            gui::retype(NamedChild<CaptionedEdit>(c, "eBackName"), "second");
            gui::press(c, Qt::Key_Return, Qt::ControlModifier);
        })
        .expect(question("", "Заменить резервную копию данных", "", false))
        .expect(message("dlgClose", "Резервная копия данных создана", "second.fdb"));

    BackupWindow fm(main->context(), *main);
    ASSERT_TRUE(gui::showActive(fm));
    EXPECT_TRUE(gui::waitFor([&] { return !fm.isVisible(); }));
    EXPECT_EQ(script.shown(), 3);
    EXPECT_EQ(BackupCopies(main->appData()).List(), QStringList({name + ".fdb", "second.fdb"}));
}

TEST_F(BackupUiTest, CancelledOfferLeavesTheListAndTheKeysWork)
{
    BackupCopies copies(main->appData(), &main->dm());
    ASSERT_TRUE(copies.Create("a_copy").done);
    ASSERT_TRUE(copies.Create("b_copy").done);
    stamp("a_copy.fdb");
    addClient("LATER");

    DialogScript script;
    script.press(Qt::Key_Escape); // the offer
    BackupWindow fm(main->context(), *main);
    auto *g = NamedChild<QTableWidget>(&fm, "g");
    ASSERT_TRUE(g);
    ASSERT_TRUE(gui::showActive(fm));
    ASSERT_TRUE(gui::waitFor([&] { return script.shown() == 1; }));
    gui::flushEvents();
    EXPECT_TRUE(fm.isVisible());
    // The last (newest) copy selected; the pop-up menu has the three actions.
    EXPECT_EQ(rows(fm), QStringList({"a_copy.fdb", "b_copy.fdb"}));
    EXPECT_EQ(fm.SelectedName(), "b_copy.fdb");
    QStringList menu;
    for (QAction *a : NamedChild<QMenu>(&fm, "pmGrid")->actions())
        menu << a->text();
    EXPECT_EQ(menu, QStringList({"Создать", "Восстановить", "Удалить"}));
    EXPECT_EQ(NamedChild<QToolButton>(&fm, "tbOpe")->text(), "Восстановить");

    // Backspace restores after the warning that names the copy and its time; the later client is
    // gone and the program goes on.
    g->setFocus();
    g->selectRow(0);
    script
        .expect(question("Внимание!!! Текущие данные будут удалены.", "Восстановить данные из резервной копии",
                         "a_copy.fdb от 05.10.2015 17:00?", true))
        .expect(message("dlgClose", "База данных восстановлена из резервной копии", "a_copy.fdb"));
    activate(&fm);
    gui::press(&fm, Qt::Key_Backspace);
    EXPECT_EQ(script.shown(), 3);
    EXPECT_EQ(clients(), 0);
    expectWorking();

    // "Нет" to the warning changes nothing.
    addClient("KEEP");
    script.expect(question("Внимание!!! Текущие данные будут удалены.", "Восстановить данные из резервной копии",
                           "a_copy.fdb от 05.10.2015 17:00?", false));
    activate(&fm);
    gui::press(&fm, Qt::Key_Backspace);
    EXPECT_EQ(clients(), 1);

    // Del deletes the selected copy after asking; the list is built again. The restore left the
    // former data as a copy of its own, and the list on the restored copy.
    const QString safety = proposed() + "_до_восстановления.fdb";
    EXPECT_EQ(rows(fm), QStringList({"a_copy.fdb", "b_copy.fdb", safety}));
    EXPECT_EQ(fm.SelectedName(), "a_copy.fdb");
    g->selectRow(1);
    script.expect(question("", "Удалить резервную копию данных", "b_copy.fdb", true));
    activate(&fm);
    gui::press(&fm, Qt::Key_Delete);
    EXPECT_EQ(rows(fm), QStringList({"a_copy.fdb", safety}));
    EXPECT_EQ(fm.SelectedName(), safety);
    EXPECT_EQ(script.shown(), 5);

    // Ins offers a new copy with the focus on "Отмена".
    script.expect([](DialogService::Request &request) {
        BackupCard *c = card(request);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->focusWidget(), NamedChild<QPushButton>(c, "bCancel"));
        DialogScript::pressOn(*c, Qt::Key_Return); // Enter on "Отмена"
    });
    activate(&fm);
    gui::press(&fm, Qt::Key_Insert);
    EXPECT_EQ(script.shown(), 6);
    EXPECT_EQ(rows(fm), QStringList({"a_copy.fdb", safety}));
    activate(&fm);
    gui::press(&fm, Qt::Key_Escape);
    EXPECT_FALSE(fm.isVisible());
}

// The list keeps the row the user stands on: an operation acts on the copy chosen, and the list
// afterwards stands where the user expects it, not on its last row.
TEST_F(BackupUiTest, ListKeepsTheChosenRowAndHomeEndAndPagesMove)
{
    BackupCopies copies(main->appData(), &main->dm());
    ASSERT_TRUE(copies.Create("a_real").done);
    stamp("a_real.fdb");
    QStringList names{"a_real.fdb"};
    for (int i = 1; i <= 20; ++i) {
        const QString name = QString("c%1.fdb").arg(i, 2, 10, QChar('0'));
        QFile f(pf.filePath("backup/" + name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        names << name;
    }
    addClient("LATER");

    DialogScript script;
    script.press(Qt::Key_Escape); // the offer
    BackupWindow fm(main->context(), *main);
    auto *g = NamedChild<QTableWidget>(&fm, "g");
    ASSERT_TRUE(g);
    ASSERT_TRUE(gui::showActive(fm));
    ASSERT_TRUE(gui::waitFor([&] { return script.shown() == 1; }));
    gui::flushEvents();
    ASSERT_EQ(rows(fm), names);
    EXPECT_EQ(fm.SelectedName(), "c20.fdb");
    g->setFocus();

    // Home, End and the page keys (the list shows 12 rows).
    const struct {
        Qt::Key key;
        const char *row;
    } moves[] = {
        {Qt::Key_Home, "a_real.fdb"}, {Qt::Key_PageDown, "c11.fdb"},  {Qt::Key_PageDown, "c20.fdb"},
        {Qt::Key_PageUp, "c09.fdb"},  {Qt::Key_PageUp, "a_real.fdb"}, {Qt::Key_End, "c20.fdb"},
        {Qt::Key_Down, "c20.fdb"},    {Qt::Key_Up, "c19.fdb"},
    };
    for (const auto &m : moves) {
        QTest::keyClick(g, m.key);
        EXPECT_EQ(fm.SelectedName(), m.row) << QKeySequence(m.key).toString().toStdString();
    }

    // A new copy: the list stands on it.
    g->selectRow(2);
    script.expect([](DialogService::Request &request) {
        BackupCard *c = card(request);
        ASSERT_NE(c, nullptr);
        gui::retype(NamedChild<CaptionedEdit>(c, "eBackName"), "b_new");
        gui::press(c, Qt::Key_Return, Qt::ControlModifier);
    });
    script.expect(message("dlgClose", "Резервная копия данных создана", "b_new.fdb"));
    activate(&fm);
    gui::press(&fm, Qt::Key_Insert);
    EXPECT_EQ(script.shown(), 3);
    EXPECT_EQ(fm.SelectedName(), "b_new.fdb");

    // A deleted copy: the next row, and at the end the one before.
    g->selectRow(3); // c02
    script.expect(question("", "Удалить резервную копию данных", "c02.fdb", true));
    activate(&fm);
    gui::press(&fm, Qt::Key_Delete);
    EXPECT_FALSE(QFileInfo::exists(pf.filePath("backup/c02.fdb")));
    EXPECT_EQ(fm.SelectedName(), "c03.fdb");
    QTest::keyClick(g, Qt::Key_End);
    script.expect(question("", "Удалить резервную копию данных", "c20.fdb", true));
    activate(&fm);
    gui::press(&fm, Qt::Key_Delete);
    EXPECT_EQ(fm.SelectedName(), "c19.fdb");

    // The restore acts on the copy the user stands on, says which, and stays on it.
    QTest::keyClick(g, Qt::Key_Home);
    script
        .expect(question("Внимание!!! Текущие данные будут удалены.", "Восстановить данные из резервной копии",
                         "a_real.fdb от 05.10.2015 17:00?", true))
        .expect([&](DialogService::Request &request) {
            MessageDialog *dlg = messageDialog(request);
            ASSERT_NE(dlg, nullptr);
            EXPECT_EQ(NamedChild<QLabel>(dlg, "lText1")->text(), "База данных восстановлена из резервной копии");
            EXPECT_EQ(NamedChild<QLabel>(dlg, "lText2")->text(), "a_real.fdb");
            EXPECT_EQ(NamedChild<QLabel>(dlg, "lText3")->text(),
                      "Прежние данные: " + proposed() + "_до_восстановления.fdb");
            DialogScript::pressOn(*dlg, Qt::Key_Escape);
        });
    activate(&fm);
    gui::press(&fm, Qt::Key_Backspace);
    EXPECT_EQ(script.shown(), 7);
    EXPECT_EQ(clients(), 0);
    EXPECT_EQ(fm.SelectedName(), "a_real.fdb");
    EXPECT_TRUE(rows(fm).contains(proposed() + "_до_восстановления.fdb"));
    expectWorking();
}

TEST_F(BackupUiTest, EmptyFolderRowDoesNothingAndRefusedCopiesAreShown)
{
    DialogScript script;
    script.press(Qt::Key_Escape);
    BackupWindow fm(main->context(), *main);
    ASSERT_TRUE(gui::showActive(fm));
    ASSERT_TRUE(gui::waitFor([&] { return script.shown() == 1; }));
    gui::flushEvents();
    NamedChild<QTableWidget>(&fm, "g")->setFocus();
    // One empty row: Backspace and Del ask nothing.
    activate(&fm);
    gui::press(&fm, Qt::Key_Backspace);
    activate(&fm);
    gui::press(&fm, Qt::Key_Delete);
    EXPECT_EQ(script.shown(), 1);

    // A copy of another version and a file that is no database: refused, the program goes on.
    {
        BackupCopies copies(main->appData(), &main->dm());
        ASSERT_TRUE(copies.Create("version").done);
        FbConnection db;
        FbConnectParams p;
        p.database = copies.FileOf("version");
        db.open(p);
        db.execute("update S_OFFIC set VER = date '2016-01-01'");
    }
    addClient("KEEP");
    stamp("version.fdb");
    fm.Refill();
    script
        .expect(question("Внимание!!! Текущие данные будут удалены.", "Восстановить данные из резервной копии",
                         "version.fdb от 05.10.2015 17:00?", true))
        .expect(message("dlgError", "База данных другой версии программы"));
    activate(&fm);
    gui::press(&fm, Qt::Key_Backspace);
    EXPECT_EQ(script.shown(), 3);
    EXPECT_EQ(clients(), 1);
    // A refused copy leaves no safety copy behind.
    EXPECT_EQ(rows(fm), QStringList({"version.fdb"}));
    expectWorking();
}

TEST_F(BackupUiTest, DocumentListIsClosedBeforeTheCopy)
{
    main->RunMenuItem(MainWindow::TopDocuments, 10);
    ASSERT_NE(main->ChildWindow(), nullptr);
    DialogScript script;
    script.press(Qt::Key_Return).expect(message("dlgClose", "Резервная копия данных создана", proposed() + ".fdb"));
    BackupWindow fm(main->context(), *main);
    ASSERT_TRUE(gui::showActive(fm));
    EXPECT_TRUE(gui::waitFor([&] { return !fm.isVisible(); }));
    EXPECT_EQ(main->ChildWindow(), nullptr);
    EXPECT_TRUE(main->p1()->isVisible());
    expectWorking();
}

TEST_F(BackupUiTest, MenuItemOpensTheWindowAfterTheFolderCheck)
{
    // "Резерв" with the folder missing: the main window asks to make it, then the window offers a
    // copy; Esc on the offer and on the window.
    ASSERT_TRUE(QDir(pf.filePath("backup")).removeRecursively());
    DialogScript script;
    script.expect([](DialogService::Request &request) { NamedChild<QPushButton>(request.dialog, "bYes")->click(); })
        .expect(message("dlgClose", "", "Каталог создан"))
        // The window offers a copy as soon as it is shown (before it is handed over here).
        .expect([](DialogService::Request &request) {
            EXPECT_EQ(request.dialog->objectName(), "z_Backup_bk");
            DialogScript::pressOn(*request.dialog, Qt::Key_Escape);
        })
        .expect([](DialogService::Request &request) {
            EXPECT_EQ(request.dialog->objectName(), "z_Backup_fm");
            DialogScript::pressOn(*request.dialog, Qt::Key_Escape);
        });
    main->RunMenuItem(MainWindow::TopService, 10);
    EXPECT_EQ(script.shown(), 4);
    EXPECT_TRUE(QFileInfo(pf.filePath("backup")).isDir());
}
