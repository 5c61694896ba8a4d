/*
 * Runs the weekly version check against an HTTP server that the test itself makes on the loopback
 * address, then compares the outcome, the request line and the S_OFFIC row. SetUp puts that row
 * into a state in which a check is due; options() joins the server's endpoint with a fixed clock
 * for RunVersionCheck. Server and test share one thread, so a request is answered only while that
 * thread's events run: inside a direct check, or in the processEvents loops of the tests that
 * start a VersionCheckThread. A failed check must leave DAUT and UVER as they were.
 */
#include "service/VersionCheck.h"
#include "support/ProgramDbFixture.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// A version endpoint on 127.0.0.1 served by the test itself. It answers on the thread that made
// it, so the check runs either on its own thread or in this one (whose event loop then serves
// both sides).
class VersionServer : public QObject
{
public:
    enum Mode { Answer, Silent, Endless };

    explicit VersionServer(Mode mode, QByteArray response = QByteArray()) : m_mode(mode), m_response(response)
    {
        // No port is given, so the system picks a free one; endpoint() reads it back and is
        // therefore of use only after this call.
        m_server.listen(QHostAddress::LocalHost);
        QObject::connect(&m_server, &QTcpServer::newConnection, this, [this] { accept(); });
    }

    QUrl endpoint() const
    {
        return QUrl(QStringLiteral("http://127.0.0.1:%1/ver/radur.ver").arg(m_server.serverPort()));
    }
    int requests() const { return m_requests; }
    QByteArray requestLine() const { return m_requestLine; }

    // A whole HTTP answer with the status and body given.
    static QByteArray http(const QByteArray &body, const QByteArray &status = "200 OK")
    {
        // The length is counted in bytes, not characters: "radur\r\n31.12.2015\r\n" gives 19, and
        // a Cyrillic letter in UTF-8 counts as two.
        return "HTTP/1.1 " + status +
               "\r\nContent-Type: text/plain\r\nContent-Length: " + QByteArray::number(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void accept()
    {
        // Takes connections until none is pending, so one signal that stands for several loses
        // none.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            // The socket comes as a child of m_server; from here on it belongs to this object.
            socket->setParent(this);
            QObject::connect(socket, &QTcpSocket::readyRead, this, [this, socket] { request(socket); });
        }
    }
    void request(QTcpSocket *socket)
    {
        // A request may arrive in pieces, so the bytes are gathered for each socket until the
        // blank line that ends the head.
        QByteArray &head = m_heads[socket];
        head += socket->readAll();
        // The "answered" mark keeps bytes that come after the head from being counted and answered
        // as a second request.
        if (!head.contains("\r\n\r\n") || socket->property("answered").toBool())
            return;
        socket->setProperty("answered", true);
        ++m_requests;
        m_requestLine = head.left(head.indexOf("\r\n"));
        if (m_mode == Answer) {
            socket->write(m_response);
            // Closes only after the bytes written above have gone out, so the answer is not cut.
            socket->disconnectFromHost();
        } else if (m_mode == Endless) {
            // An answer without an end: the first line fits, the rest never stops.
            socket->write("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\nradur\r\n31.12.2015\r\n");
            // As a child of the socket, the timer stops when the socket is deleted.
            auto *timer = new QTimer(socket);
            QObject::connect(timer, &QTimer::timeout, socket, [socket] {
                // Tops up only while less than 1 MiB waits to be sent, so a client that stops
                // reading makes the buffer grow to less than 1 MiB + 64 KiB.
                if (socket->bytesToWrite() < (1 << 20))
                    socket->write(QByteArray(64 * 1024, 'x'));
            });
            timer->start(1);
        }
        // Silent: reads the request and never answers.
    }

    Mode m_mode;
    QByteArray m_response;
    QTcpServer m_server;
    QHash<QTcpSocket *, QByteArray> m_heads;
    int m_requests = 0;
    QByteArray m_requestLine;
};

class VersionCheckTest : public ProgramDbFixture
{
protected:
    // Makes an application only if the process has none. Under a main() that has already made one,
    // as tests/db/main.cpp does, s_app stays empty and TearDownTestSuite leaves that application
    // alone.
    static void SetUpTestSuite()
    {
        // The network classes need an application object; the database tests have none.
        if (!QCoreApplication::instance()) {
            // QCoreApplication keeps references to argc and argv, so both must outlive it; locals
            // of this function would not.
            static int argc = 1;
            static char name[] = "db_tests";
            static char *argv[] = {name, nullptr};
            s_app = std::make_unique<QCoreApplication>(argc, argv);
        }
    }
    static void TearDownTestSuite() { s_app.reset(); }

    void SetUp() override
    {
        ProgramDbFixture::SetUp();
        // Installed on 20 October 2015, weekly checks, the last one a week before today.
        setOffic("'w'", today.addDays(-7), QDateTime(QDate(2015, 10, 20), QTime(14, 30, 5, 123)));
    }
    // uaut goes into the statement as SQL text, so callers pass it with its quotes ("'w'"); the
    // dates are bound, and an empty QVariant writes null. UVER goes back to 5 October 2015 on each
    // call.
    void setOffic(const QString &uaut, const QVariant &daut, const QVariant &dins)
    {
        dm.db().execute("update S_OFFIC set UAUT = " + uaut + ", DAUT = :DAUT, DINS = :DINS, UVER = :UVER",
                        {{"DAUT", daut}, {"DINS", dins}, {"UVER", QDate(2015, 10, 5)}});
    }
    VersionCheckOptions options(const VersionServer &server, int timeoutMs = 5000)
    {
        VersionCheckOptions o;
        o.endpoint = server.endpoint();
        o.timeoutMs = timeoutMs;
        // The day is the real one but the time is fixed, so a stored moment can be compared
        // exactly, down to the 42 milliseconds.
        o.now = QDateTime(today, QTime(9, 15, 0, 42));
        return o;
    }
    VersionCheckOutcome check(const VersionServer &server, int timeoutMs = 5000)
    {
        return RunVersionCheck(dm.db().params(), options(server, timeoutMs));
    }
    QVariant offic(const char *column) { return query(QStringLiteral("select ") + column + " from S_OFFIC"); }

    // Read once for each test, so one that runs past midnight still compares with the date it
    // wrote.
    const QDate today = QDate::currentDate();
    static std::unique_ptr<QCoreApplication> s_app;
};

std::unique_ptr<QCoreApplication> VersionCheckTest::s_app;

} // namespace

TEST(VersionRequest, QueryAndAnswerFormats)
{
    // v is the date of the known version as yyyyMMdd; d is the installation moment down to
    // milliseconds, so 14:30:05.123 on 20 October 2015 becomes 20151020143005123.
    EXPECT_EQ(VersionRequestUrl(QUrl("http://www.radur.example/ver/radur.ver"), QDate(2015, 10, 5),
                                QDateTime(QDate(2015, 10, 20), QTime(14, 30, 5, 123)))
                  .toString(),
              "http://www.radur.example/ver/radur.ver?v=20151005&d=20151020143005123");
    // The first line must be the identity in either case, the second a real date as dd.MM.yyyy.
    // Both line ends pass, further lines are ignored, and 31.02.2015 fails because there is no
    // such day.
    const struct {
        const char *answer;
        bool accepted;
    } answers[] = {
        {"radur\r\n31.12.2015\r\n", true},
        {"RADUR\n31.12.2015", true},
        {"radur\n31.12.2015\nmore\n", true},
        {"other\n31.12.2015\n", false},
        {"radur\n", false},
        {"radur\n2015-12-31\n", false},
        {"", false},
        {"radur\n31.02.2015\n", false},
    };
    for (const auto &a : answers) {
        QDate date;
        EXPECT_EQ(ParseVersionAnswer(a.answer, "radur", date), a.accepted) << a.answer;
        if (a.accepted) {
            EXPECT_EQ(date, QDate(2015, 12, 31));
        }
    }
}

TEST_F(VersionCheckTest, GoodAnswerStoresTheLatestVersion)
{
    VersionServer server(VersionServer::Answer, VersionServer::http("radur\r\n31.12.2015\r\n"));
    EXPECT_EQ(check(server), VersionCheckOutcome::Updated);
    EXPECT_EQ(server.requestLine(), "GET /ver/radur.ver?v=20151005&d=20151020143005123 HTTP/1.1");
    EXPECT_EQ(offic("DAUT").toDate(), today);
    EXPECT_EQ(offic("UVER").toDate(), QDate(2015, 12, 31));
    EXPECT_EQ(LastVersionText(dm.db()), "31.12.2015");
    // The installation's identifier stays as it was.
    EXPECT_EQ(offic("DINS").toDateTime(), QDateTime(QDate(2015, 10, 20), QTime(14, 30, 5, 123)));
}

TEST_F(VersionCheckTest, AnswersThatChangeNothing)
{
    // A 200 answer with unusable text gives WrongAnswer; an error status gives NoAnswer even when
    // the body is good. The last case announces 100000000 bytes, sends 19 and closes.
    const struct {
        const char *what;
        QByteArray response;
        VersionCheckOutcome outcome;
    } cases[] = {
        {"wrong identity", VersionServer::http("other\r\n31.12.2015\r\n"), VersionCheckOutcome::WrongAnswer},
        {"one line", VersionServer::http("radur\r\n"), VersionCheckOutcome::WrongAnswer},
        {"no date", VersionServer::http("radur\r\nзавтра\r\n"), VersionCheckOutcome::WrongAnswer},
        {"server error", VersionServer::http("radur\r\n31.12.2015\r\n", "500 Internal Server Error"),
         VersionCheckOutcome::NoAnswer},
        {"not found", VersionServer::http("radur\r\n31.12.2015\r\n", "404 Not Found"), VersionCheckOutcome::NoAnswer},
        {"announced far too long",
         "HTTP/1.1 200 OK\r\nContent-Length: 100000000\r\nConnection: close\r\n\r\nradur\r\n31.12.2015\r\n",
         VersionCheckOutcome::NoAnswer},
    };
    for (const auto &c : cases) {
        // A new server for each case starts its request count at zero.
        VersionServer server(VersionServer::Answer, c.response);
        EXPECT_EQ(check(server), c.outcome) << c.what;
        EXPECT_EQ(server.requests(), 1) << c.what;
        // The old date also keeps the check due for the next case: had a failed check stored
        // today, that case would end as NotDue without a request.
        EXPECT_EQ(offic("DAUT").toDate(), today.addDays(-7)) << c.what;
        EXPECT_EQ(offic("UVER").toDate(), QDate(2015, 10, 5)) << c.what;
        EXPECT_EQ(LastVersionText(dm.db()), "05.10.2015");
    }
}

TEST_F(VersionCheckTest, NoServerNeverAnsweringAndEndlessAnswersEndSilently)
{
    {
        // Nothing listens on the port any more.
        VersionCheckOptions o;
        {
            VersionServer gone(VersionServer::Answer);
            // The options keep the URL with its port after the server is destroyed at the end of
            // this block.
            o = options(gone);
        }
        EXPECT_EQ(RunVersionCheck(dm.db().params(), o), VersionCheckOutcome::NoAnswer);
    }
    {
        VersionServer silent(VersionServer::Silent);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(check(silent, 700), VersionCheckOutcome::NoAnswer);
        EXPECT_EQ(silent.requests(), 1);
        EXPECT_LT(clock.elapsed(), 5000); // ended by the time-out, not by the server
    }
    {
        VersionServer endless(VersionServer::Endless);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(check(endless, 10000), VersionCheckOutcome::NoAnswer);
        EXPECT_LT(clock.elapsed(), 5000); // ended by the size limit, long before the time-out
    }
    // The endless answer began with a good identity and date, yet nothing of it may be stored.
    EXPECT_EQ(offic("DAUT").toDate(), today.addDays(-7));
    EXPECT_EQ(offic("UVER").toDate(), QDate(2015, 10, 5));
}

TEST_F(VersionCheckTest, WeeklyRuleAndMode)
{
    // A check is due from the seventh day on: 7 and 30 days pass, 6 do not. An empty DAUT means
    // not due, rather than due at once, and the mode must be exactly "w", without a capital or a
    // trailing space.
    const struct {
        const char *uaut;
        int dautDaysAgo; // -1: empty
        VersionCheckOutcome outcome;
    } cases[] = {
        {"'w'", 7, VersionCheckOutcome::Updated},   {"'w'", 30, VersionCheckOutcome::Updated},
        {"'w'", 6, VersionCheckOutcome::NotDue},    {"'w'", 0, VersionCheckOutcome::NotDue},
        {"'w'", -1, VersionCheckOutcome::NotDue},   {"'W'", 7, VersionCheckOutcome::Disabled},
        {"''", 7, VersionCheckOutcome::Disabled},   {"'w '", 7, VersionCheckOutcome::Disabled},
        {"'m'", 30, VersionCheckOutcome::Disabled},
    };
    for (const auto &c : cases) {
        VersionServer server(VersionServer::Answer, VersionServer::http("radur\r\n31.12.2015\r\n"));
        // The row is written anew for each case, because a successful check moves DAUT to today
        // and would make the next one NotDue.
        setOffic(c.uaut, c.dautDaysAgo < 0 ? QVariant() : QVariant(today.addDays(-c.dautDaysAgo)),
                 QDateTime(QDate(2015, 10, 20), QTime(14, 30)));
        EXPECT_EQ(check(server), c.outcome) << c.uaut << " " << c.dautDaysAgo;
        EXPECT_EQ(server.requests(), c.outcome == VersionCheckOutcome::Updated ? 1 : 0) << c.uaut << c.dautDaysAgo;
    }
}

TEST_F(VersionCheckTest, InstallationIdentifierIsSetOnceEvenWithoutChecks)
{
    // Mode, last check and DINS all start empty: DINS must be filled although the check itself is
    // disabled.
    setOffic("''", QVariant(), QVariant());
    VersionServer server(VersionServer::Answer, VersionServer::http("radur\r\n31.12.2015\r\n"));
    VersionCheckOptions o = options(server);
    EXPECT_EQ(RunVersionCheck(dm.db().params(), o), VersionCheckOutcome::Disabled);
    EXPECT_EQ(offic("DINS").toDateTime(), o.now);
    const QDateTime first = o.now;
    // Eight days later the clock differs, so a second write of DINS would show.
    o.now = o.now.addDays(8);
    RunVersionCheck(dm.db().params(), o);
    EXPECT_EQ(offic("DINS").toDateTime(), first);
    EXPECT_EQ(server.requests(), 0);

    // The request of a first check carries the moment just set.
    dm.db().execute("update S_OFFIC set DINS = null, UAUT = 'w', DAUT = :D", {{"D", today.addDays(-7)}});
    o.now = QDateTime(today, QTime(8, 1, 2, 3));
    EXPECT_EQ(RunVersionCheck(dm.db().params(), o), VersionCheckOutcome::Updated);
    EXPECT_TRUE(server.requestLine().endsWith("&d=" + today.toString("yyyyMMdd").toLatin1() + "080102003 HTTP/1.1"))
        << server.requestLine().toStdString();
}

TEST_F(VersionCheckTest, ThreadRunsBesideTheProgramAndEndsByItself)
{
    VersionServer server(VersionServer::Answer, VersionServer::http("radur\r\n31.12.2015\r\n"));
    QObject owner;
    // The QPointer turns null when the thread object is deleted, which is how the loop below
    // learns of its end.
    QPointer<VersionCheckThread> thread = VersionCheckThread::Start(dm.db().params(), options(server), &owner);
    ASSERT_TRUE(thread);
    EXPECT_EQ(thread->priority(), QThread::LowestPriority);
    // The program's own connection goes on working meanwhile.
    EXPECT_EQ(query("select PROGR from S_OFFIC").toString(), "radur");
    QElapsedTimer clock;
    clock.start();
    // Running events here lets the server answer the thread; the limit of 10 seconds turns a stuck
    // thread into a failure instead of a hang.
    while (thread && clock.elapsed() < 10000) {
        QCoreApplication::processEvents();
        // processEvents alone does not carry out deleteLater when no event loop is running, so the
        // deferred deletions are sent by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    EXPECT_FALSE(thread) << "the thread did not end and delete itself";
    EXPECT_EQ(offic("UVER").toDate(), QDate(2015, 12, 31));
}

TEST_F(VersionCheckTest, OwnerGoingAwayInterruptsAWaitingCheck)
{
    VersionServer silent(VersionServer::Silent);
    QElapsedTimer clock;
    clock.start();
    {
        QObject owner;
        VersionCheckThread::Start(dm.db().params(), options(silent, 60000), &owner);
        // Waits until the request has reached the server, so the owner goes away while the check
        // is really waiting for an answer.
        while (silent.requests() == 0 && clock.elapsed() < 10000)
            QCoreApplication::processEvents();
    } // the owner's end waits for the thread, which gives up its request at once
    // Far below the request's own 60 seconds, so it was the interruption that ended the wait and
    // not the time-out.
    EXPECT_LT(clock.elapsed(), 10000);
    EXPECT_EQ(offic("DAUT").toDate(), today.addDays(-7));
}
