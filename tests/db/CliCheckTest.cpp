#include "support/CliRun.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(CliCheck, ReportsOkOrTheProgramsMessage)
{
    ProgramFolder good;
    CliResult r = runCli({"check", "--dir", good.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "OK\n");

    good.exec("update S_OFFIC set VER = '2015-10-06'");
    r = runCli({"check", "--dir", good.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "База данных другой версии программы\n");

    QTemporaryDir empty;
    r = runCli({"check", "--dir", empty.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "radur.ini  не найден\n");

    r = runCli({"check", "--bogus"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("--bogus"));
}

TEST(CliCreateDb, MakesADatabaseTheProgramAcceptsAndRefusesAnExistingFile)
{
    ProgramFolder pf(false);
    QDir(pf.path()).mkpath("data");
    CliResult r = runCli({"create-db", pf.dbPath()});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(runCli({"check", "--dir", pf.path()}).status, 0);

    r = runCli({"create-db", pf.dbPath()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("Файл уже существует")) << r.err.toStdString();
    EXPECT_EQ(runCli({"check", "--dir", pf.path()}).status, 0) << "the refused run left the database alone";
}

// A radur-cli started without FIREBIRD_LOCK (from a desktop menu, by an ordinary user) keeps the
// embedded engine's lock files in the user's own folder, not in the engine's built-in one.
TEST(CliCreateDb, EmbeddedEngineLocksInTheUsersOwnFolder)
{
    QTemporaryDir runtime, work;
    ASSERT_TRUE(runtime.isValid() && work.isValid());
    QFile::setPermissions(runtime.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    QProcess cli;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove("FIREBIRD_LOCK");
    env.insert("XDG_RUNTIME_DIR", runtime.path());
    cli.setProcessEnvironment(env);
    cli.start(RADUR_CLI, {"create-db", work.filePath("radur.fdb")});
    ASSERT_TRUE(cli.waitForFinished(120000));
    EXPECT_EQ(cli.exitCode(), 0) << cli.readAllStandardError().toStdString();
    const QDir locks(runtime.filePath("radur-firebird"));
    ASSERT_TRUE(locks.exists());
    EXPECT_FALSE(locks.entryList(QDir::Files).isEmpty()) << "the engine's lock files are there";
}

// A disk that fills while the database is made (here: a file size limit, under which writes
// fail as they do on a full disk) leaves nothing behind, so that the next attempt succeeds.
TEST(CliCreateDb, FailedCreationLeavesNothingBehind)
{
    struct Case {
        int limitKb; // the engine's lock files need 1 MB each: below that nothing starts at all
        const char *what;
    } cases[] = {
        {1100, "the engine's own creation of the file fails"},
        {1800, "the creation scripts fail"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString path = dir.filePath("radur.fdb");
        const QStringList args{"create-db", path};
        // The size limit for radur-cli alone; SIGXFSZ ignored, so that a write beyond it fails
        // with an error as on a full disk instead of ending the process.
        QProcess cli;
        const QString script = QString("trap '' XFSZ; ulimit -f %1; exec \"$0\" \"$@\"").arg(c.limitKb);
        cli.start("bash", QStringList{"-c", script, RADUR_CLI} + args);
        ASSERT_TRUE(cli.waitForFinished(120000));
        EXPECT_EQ(cli.exitCode(), 1) << cli.readAllStandardError().toStdString();
        EXPECT_FALSE(QFileInfo::exists(path)) << "nothing of the failed database is left";

        const CliResult retry = runCli(args);
        EXPECT_EQ(retry.status, 0) << retry.err.toStdString();
    }
}
