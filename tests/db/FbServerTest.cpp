// Client/server mode against the Firebird server that the test script starts on 127.0.0.1
// (RADUR_TEST_SERVER=127.0.0.1/3053); skipped when no server is announced.

#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "fbapi/FbStatement.h"
#include "ground/Value.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

// Each test works over the network with a database file in its own temporary folder, named as
// server:path. SetUp skips the test when the server variable is empty, before the connection
// parameters p are filled. The tests then create the database through p and open it again, or
// alter a copy of p to provoke one refusal at a time.
class FbServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = qEnvironmentVariable("RADUR_TEST_SERVER");
        if (server.isEmpty())
            GTEST_SKIP() << "RADUR_TEST_SERVER is not set";
        ASSERT_TRUE(dir.isValid());
        // The server may run under another account: let it into the folder.
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        p.database = server + ":" + dir.filePath("remote.fdb");
        p.embedded = false;
        p.password = qEnvironmentVariable("RADUR_TEST_PASSWORD", "quorrelix");
    }

    QString server;
    QTemporaryDir dir;
    FbConnectParams p;
};

TEST_F(FbServerTest, CreateAttachAndRoundTrip)
{
    {
        // The block ends this connection before the second one opens, so the values below come
        // from what was committed.
        FbConnection db;
        db.create(p);
        db.executeImmediate("create table T (K integer, V varchar(20), M numeric(15,2))");
        db.execute("insert into T values (1, :V, :M)", {{"V", "Сервер"}, {"M", value::of(Money(-1))}});
    }
    FbConnection db;
    db.open(p);
    EXPECT_EQ(db.databaseName(), p.database);
    EXPECT_EQ(db.queryValue("select V from T").toString(), "Сервер");
    EXPECT_EQ(db.queryValue("select M from T").value<Money>(), Money(-1));
    // Six Cyrillic letters in six octets: the column holds one byte per letter, where UTF-8 would
    // need 12.
    EXPECT_EQ(db.queryValue("select octet_length(V) from T").toInt(), 6);
    // The server's own view of this attachment, which shows that it did not go through the
    // embedded engine.
    EXPECT_EQ(db.queryValue("select mon$remote_protocol from mon$attachments "
                            "where mon$attachment_id = current_connection")
                  .toString()
                  .trimmed(),
              "TCPv4");
}

TEST_F(FbServerTest, WrongPasswordAndWrongPath)
{
    FbConnection db;
    FbConnectParams bad = p;
    bad.database = server + ":" + dir.filePath("missing.fdb");
    try {
        db.open(bad);
        FAIL() << "opened a missing database";
    } catch (const FbError &e) {
        EXPECT_EQ(e.code(), 335544344) << e.what();
    }
    // The file must exist now, or the refusal would be about the path and not the password.
    db.create(p);
    db.close();
    bad = p;
    bad.password = "wrong-password";
    try {
        db.open(bad);
        FAIL() << "opened with a wrong password";
    } catch (const FbError &e) {
        EXPECT_EQ(e.code(), 335544472) << e.what();
    }
}
