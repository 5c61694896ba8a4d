#pragma once

// One attachment to a Firebird database, with its read and write transactions.
//
//     FbConnectParams p;
//     p.database = "/data/radur.fdb";          // or "127.0.0.1/3050:/data/radur.fdb"
//     p.embedded = true;                       // Providers=Engine12; false: Providers=Remote
//     p.password = settings.dbPassword();      // no built-in default here
//     FbConnection db;
//     db.open(p);                              // throws FbError
//     db.execute("update T set X = :X where NMR = :NMR", {{"X", 1}, {"NMR", 5}}); // committed
//     QVariant next = db.queryValue("select gen_id(entity_id, 1) from rdb$database");
//
// SQL dialect 3 always. Reads run on the read transaction, changes on the write
// transaction, each change committed at once (see FbTransaction). One connection belongs to
// one thread at a time; a second thread opens a connection of its own.
//
// A connection to a server can break (server killed or restarted, network gone, the database
// shut down). The first call that fails with such an error (FbError::isConnectionLost) drops
// the attachment without waiting for the server: isOpen() turns false, isLost() true, and the
// state handler runs. With reconnectOnUse set, the next statement or transaction opens it again
// with the same parameters (and the state handler runs again); until that succeeds every use
// fails with the reason. No wait is endless: connectTimeout bounds the opening of a remote
// attachment, callTimeout each call to the server (see FbCallWatchdog).

#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <memory>

namespace Firebird
{
class IAttachment;
}
namespace fbinternal
{
class CallScope;
}

class FbStatement;
class FbTransaction;

struct FbConnectParams {
    // True for "server:path" and "server/port:path"; false for a plain file path
    // ("/data/x.fdb", a drive-letter path).
    static bool isRemoteName(const QString &database);

    QString database; // file path, or server/port:path
    QString user = QStringLiteral("SYSDBA");
    QString password;                            // the caller's setting
    QString charset = QStringLiteral("WIN1251"); // connection character set (lc_ctype)
    QString role;
    bool embedded = true; // true: Providers=Engine12; false: Providers=Remote
    // Remote attachments only. Seconds to wait for a server to answer the connection
    // (isc_dpb_connect_timeout; 0: the client's configuration, 180 s by default) and for a
    // single call to return before the connection is aborted (0: no bound).
    int connectTimeout = 0;
    int callTimeout = 0;
};

class FbConnection
{
public:
    FbConnection();
    ~FbConnection(); // closes
    FbConnection(const FbConnection &) = delete;
    FbConnection &operator=(const FbConnection &) = delete;

    // Attaches to an existing database. Throws FbError; the connection stays closed then.
    void open(const FbConnectParams &params);
    // Creates a new database file (dialect 3) and stays attached to it. pageSize 0 takes the
    // engine's default; the default character set is params.charset unless given.
    void create(const FbConnectParams &params, int pageSize = 0, const QString &defaultCharset = QString());
    // Closes and opens again with the same parameters.
    void reconnect();
    // Ends all transactions (rolling back what is not committed), frees the statements'
    // handles (they prepare again when used after a new open) and detaches. Never throws.
    void close();
    bool isOpen() const;

    // The connection broke during work (see above); false again after a successful open.
    bool isLost() const;
    // Whether a lost connection opens again by itself at its next use.
    void setReconnectOnUse(bool on);
    // Runs when the connection breaks and when it is opened again after a break.
    void setStateHandler(std::function<void()> handler);
    // Opens a lost connection again when reconnectOnUse is set; throws the reason when that
    // fails. True when the connection is open.
    bool ensureOpen();

    // The database as given in the parameters (path or server/port:path).
    QString databaseName() const;
    const FbConnectParams &params() const;

    FbTransaction &readTransaction();
    FbTransaction &writeTransaction();

    // Runs one statement with :NAME parameters on the write transaction and commits it;
    // returns the number of rows changed.
    qint64 execute(const QString &sql, const QVariantMap &params = {});
    // Runs one statement as it is (no :NAME parsing; DDL, PSQL bodies) on the given
    // transaction, or on the write transaction with its commit when none is given.
    void executeImmediate(const QString &sql, FbTransaction *transaction = nullptr);
    // The first column of the first row of a query (NULL when there is no row).
    QVariant queryValue(const QString &sql, const QVariantMap &params = {});
    // The first row of a query as column name -> value (empty when there is no row).
    QVariantMap queryRow(const QString &sql, const QVariantMap &params = {});

    // For fbapi: the attachment handle (null when closed).
    Firebird::IAttachment *handle() const;
    // For fbapi: 0 = Windows-1251, 1 = UTF-8 (see FbText::Charset).
    int textCharset() const;

private:
    friend class FbStatement;
    friend class FbTransaction;
    friend class fbinternal::CallScope;
    void registerStatement(FbStatement *s);
    void unregisterStatement(FbStatement *s);
    void registerTransaction(FbTransaction *t);
    void unregisterTransaction(FbTransaction *t);
    void attach(const FbConnectParams &params, bool createNew, int pageSize, const QString &dbCharset);
    // A call of a statement or transaction to the server (see fbinternal::CallScope): watched
    // by the call time-out; when it raised an error that shows a broken connection, or was
    // aborted for its time, the attachment is dropped as it ends.
    void beginCall();
    void endCall();
    void callEnded(bool connectionLost);
    void markLost();

    struct Private;
    std::unique_ptr<Private> d;
};
