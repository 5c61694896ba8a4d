#pragma once

// Holds a document's row while its card is open, so that a second user who opens the same
// document gets the database's lock conflict ("Редактируемая запись заблокирована другим
// пользователем") instead of the two of them writing over each other's changes. The row is
// locked (SELECT ... WITH LOCK) in a transaction of its own, held until release() or the
// destructor rolls it back; nothing is written through it. The card releases the lock just
// before it posts the row on the connection's write transaction.
//
//     DocumentLock lock(vdm.db());
//     lock.acquire(nmr);      // throws FbError (isLockConflict()) while another user holds it
//     ... card open ...
//     lock.release();         // then post

#include <memory>

class FbConnection;
class FbTransaction;

class DocumentLock
{
public:
    explicit DocumentLock(FbConnection &db);
    ~DocumentLock(); // releases
    DocumentLock(const DocumentLock &) = delete;
    DocumentLock &operator=(const DocumentLock &) = delete;

    // Locks the document with key `nmr`. A document that no longer exists locks nothing (false).
    // Another transaction holding the row throws its FbError, with nothing held.
    bool acquire(int nmr);
    void release();
    bool held() const;

private:
    FbConnection &m_db;
    std::unique_ptr<FbTransaction> m_tr;
};
