#pragma once

#include <QString>
#include <QStringList>

#include <functional>

// The one way the file routines (and other core code without windows) tell the user something.
// The core links no widgets, so it cannot show a message box itself: the programs install a
// handler at start-up (radur a message box with an empty title and an OK button, setup its own
// dialog, radur-cli a collector that prints), tests install a ScopedFileMessages.
class FileMessages
{
public:
    using Handler = std::function<void(const QString &)>;

    // Shows the message through the installed handler.
    static void show(const QString &message);

    // Installs a handler and returns the one it replaces. An empty handler restores the default,
    // which writes the message to stderr so that nothing is lost before a program installs its own.
    static Handler setHandler(Handler handler);
};

// Collects the messages shown while it lives and puts the previous handler back afterwards.
class ScopedFileMessages
{
public:
    ScopedFileMessages();
    ~ScopedFileMessages();
    ScopedFileMessages(const ScopedFileMessages &) = delete;
    ScopedFileMessages &operator=(const ScopedFileMessages &) = delete;

    const QStringList &messages() const { return m_messages; }
    void clear() { m_messages.clear(); }

private:
    QStringList m_messages;
    FileMessages::Handler m_previous;
};
