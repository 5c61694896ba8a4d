#pragma once

// The bound on one call to a database server (for fbapi only). The client library waits for
// a server's answer as long as the TCP connection stands: a server that hangs, or a network
// that stops carrying packets without resetting the connection, holds the caller for minutes
// or for ever. The watchdog's own thread watches each call of a remote attachment; a call that
// has not returned after the given seconds gets its attachment aborted
// (IAttachment::cancelOperation with fb_cancel_abort closes the client's side of the connection),
// so the call returns with a network error and the connection counts as lost.
//
//     FbCallWatchdog dog;
//     dog.begin(attachment, 60);   // before a call; nested begin/end pairs count as one call
//     ...the call...
//     dog.end();
//     if (dog.fired()) ...         // the call was aborted

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace Firebird
{
class IAttachment;
}

class FbCallWatchdog
{
public:
    FbCallWatchdog() = default;
    ~FbCallWatchdog();
    FbCallWatchdog(const FbCallWatchdog &) = delete;
    FbCallWatchdog &operator=(const FbCallWatchdog &) = delete;

    // Starts watching a call on `attachment`; seconds <= 0 or no attachment: nothing is watched.
    void begin(Firebird::IAttachment *attachment, int seconds);
    void end();
    // True once a call was aborted, until reset().
    bool fired() const;
    void reset();
    // True while a call is being watched (between the outermost begin and end).
    bool busy() const { return m_depth > 0; }

private:
    void run();

    mutable std::mutex m_mutex;
    std::condition_variable m_cv;
    std::thread m_thread;
    bool m_stop = false;
    bool m_armed = false;
    bool m_fired = false;
    std::uint64_t m_serial = 0;
    std::chrono::steady_clock::time_point m_deadline;
    Firebird::IAttachment *m_attachment = nullptr;
    int m_depth = 0; // used on the caller's thread only
};
