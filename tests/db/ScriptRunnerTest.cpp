// The SQL script runner: splitting, the script commands and real scripts of the project.

#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "fbapi/FbText.h"
#include "fbapi/ScriptRunner.h"
#include "fbapi/ScriptSplitter.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Keeps just the statement texts, so a case table can compare them with a plain list; line numbers
// have a test of their own.
QStringList texts(const QString &script)
{
    QStringList out;
    for (const ScriptStatement &s : ScriptSplitter::split(script))
        out << s.text;
    return out;
}

} // namespace

// Each case hides a terminator where a naive cut at every semicolon would go wrong, or changes the
// terminator itself. Comments before a statement are dropped, while those inside it stay in its
// text. Empty statements yield nothing, and the last statement counts even without a terminator,
// as `select 2 from t` shows. SET TERM is consumed in either letter case, with a terminator of
// several characters (`!!`), and with no space before the old one (`;!!`).
TEST(ScriptSplitter, TerminatorsInsideLiteralsNamesAndComments)
{
    struct Case {
        const char *script;
        QStringList expected;
    };
    const Case cases[] = {
        {"select 1 from a; select 2 from b;", {"select 1 from a", "select 2 from b"}},
        {"insert into t values ('a;b', 'it''s; ok');", {"insert into t values ('a;b', 'it''s; ok')"}},
        {"select \"x;y\" from t;", {"select \"x;y\" from t"}},
        {"-- a comment; with 'quote\nselect 1 from t; /* another; one */ select 2 from t",
         {"select 1 from t", "select 2 from t"}},
        {"select 1 /* ; */ from t -- ;\n;", {"select 1 /* ; */ from t -- ;"}},
        {";;  ;\n", {}},
        {"SET TERM ^ ;\ncreate procedure p as begin x = 1; y = 2; end^\nSET TERM ; ^\nselect 1 from t;",
         {"create procedure p as begin x = 1; y = 2; end", "select 1 from t"}},
        {"set term !! ;\nexecute block as begin end!!\nset term ;!!\ncommit;",
         {"execute block as begin end", "commit"}},
    };
    // The script itself is the failure message, since the cases carry no names.
    for (const Case &c : cases)
        EXPECT_EQ(texts(QString::fromUtf8(c.script)), c.expected) << c.script;
}

TEST(ScriptSplitter, LineNumbers)
{
    const auto s = ScriptSplitter::split("/* head\n */\nselect 1 from a;\n\n  select 2\n from b;");
    ASSERT_EQ(s.size(), 2);
    EXPECT_EQ(s[0].line, 3);
    EXPECT_EQ(s[1].line, 5);
}

TEST(ScriptRunner, ConnectString)
{
    // The quoted clientlib value holds a semicolon of its own, which must not be taken for the end
    // of a pair.
    const FbConnectParams p = ScriptRunner::parseConnectString(
        "db_name=/data/radur.fdb; password=secret; user_name=SYSDBA; lc_ctype=win1251; sql_dialect=3; "
        "clientlib=\"/opt/fb;x/libfbclient.so.2\"");
    EXPECT_EQ(p.database, "/data/radur.fdb");
    EXPECT_EQ(p.password, "secret");
    EXPECT_EQ(p.user, "SYSDBA");
    // The character set was given in lower case and comes back in upper case.
    EXPECT_EQ(p.charset, "WIN1251");
    // Embedded follows from db_name alone: a bare path is opened in-process, while a host before
    // the colon, with or without a port, means a server.
    EXPECT_TRUE(p.embedded);
    EXPECT_FALSE(ScriptRunner::parseConnectString("db_name=127.0.0.1/3050:/data/x.fdb").embedded);
    EXPECT_FALSE(ScriptRunner::parseConnectString("db_name=server:/data/x.fdb").embedded);
}

// Gives each test a fresh temporary folder and a runner whose callbacks are recorded in lists. The
// database file is only named here; each test creates it, or leaves it missing on purpose.
class ScriptRunnerDb : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        path = dir.filePath("s.fdb");
        ScriptRunner::Callbacks cb;
        cb.log = [this](const QString &t) { log << t; };
        cb.beforeStatement = [this](const QString &t) { before << t; };
        cb.afterStatement = [this](const QString &t) { after << t; };
        // Statement and code are appended together, so the two lists match by index until a test
        // clears one of them.
        cb.error = [this](const QString &statement, const FbError &e) {
            errors << statement;
            codes << e.code();
        };
        runner.setCallbacks(cb);
    }

    FbConnectParams params() const
    {
        FbConnectParams p;
        p.database = path;
        return p;
    }

    // Declared before the runner, so it is destroyed after it: the folder is removed only once the
    // runner is gone.
    QTemporaryDir dir;
    QString path;
    ScriptRunner runner;
    QStringList log, before, after, errors;
    QList<int> codes;
};

TEST_F(ScriptRunnerDb, CreateDatabaseProcedureCommitAndData)
{
    // No COMMIT stands between CREATE TABLE and the first INSERT, or between CREATE PROCEDURE and
    // its use, so the runner must make new objects usable by itself. P_COUNT sees two rows, so the
    // row it adds gets key 2 + 10 = 12. That row must survive RECONNECT for the final UPDATE to
    // find it.
    const QString script =
        QStringLiteral("SET SQL DIALECT 3;\n"
                       "SET NAMES WIN1251;\n"
                       "CREATE DATABASE '%1' USER 'SYSDBA' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1251;\n"
                       "/* a comment; with a ' quote */\n"
                       "CREATE TABLE T (K INTEGER NOT NULL PRIMARY KEY, V VARCHAR(30));\n"
                       "INSERT INTO T VALUES (1, 'a;b -- not a comment');\n"
                       "INSERT INTO T VALUES (2, 'Привет');\n"
                       "COMMIT;\n"
                       "SET TERM ^ ;\n"
                       "CREATE PROCEDURE P_COUNT RETURNS (N INTEGER) AS\n"
                       "BEGIN\n"
                       "  SELECT COUNT(*) FROM T INTO :N; -- :N is the procedure's own\n"
                       "  SUSPEND;\n"
                       "END^\n"
                       "SET TERM ; ^\n"
                       "INSERT INTO T SELECT N + 10, 'count' FROM P_COUNT;\n"
                       "RECONNECT;\n"
                       "UPDATE T SET V = 'done' WHERE K = 12;\n")
            .arg(path);
    EXPECT_TRUE(runner.execScriptText(script)) << errors.join('\n').toStdString();
    EXPECT_EQ(runner.errorCount(), 0);
    EXPECT_EQ(before.size(), 11); // SET TERM is the splitter's own
    // Equal lists mean that every statement begun was also finished, in the same order.
    EXPECT_EQ(after, before);
    // The checks below use a separate connection, so they see only what the script really
    // committed, including the last UPDATE, which has no COMMIT after it.
    runner.disconnect();

    FbConnection db;
    db.open(params());
    EXPECT_EQ(db.queryValue("select V from T where K = 1").toString(), "a;b -- not a comment");
    // Six letters in six bytes: stored as WIN1251. UTF-8 would take twelve.
    EXPECT_EQ(db.queryValue("select octet_length(V) from T where K = 2").toInt(), 6);
    EXPECT_EQ(db.queryValue("select V from T where K = 12").toString(), "done");
    // The engine pads names in its system tables with blanks, hence the trimming.
    EXPECT_EQ(db.queryValue("select rdb$character_set_name from rdb$database").toString().trimmed(), "WIN1251");
    EXPECT_EQ(db.queryValue("select mon$page_size from mon$database").toInt(), 8192);
}

// The second insert of 2 breaks the primary key. The 1 is already committed, the first 2 is not,
// so only 1 may remain.
TEST_F(ScriptRunnerDb, StopsAtFirstErrorAndRollsBackUncommittedWork)
{
    FbConnection db;
    db.create(params());
    db.executeImmediate("create table T (K integer not null primary key)");
    db.close();

    ASSERT_TRUE(runner.connect(params()));
    const QString script = "insert into T values (1);\ncommit;\ninsert into T values (2);\n"
                           "insert into T values (2);\ninsert into T values (3);\n";
    EXPECT_FALSE(runner.execScriptText(script));
    EXPECT_EQ(runner.errorCount(), 1);
    EXPECT_EQ(errors, QStringList({"insert into T values (2)"}));
    // The engine's code for a duplicate key.
    EXPECT_EQ(codes, QList<int>({335544665}));
    // Two inserts, the commit and the failing insert: the callback before a statement fires for
    // the failing one too.
    EXPECT_EQ(before.size(), 4); // the statement after the error did not run

    db.open(params());
    EXPECT_EQ(db.queryValue("select list(K) from T").toString(), "1");
    db.close();

    // Going on after errors: every error is reported, the rest is committed.
    errors.clear();
    runner.setStopOnError(false);
    EXPECT_FALSE(runner.execScriptText("insert into T values (1);\ninsert into T values (5);\nbad statement;\n"));
    // The count starts afresh with each run: the duplicate 1 and the bad statement make 2, without
    // the error of the run before.
    EXPECT_EQ(runner.errorCount(), 2);
    EXPECT_EQ(errors.size(), 2);
    runner.disconnect();
    db.open(params());
    // The missing 2 also proves the earlier rollback: had that insert merely been left pending on
    // the runner's connection, this run's commit could have stored it.
    EXPECT_EQ(db.queryValue("select list(K) from (select K from T order by K)").toString(), "1,5");
}

TEST_F(ScriptRunnerDb, ConnectFailureGoesToTheLog)
{
    // A failed connect returns false and writes one log line naming the file; it does not reach
    // the error callback, as the single code checked below shows.
    EXPECT_FALSE(runner.connect("db_name=" + dir.filePath("missing.fdb") + "; user_name=SYSDBA; lc_ctype=win1251"));
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].contains("missing.fdb")) << log[0].toStdString();
    // Without a connection every statement is an error.
    EXPECT_FALSE(runner.execScriptText("select 1 from rdb$database;"));
    // Code 0 marks an error that did not come from the engine.
    EXPECT_EQ(codes, QList<int>({0}));
}

TEST_F(ScriptRunnerDb, ProjectCreationScripts)
{
    // The scripts are stored in WIN1251 and decoded here by hand. A lambda that returns a value
    // cannot use ASSERT, so a file that fails to open gives an empty text, which the assertions
    // below stop on.
    auto read = [](const QString &name) {
        QFile f(QStringLiteral(RADUR_SOURCE_DIR "/database/") + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        const QByteArray bytes = f.readAll();
        return FbText::decode(bytes.constData(), bytes.size(), FbText::Win1251);
    };
    const QString create = read("create.sql");
    const QString codesSql = read("codes.sql");
    ASSERT_FALSE(create.isEmpty());
    ASSERT_FALSE(codesSql.isEmpty());

    FbConnection db;
    // The database is made here and closed before the runner connects to it, so the scripts run
    // against an existing empty database.
    db.create(params(), 8192);
    db.close();
    ASSERT_TRUE(runner.connect(params()));
    EXPECT_TRUE(runner.execScriptText(create)) << errors.join("\n---\n").toStdString();
    EXPECT_TRUE(runner.execScriptText(codesSql)) << errors.join("\n---\n").toStdString();
    runner.disconnect();

    db.open(params());
    // The flag leaves out the engine's own tables.
    EXPECT_GT(db.queryValue("select count(*) from rdb$relations where rdb$system_flag = 0").toInt(), 5);
    EXPECT_GT(db.queryValue("select count(*) from rdb$procedures").toInt(), 0);
    EXPECT_GT(db.queryValue("select count(*) from S_STT").toInt(), 0);
    // Cyrillic stored one byte per letter.
    EXPECT_EQ(db.queryValue("select count(*) from S_STT where octet_length(NAMEV) <> char_length(NAMEV)").toInt(), 0);
    EXPECT_TRUE(db.queryValue("select first 1 NAMEV from S_STT where T = 'S' order by NPP")
                    .toString()
                    .contains(QChar(0x043B))); // a Cyrillic letter came through
}
