#include "documents/DocumentLock.h"

#include "fbapi/FbStatement.h"
#include "fbapi/FbTransaction.h"

DocumentLock::DocumentLock(FbConnection &db) : m_db(db) {}

DocumentLock::~DocumentLock()
{
    release();
}

bool DocumentLock::acquire(int nmr)
{
    release();
    auto tr = std::make_unique<FbTransaction>(m_db, FbTransaction::Write);
    tr->start();
    bool found = false;
    {
        FbStatement st(m_db);
        st.setTransaction(tr.get());
        st.prepare(QStringLiteral("select NMR from RADUR where NMR = :NMR with lock"));
        st.setParam(QStringLiteral("NMR"), nmr);
        st.execute(); // a conflict is thrown here or at the fetch; `tr` rolls back
        found = st.next();
        st.close();
    }
    if (!found) {
        tr->rollback();
        return false;
    }
    m_tr = std::move(tr);
    return true;
}

void DocumentLock::release()
{
    if (!m_tr)
        return;
    try {
        m_tr->rollback();
    } catch (...) {
        // The connection may be gone already; the engine drops the lock with it.
    }
    m_tr.reset();
}

bool DocumentLock::held() const
{
    return m_tr != nullptr;
}
