#pragma once

// A transaction on an FbConnection. Every connection owns two: the read transaction
// (read committed, record version, read only, no wait), kept open for reading, and the write
// transaction (read committed, record version, read-write, no wait) on which every change is
// committed as soon as its statement has run. Further transactions with manual commit serve
// batches such as scripts:
//
//     FbTransaction tr(db, FbTransaction::Write);
//     FbStatement st(db, "update T set X = :X");
//     st.setTransaction(&tr);
//     ...; tr.commit();
//
// No wait: a row that another transaction has changed and not yet committed fails at once
// instead of blocking the window. Firebird 3 reports that as deadlock followed by update
// conflict; an object in use (DROP of a table being read) as lock conflict; both are
// FbErrorKind::LockConflict (FbError::isLockConflict()). A lock timeout would not help: it
// ends with the same codes, only later. Since every change commits immediately, row locks
// live only for the moment of a statement, and a conflict that does happen is a real one.
//
// Read only + read committed is what Firebird 3 treats as a pre-committed transaction: it may
// stay open for the whole run without holding back garbage collection, and it always sees the
// latest committed data.

#include <memory>

namespace Firebird
{
class ITransaction;
}

class FbConnection;

class FbTransaction
{
public:
    enum Kind { Read, Write };

    FbTransaction(FbConnection &db, Kind kind);
    ~FbTransaction(); // rolls back when still active
    FbTransaction(const FbTransaction &) = delete;
    FbTransaction &operator=(const FbTransaction &) = delete;

    Kind kind() const;
    FbConnection &connection() const;

    // When set, statements commit this transaction after each execution (or when their
    // cursor is closed). Set on the connection's write transaction.
    bool autoCommit() const;
    void setAutoCommit(bool on);

    // Seconds to wait for a row another transaction holds; -1 (the default) = no wait.
    // Takes effect at the next start.
    int lockTimeout() const;
    void setLockTimeout(int seconds);

    bool isActive() const;
    void start();    // does nothing when active
    void commit();   // does nothing when not active
    void rollback(); // does nothing when not active

    // For fbapi: the handle, starting the transaction when it is not active.
    Firebird::ITransaction *handle();

private:
    friend class FbConnection;
    void detachFromConnection(); // the connection closes: roll back, forget the handle
    void forgetConnection();     // the connection is destroyed

    struct Private;
    std::unique_ptr<Private> d;
};
