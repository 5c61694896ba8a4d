#include "ServiceUiFixture.h"

#include "ChoiceKeys.h"

#include "uikit/controls/CaptionedComboBox.h"
#include "uikit/controls/CaptionedEdit.h"
#include "data/ProgramDatasets.h"
#include "service/ui/AboutBox.h"
#include "service/ui/SettingsCard.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QUrl>

using namespace service_ui;

namespace
{

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

SettingsCard *progrCard(DialogService::Request &request)
{
    auto *c = qobject_cast<SettingsCard *>(request.dialog);
    EXPECT_NE(c, nullptr) << DialogService::describe(*request.dialog).join(" | ").toStdString();
    return c;
}

} // namespace

// The database mode is chosen from the keyboard (Down goes on to the next field), and the hint
// says how; the card follows the mode chosen so.
TEST_F(ServiceUiTest, SettingsModeIsChosenFromTheKeyboard)
{
    DialogScript script;
    script.expect([&](DialogService::Request &request) {
        SettingsCard *c = progrCard(request);
        ASSERT_NE(c, nullptr);
        const gui::ChoiceKeysResult keys = gui::checkChoiceKeys(c);
        EXPECT_EQ(keys.checked, QStringList({"cDBMode"}));
        EXPECT_TRUE(keys.faults.isEmpty()) << keys.faults.join("\n").toStdString();
        EXPECT_EQ(c->cDBMode->currentText(), "Встроена в программу");
        c->cDBMode->setFocus();
        QTest::keyClick(c->cDBMode, Qt::Key_Right);
        EXPECT_EQ(c->cDBMode->currentText(), "Клиент-серверный вариант");
        EXPECT_TRUE(c->eDBSrvName->isVisible());
        QTest::keyClick(c->cDBMode, Qt::Key_Space);
        EXPECT_EQ(c->cDBMode->currentText(), "Встроена в программу");
        EXPECT_FALSE(c->eDBSrvName->isVisible());
        DialogScript::pressOn(*c, Qt::Key_Escape);
    });
    main->RunMenuItem(MainWindow::TopService, 40);
}

TEST_F(ServiceUiTest, SettingsCardShowsEveryValueAndFollowsTheMode)
{
    DialogScript script;
    script.expect([&](DialogService::Request &request) {
        SettingsCard *c = progrCard(request);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->windowTitle(), "  Программа");
        EXPECT_EQ(c->eProgDir->text(), QDir::toNativeSeparators(pf.path()));
        EXPECT_TRUE(c->eProgDir->isReadOnly());
        EXPECT_EQ(c->cDBMode->currentText(), "Встроена в программу");
        EXPECT_EQ(c->eDBPath->text(), "\\data\\radur.fdb");
        EXPECT_EQ(c->eBackDir->text(), "\\backup");
        EXPECT_EQ(c->eArchDir->text(), "\\archive");
        EXPECT_EQ(c->eBuffDir->text(), "\\buffer");
        EXPECT_EQ(c->focusWidget(), c->bCancel);
        EXPECT_EQ(c->bSave->text(), "Сохранить");
        // Embedded: no server and port, the database file can be browsed for.
        EXPECT_FALSE(c->eDBSrvName->isVisible());
        EXPECT_FALSE(c->lDBSrvPort->isVisible());
        EXPECT_EQ(c->lDBPath->text(), "Файл базы данных:");
        auto browse = [](CaptionedEdit *e) { return e->findChild<QAction *>("aChoose", Qt::FindDirectChildrenOnly); };
        ASSERT_NE(browse(c->eDBPath), nullptr);
        EXPECT_TRUE(browse(c->eDBPath)->isVisible());
        for (CaptionedEdit *e : {c->eBackDir, c->eArchDir, c->eBuffDir})
            EXPECT_NE(browse(e), nullptr) << e->objectName().toStdString();

        c->cDBMode->setCurrentIndex(1);
        EXPECT_TRUE(c->eDBSrvName->isVisible());
        EXPECT_TRUE(c->eDBSrvPort->isVisible());
        EXPECT_EQ(c->lDBSrvName->text(), "Имя или IP адрес сервера Firebird:");
        EXPECT_EQ(c->lDBPath->text(), "Файл базы данных сервера Firebird:");
        EXPECT_FALSE(browse(c->eDBPath)->isVisible());
        c->cDBMode->setCurrentIndex(0);
        EXPECT_FALSE(c->eDBSrvName->isVisible());
        DialogScript::pressOn(*c, Qt::Key_Escape);
    });
    main->RunMenuItem(MainWindow::TopService, 40);
    EXPECT_EQ(script.shown(), 1);
}

TEST_F(ServiceUiTest, SettingsBrowseStoresFoldersBelowTheProgramFolder)
{
    ASSERT_TRUE(QDir().mkpath(pf.filePath("copies/old")));
    DialogScript script;
    script
        .expect([&](DialogService::Request &request) {
            SettingsCard *c = progrCard(request);
            ASSERT_NE(c, nullptr);
            c->eBackDir->setFocus();
            gui::press(c, Qt::Key_Insert); // Ins presses the browse button
            EXPECT_EQ(c->eBackDir->text(), "\\copies\\old");
            c->eArchDir->setFocus();
            gui::press(c, Qt::Key_Insert);
            EXPECT_EQ(c->eArchDir->text(), QDir::cleanPath(pf.path() + "-archive"));
            DialogScript::pressOn(*c, Qt::Key_Escape);
        })
        .expect([&](DialogService::Request &request) {
            EXPECT_EQ(request.kind, DialogService::Request::Folder);
            EXPECT_EQ(request.caption, "Каталог резервных копий данных:");
            EXPECT_EQ(request.directory, pf.path() + "/backup");
            request.path = pf.filePath("copies/old");
        })
        .expect([&](DialogService::Request &request) {
            // A folder beside the program folder (whose name begins the same) is stored in full.
            request.path = pf.path() + "-archive";
        });
    main->RunMenuItem(MainWindow::TopService, 40);
    EXPECT_EQ(script.shown(), 3);
}

// Backup and archive copies must not go where the program or its database lives: the backup
// copies are deleted from their folder once an archive copy holds them. The card refuses such a
// folder when it is chosen and when the card is saved, and stores nothing.
TEST_F(ServiceUiTest, SettingsRefuseCopyFoldersThatHoldTheProgramOrItsData)
{
    const QByteArray ini = readFile(pf.filePath("radur.ini"));
    const QString program = QDir::cleanPath(pf.path());
    DialogScript script;
    script
        .expect([&](DialogService::Request &request) {
            SettingsCard *c = progrCard(request);
            ASSERT_NE(c, nullptr);
            c->eBackDir->setFocus();
            gui::press(c, Qt::Key_Insert);
            EXPECT_EQ(c->eBackDir->text(), "\\backup"); // the refused choice is not taken
            c->eArchDir->setFocus();
            gui::press(c, Qt::Key_Insert);
            EXPECT_EQ(c->eArchDir->text(), "\\archive");
            // Typed by hand: refused on saving, the card stays open.
            activate(c);
            gui::retype(c->eBackDir, "\\");
            gui::press(c, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_TRUE(c->isVisible());
            activate(c);
            gui::retype(c->eBackDir, "\\backup");
            gui::retype(c->eArchDir, QDir::cleanPath(pf.path() + "/.."));
            gui::press(c, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_TRUE(c->isVisible());
            activate(c);
            DialogScript::pressOn(*c, Qt::Key_Escape);
        })
        .expect([&](DialogService::Request &request) { request.path = pf.filePath("data"); })
        .expect(message("dlgError", "Каталог резервных копий " + program +
                                        "/data (настройка [backup] dir) совпадает с каталогом базы данных. "
                                        "Укажите для копий отдельный каталог."))
        .expect([&](DialogService::Request &request) { request.path = pf.path(); })
        .expect(message("dlgError", "Каталог архивных копий " + program +
                                        " (настройка [archive] dir) совпадает с каталогом программы. "
                                        "Укажите для копий отдельный каталог."))
        .expect(message("dlgError", "Каталог резервных копий " + program +
                                        " (настройка [backup] dir) совпадает с каталогом программы. "
                                        "Укажите для копий отдельный каталог."))
        .expect(message("dlgError", "Каталог архивных копий " + QDir::cleanPath(pf.path() + "/..") +
                                        " (настройка [archive] dir) содержит каталог программы " + program +
                                        ". Укажите для копий отдельный каталог."));
    main->RunMenuItem(MainWindow::TopService, 40);
    EXPECT_EQ(script.shown(), 7);
    EXPECT_EQ(readFile(pf.filePath("radur.ini")), ini);
    EXPECT_EQ(main->appData().config().BackupDir, "\\backup");
    EXPECT_EQ(main->appData().config().ArchiveDir, "\\archive");
    expectWorking();
}

TEST_F(ServiceUiTest, SettingsRefusedDatabaseKeepsTheCardAndTheProgram)
{
    // Another program's database beside the working one.
    ASSERT_TRUE(QFile::copy(pf.dbPath(), pf.filePath("data/other.fdb")));
    {
        FbConnection db;
        FbConnectParams p;
        p.database = pf.filePath("data/other.fdb");
        db.open(p);
        db.execute("update S_OFFIC set PROGR = 'other'");
    }
    const QByteArray ini = readFile(pf.filePath("radur.ini"));
    DialogScript script;
    script
        .expect([&](DialogService::Request &request) {
            SettingsCard *c = progrCard(request);
            ASSERT_NE(c, nullptr);
            gui::retype(c->eDBPath, "\\data\\other.fdb");
            gui::press(c, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_TRUE(c->isVisible());
            activate(c);
            DialogScript::pressOn(*c, Qt::Key_Escape);
        })
        .expect(message("dlgCancel", "База данных другой программы"));
    main->RunMenuItem(MainWindow::TopService, 40);
    EXPECT_EQ(script.shown(), 2);
    EXPECT_EQ(readFile(pf.filePath("radur.ini")), ini);
    EXPECT_EQ(main->appData().config().DbPath, "\\data\\radur.fdb");
    expectWorking();
}

TEST(ServiceUiRepair, SettingsCardRepairsAProgramThatDidNotConnect)
{
    // The ini names a database that is not there: the program starts without data menus.
    ProgramFolder pf;
    pf.writeIni({"[db]", "mode=fbembed", "path=\\base\\radur.fdb"});
    MainWindow main(pf.path());
    DialogScript script;
    script.expect(message("dlgError", "База данных не найдена"));
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(gui::waitFor([&] { return main.FirstActivationDone() && script.shown() == 1; }));
    gui::flushEvents();
    EXPECT_FALSE(main.TopAction(MainWindow::TopDocuments)->isEnabled());

    script.expect([&](DialogService::Request &request) {
        SettingsCard *c = progrCard(request);
        ASSERT_NE(c, nullptr);
        gui::retype(c->eDBPath, "\\data\\radur.fdb");
        gui::press(c, Qt::Key_Return, Qt::ControlModifier);
    });
    main.RunMenuItem(MainWindow::TopService, 40);
    EXPECT_EQ(script.shown(), 2);
    EXPECT_TRUE(main.appData().Connected());
    EXPECT_TRUE(main.TopAction(MainWindow::TopDocuments)->isEnabled());
    EXPECT_TRUE(main.dm().qS_OFFIC.isOpen());
    EXPECT_TRUE(readFile(pf.filePath("radur.ini")).contains("path=\\data\\radur.fdb\r\n"));
    gui::closePopups();
}

TEST_F(ServiceUiTest, AboutBoxShowsTheVersionsAndOpensTheAddresses)
{
    main->appData().db().execute("update S_OFFIC set UVER = '2015-12-31'");
    UrlCatcher urls;
    DialogScript script;
    script.expect([&](DialogService::Request &request) {
        auto *c = qobject_cast<AboutBox *>(request.dialog);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->windowTitle(), "  О программе");
        EXPECT_EQ(c->lVersion->text(), "версия от 05.10.2015");
        EXPECT_EQ(c->lLastVer->text(), "последняя от 31.12.2015");
        EXPECT_EQ(c->bCancel->text(), "Закрыть");
        EXPECT_FALSE(c->bSave->isVisible());
        EXPECT_EQ(c->focusWidget(), c->bCancel);
        EXPECT_EQ(c->bDokum->text(), "Документация");
        EXPECT_EQ(c->bUpdat->text(), "Обновление");
        EXPECT_EQ(c->bVesk->text(), "www.radur.example");
        EXPECT_EQ(c->lEmail->cursor().shape(), Qt::PointingHandCursor);

        // The arrows walk the three buttons; Enter or a click opens the page.
        c->bDokum->setFocus();
        gui::press(c, Qt::Key_Down);
        EXPECT_EQ(c->focusWidget(), c->bUpdat);
        gui::press(c, Qt::Key_Up);
        EXPECT_EQ(c->focusWidget(), c->bDokum);
        c->bDokum->click();
        c->bUpdat->click();
        c->bVesk->click();
        QTest::mouseClick(c->lEmail, Qt::LeftButton);
        // The mail address is on the keyboard's way too: after the last button, Enter writes.
        c->bVesk->setFocus();
        gui::press(c, Qt::Key_Down);
        EXPECT_EQ(c->focusWidget(), c->lEmail);
        gui::press(c, Qt::Key_Return);
        gui::press(c, Qt::Key_Down);
        EXPECT_EQ(c->focusWidget(), c->bCancel);
        DialogScript::pressOn(*c, Qt::Key_Escape);
    });
    main->RunMenuItem(MainWindow::TopHelp, 10);
    EXPECT_EQ(script.shown(), 1);
    ASSERT_EQ(urls.opened.size(), 5);
    EXPECT_EQ(urls.opened[0].toString(), "http://www.radur.example/radur/dokum");
    EXPECT_EQ(urls.opened[1].toString(), "http://www.radur.example/radur");
    EXPECT_EQ(urls.opened[2].toString(), "http://www.radur.example/");
    EXPECT_EQ(urls.opened[3].scheme(), "mailto");
    EXPECT_EQ(urls.opened[3].path(), "support@radur.example");
    EXPECT_EQ(urls.opened[3].query(QUrl::FullyDecoded), "subject=[Vesk · Банк]");
    EXPECT_EQ(urls.opened[4], urls.opened[3]);
}
