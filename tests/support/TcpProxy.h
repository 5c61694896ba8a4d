#pragma once

// A TCP relay on 127.0.0.1 between the program and the test's Firebird server, for the tests of
// a connection that goes away: it can cut every connection at once (a server killed, a network
// gone), stop answering while it keeps accepting (a server that hangs), and resume.
//
//     TcpProxy proxy("127.0.0.1", 3050);       // listens on a free port of its own
//     p.database = QString("127.0.0.1/%1:%2").arg(proxy.port()).arg(path);
//     proxy.dropAll();                          // every relayed connection is cut
//     proxy.freeze();                           // accepts, forwards nothing either way
//     proxy.resume();                           // forwards again what it held back
//
// The relay runs on a thread of its own: the test's thread blocks inside the client library
// while it waits for the server.

#include <QString>

#include <memory>

class TcpProxy
{
public:
    TcpProxy(const QString &targetHost, quint16 targetPort);
    ~TcpProxy();
    TcpProxy(const TcpProxy &) = delete;
    TcpProxy &operator=(const TcpProxy &) = delete;

    quint16 port() const;
    // "127.0.0.1/<port>": the server part of a database name through the relay.
    QString serverName() const;

    void dropAll();
    void freeze();
    void resume();
    // Connections relayed now.
    int connectionCount() const;

    // The host and port of RADUR_TEST_SERVER ("127.0.0.1/3050", or a host alone for 3050);
    // false when it is not set.
    static bool testServerAddress(QString *host, quint16 *port);

private:
    struct Private;
    std::unique_ptr<Private> d;
};
