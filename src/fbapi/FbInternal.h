#pragma once

// Shared plumbing of the fbapi sources (not for use outside src/fbapi): the Firebird
// headers, a status object per wrapper object and the conversion of a failed status into
// FbError.

#include "FbClient.h"
#include "FbConnection.h"
#include "FbError.h"

#include <firebird/Interface.h>

namespace fbinternal
{

// Builds the FbError for a status that holds errors: codes, arguments, the interpreted
// text (one message per line) and, when the library offers them, SQLCODE and SQLSTATE.
FbError errorFromStatus(Firebird::IStatus *status);

// One IStatus with its checking wrapper. Pass get() to every Firebird call, then check().
class Status
{
public:
    Status() : m_status(FbClient::master()->getStatus()), m_wrapper(m_status) {}
    ~Status() { m_status->dispose(); }
    Status(const Status &) = delete;
    Status &operator=(const Status &) = delete;

    Firebird::CheckStatusWrapper *get() { return &m_wrapper; }
    bool failed() const { return (m_status->getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
    void check()
    {
        if (failed())
            throw errorFromStatus(m_status);
    }

private:
    Firebird::IStatus *m_status;
    Firebird::CheckStatusWrapper m_wrapper;
};

// One call of a statement or transaction to the server, declared at the top of the call:
// the connection watches its time, and when an error that shows a broken connection was
// raised inside it (errorFromStatus notes that), the connection is dropped as the call ends.
// Nested scopes count as one call.
class CallScope
{
public:
    explicit CallScope(FbConnection *db);
    ~CallScope();
    CallScope(const CallScope &) = delete;
    CallScope &operator=(const CallScope &) = delete;

    // For errorFromStatus: the error belongs to the call running on this thread.
    static void noteError(const FbError &e);

private:
    FbConnection *m_db;
    CallScope *m_outer;
    bool m_lost = false;
};

} // namespace fbinternal
