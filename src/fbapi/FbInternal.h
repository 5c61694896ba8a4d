#pragma once

// Shared plumbing of the fbapi sources (not for use outside src/fbapi): the Firebird
// headers, a status object per wrapper object and the conversion of a failed status into
// FbError.

#include "FbClient.h"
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

} // namespace fbinternal
