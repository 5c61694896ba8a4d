// A connection to a server that goes away: the test's server reached through a relay that can
// cut every connection (a server killed, a network gone) or stop answering (a server that hangs).
// Skipped without RADUR_TEST_SERVER.

#include "app/DbErrorText.h"
#include "app/AppData.h"
#include "data/ProgramDatasets.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "fbapi/FbStatement.h"
#include "support/CliRun.h"
#include "support/ProgramFolder.h"
#include "support/TcpProxy.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

class ConnectionLossTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString host;
        quint16 port = 0;
        if (!TcpProxy::testServerAddress(&host, &port))
            GTEST_SKIP() << "RADUR_TEST_SERVER is not set";
        ASSERT_TRUE(dir.isValid());
        QFile::setPermissions(dir.path(), QFileDevice::Permissions(0x7777));
        proxy = std::make_unique<TcpProxy>(host, port);
        path = dir.filePath("lost.fdb");
        FbConnection maker;
        FbConnectParams direct = params();
        direct.database = QStringLiteral("%1/%2:%3").arg(host).arg(port).arg(path);
        maker.create(direct);
        maker.executeImmediate("create table T (K integer not null primary key, V varchar(20))");
        maker.execute("insert into T values (1, 'один')");
    }

    // Through the relay.
    FbConnectParams params() const
    {
        FbConnectParams p;
        p.database = (proxy ? proxy->serverName() : QString()) + QLatin1Char(':') + path;
        p.embedded = false;
        p.password = testPassword();
        return p;
    }

    static int count(FbConnection &db) { return db.queryValue("select count(*) from T").toInt(); }

    QTemporaryDir dir;
    QString path;
    std::unique_ptr<TcpProxy> proxy;
};

// A cut connection fails with a network code, counts as lost and is dropped at once: the
// state handler hears of it once, and nothing is left that waits for the dead server.
TEST_F(ConnectionLossTest, CutConnectionIsRecognisedAndDropped)
{
    FbConnection db;
    int changes = 0;
    db.setStateHandler([&] { ++changes; });
    db.open(params());
    ASSERT_EQ(count(db), 1);

    proxy->dropAll();
    try {
        count(db);
        FAIL() << "a query on a cut connection succeeded";
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.code() << " " << e.text().toStdString();
    }
    EXPECT_TRUE(db.isLost());
    EXPECT_FALSE(db.isOpen());
    EXPECT_EQ(changes, 1);

    // Without reconnecting on use the connection stays closed.
    EXPECT_THROW(count(db), FbError);
    EXPECT_EQ(changes, 1);
    // An explicit open brings it back.
    db.open(params());
    EXPECT_FALSE(db.isLost());
    EXPECT_EQ(count(db), 1);
    EXPECT_EQ(changes, 2);
}

// With reconnectOnUse the next statement opens the connection again; while the server cannot be
// reached each use fails with the reason and the connection stays lost.
TEST_F(ConnectionLossTest, NextUseReconnects)
{
    FbConnection db;
    db.setReconnectOnUse(true);
    int changes = 0;
    db.setStateHandler([&] { ++changes; });
    FbConnectParams p = params();
    p.connectTimeout = 2;
    db.open(p);
    ASSERT_EQ(count(db), 1);

    proxy->freeze(); // new connections are accepted but never answered
    proxy->dropAll();
    EXPECT_THROW(count(db), FbError);
    ASSERT_TRUE(db.isLost());
    QElapsedTimer t;
    t.start();
    try {
        db.execute("insert into T values (2, 'два')");
        FAIL() << "reconnected to a server that does not answer";
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.code() << " " << e.text().toStdString();
    }
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_TRUE(db.isLost());
    EXPECT_EQ(changes, 1);

    proxy->resume();
    db.execute("insert into T values (2, 'два')");
    EXPECT_FALSE(db.isLost());
    EXPECT_EQ(count(db), 2);
    EXPECT_EQ(changes, 2);
}

// A server that stops answering in the middle of the work: the call is aborted after the call
// time-out and the connection counts as lost; nothing of the unfinished change is stored.
TEST_F(ConnectionLossTest, HangingServerIsBoundedByTheCallTimeout)
{
    FbConnection db;
    FbConnectParams p = params();
    p.callTimeout = 2;
    db.open(p);
    ASSERT_EQ(count(db), 1);

    proxy->freeze();
    QElapsedTimer t;
    t.start();
    try {
        db.execute("insert into T values (3, 'три')");
        FAIL() << "a call to a hanging server returned";
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isConnectionLost()) << e.code() << " " << e.text().toStdString();
    }
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_TRUE(db.isLost());

    proxy->resume();
    db.open(params());
    EXPECT_EQ(count(db), 1);
}

// A server that accepts the connection and never answers: opening gives up after the connect
// time-out with the network error.
TEST_F(ConnectionLossTest, OpeningIsBoundedByTheConnectTimeout)
{
    proxy->freeze();
    FbConnection db;
    FbConnectParams p = params();
    p.connectTimeout = 2;
    QElapsedTimer t;
    t.start();
    try {
        db.open(p);
        FAIL() << "opened through a relay that never answers";
    } catch (const FbError &e) {
        // "connection rejected by remote interface": the unreachable server of a failed start.
        EXPECT_TRUE(e.isConnectionLost()) << e.code() << " " << e.text().toStdString();
        EXPECT_EQ(DbErrorText(e, "srv"), "Недоступен сервер Firebird (srv)");
    }
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_FALSE(db.isOpen());
}

// The program's data module on a server reached through the relay.
class DataModuleLossTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString host;
        quint16 port = 0;
        if (!TcpProxy::testServerAddress(&host, &port))
            GTEST_SKIP() << "RADUR_TEST_SERVER is not set";
        proxy = std::make_unique<TcpProxy>(host, port);
        pf = std::make_unique<ProgramFolder>(
            true, QStringList{"[db]", "server=" + proxy->serverName(), "path=\\data\\radur.fdb"});
        dm = std::make_unique<AppData>(pf->path());
        dm->setDbPassword(testPassword());
        dm->setTimeouts(2, 3);
        dm->setErrorSink([this](const QString &t) { shown << t; });
        QObject::connect(dm.get(), &AppData::connectionChanged, [this](bool c) { changes << c; });
        const AppData::ConnectResult r = dm->ConnectDb();
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        data = std::make_unique<ProgramDatasets>(&dm->db());
        dm->db().execute("insert into S_KLIEN (NMR, KLIEN, NAMEP) values (gen_id(entity_id, 1), 'K1', 'Первый')");
    }
    void TearDown() override
    {
        data.reset();
        dm.reset();
    }

    // What the program does with an error no window handled.
    template <typename F> void handled(F f)
    {
        try {
            f();
            ADD_FAILURE() << "no error";
        } catch (const std::exception &e) {
            dm->HandleException(e);
        }
    }

    std::unique_ptr<TcpProxy> proxy;
    std::unique_ptr<ProgramFolder> pf;
    std::unique_ptr<AppData> dm;
    std::unique_ptr<ProgramDatasets> data;
    QStringList shown;
    QList<bool> changes;
};

// The break is shown once, in Russian; the list keeps its rows; while the server cannot be
// reached every use fails quietly (logged), a menu action's Reconnect says why; once the server
// is back the next use reconnects and the data menus come back.
TEST_F(DataModuleLossTest, LossIsAnnouncedOnceAndTheNextUseReconnects)
{
    Dataset &k = data->qS_KLIEN;
    k.setParam("STS_", QVariant());
    k.open();
    ASSERT_EQ(k.recordCount(), 1);

    proxy->freeze();
    proxy->dropAll();
    handled([&] { k.reopen(); });
    EXPECT_EQ(k.recordCount(), 1) << "a failed re-read keeps the rows shown";
    EXPECT_FALSE(dm->Connected());
    EXPECT_TRUE(dm->ConnectionLost());
    EXPECT_EQ(changes, QList<bool>{false});
    ASSERT_EQ(shown, QStringList{AppData::ConnectionLostMessage});
    QCoreApplication::processEvents(); // the queued announcement finds it announced
    EXPECT_EQ(shown.size(), 1);

    handled([&] { dm->NewKey(); }); // the server still does not answer: only logged
    EXPECT_EQ(shown.size(), 1);
    const AppData::ConnectResult r = dm->Reconnect();
    EXPECT_FALSE(r.ok());
    EXPECT_EQ(r.message, "Недоступен сервер Firebird (" + dm->db().databaseName() + ")");

    proxy->resume();
    EXPECT_GT(dm->NewKey(), 0);
    EXPECT_TRUE(dm->Connected());
    EXPECT_FALSE(dm->ConnectionLost());
    EXPECT_EQ(changes, (QList<bool>{false, true}));
    k.reopen();
    EXPECT_EQ(k.recordCount(), 1);

    // A second break is announced again, by the queued announcement when no window said it.
    proxy->dropAll();
    EXPECT_THROW(k.refresh(), FbError);
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.size(), 2);
    EXPECT_EQ(shown.last(), AppData::ConnectionLostMessage);
}

// A save that meets the break keeps the row with what was typed; after the connection is back
// the same save goes through. An insert whose answer was lost is not stored twice.
TEST_F(DataModuleLossTest, EditKeptUntilItCanBeSaved)
{
    Dataset &k = data->qS_KLIEN;
    k.setParam("STS_", QVariant());
    k.open();
    k.edit();
    k.setValue("NAMEP", "Изменённый");
    proxy->freeze(); // the server stops answering: the call time-out ends the wait
    QElapsedTimer t;
    t.start();
    EXPECT_THROW(k.post(), FbError);
    EXPECT_LT(t.elapsed(), 10000);
    EXPECT_EQ(k.state(), Dataset::State::Edit);
    EXPECT_EQ(k.value("NAMEP").toString(), "Изменённый");

    proxy->resume();
    k.post();
    EXPECT_EQ(k.state(), Dataset::State::Browse);
    EXPECT_EQ(dm->db().queryValue("select NAMEP from S_KLIEN where KLIEN = 'K1'").toString(), "Изменённый");

    // An insert cut off by the break, which the database did get (another connection stores
    // the same row here in its place): the repeated save changes that row.
    k.append();
    const int key = dm->NewKey();
    k.setValue("NMR", key);
    k.setValue("KLIEN", "K2");
    k.setValue("NAMEP", "Второй");
    proxy->freeze();
    EXPECT_THROW(k.post(), FbError);
    proxy->resume();
    {
        FbConnection other;
        FbConnectParams p = dm->db().params();
        other.open(p);
        other.execute("insert into S_KLIEN (NMR, KLIEN, NAMEP) values (:N, 'K2', 'Второй')", {{"N", key}});
    }
    k.post();
    EXPECT_EQ(dm->db().queryValue("select count(*) from S_KLIEN where KLIEN = 'K2'").toInt(), 1);
}

// radur-cli check on a server that takes the connection and never answers gives up after the
// program's connect time-out with the unreachable-server message.
TEST_F(DataModuleLossTest, CliCheckIsBoundedByTheConnectTimeout)
{
    dm->Disconnect();
    proxy->freeze();
    QElapsedTimer t;
    t.start();
    const CliResult r = runCli({"check", "--dir", pf->path()});
    EXPECT_LT(t.elapsed(), (AppData::ConnectTimeout + 10) * 1000);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("Недоступен сервер Firebird (" + proxy->serverName())) << r.err.toStdString();
}
