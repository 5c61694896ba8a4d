/*
 * Relays TCP connections through an object on a thread of its own, so data keeps moving while the
 * calling thread is blocked. Each accepted client is paired with an outgoing socket in a link;
 * bytes read on either side are first appended to the link's buffers, and one routine writes them
 * out once the relay is not frozen and the server side is connected. The public methods hand a
 * lambda to the relay's thread and wait for it, so the link list and the frozen flag need no lock.
 */
#include "support/TcpProxy.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QList>
#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <stdexcept>

namespace
{

// One relayed connection: what the client sent waits in toServer until the server side is
// connected and the relay is not frozen; what the server sent waits in toClient alike.
struct Link {
    QPointer<QTcpSocket> client;
    QPointer<QTcpSocket> server;
    QByteArray toServer;
    QByteArray toClient;
};

class Relay : public QObject
{
public:
    Relay(const QString &host, quint16 port) : m_host(host), m_port(port) {}

    void start()
    {
        m_listener = new QTcpServer(this);
        connect(m_listener, &QTcpServer::newConnection, this, [this] { accept(); });
        m_listener->listen(QHostAddress::LocalHost, 0);
    }
    // 0 stands for a relay that is not listening; the TcpProxy constructor turns it into an
    // exception.
    quint16 port() const { return m_listener && m_listener->isListening() ? m_listener->serverPort() : 0; }

    void dropAll()
    {
        // The list is emptied before the first abort() because abort() can emit disconnected at
        // once, and close() must then find the link gone and leave its deletion to this loop.
        const QList<Link *> links = m_links;
        m_links.clear();
        for (Link *l : links) {
            if (l->client)
                l->client->abort();
            if (l->server)
                l->server->abort();
            if (l->client)
                l->client->deleteLater();
            if (l->server)
                l->server->deleteLater();
            delete l;
        }
    }
    void setFrozen(bool frozen)
    {
        m_frozen = frozen;
        if (!frozen) {
            for (Link *l : std::as_const(m_links))
                pump(l);
        }
    }
    int count() const { return int(m_links.size()); }

private:
    void accept()
    {
        while (QTcpSocket *c = m_listener->nextPendingConnection()) {
            auto *l = new Link;
            l->client = c;
            l->server = new QTcpSocket(this);
            m_links.append(l);
            // The slots hold a bare pointer that may outlive its link, so it is looked up in
            // m_links before anything behind it is touched.
            connect(c, &QTcpSocket::readyRead, this, [this, l] {
                if (!m_links.contains(l) || !l->client)
                    return;
                // Reading goes on while frozen, so the bytes pile up here and resume() can send
                // them.
                l->toServer += l->client->readAll();
                pump(l);
            });
            connect(l->server, &QTcpSocket::readyRead, this, [this, l] {
                if (!m_links.contains(l) || !l->server)
                    return;
                l->toClient += l->server->readAll();
                pump(l);
            });
            connect(l->server, &QTcpSocket::connected, this, [this, l] {
                if (m_links.contains(l))
                    pump(l);
            });
            connect(c, &QTcpSocket::disconnected, this, [this, l] { close(l); });
            connect(l->server, &QTcpSocket::disconnected, this, [this, l] { close(l); });
            l->server->connectToHost(m_host, m_port);
        }
    }
    void pump(Link *l)
    {
        if (m_frozen || !l->client || !l->server || l->server->state() != QAbstractSocket::ConnectedState)
            return;
        if (!l->toServer.isEmpty()) {
            l->server->write(l->toServer);
            l->toServer.clear();
        }
        if (!l->toClient.isEmpty()) {
            l->client->write(l->toClient);
            l->toClient.clear();
        }
    }
    void close(Link *l)
    {
        // Both sockets report disconnected here; the first to do so removes and deletes the link,
        // the second finds it missing and returns.
        if (!m_links.removeOne(l))
            return;
        if (l->client) {
            l->client->disconnectFromHost();
            l->client->deleteLater();
        }
        if (l->server) {
            l->server->disconnectFromHost();
            l->server->deleteLater();
        }
        delete l;
    }

    QString m_host;
    quint16 m_port;
    QTcpServer *m_listener = nullptr;
    QList<Link *> m_links;
    bool m_frozen = false;
};

} // namespace

struct TcpProxy::Private {
    QThread thread;
    Relay *relay = nullptr;

    // Returns only after f has run on the relay's thread, which lets callers capture locals by
    // reference. Called from that thread itself it would deadlock.
    template <class F> void run(F f) { QMetaObject::invokeMethod(relay, f, Qt::BlockingQueuedConnection); }
};

TcpProxy::TcpProxy(const QString &targetHost, quint16 targetPort) : d(std::make_unique<Private>())
{
    // Sockets and the relay's event loop need an application object; the database tests run
    // without one.
    if (!QCoreApplication::instance()) {
        // QCoreApplication keeps references to argc and argv, so they must live as long as it
        // does.
        static int argc = 1;
        static char name[] = "tests";
        static char *argv[] = {name, nullptr};
        static QCoreApplication app(argc, argv);
    }
    d->relay = new Relay(targetHost, targetPort);
    // start() runs after the move, so the listener and its sockets are created on the thread that
    // serves them.
    d->relay->moveToThread(&d->thread);
    QObject::connect(&d->thread, &QThread::finished, d->relay, &QObject::deleteLater);
    d->thread.start();
    d->run([this] { d->relay->start(); });
    if (port() == 0)
        throw std::runtime_error("the relay cannot listen on 127.0.0.1");
}

TcpProxy::~TcpProxy()
{
    d->run([this] { d->relay->dropAll(); });
    d->thread.quit();
    d->thread.wait();
}

quint16 TcpProxy::port() const
{
    quint16 p = 0;
    d->run([this, &p] { p = d->relay->port(); });
    return p;
}

QString TcpProxy::serverName() const
{
    return QStringLiteral("127.0.0.1/%1").arg(port());
}

void TcpProxy::dropAll()
{
    d->run([this] { d->relay->dropAll(); });
}

void TcpProxy::freeze()
{
    d->run([this] { d->relay->setFrozen(true); });
}

void TcpProxy::resume()
{
    d->run([this] { d->relay->setFrozen(false); });
}

int TcpProxy::connectionCount() const
{
    int n = 0;
    d->run([this, &n] { n = d->relay->count(); });
    return n;
}

bool TcpProxy::testServerAddress(QString *host, quint16 *port)
{
    const QString server = QString::fromLocal8Bit(qgetenv("RADUR_TEST_SERVER"));
    if (server.isEmpty())
        return false;
    // "localhost/3051" splits at index 9 into the host and 3051; text after the slash that is no
    // number becomes 0 and gives false.
    const qsizetype slash = server.indexOf(QLatin1Char('/'));
    *host = slash < 0 ? server : server.left(slash);
    *port = slash < 0 ? quint16(3050) : quint16(server.mid(slash + 1).toUInt());
    return !host->isEmpty() && *port != 0;
}
