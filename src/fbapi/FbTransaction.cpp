/*
 * Starts, commits and rolls back one engine transaction, whose handle is set only while the
 * transaction is active. The object registers with its connection when built and unregisters when
 * destroyed. handle() starts the transaction on demand, so its callers need no start() of their
 * own. commit() and rollback() clear the handle even when they throw, and the next use then begins
 * a new transaction. After forgetConnection() the connection pointer is null, and connection()
 * throws.
 */
#include "FbTransaction.h"

#include "FbConnection.h"
#include "FbInternal.h"

using namespace fbinternal;

struct FbTransaction::Private {
    FbConnection *db = nullptr;
    Kind kind = Read;
    bool autoCommit = false;
    int lockTimeout = -1;
    Firebird::ITransaction *handle = nullptr;
};

FbTransaction::FbTransaction(FbConnection &db, Kind kind) : d(std::make_unique<Private>())
{
    d->db = &db;
    d->kind = kind;
    db.registerTransaction(this);
}

FbTransaction::~FbTransaction()
{
    // An exception leaving a destructor would end the program, so a failed rollback is swallowed
    // here.
    if (d->handle) {
        try {
            rollback();
        } catch (...) {
        }
    }
    // Null when the connection was destroyed first and called forgetConnection().
    if (d->db)
        d->db->unregisterTransaction(this);
}

FbTransaction::Kind FbTransaction::kind() const
{
    return d->kind;
}
FbConnection &FbTransaction::connection() const
{
    if (!d->db)
        throw FbError(QStringLiteral("The transaction's connection no longer exists"));
    return *d->db;
}
bool FbTransaction::autoCommit() const
{
    return d->autoCommit;
}
void FbTransaction::setAutoCommit(bool on)
{
    d->autoCommit = on;
}
int FbTransaction::lockTimeout() const
{
    return d->lockTimeout;
}
void FbTransaction::setLockTimeout(int seconds)
{
    d->lockTimeout = seconds;
}
bool FbTransaction::isActive() const
{
    return d->handle != nullptr;
}

void FbTransaction::start()
{
    CallScope call(d->db);
    if (d->handle)
        return;
    if (!d->db || (!d->db->isOpen() && !d->db->ensureOpen())) // a lost connection opens again here
        throw FbError(QStringLiteral("No database connection"));
    Status st;
    Firebird::IXpbBuilder *tpb =
        FbClient::master()->getUtilInterface()->getXpbBuilder(st.get(), Firebird::IXpbBuilder::TPB, nullptr, 0);
    st.check();
    tpb->insertTag(st.get(), isc_tpb_read_committed);
    tpb->insertTag(st.get(), isc_tpb_rec_version);
    tpb->insertTag(st.get(), d->kind == Read ? isc_tpb_read : isc_tpb_write);
    // With -1 a conflict fails at once; with 5 the engine waits up to five seconds for the lock.
    if (d->lockTimeout < 0) {
        tpb->insertTag(st.get(), isc_tpb_nowait);
    } else {
        tpb->insertTag(st.get(), isc_tpb_wait);
        tpb->insertInt(st.get(), isc_tpb_lock_timeout, d->lockTimeout);
    }
    const unsigned len = tpb->getBufferLength(st.get());
    const unsigned char *buf = tpb->getBuffer(st.get());
    Firebird::ITransaction *tr = d->db->handle()->startTransaction(st.get(), len, buf);
    // buf points into the builder, so it is disposed after startTransaction; doing it before
    // st.check() keeps it from leaking when that throws.
    tpb->dispose();
    st.check();
    d->handle = tr;
}

void FbTransaction::commit()
{
    CallScope call(d->db);
    if (!d->handle)
        return;
    Status st;
    d->handle->commit(st.get());
    if (st.failed()) {
        // The transaction stays active after a failed commit: undo it so the next statement
        // starts clean, and report the commit's own error.
        FbError err = errorFromStatus(st.get());
        Status st2;
        d->handle->rollback(st2.get());
        // A successful rollback releases the interface itself; after a failed one the reference is
        // still held and must be dropped here.
        if (st2.failed())
            d->handle->release();
        d->handle = nullptr;
        throw err;
    }
    d->handle = nullptr; // a successful commit releases the interface
}

void FbTransaction::rollback()
{
    CallScope call(d->db);
    if (!d->handle)
        return;
    Status st;
    d->handle->rollback(st.get());
    if (st.failed()) {
        FbError err = errorFromStatus(st.get());
        d->handle->release();
        d->handle = nullptr;
        throw err;
    }
    d->handle = nullptr;
}

Firebird::ITransaction *FbTransaction::handle()
{
    start();
    return d->handle;
}

void FbTransaction::detachFromConnection()
{
    // Unlike rollback(), this reports no error: the status only decides whether the handle still
    // needs a release, and closing goes on.
    if (d->handle) {
        Status st;
        d->handle->rollback(st.get());
        if (st.failed())
            d->handle->release();
        d->handle = nullptr;
    }
}

void FbTransaction::forgetConnection()
{
    detachFromConnection();
    d->db = nullptr;
}
