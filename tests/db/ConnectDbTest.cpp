/*
 * Checks which databases AppData::ConnectDb accepts and which outcome, message and log entry a
 * refusal gives. The tests put a folder, its settings file or its database into one particular
 * state and then connect, mostly in this process and once through the command-line program. To
 * reach a later check a test must satisfy the earlier ones: settings file present, local database
 * file present, connection opened, then program identity and version.
 */
#include "app/AppData.h"
#include "fbapi/FbConnection.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>
#include <sys/wait.h>

namespace
{

using Outcome = AppData::ConnectResult::Outcome;

// A log that cannot be opened gives an empty string, so the searches for its separator line simply
// fail. Latin-1 turns each byte into one character, which is enough to find ASCII text whatever
// the encoding of the rest.
QString readLog(const ProgramFolder &pf)
{
    QFile f(pf.filePath("radur.err"));
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromLatin1(f.readAll());
}

} // namespace

TEST(ConnectDb, AcceptsItsOwnDatabaseAndGivesKeysFromOneGenerator)
{
    ProgramFolder pf;
    AppData dm(pf.path());
    const auto r = dm.ConnectDb();
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_TRUE(dm.Connected());
    const int a = dm.NewKey();
    const int b = dm.NewKey();
    // Nothing else draws from the generator between the two calls, so the keys must be neighbours.
    EXPECT_EQ(b, a + 1);
}

TEST(ConnectDb, RefusalsAndTheirMessages)
{
    // A row changes one thing in an otherwise good database. The last row leaves the version value
    // alone and removes a table, so a matching version is not enough to be accepted.
    struct Case {
        const char *what;
        QString setup; // statement run on the database first
        Outcome outcome;
        const char *message;
    } cases[] = {
        {"upper-case program id is accepted", "update S_OFFIC set PROGR = 'RADUR'", Outcome::Connected, ""},
        {"other program", "update S_OFFIC set PROGR = 'tovik'", Outcome::WrongProgram, "База данных другой программы"},
        {"other version", "update S_OFFIC set VER = '2015-10-06'", Outcome::WrongVersion,
         "База данных другой версии программы"},
        {"no identity row", "delete from S_OFFIC", Outcome::IdentityFailed, "База данных не соответствует"},
        {"same version, updates not run", "drop table S_BANK", Outcome::WrongVersion,
         "База данных не обновлена для этой версии программы (обновите ее программой установки)"},
    };
    for (const Case &c : cases) {
        // A new folder for each row, because the statement alters the database for good and would
        // spoil the rows after it.
        ProgramFolder pf;
        pf.exec(c.setup);
        AppData dm(pf.path());
        const auto r = dm.ConnectDb();
        EXPECT_EQ(r.outcome, c.outcome) << c.what;
        EXPECT_EQ(r.message.toStdString(), c.message) << c.what;
        EXPECT_EQ(dm.Connected(), c.outcome == Outcome::Connected) << c.what;
        if (c.outcome == Outcome::IdentityFailed) {
            EXPECT_TRUE(r.logged);
            EXPECT_TRUE(readLog(pf).contains("==========")) << "the failed identity query is logged";
        }
        if (c.outcome == Outcome::WrongProgram || c.outcome == Outcome::WrongVersion) {
            EXPECT_TRUE(dm.db().isOpen()) << "a refused database stays open; only Connected is false";
        }
    }
}

TEST(ConnectDb, MissingIniAndMissingLocalFile)
{
    ProgramFolder pf(false);
    pf.removeIni();
    AppData dm(pf.path());
    auto r = dm.ConnectDb();
    EXPECT_EQ(r.outcome, Outcome::IniMissing);
    EXPECT_EQ(r.message, "radur.ini  не найден");
    EXPECT_EQ(dm.config().DbPort, "3050") << "the defaults stay in memory for the settings card";

    // The same AppData is used again: ConnectDb reads the settings file on each call, so writing
    // it in between is enough to get one check further.
    pf.writeIni({"[db]", "mode=fbembed"});
    r = dm.ConnectDb();
    EXPECT_EQ(r.outcome, Outcome::DbFileMissing);
    EXPECT_EQ(r.message, "База данных не найдена");
    EXPECT_FALSE(dm.db().isOpen());
}

TEST(ConnectDb, NotADatabaseGivesTheEngineMessageAndALogEntry)
{
    ProgramFolder pf(false);
    QDir(pf.path()).mkpath("data");
    QFile f(pf.dbPath());
    f.open(QIODevice::WriteOnly);
    // The file exists, so the missing-file check passes and it is the engine that turns it down.
    // Its wording is the engine's own, hence only a non-empty message is expected.
    f.write("this is not a database");
    f.close();
    AppData dm(pf.path());
    const auto r = dm.ConnectDb();
    EXPECT_EQ(r.outcome, Outcome::ConnectFailed);
    EXPECT_FALSE(r.message.isEmpty());
    EXPECT_TRUE(r.logged);
    EXPECT_TRUE(readLog(pf).contains("=================================================="));
}

TEST(ConnectDb, UnreachableServerNamesTheDatabase)
{
    // A local file exists, so the missing-file check passes; nothing listens on port 1.
    ProgramFolder pf(true, {"[db]", "server=127.0.0.1/1"});
    AppData dm(pf.path());
    const auto r = dm.ConnectDb();
    EXPECT_EQ(r.outcome, Outcome::ConnectFailed);
    // The name in brackets is the server with its port, a colon and the full path of the database.
    EXPECT_EQ(r.message, "Недоступен сервер Firebird (127.0.0.1/1:" + pf.dbPath() + ")");
}

TEST(ConnectDb, ClientServerModeOnTheTestServer)
{
    if (testServer().isEmpty())
        GTEST_SKIP() << "no test server (RADUR_TEST_SERVER)";
    ProgramFolder pf(true, {"[db]", "server=" + testServer(), "path=\\data\\radur.fdb"});
    AppData dm(pf.path());
    dm.setDbPassword(testPassword());
    auto r = dm.ConnectDb();
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_GT(dm.NewKey(), 0);
    dm.Disconnect();

    // A remote address skips the local file check; a wrong path is the server's to report.
    pf.writeIni({"[db]", "server=" + testServer(), "path=/nonexistent/folder/radur.fdb"});
    AppData dm2(pf.path());
    dm2.setDbPassword(testPassword());
    r = dm2.ConnectDb();
    EXPECT_EQ(r.outcome, Outcome::DbFileMissing) << "127.0.0.1 counts as local, so the file is looked for";

    const QString port = testServer().section(QLatin1Char('/'), 1);
    // This spelling of the host is not counted as local, though it leads to the same machine. The
    // local file check is therefore skipped and the server meets the wrong path, which changes the
    // outcome from DbFileMissing to ConnectFailed.
    pf.writeIni({"[db]", "server=LOCALHOST/" + port, "path=/nonexistent/folder/radur.fdb"});
    AppData dm3(pf.path());
    dm3.setDbPassword(testPassword());
    r = dm3.ConnectDb();
    EXPECT_EQ(r.outcome, Outcome::ConnectFailed);
    EXPECT_TRUE(r.message == "Неправильно указан путь к базе данных" || r.message.contains("nonexistent"))
        << r.message.toStdString();
}

// A second program on a database that this process holds with the embedded engine: the lock is
// the reason, not a wrong path.
TEST(ConnectDb, DatabaseHeldByAnotherProgram)
{
    ProgramFolder pf;
    FbConnection holder;
    FbConnectParams p;
    p.database = pf.dbPath();
    holder.open(p);

    // A separate process is needed, because the lock works between processes. Standard error is
    // joined to the output so that the comparison below covers all that was printed; the single
    // quotes require paths without an apostrophe.
    const QString command = QStringLiteral("'%1' check --dir '%2' 2>&1").arg(RADUR_CLI, pf.path());
    FILE *pipe = popen(command.toLocal8Bit().constData(), "r");
    ASSERT_NE(pipe, nullptr);
    QByteArray output;
    char buffer[512];
    // fread returns 0 at the end of the output, which ends the loop. The buffer has no terminating
    // zero, so the length is passed on.
    while (size_t n = fread(buffer, 1, sizeof buffer, pipe))
        output.append(buffer, qsizetype(n));
    const int status = pclose(pipe);
    // pclose gives a wait status, not the exit code: an exit with 1 arrives as 256, and
    // WEXITSTATUS turns it back into 1.
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(QString::fromUtf8(output), "База данных используется другой программой\n");

    QFile log(pf.filePath("radur.err"));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    EXPECT_TRUE(log.readAll().contains("\"lock\"")) << "the engine's own text is logged";
}
