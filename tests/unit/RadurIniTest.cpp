/*
 * Checks how radur.ini is read from a program folder and how the settings become the database,
 * backup, archive and buffer paths and the connection name. Most tests pass ini lines to
 * readConfig and look at the fields that read() has filled; the getters then combine those fields
 * with the program folder. The tests of a missing file and of a relative folder construct RadurIni
 * themselves.
 */
#include "app/RadurIni.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// The configuration of a fresh program folder whose radur.ini holds `iniLines`.
RadurIni readConfig(const QStringList &iniLines, QString *folder = nullptr)
{
    // pf ends with this function, so callers should use the returned folder as text only and not
    // count on files in it.
    ProgramFolder pf(false, iniLines);
    RadurIni c(pf.path());
    c.read();
    if (folder)
        *folder = pf.path();
    return c;
}

} // namespace

TEST(RadurIni, MissingFileGivesDefaultsAndFalse)
{
    ProgramFolder pf(false);
    pf.removeIni();
    RadurIni c(pf.path());
    // The result false reports the missing file, yet the defaults are in place, so the settings
    // can still be used.
    EXPECT_FALSE(c.read());
    EXPECT_EQ(c.DbMode, "");
    EXPECT_EQ(c.DbServer, "127.0.0.1");
    EXPECT_EQ(c.DbPort, "3050");
    EXPECT_EQ(c.DbPath, "\\data\\radur.fdb");
    EXPECT_EQ(c.BackupDir, "\\backup");
    EXPECT_EQ(c.BackupName, "yyyymmddhh");
    EXPECT_EQ(c.ArchiveDir, "\\archive");
    EXPECT_EQ(c.ArchiveName, "yyyymmdd");
    EXPECT_EQ(c.BufferDir, "\\buffer");
    EXPECT_TRUE(QDir(pf.filePath("temp")).exists()) << "the temp folder is made on every read";
    EXPECT_EQ(c.GetDbPath(), pf.path() + "/data/radur.fdb");

    // Unless the reader changes nothing (a check of radur-cli).
    ASSERT_TRUE(QDir(pf.filePath("temp")).removeRecursively());
    RadurIni reader(pf.path());
    // This has to come before read(), since that is the call which makes the folder.
    reader.setMakesTempDir(false);
    EXPECT_FALSE(reader.read());
    EXPECT_FALSE(QFileInfo::exists(pf.filePath("temp")));
}

TEST(RadurIni, ServerAndPortRules)
{
    // A valid port key wins over the port after the slash, and that one wins over 3050; "abc" and
    // 0 count as no port. Quotes keep a blank inside the server name, and keys match in any letter
    // case.
    struct Case {
        QStringList db;
        const char *server;
        const char *port;
    } cases[] = {
        {{"server=192.168.0.5/3051"}, "192.168.0.5", "3051"},
        {{"server=192.168.0.5/3051", "port=3052"}, "192.168.0.5", "3052"},
        {{"server=srv1", "port=abc"}, "srv1", "3050"},
        {{"server=srv1", "port=0"}, "srv1", "3050"},
        {{"server=srv1/0"}, "srv1", "3050"},
        {{"server=/3051"}, "127.0.0.1", "3051"},
        {{"server="}, "127.0.0.1", "3050"},
        {{"server=\"my host\"/3055"}, "my host", "3055"},
        {{"server=my host"}, "my", "3050"}, // a blank separates parts: "host" is no port
        {{"SERVER=srv2", "Port=3060"}, "srv2", "3060"},
    };
    for (const Case &c : cases) {
        QStringList lines{"[db]"};
        lines << c.db;
        RadurIni cfg = readConfig(lines);
        EXPECT_EQ(cfg.DbServer, c.server) << c.db.join(';').toStdString();
        EXPECT_EQ(cfg.DbPort, c.port) << c.db.join(';').toStdString();
    }
}

TEST(RadurIni, ModeIsExactAndLocalityIsCaseSensitive)
{
    // FBEMBED and fbclient both read as an empty mode, so the server decides there: srv is not
    // local, localhost is.
    struct Case {
        QStringList db;
        const char *mode;
        bool local;
    } cases[] = {
        {{"mode=fbembed"}, "fbembed", true},
        {{"mode=FBEMBED", "server=srv"}, "", false},
        {{"mode=fbclient", "server=localhost"}, "", true},
        {{"server=LOCALHOST"}, "", false},
        {{"server=127.0.0.1"}, "", true},
        {{}, "", true}, // the default server is 127.0.0.1
    };
    for (const Case &c : cases) {
        // Upper case here and lower case in the other tests: the section is found either way.
        QStringList lines{"[DB]"};
        lines << c.db;
        RadurIni cfg = readConfig(lines);
        EXPECT_EQ(cfg.DbMode, c.mode) << c.db.join(';').toStdString();
        EXPECT_EQ(cfg.IsLocal(), c.local) << c.db.join(';').toStdString();
    }
}

TEST(RadurIni, PathsResolveAgainstProgramFolder)
{
    QString root;
    // A single leading backslash means the program folder. A double one is a share and a forward
    // slash an absolute path, so neither gets the folder in front.
    RadurIni c = readConfig({"[db]", "path=\\base\\x.fdb", "[backup]", "dir=\\\\srv\\share\\bk", "name=", "[archive]",
                             "dir=\\arch", "[buffer]", "dir=/var/exchange"},
                            &root);
    EXPECT_EQ(c.GetDbPath(), root + "/base/x.fdb");
    EXPECT_EQ(c.BackupName, "yyyymmddhh") << "an empty name key gives the default pattern";
    EXPECT_EQ(c.GetBackupDir(), "//srv/share/bk") << "a share stays as written";
    EXPECT_EQ(c.GetArchiveDir(), root + "/arch");
    EXPECT_EQ(c.GetBufferDir(), "/var/exchange");

    EXPECT_EQ(RadurIni::resolvePath("/p", "\\\\x\\y.fdb", true), "/p//x/y.fdb")
        << "the database path gets the folder even before a double backslash";
    // A drive letter makes the path absolute even for the database; only the backslashes are
    // turned.
    EXPECT_EQ(RadurIni::resolvePath("/p", "C:\\db\\y.fdb", true), "C:/db/y.fdb");
}

TEST(RadurIni, ConnectionNameJoinsServerPortAndPath)
{
    RadurIni c = readConfig({"[db]", "server=srv1/3051", "path=/srv/db/radur.fdb"});
    EXPECT_EQ(c.connectionName(), "srv1/3051:/srv/db/radur.fdb");
    // The name is built from the current fields on each call, so changing the mode after read() is
    // enough to drop server and port.
    c.DbMode = "fbembed";
    EXPECT_EQ(c.connectionName(), "/srv/db/radur.fdb");
}

// "radur --dir data/prog": the folder is made absolute before any path is built from it, so
// that a server is sent the full path of the database.
TEST(RadurIni, RelativeProgramFolderBecomesAbsolute)
{
    QTemporaryDir base;
    ASSERT_TRUE(QDir(base.path()).mkpath("prog"));
    const QString saved = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(base.path()));
    // The folder must be resolved in the constructor, while base is the current folder. The old
    // current folder is back before a path is asked for, so resolving later would give a different
    // result.
    RadurIni c(QStringLiteral("prog/"));
    QDir::setCurrent(saved);
    const QString absolute = QDir(base.path()).absoluteFilePath("prog");
    EXPECT_EQ(c.programDir(), absolute);
    // read() is not called in this test, so the fields are filled by hand.
    c.DbServer = "srv";
    c.DbPort = "3050";
    c.DbPath = "\\data\\radur.fdb";
    EXPECT_EQ(c.connectionName(), "srv/3050:" + absolute + "/data/radur.fdb");
}
