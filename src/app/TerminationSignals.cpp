/*
 * Carries a signal from its handler into the Qt event loop. The handler writes the signal number
 * into g_pipe, the notifier wakes readPipe() in the loop, and that emits terminationRequested. The
 * pipe belongs to the process, as a plain handler function has no object to reach it through.
 */
#include "app/TerminationSignals.h"

#include "fbapi/FbClient.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace
{

int g_pipe[2] = {-1, -1};

void onTerminationSignal(int signal)
{
    // Only what is safe in a signal handler: one byte into the pipe, errno left as it was.
    const int saved = errno;
    const char byte = char(signal);
    if (g_pipe[1] >= 0) {
        [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    }
    errno = saved;
}

constexpr int kSignals[] = {SIGTERM, SIGINT};

} // namespace

TerminationSignals::TerminationSignals(QObject *parent) : QObject(parent)
{
    // Non-blocking on both ends: a full pipe can't hang the handler, and the loop in readPipe()
    // ends once the pipe is empty.
    if (g_pipe[0] < 0 && ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        g_pipe[0] = g_pipe[1] = -1;
    if (g_pipe[0] >= 0) {
        m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &TerminationSignals::readPipe);
    }
    install();
    FbClient::setSignalHandlerRestorer(&TerminationSignals::install);
}

TerminationSignals::~TerminationSignals()
{
    // The restorer goes first, so that a later attachment can't put the handlers back over the
    // defaults.
    FbClient::setSignalHandlerRestorer({});
    for (int s : kSignals)
        std::signal(s, SIG_DFL);
}

void TerminationSignals::install()
{
    struct sigaction action {
    };
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // System calls interrupted by the signal resume where they can instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (int s : kSignals)
        sigaction(s, &action, nullptr);
}

bool TerminationSignals::installed()
{
    for (int s : kSignals) {
        struct sigaction current {
        };
        if (sigaction(s, nullptr, &current) != 0 || current.sa_handler != onTerminationSignal)
            return false;
    }
    return true;
}

void TerminationSignals::readPipe()
{
    char byte = 0;
    int last = 0;
    // Signals that piled up give one request, with the last number: SIGTERM (15) then SIGINT (2)
    // emits 2 once.
    while (::read(g_pipe[0], &byte, 1) == 1)
        last = byte;
    if (last != 0)
        emit terminationRequested(last);
}
