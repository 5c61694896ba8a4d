/*
 * Aborts a database call that outlasts its time limit. begin() and end() arm and disarm a deadline
 * on the caller's thread, and run() waits for it on a second thread; the mutex guards the state
 * they share, and the condition variable wakes run() when it changes.
 */
#include "FbCallWatchdog.h"

#include "FbInternal.h"

FbCallWatchdog::~FbCallWatchdog()
{
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_cv.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

void FbCallWatchdog::begin(Firebird::IAttachment *attachment, int seconds)
{
    // The depth is counted even when nothing will be watched, so each begin() still needs its
    // end().
    if (m_depth++ > 0 || seconds <= 0 || !attachment)
        return;
    {
        std::lock_guard lock(m_mutex);
        m_armed = true;
        // A new call may be armed before the thread notices that the last one ended; the changed
        // number makes it drop the old deadline.
        ++m_serial;
        m_attachment = attachment;
        m_deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
        if (!m_thread.joinable())
            m_thread = std::thread([this] { run(); });
    }
    m_cv.notify_all();
}

void FbCallWatchdog::end()
{
    if (m_depth == 0 || --m_depth > 0)
        return;
    {
        std::lock_guard lock(m_mutex);
        if (!m_armed)
            return;
        m_armed = false;
        m_attachment = nullptr;
    }
    m_cv.notify_all();
}

bool FbCallWatchdog::fired() const
{
    std::lock_guard lock(m_mutex);
    return m_fired;
}

void FbCallWatchdog::reset()
{
    std::lock_guard lock(m_mutex);
    m_fired = false;
}

void FbCallWatchdog::run()
{
    std::unique_lock lock(m_mutex);
    while (!m_stop) {
        if (!m_armed) {
            m_cv.wait(lock, [this] { return m_stop || m_armed; });
            continue;
        }
        const std::uint64_t serial = m_serial;
        const auto deadline = m_deadline;
        const bool ended =
            m_cv.wait_until(lock, deadline, [this, serial] { return m_stop || !m_armed || m_serial != serial; });
        if (ended)
            continue;
        // The call is still running: close the client's side of the connection. The caller's
        // thread is blocked inside the library and gets its error back from it.
        Firebird::IAttachment *attachment = m_attachment;
        // Both flags are set before the abort, so the caller finds fired() true when its call
        // comes back with the error.
        m_armed = false;
        m_fired = true;
        lock.unlock();
        fbinternal::Status st;
        attachment->cancelOperation(st.get(), fb_cancel_abort);
        lock.lock();
    }
}
