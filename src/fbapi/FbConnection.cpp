/*
 * Keeps one attachment to a Firebird database, together with the statements and transactions that
 * work on it. attach() is the single way in for open(), create(), reconnect() and ensureOpen(),
 * and close() the single way out. When a call ends with the connection broken or aborted by the
 * watchdog, callEnded() leads to markLost(), which closes and sets the lost flag; ensureOpen() may
 * later attach again with the stored parameters. Statements and transactions stay registered
 * through all this and lose only their handles.
 */
#include "FbConnection.h"

#include "FbCallWatchdog.h"
#include "FbInternal.h"
#include "FbStatement.h"
#include "FbText.h"
#include "FbTransaction.h"

#include <QList>

using namespace fbinternal;

struct FbConnection::Private {
    FbConnectParams params;
    Firebird::IAttachment *attachment = nullptr;
    FbText::Charset charset = FbText::Win1251;
    std::unique_ptr<FbTransaction> read;
    std::unique_ptr<FbTransaction> write;
    // Neither list owns its objects. Each must be unregistered before it is destroyed, because
    // close() calls through these pointers.
    QList<FbStatement *> statements;
    QList<FbTransaction *> transactions;
    bool lost = false;
    bool reconnectOnUse = false;
    std::function<void()> stateHandler;
    FbCallWatchdog watchdog;
};

FbConnection::FbConnection() : d(std::make_unique<Private>())
{
    d->read = std::make_unique<FbTransaction>(*this, FbTransaction::Read);
    d->write = std::make_unique<FbTransaction>(*this, FbTransaction::Write);
    d->write->setAutoCommit(true);
}

FbConnection::~FbConnection()
{
    close();
    // Statements and transactions that outlive the connection fail cleanly instead of
    // touching freed memory.
    for (FbStatement *s : std::as_const(d->statements))
        s->forgetConnection();
    d->statements.clear();
    // Destroyed by hand while Private is still whole. Its members die in reverse order, so the
    // transaction list would otherwise be gone before these two.
    d->read.reset();
    d->write.reset();
    for (FbTransaction *t : std::as_const(d->transactions))
        t->forgetConnection();
    d->transactions.clear();
}

void FbConnection::open(const FbConnectParams &params)
{
    attach(params, false, 0, QString());
}

void FbConnection::create(const FbConnectParams &params, int pageSize, const QString &defaultCharset)
{
    // Without a default character set for the new database, the connection's own one is used.
    attach(params, true, pageSize, defaultCharset.isEmpty() ? params.charset : defaultCharset);
}

bool FbConnectParams::isRemoteName(const QString &database)
{
    // Examples: "srv:/data/a.fdb" has its colon at 3 and is remote; "C:\a.fdb" has it at 1 and is
    // local; "/data/a:b.fdb" is local because the part before the colon starts with a slash.
    const qsizetype colon = database.indexOf(QLatin1Char(':'));
    if (colon <= 1) // no colon, or a drive letter
        return false;
    const QString server = database.left(colon);
    return !server.startsWith(QLatin1Char('/')) && !server.contains(QLatin1Char('\\'));
}

void FbConnection::reconnect()
{
    const FbConnectParams p = d->params;
    close();
    attach(p, false, 0, QString());
}

bool FbConnection::isLost() const
{
    return d->lost;
}

void FbConnection::setReconnectOnUse(bool on)
{
    d->reconnectOnUse = on;
}

void FbConnection::setStateHandler(std::function<void()> handler)
{
    d->stateHandler = std::move(handler);
}

bool FbConnection::ensureOpen()
{
    if (d->attachment)
        return true;
    // A connection that was closed on purpose or never opened is not lost, so it is not opened
    // here. Only a lost one is, and only when that was switched on.
    if (!d->lost || !d->reconnectOnUse)
        return false;
    const FbConnectParams p = d->params;
    try {
        attach(p, false, 0, QString());
    } catch (...) {
        // attach() clears the flag through close() before it tries, so a failure has to set it
        // back.
        d->lost = true; // still lost: the next use tries again
        throw;
    }
    return true;
}

void FbConnection::beginCall()
{
    // An embedded engine runs inside this process, with no server to wait for, so its calls are
    // not timed.
    if (!d->params.embedded)
        d->watchdog.begin(d->attachment, d->params.callTimeout);
}

void FbConnection::endCall()
{
    if (!d->params.embedded)
        d->watchdog.end();
}

void FbConnection::callEnded(bool connectionLost)
{
    // Runs as the outermost call ends, also while its exception unwinds: never throws.
    if (!d->attachment || d->watchdog.busy())
        return;
    if (connectionLost || d->watchdog.fired()) {
        // Closing or the state handler may throw, and an exception that leaves this method during
        // unwinding would end the program.
        try {
            markLost();
        } catch (...) {
        }
    }
}

void FbConnection::markLost()
{
    // The server is gone: the handles are dropped without waiting for it (the library fails
    // fast on a broken connection and gives the interfaces back).
    close();
    // Set after close(), which clears it. The watchdog is reset so that its old abort does not
    // count against the next connection, and the handler comes last, when isLost() is already true
    // and isOpen() false.
    d->lost = true;
    d->watchdog.reset();
    if (d->stateHandler)
        d->stateHandler();
}

void FbConnection::attach(const FbConnectParams &params, bool createNew, int pageSize, const QString &dbCharset)
{
    // Read before close(), which clears the flag.
    const bool wasLost = d->lost;
    close();
    // Stored before the attempt, so they are kept even when it fails and ensureOpen() can try
    // again with them.
    d->params = params;
    d->charset = FbText::charsetFromName(params.charset);

    Firebird::IMaster *master = FbClient::master();
    Status st;
    Firebird::IXpbBuilder *dpb =
        master->getUtilInterface()->getXpbBuilder(st.get(), Firebird::IXpbBuilder::DPB, nullptr, 0);
    st.check();
    // All strings of the parameter block, the file name included, are UTF-8.
    dpb->insertTag(st.get(), isc_dpb_utf8_filename);
    dpb->insertString(st.get(), isc_dpb_user_name, params.user.toUtf8().constData());
    if (!params.password.isEmpty())
        dpb->insertString(st.get(), isc_dpb_password, params.password.toUtf8().constData());
    if (!params.role.isEmpty())
        dpb->insertString(st.get(), isc_dpb_sql_role_name, params.role.toUtf8().constData());
    dpb->insertString(st.get(), isc_dpb_lc_ctype, params.charset.toUtf8().constData());
    dpb->insertInt(st.get(), isc_dpb_sql_dialect, 3);
    // Names the one provider that may take the database, so a remote name is not tried by the
    // embedded engine, nor a local file over the network.
    dpb->insertString(st.get(), isc_dpb_config, params.embedded ? "Providers=Engine12" : "Providers=Remote");
    if (!params.embedded && params.connectTimeout > 0)
        dpb->insertInt(st.get(), isc_dpb_connect_timeout, params.connectTimeout);
    if (createNew) {
        // With zero or less no page size is sent, and the engine chooses its own.
        if (pageSize > 0)
            dpb->insertInt(st.get(), isc_dpb_page_size, pageSize);
        dpb->insertString(st.get(), isc_dpb_set_db_charset, dbCharset.toUtf8().constData());
    }
    if (st.failed()) {
        // The error is copied out first, and the builder is disposed by hand because the throw
        // would not do it.
        FbError err = errorFromStatus(st.get());
        dpb->dispose();
        throw err;
    }

    Firebird::IProvider *provider = master->getDispatcher();
    const QByteArray path = params.database.toUtf8();
    const unsigned len = dpb->getBufferLength(st.get());
    const unsigned char *buf = dpb->getBuffer(st.get());
    Firebird::IAttachment *att = createNew ? provider->createDatabase(st.get(), path.constData(), len, buf)
                                           : provider->attachDatabase(st.get(), path.constData(), len, buf);
    // The parameter buffer belongs to dpb, so it must live until the attach call has returned.
    // Both objects are let go before check(), which may throw.
    dpb->dispose();
    provider->release();
    st.check();
    d->attachment = att;
    // Tells the handler of a regained connection only; an ordinary first open does not call it.
    if (wasLost && d->stateHandler)
        d->stateHandler();
}

void FbConnection::close()
{
    // Cleared even when nothing is attached, so closing a lost connection also stops ensureOpen()
    // from bringing it back.
    d->lost = false;
    if (!d->attachment)
        return;
    // Statements let go first, then transactions, then the attachment they all depend on. The
    // lists are kept, as the same objects may serve the next attachment.
    for (FbStatement *s : std::as_const(d->statements))
        s->releaseHandles();
    for (FbTransaction *t : std::as_const(d->transactions))
        t->detachFromConnection();
    Status st;
    d->attachment->detach(st.get());
    // A successful detach gives the interface back by itself; after a failed one it has to be
    // released here.
    if (st.failed())
        d->attachment->release();
    d->attachment = nullptr;
}

bool FbConnection::isOpen() const
{
    return d->attachment != nullptr;
}
QString FbConnection::databaseName() const
{
    return d->params.database;
}
const FbConnectParams &FbConnection::params() const
{
    return d->params;
}
FbTransaction &FbConnection::readTransaction()
{
    return *d->read;
}
FbTransaction &FbConnection::writeTransaction()
{
    return *d->write;
}
// Null while the connection is closed or lost.
Firebird::IAttachment *FbConnection::handle() const
{
    return d->attachment;
}
int FbConnection::textCharset() const
{
    return int(d->charset);
}

qint64 FbConnection::execute(const QString &sql, const QVariantMap &params)
{
    FbStatement st(*this, sql);
    st.setTransaction(&writeTransaction());
    st.setParams(params);
    st.execute();
    return st.rowsAffected();
}

void FbConnection::executeImmediate(const QString &sql, FbTransaction *transaction)
{
    // Built without the text, so that it can be prepared with NoParams; this method has no values
    // to bind.
    FbStatement st(*this);
    st.setTransaction(transaction ? transaction : &writeTransaction());
    st.prepare(sql, FbStatement::NoParams);
    st.execute();
}

QVariant FbConnection::queryValue(const QString &sql, const QVariantMap &params)
{
    FbStatement st(*this, sql);
    st.setParams(params);
    st.execute();
    // Gives the first column of the first row, or an invalid QVariant when there is no row.
    return st.next() ? st.value(0) : QVariant();
}

QVariantMap FbConnection::queryRow(const QString &sql, const QVariantMap &params)
{
    FbStatement st(*this, sql);
    st.setParams(params);
    st.execute();
    // Stays empty when the query finds nothing. Of two columns with the same name, the later value
    // replaces the earlier, so such columns need aliases.
    QVariantMap row;
    if (st.next()) {
        for (int i = 0; i < st.columnCount(); ++i)
            row.insert(st.columnName(i), st.value(i));
    }
    return row;
}

void FbConnection::registerStatement(FbStatement *s)
{
    d->statements.append(s);
}
void FbConnection::unregisterStatement(FbStatement *s)
{
    d->statements.removeOne(s);
}
void FbConnection::registerTransaction(FbTransaction *t)
{
    d->transactions.append(t);
}
void FbConnection::unregisterTransaction(FbTransaction *t)
{
    d->transactions.removeOne(t);
}
