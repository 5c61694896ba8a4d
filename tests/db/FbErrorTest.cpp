// Real engine errors and the gds codes the program's messages are chosen by.

#include "FbDbFixture.h"

#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "fbapi/FbProcedure.h"
#include "fbapi/FbStatement.h"
#include "fbapi/FbTransaction.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

namespace
{

// The first gds code of the error the call raises, or -1 when it raises none.
template <typename F> int firstCode(F &&call, FbError *out = nullptr)
{
    try {
        call();
    } catch (const FbError &e) {
        if (out)
            *out = e;
        return e.code();
    }
    return -1;
}

} // namespace

class FbErrorTest : public FbDbFixture
{
protected:
    void SetUp() override
    {
        FbDbFixture::SetUp();
        db.executeImmediate("create table P (ID integer not null primary key, NAME varchar(20) "
                            "check (NAME <> ''), CODE varchar(5))");
        db.executeImmediate("create unique index P_CODE on P (CODE)");
        db.executeImmediate("create table C (ID integer not null primary key, P_ID integer references P (ID))");
        db.execute("insert into P values (1, 'один', 'A')");
        db.execute("insert into C values (10, 1)");
    }
};

TEST_F(FbErrorTest, ConstraintViolations)
{
    struct Case {
        const char *what;
        const char *sql;
        int code;
    };
    const Case cases[] = {
        {"primary key", "insert into P values (1, 'x', 'B')", 335544665},
        {"unique index", "insert into P values (2, 'x', 'A')", 335544349},
        {"foreign key on delete", "delete from P where ID = 1", 335544466},
        {"foreign key on insert", "insert into C values (11, 99)", 335544466},
        {"check constraint", "insert into P values (3, '', 'C')", 335544558},
    };
    for (const Case &c : cases) {
        FbError e(QString{});
        EXPECT_EQ(firstCode([&] { db.execute(c.sql); }, &e), c.code) << c.what << ": " << e.what();
        EXPECT_TRUE(e.isEngineError());
        EXPECT_FALSE(e.text().isEmpty());
        EXPECT_FALSE(e.sqlState().isEmpty());
    }
    // The failed statements left nothing behind and the write transaction is usable.
    EXPECT_FALSE(db.writeTransaction().isActive());
    EXPECT_EQ(db.execute("update P set NAME = 'два' where ID = 1"), 1);
    EXPECT_EQ(db.queryValue("select NAME from P where ID = 1").toString(), "два");
}

TEST_F(FbErrorTest, FullTextHasOneMessagePerLine)
{
    FbError e(QString{});
    firstCode([&] { db.execute("insert into P values (1, 'x', 'B')"); }, &e);
    const QStringList lines = e.messages();
    ASSERT_GE(lines.size(), 2) << e.what();
    EXPECT_TRUE(lines[0].startsWith("violation of PRIMARY or UNIQUE KEY constraint")) << e.what();
    for (const QString &line : lines) {
        EXPECT_FALSE(line.isEmpty());
        EXPECT_FALSE(line.startsWith('-')) << line.toStdString();
    }
    EXPECT_EQ(e.codes().first(), 335544665);
    EXPECT_GE(e.codes().size(), 2);
    EXPECT_EQ(e.sqlCode(), -803);
    EXPECT_EQ(e.sqlState(), "23000");
    EXPECT_TRUE(e.arguments().contains("P")) << e.arguments().join('|').toStdString();
}

TEST_F(FbErrorTest, LockConflictFailsAtOnce)
{
    // First attachment: a change not yet committed.
    FbConnection first;
    first.open(params());
    FbTransaction tr(first, FbTransaction::Write);
    FbStatement upd(first, "update P set NAME = :N where ID = 1");
    upd.setTransaction(&tr);
    upd.setParam("N", "первый");
    upd.execute();

    // Second change of the same row: no waiting. Firebird 3 reports a row held by another
    // transaction as deadlock + update conflict + the other transaction's number.
    QElapsedTimer timer;
    timer.start();
    FbError e(QString{});
    EXPECT_EQ(firstCode([&] { db.execute("update P set NAME = 'второй' where ID = 1"); }, &e), 335544336) << e.what();
    EXPECT_LT(timer.elapsed(), 3000);
    EXPECT_TRUE(e.hasCode(335544451));
    EXPECT_TRUE(e.isLockConflict());
    EXPECT_EQ(firstCode([&] { db.execute("delete from P where ID = 1"); }), 335544336);

    // An object in use gives the lock conflict code itself: dropping the table that the
    // first attachment is changing.
    EXPECT_EQ(firstCode([&] { db.executeImmediate("drop table C"); }, &e), -1) << e.what();
    EXPECT_EQ(firstCode([&] { db.executeImmediate("drop table P"); }, &e), 335544345) << e.what();
    EXPECT_TRUE(e.isLockConflict());
    EXPECT_FALSE(db.writeTransaction().isActive());

    tr.commit();
    EXPECT_EQ(db.queryValue("select NAME from P where ID = 1").toString(), "первый"); // read committed
    EXPECT_EQ(db.execute("update P set NAME = 'второй' where ID = 1"), 1);
}

TEST_F(FbErrorTest, WrongPathAndUnreachableServer)
{
    FbConnection c;
    FbConnectParams p = params();
    p.database = dir.filePath("no/such.fdb");
    FbError e(QString{});
    EXPECT_EQ(firstCode([&] { c.open(p); }, &e), 335544344) << e.what();
    EXPECT_FALSE(c.isOpen());

    p.database = "127.0.0.1/1:" + path; // nothing listens on port 1
    p.embedded = false;
    p.password = "x";
    EXPECT_EQ(firstCode([&] { c.open(p); }, &e), 335544721) << e.what();
    EXPECT_FALSE(c.isOpen());
    EXPECT_EQ(c.databaseName(), p.database);
}

TEST_F(FbErrorTest, WrapperErrorsHaveCodeZero)
{
    FbStatement st(db, "select ID from P where ID = :ID");
    FbError e(QString{});
    EXPECT_EQ(firstCode([&] { st.setParam("NOPE", 1); }, &e), 0);
    EXPECT_FALSE(e.isEngineError());
    EXPECT_TRUE(e.text().contains("NOPE"));
    st.setParam("id", 1);
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(firstCode([&] { st.value("NOPE"); }), 0);
    EXPECT_EQ(firstCode([&] { FbProcedure(db, "NO_SUCH_PROC"); }), 0);
    EXPECT_NE(firstCode([&] { FbStatement(db, "select from"); }), 0); // a syntax error is the engine's
}
