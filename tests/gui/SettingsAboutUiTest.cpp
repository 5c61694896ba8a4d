/*
 * Drives the settings card and the about box of a real main window through the keyboard, buttons
 * and mouse, then checks what reached the ini file, the configuration in memory and the desktop's
 * URL handler. Each test queues its answers in a DialogScript and then opens the window with
 * RunMenuItem; the answers run inside that call, so they must be queued before it. A card's own
 * answer is still running when a folder choice or message opens over it, so answers are queued in
 * the order the dialogs open, not the order they close. The ServiceUiTest fixture supplies a
 * connected program; the repair test builds its own window because it has to start without a
 * connection.
 */
#include "ServiceUiFixture.h"

#include "ChoiceKeys.h"

#include "uikit/controls/CaptionedComboBox.h"
#include "uikit/controls/CaptionedEdit.h"
#include "data/ProgramDatasets.h"
#include "service/ui/AboutBox.h"
#include "service/ui/SettingsCard.h"
#include "support/NamedChild.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QUrl>

using namespace service_ui;

namespace
{

// Returns the raw bytes, so that a comparison before and after also notices changed line ends or
// key order. A file that cannot be opened gives an empty array, not a test failure.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A dialog of another type fails the expectation and gives null, but the calling answer goes on;
// each caller therefore needs its own ASSERT_NE before it uses the card.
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
        auto *cDBMode = NamedChild<CaptionedComboBox>(c, "cDBMode");
        auto *eDBSrvName = NamedChild<CaptionedEdit>(c, "eDBSrvName");
        ASSERT_TRUE(cDBMode && eDBSrvName);
        // The helper reports the choice fields it tried and the faults it found. Comparing the
        // list with cDBMode alone also fails if the card gains another choice field or the helper
        // finds none.
        const gui::ChoiceKeysResult keys = gui::checkChoiceKeys(c);
        EXPECT_EQ(keys.checked, QStringList({"cDBMode"}));
        EXPECT_TRUE(keys.faults.isEmpty()) << keys.faults.join("\n").toStdString();
        EXPECT_EQ(cDBMode->currentText(), "Встроена в программу");
        cDBMode->setFocus();
        // Right goes from the first mode to the second, and Space then goes on from the second
        // back to the first, so both directions of the visibility change are seen. The server name
        // must appear and disappear at once, without saving.
        QTest::keyClick(cDBMode, Qt::Key_Right);
        EXPECT_EQ(cDBMode->currentText(), "Клиент-серверный вариант");
        EXPECT_TRUE(eDBSrvName->isVisible());
        QTest::keyClick(cDBMode, Qt::Key_Space);
        EXPECT_EQ(cDBMode->currentText(), "Встроена в программу");
        EXPECT_FALSE(eDBSrvName->isVisible());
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
        auto *eProgDir = NamedChild<CaptionedEdit>(c, "eProgDir");
        auto *cDBMode = NamedChild<CaptionedComboBox>(c, "cDBMode");
        auto *eDBPath = NamedChild<CaptionedEdit>(c, "eDBPath");
        auto *eBackDir = NamedChild<CaptionedEdit>(c, "eBackDir");
        auto *eArchDir = NamedChild<CaptionedEdit>(c, "eArchDir");
        auto *eBuffDir = NamedChild<CaptionedEdit>(c, "eBuffDir");
        auto *eDBSrvName = NamedChild<CaptionedEdit>(c, "eDBSrvName");
        auto *lDBPath = NamedChild<QLabel>(c, "lDBPath");
        ASSERT_TRUE(eProgDir && cDBMode && eDBPath && eBackDir && eArchDir && eBuffDir && eDBSrvName && lDBPath);
        EXPECT_EQ(c->windowTitle(), "  Программа");
        // The program folder is shown with the platform's separators, while pf.path() uses Qt's
        // forward slashes, hence the conversion.
        EXPECT_EQ(eProgDir->text(), QDir::toNativeSeparators(pf.path()));
        EXPECT_TRUE(eProgDir->isReadOnly());
        EXPECT_EQ(cDBMode->currentText(), "Встроена в программу");
        // Paths below the program folder are shown relative to it, with a leading backslash.
        EXPECT_EQ(eDBPath->text(), "\\data\\radur.fdb");
        EXPECT_EQ(eBackDir->text(), "\\backup");
        EXPECT_EQ(eArchDir->text(), "\\archive");
        EXPECT_EQ(eBuffDir->text(), "\\buffer");
        EXPECT_EQ(c->focusWidget(), NamedChild<QPushButton>(c, "bCancel"));
        EXPECT_EQ(NamedChild<QPushButton>(c, "bSave")->text(), "Сохранить");
        // Embedded: no server and port, the database file can be browsed for.
        EXPECT_FALSE(eDBSrvName->isVisible());
        EXPECT_FALSE(NamedChild<QLabel>(c, "lDBSrvPort")->isVisible());
        EXPECT_EQ(lDBPath->text(), "Файл базы данных:");
        // Looks only among the edit's direct children and gives null when there is no such action,
        // so the result is asserted before it is dereferenced.
        auto browse = [](CaptionedEdit *e) { return e->findChild<QAction *>("aChoose", Qt::FindDirectChildrenOnly); };
        ASSERT_NE(browse(eDBPath), nullptr);
        EXPECT_TRUE(browse(eDBPath)->isVisible());
        for (CaptionedEdit *e : {eBackDir, eArchDir, eBuffDir})
            EXPECT_NE(browse(e), nullptr) << e->objectName().toStdString();

        // Index 1 is the client-server mode. The labels and the server fields have to follow a
        // change made from code just as they follow the keys.
        cDBMode->setCurrentIndex(1);
        EXPECT_TRUE(eDBSrvName->isVisible());
        EXPECT_TRUE(NamedChild<CaptionedEdit>(c, "eDBSrvPort")->isVisible());
        EXPECT_EQ(NamedChild<QLabel>(c, "lDBSrvName")->text(), "Имя или IP адрес сервера Firebird:");
        EXPECT_EQ(lDBPath->text(), "Файл базы данных сервера Firebird:");
        // In server mode the action is hidden but stays a child of the edit, so the lookup still
        // finds it.
        EXPECT_FALSE(browse(eDBPath)->isVisible());
        cDBMode->setCurrentIndex(0);
        EXPECT_FALSE(eDBSrvName->isVisible());
        DialogScript::pressOn(*c, Qt::Key_Escape);
    });
    main->RunMenuItem(MainWindow::TopService, 40);
    EXPECT_EQ(script.shown(), 1);
}

TEST_F(ServiceUiTest, SettingsBrowseStoresFoldersBelowTheProgramFolder)
{
    ASSERT_TRUE(QDir().mkpath(pf.filePath("copies/old")));
    DialogScript script;
    // Three dialogs in opening order: the card, the folder choice for eBackDir, then the one for
    // eArchDir. The last two are answered while the card's answer is inside gui::press.
    script
        .expect([&](DialogService::Request &request) {
            SettingsCard *c = progrCard(request);
            ASSERT_NE(c, nullptr);
            auto *eBackDir = NamedChild<CaptionedEdit>(c, "eBackDir");
            auto *eArchDir = NamedChild<CaptionedEdit>(c, "eArchDir");
            ASSERT_TRUE(eBackDir && eArchDir);
            // The key goes to the card, so the focused edit decides which folder is being chosen.
            eBackDir->setFocus();
            gui::press(c, Qt::Key_Insert); // Ins presses the browse button
            EXPECT_EQ(eBackDir->text(), "\\copies\\old");
            eArchDir->setFocus();
            gui::press(c, Qt::Key_Insert);
            // For a program folder /x/prog the choice is /x/prog-archive. A plain comparison of
            // prefixes would take it for a folder below the program and cut it to "-archive"; the
            // full path shows that the match ends at a folder boundary.
            EXPECT_EQ(eArchDir->text(), QDir::cleanPath(pf.path() + "-archive"));
            DialogScript::pressOn(*c, Qt::Key_Escape);
        })
        .expect([&](DialogService::Request &request) {
            // The choice starts from the field's present value resolved against the program
            // folder: "\backup" becomes pf.path() + "/backup".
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
    // Seven dialogs: the card, two folder choices each followed by its error, and two errors on
    // saving.
    script
        .expect([&](DialogService::Request &request) {
            SettingsCard *c = progrCard(request);
            ASSERT_NE(c, nullptr);
            auto *eBackDir = NamedChild<CaptionedEdit>(c, "eBackDir");
            auto *eArchDir = NamedChild<CaptionedEdit>(c, "eArchDir");
            ASSERT_TRUE(eBackDir && eArchDir);
            eBackDir->setFocus();
            gui::press(c, Qt::Key_Insert);
            EXPECT_EQ(eBackDir->text(), "\\backup"); // the refused choice is not taken
            eArchDir->setFocus();
            gui::press(c, Qt::Key_Insert);
            EXPECT_EQ(eArchDir->text(), "\\archive");
            // Typed by hand: refused on saving, the card stays open.
            activate(c);
            // A lone backslash is the program folder itself, so saving reports that the backup
            // folder coincides with it.
            gui::retype(eBackDir, "\\");
            gui::press(c, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_TRUE(c->isVisible());
            activate(c);
            // The backup folder is made valid again so that the next refusal can only concern the
            // archive folder.
            gui::retype(eBackDir, "\\backup");
            // The parent is not the program folder but contains it, which is a separate case with
            // its own wording in the message.
            gui::retype(eArchDir, QDir::cleanPath(pf.path() + "/.."));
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
    // The ini file and the configuration in memory are checked separately, since a refused value
    // could reach one without the other.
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
        // The block ends this connection's life before the card tries to open the same file.
        FbConnection db;
        FbConnectParams p;
        p.database = pf.filePath("data/other.fdb");
        db.open(p);
        // PROGR is the one value changed in the copy, so the card's refusal rests on it and not on
        // a damaged or absent file.
        db.execute("update S_OFFIC set PROGR = 'other'");
    }
    const QByteArray ini = readFile(pf.filePath("radur.ini"));
    DialogScript script;
    script
        .expect([&](DialogService::Request &request) {
            SettingsCard *c = progrCard(request);
            ASSERT_NE(c, nullptr);
            gui::retype(NamedChild<CaptionedEdit>(c, "eDBPath"), "\\data\\other.fdb");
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

// A plain TEST, because the fixture's SetUp asserts a connection. ProgramFolder is declared before
// the window and so outlives it.
TEST(ServiceUiRepair, SettingsCardRepairsAProgramThatDidNotConnect)
{
    // The ini names a database that is not there: the program starts without data menus.
    ProgramFolder pf;
    pf.writeIni({"[db]", "mode=fbembed", "path=\\base\\radur.fdb"});
    MainWindow main(pf.path());
    DialogScript script;
    // Queued before show(), as the error comes up during the window's first activation.
    script.expect(message("dlgError", "База данных не найдена"));
    main.show();
    QApplication::setActiveWindow(&main);
    ASSERT_TRUE(gui::waitFor([&] { return main.FirstActivationDone() && script.shown() == 1; }));
    gui::flushEvents();
    EXPECT_FALSE(main.TopAction(MainWindow::TopDocuments)->isEnabled());

    script.expect([&](DialogService::Request &request) {
        SettingsCard *c = progrCard(request);
        ASSERT_NE(c, nullptr);
        gui::retype(NamedChild<CaptionedEdit>(c, "eDBPath"), "\\data\\radur.fdb");
        // No Esc follows: a successful save closes the card itself, and RunMenuItem returns.
        gui::press(c, Qt::Key_Return, Qt::ControlModifier);
    });
    main.RunMenuItem(MainWindow::TopService, 40);
    // The startup error and the card make two; the save brought up no further message.
    EXPECT_EQ(script.shown(), 2);
    EXPECT_TRUE(main.appData().Connected());
    EXPECT_TRUE(main.TopAction(MainWindow::TopDocuments)->isEnabled());
    // The data is opened in the running window, with no restart.
    EXPECT_TRUE(main.dm().qS_OFFIC.isOpen());
    EXPECT_TRUE(readFile(pf.filePath("radur.ini")).contains("path=\\data\\radur.fdb\r\n"));
    gui::closePopups();
}

TEST_F(ServiceUiTest, AboutBoxShowsTheVersionsAndOpensTheAddresses)
{
    main->appData().db().execute("update S_OFFIC set UVER = '2015-12-31'");
    // Must live until the about box is closed, because its destructor gives http and mailto back
    // to the desktop.
    UrlCatcher urls;
    DialogScript script;
    script.expect([&](DialogService::Request &request) {
        auto *c = qobject_cast<AboutBox *>(request.dialog);
        ASSERT_NE(c, nullptr);
        auto *bCancel = NamedChild<QPushButton>(c, "bCancel");
        auto *bDokum = NamedChild<QPushButton>(c, "bDokum");
        auto *bUpdat = NamedChild<QPushButton>(c, "bUpdat");
        auto *bVesk = NamedChild<QPushButton>(c, "bVesk");
        auto *lEmail = NamedChild<QLabel>(c, "lEmail");
        ASSERT_TRUE(bCancel && bDokum && bUpdat && bVesk && lEmail);
        EXPECT_EQ(c->windowTitle(), "  О программе");
        EXPECT_EQ(NamedChild<QLabel>(c, "lVersion")->text(), "версия от 05.10.2015");
        EXPECT_EQ(NamedChild<QLabel>(c, "lLastVer")->text(), "последняя от 31.12.2015");
        EXPECT_EQ(bCancel->text(), "Закрыть");
        // The save button exists in this box too and is only hidden, so it can still be found by
        // name.
        EXPECT_FALSE(NamedChild<QPushButton>(c, "bSave")->isVisible());
        EXPECT_EQ(c->focusWidget(), bCancel);
        EXPECT_EQ(bDokum->text(), "Документация");
        EXPECT_EQ(bUpdat->text(), "Обновление");
        EXPECT_EQ(bVesk->text(), "www.radur.example");
        EXPECT_EQ(lEmail->cursor().shape(), Qt::PointingHandCursor);

        // The arrows walk the three buttons; Enter or a click opens the page.
        bDokum->setFocus();
        gui::press(c, Qt::Key_Down);
        EXPECT_EQ(c->focusWidget(), bUpdat);
        gui::press(c, Qt::Key_Up);
        EXPECT_EQ(c->focusWidget(), bDokum);
        // The order of these four clicks fixes the indexes 0 to 3 in urls.opened; Enter on lEmail
        // below adds index 4.
        bDokum->click();
        bUpdat->click();
        bVesk->click();
        QTest::mouseClick(lEmail, Qt::LeftButton);
        // The mail address is on the keyboard's way too: after the last button, Enter writes.
        bVesk->setFocus();
        gui::press(c, Qt::Key_Down);
        EXPECT_EQ(c->focusWidget(), lEmail);
        gui::press(c, Qt::Key_Return);
        gui::press(c, Qt::Key_Down);
        EXPECT_EQ(c->focusWidget(), bCancel);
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
    // The subject holds spaces, brackets and Cyrillic letters, which may be percent-encoded in the
    // URL, so it is compared fully decoded.
    EXPECT_EQ(urls.opened[3].query(QUrl::FullyDecoded), "subject=[Vesk · Банк]");
    EXPECT_EQ(urls.opened[4], urls.opened[3]);
}
