/*
 * Checks how connection settings are shortened for storing and how ApplyConnectionSettings tries
 * new values, switches the program to them and writes radur.ini. A save concerns three places, the
 * open connection, the settings in memory and the file, and the tests of refusals check that the
 * program goes on with its previous database and values. Databases are told apart by the code of
 * their single client: OLD in the fixture's own, another code in the copies, so clientCode tells
 * which one the program is working on.
 */
#include "ground/CodePages.h"
#include "service/ConnectionSettings.h"
#include "support/ProgramDbFixture.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace
{

// The marker keeps a file that cannot be opened apart from an empty one, and shows up in the
// output of a failed comparison.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

class ConnectionSettingsTest : public ProgramDbFixture
{
protected:
    // The base set-up comes first because opening the dataset and adding the client already need
    // the connection. The dataset is opened so that the tests can see whether it is open again
    // after a switch.
    void SetUp() override
    {
        ProgramDbFixture::SetUp();
        data.qS_OFFIC.open();
        addClient("OLD");
    }
    // A second database of the program below the program folder, told apart by its client.
    QString otherDatabase(const QString &rel, const QString &client)
    {
        const QString path = pf.filePath(rel);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // The program lets go of its database before the file is copied, since a copy taken while
        // the engine has the file open may be inconsistent. The connection and the dataset are
        // opened again afterwards, so the caller finds the fixture as it was.
        dm.Disconnect();
        EXPECT_TRUE(QFile::copy(pf.dbPath(), path));
        EXPECT_TRUE(dm.ConnectDb().ok());
        data.qS_OFFIC.open();
        FbConnection db;
        FbConnectParams p;
        p.database = path;
        db.open(p);
        // The copy still holds OLD. It is replaced, not joined, because clientCode reads without a
        // condition and relies on there being one client.
        db.execute("delete from S_KLIEN");
        db.execute("insert into S_KLIEN (NMR, KLIEN, NAMEP) values (gen_id(entity_id, 1), :K, 'x')", {{"K", client}});
        db.close();
        return path;
    }
    // Works only while the database has exactly one client; with more, the query names no order to
    // choose by.
    QString clientCode() { return query("select KLIEN from S_KLIEN").toString(); }
    QByteArray ini() const { return readFile(pf.filePath("radur.ini")); }
};

} // namespace

TEST(StoredPathValue, BelowTheProgramFolderAsBackslashPaths)
{
    // A leading backslash marks a path below the program folder. For "/opt/radur/a/b/" the
    // folder's own part is cut off, the slashes are turned and the last one is dropped, which
    // leaves \a\b. Other paths are stored as chosen.
    const struct {
        const char *chosen;
        const char *stored;
    } cases[] = {
        {"/opt/radur/backup", "\\backup"},
        {"/opt/radur/a/b/", "\\a\\b"},
        {"/opt/radur/data/radur.fdb", "\\data\\radur.fdb"},
        {"/opt/radur", "/opt/radur"},                 // the program folder itself: the full path
        {"/opt/radur2/backup", "/opt/radur2/backup"}, // a neighbour with a longer name is not below
        {"/opt/Radur/backup", "/opt/Radur/backup"},   // names differ in case on this system
        {"/srv/backup", "/srv/backup"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(StoredPathValue("/opt/radur", c.chosen), QString::fromUtf8(c.stored)) << c.chosen;
}

TEST_F(ConnectionSettingsTest, SavingAnotherDatabaseSwitchesToItAndWritesTheIni)
{
    otherDatabase("base/second.fdb", "NEW");
    // The file names no path, server or archive folder, so the expected text below also shows
    // which keys a save adds and that the existing pattern and comment stay.
    pf.writeIni({"; written by hand", "[db]", "mode=fbembed", "[backup]", "name=yyyymmdd"});
    // Connecting again makes the program read the file just written; otherwise the settings in
    // memory would still come from the earlier one.
    ASSERT_TRUE(dm.ConnectDb().ok());
    data.qS_OFFIC.open();

    // Starting from the current settings and changing three fields leaves the rest to be written
    // back as they are.
    ConnectionSettings v = ConnectionSettingsOf(dm.config());
    v.DbPath = "\\base\\second.fdb";
    v.BackupDir = "\\Копии";
    v.ArchiveDir = "/srv/archive";
    const SettingsApplyResult r = ApplyConnectionSettings(dm, &data, v);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_TRUE(dm.Connected());
    EXPECT_TRUE(data.qS_OFFIC.isOpen());
    EXPECT_EQ(clientCode(), "NEW");
    EXPECT_EQ(dm.config().DbPath, "\\base\\second.fdb");
    // The leading backslash is resolved against the program folder, while the archive folder above
    // is given as a full path.
    EXPECT_EQ(dm.config().GetBackupDir(), pf.path() + "/Копии");

    // Windows-1251, CR LF, the comment kept, the patterns written back unchanged.
    EXPECT_EQ(ini(),
              QByteArray("; written by hand\r\n[db]\r\nmode=fbembed\r\nserver=\r\nport=\r\n"
                         "path=\\base\\second.fdb\r\n[backup]\r\nname=yyyymmdd\r\ndir=") +
                  CodePages::ToWindows1251("\\Копии") +
                  QByteArray("\r\n[archive]\r\ndir=/srv/archive\r\nname=yyyymmdd\r\n[buffer]\r\ndir=\\buffer\r\n"));
    // What was written reads back as what is in memory.
    AppData reread(pf.path());
    // A second AppData takes its values from the disk, so a value that is right in memory but
    // wrongly written or encoded would show here.
    ASSERT_TRUE(reread.ConnectDb().ok());
    EXPECT_EQ(reread.config().DbPath, dm.config().DbPath);
    EXPECT_EQ(reread.config().BackupDir, dm.config().BackupDir);
}

TEST_F(ConnectionSettingsTest, RefusedDatabaseLeavesEverythingAsItWas)
{
    const QString other = otherDatabase("base/other.fdb", "X");
    {
        // The block ends this connection before the settings are tried on the file. Only the
        // program id is altered, so the database still opens and is refused for its identity.
        FbConnection db;
        FbConnectParams p;
        p.database = other;
        db.open(p);
        db.execute("update S_OFFIC set PROGR = 'other'");
    }
    const QString version = otherDatabase("base/version.fdb", "Y");
    {
        FbConnection db;
        FbConnectParams p;
        p.database = version;
        db.open(p);
        db.execute("update S_OFFIC set VER = date '2015-10-06'");
    }
    // Taken after both copies are made, because making them reconnects the program. The settings
    // are copied by value, so a later change in memory cannot move the yardstick.
    const QByteArray iniBefore = ini();
    const RadurIni before = dm.config();

    // A null message means that the text is not compared, only required to be non-empty.
    const struct {
        const char *path;
        const char *mode;
        const char *port;
        SettingsApplyResult::Outcome outcome;
        const char *message;
    } cases[] = {
        {"\\base\\other.fdb", "fbembed", "", SettingsApplyResult::Refused, "База данных другой программы"},
        {"\\base\\version.fdb", "fbembed", "", SettingsApplyResult::Refused, "База данных другой версии программы"},
        {"\\base\\missing.fdb", "fbembed", "", SettingsApplyResult::Refused, "База данных не найдена"},
        // A server that is not there (nothing listens on port 1).
        {"\\data\\radur.fdb", "", "1", SettingsApplyResult::Refused, nullptr},
    };
    for (const auto &c : cases) {
        // Each round begins with what is in memory, so a value left behind by a refused save would
        // be caught by the comparisons below.
        ConnectionSettings v = ConnectionSettingsOf(dm.config());
        v.DbPath = c.path;
        v.DbMode = c.mode;
        // Set for all rows, but it matters only in the last one, where the empty mode selects
        // client and server. The database file of that row exists, so the attempt gets as far as
        // the port.
        v.DbServer = "127.0.0.1";
        v.DbPort = c.port;
        const SettingsApplyResult r = ApplyConnectionSettings(dm, &data, v);
        EXPECT_EQ(r.outcome, c.outcome) << c.path;
        if (c.message)
            EXPECT_EQ(r.message, QString::fromUtf8(c.message)) << c.path;
        else
            EXPECT_FALSE(r.message.isEmpty());
        // The program works on its previous database; memory and file are unchanged.
        EXPECT_TRUE(dm.Connected()) << c.path;
        EXPECT_TRUE(data.qS_OFFIC.isOpen());
        // The three copies or missing files would not give OLD, so this shows the connection
        // itself, not just the flag, is back on the first database.
        EXPECT_EQ(clientCode(), "OLD");
        EXPECT_EQ(dm.config().DbPath, before.DbPath);
        EXPECT_EQ(dm.config().DbMode, before.DbMode);
        EXPECT_EQ(ini(), iniBefore);
    }
}

// Backup and archive folders must lie apart from the program and the database: refused before
// the connection or the file is touched, the database's folder taken from the values being saved.
TEST_F(ConnectionSettingsTest, CopyFoldersThatHoldTheProgramOrTheDatabaseAreRefused)
{
    // The second database is a good one, so in the row that names it only the choice of folder can
    // be the reason for refusal.
    otherDatabase("base/second.fdb", "NEW");
    const QByteArray iniBefore = ini();
    const QString program = QDir::cleanPath(pf.path());
    const QString tail = ". Укажите для копий отдельный каталог.";
    // In the second row the database \base\second.fdb lies in \base, the same folder as the
    // backups, although the database in use lies in \data. In the third row a lone backslash means
    // the program folder itself.
    const struct {
        const char *db;
        const char *backup;
        const char *archive;
        QString message;
    } cases[] = {
        {"\\data\\radur.fdb", "\\data", "\\archive",
         "Каталог резервных копий " + program + "/data (настройка [backup] dir) совпадает с каталогом базы данных" +
             tail},
        {"\\base\\second.fdb", "\\base", "\\archive",
         "Каталог резервных копий " + program + "/base (настройка [backup] dir) совпадает с каталогом базы данных" +
             tail},
        {"\\data\\radur.fdb", "\\backup", "\\",
         "Каталог архивных копий " + program + " (настройка [archive] dir) совпадает с каталогом программы" + tail},
    };
    for (const auto &c : cases) {
        ConnectionSettings v = ConnectionSettingsOf(dm.config());
        v.DbPath = c.db;
        v.BackupDir = c.backup;
        v.ArchiveDir = c.archive;
        const SettingsApplyResult r = ApplyConnectionSettings(dm, &data, v);
        EXPECT_EQ(r.outcome, SettingsApplyResult::FolderRefused) << c.backup;
        EXPECT_EQ(r.message, c.message);
        EXPECT_TRUE(dm.Connected());
        EXPECT_EQ(clientCode(), "OLD");
        // The value from before the attempt, not the one of the row.
        EXPECT_EQ(dm.config().BackupDir, "\\backup");
        EXPECT_EQ(ini(), iniBefore);
    }
}

TEST_F(ConnectionSettingsTest, IniThatCannotBeWrittenPutsThePreviousConnectionBack)
{
    otherDatabase("base/second.fdb", "NEW");
    // The settings file is in the way (a folder of its name): it cannot be read back nor replaced.
    ASSERT_TRUE(QFile::remove(pf.filePath("radur.ini")));
    ASSERT_TRUE(QDir().mkpath(pf.filePath("radur.ini")));
    ConnectionSettings v = ConnectionSettingsOf(dm.config());
    // This database could be switched to, which leaves the settings file as the only obstacle.
    v.DbPath = "\\base\\second.fdb";
    const SettingsApplyResult r = ApplyConnectionSettings(dm, &data, v);
    EXPECT_EQ(r.outcome, SettingsApplyResult::IniFailed);
    EXPECT_EQ(r.message, "Не удалось прочитать файл " + pf.filePath("radur.ini") + ": это папка, а не файл");
    EXPECT_TRUE(dm.Connected());
    // NEW would mean that the program stayed on a database its settings file does not name.
    EXPECT_EQ(clientCode(), "OLD");
    EXPECT_EQ(dm.config().DbPath, "\\data\\radur.fdb");
}

TEST_F(ConnectionSettingsTest, EmbeddedModeWritesEmptyServerAndPort)
{
    ConnectionSettings v = ConnectionSettingsOf(dm.config());
    v.DbServer = "srv1";
    v.DbPort = "3051";
    const SettingsApplyResult r = ApplyConnectionSettings(dm, &data, v);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(dm.config().DbServer, "127.0.0.1");
    EXPECT_EQ(dm.config().DbPort, "3050");
    EXPECT_TRUE(ini().contains("mode=fbembed\r\nserver=\r\nport=\r\n"));
}

TEST_F(ConnectionSettingsTest, ClientServerModeThroughTheTestServer)
{
    const QString server = testServer();
    if (server.isEmpty())
        GTEST_SKIP() << "RADUR_TEST_SERVER is not set";
    const QStringList parts = server.split('/');
    dm.setDbPassword(testPassword());
    ConnectionSettings v = ConnectionSettingsOf(dm.config());
    v.DbMode.clear();
    v.DbServer = parts.value(0);
    v.DbPort = parts.value(1);
    v.DbPath = pf.dbPath();
    // The embedded engine must release the file first, or the server could find it locked. The
    // save therefore starts here without an open connection.
    dm.Disconnect();
    data.qS_OFFIC.close();
    const SettingsApplyResult r = ApplyConnectionSettings(dm, &data, v);
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_EQ(dm.db().databaseName(), server + ":" + pf.dbPath());
    EXPECT_TRUE(ini().contains("mode=\r\nserver=" + parts.value(0).toLatin1() +
                               "\r\nport=" + parts.value(1).toLatin1() + "\r\n"));

    // And back to the embedded engine: server and port are written empty again.
    v.DbMode = "fbembed";
    v.DbPath = "\\data\\radur.fdb";
    // The values still carry the test server's host and port, so the empty entries in the file
    // follow from the mode alone.
    ASSERT_TRUE(ApplyConnectionSettings(dm, &data, v).ok());
    EXPECT_TRUE(ini().contains("mode=fbembed\r\nserver=\r\nport=\r\n"));
}
