#include "support/CliRun.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QDirIterator>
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

// Every file and folder below `root`, for "nothing was created" checks.
static QStringList everythingBelow(const QString &root)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

// A check changes nothing: a mistyped program folder is named as missing and not made (nor its
// temp/), an existing folder without settings is left as it was, and a good folder gets no temp/.
TEST(CliCheck, AMistypedFolderIsNamedAndNothingIsCreated)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    const QString missing = root.filePath("Radr");
    CliResult r = runCli({"check", "--dir", missing});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Папка программы не найдена: " + missing + "\n");
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_EQ(everythingBelow(root.path()), QStringList()) << "neither the folder nor its temp/ was made";

    r = runCli({"--dir", missing + "/", "check"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Папка программы не найдена: " + missing + "\n");

    r = runCli({"check", "--dir", root.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "radur.ini  не найден\n");
    EXPECT_EQ(everythingBelow(root.path()), QStringList()) << "a folder that is no program folder stays as it was";

    ProgramFolder good;
    QDir(good.filePath("temp")).removeRecursively();
    r = runCli({"check", "--dir", good.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_FALSE(QFileInfo::exists(good.filePath("temp")));
}

// Every command that works on a program folder refuses a mistyped one the same way, before it
// reads anything there, and makes nothing: not the folder, not its temp/, not an output file.
TEST(CliProgramFolder, EveryCommandRefusesAMistypedFolderAndMakesNothing)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QFile statement(root.filePath("kl_to_1c.txt"));
    ASSERT_TRUE(statement.open(QIODevice::WriteOnly));
    statement.write("1CClientBankExchange\r\n");
    statement.close();
    const QStringList before = everythingBelow(root.path());
    const QString missing = root.filePath("Radr");
    const QString out = root.filePath("out/file");
    const QList<QStringList> commands = {
        {"check"},
        {"documents"},
        {"documents", "--totals"},
        {"backups"},
        {"backup"},
        {"restore", "radur2015"},
        {"clear", "DOC"},
        {"import-statement", statement.fileName()},
        {"accept"},
        {"export-clientbank", out + ".txt"},
        {"export-ledger"},
        {"export-ledger", "--out", out + ".dbf"},
        {"report", "pr_opera", "--out", out + ".pdf"},
        {"print-order", "1", "--out", out + ".pdf"},
    };
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const CliResult r = runCli(QStringList{"--dir", missing} + command);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "Папка программы не найдена: " + missing + "\n");
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_EQ(everythingBelow(root.path()), before);
    }
}

// The listings read the settings of a good folder without making its temp/ either; a command
// that writes may make it, as the program does.
TEST(CliProgramFolder, ListingsLeaveTheFolderAsItWas)
{
    ProgramFolder pf;
    QDir(pf.filePath("temp")).removeRecursively();
    for (const QStringList &command : QList<QStringList>{{"documents"}, {"documents", "--totals"}, {"backups"}}) {
        SCOPED_TRACE(command.join(' ').toStdString());
        const CliResult r = runCli(QStringList{"--dir", pf.path()} + command);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pf.filePath("temp")));
    }
}
