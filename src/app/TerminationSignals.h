#pragma once

// The end of the session: SIGTERM (a desktop logout, a shutdown, kill) and SIGINT (Ctrl+C in the
// terminal that started the program) end the program as "Да" to the closing question does. The
// handler itself only writes the signal's number into a pipe; the event loop reads it there and
// emits terminationRequested, where the program may do anything. The Firebird client library
// installs handlers of its own at its first attachment (they would shut the connections down and
// leave the program running on without them): FbClient puts ours back after every attachment.
//
//     TerminationSignals signals;
//     QObject::connect(&signals, &TerminationSignals::terminationRequested, &window, &MainWindow::Terminate);
//
// One object per process; its destruction gives the signals their default action back.

#include <QObject>

class QSocketNotifier;

class TerminationSignals : public QObject
{
    Q_OBJECT
public:
    explicit TerminationSignals(QObject *parent = nullptr);
    ~TerminationSignals() override;

    // Puts the program's handlers in place (again); FbClient calls it after each attachment.
    static void install();
    // True when both signals are handled by this program.
    static bool installed();

signals:
    void terminationRequested(int signal);

private:
    void readPipe();

    QSocketNotifier *m_notifier = nullptr;
};
