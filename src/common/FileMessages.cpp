/*
 * Passes messages to one replaceable handler shared by the process, stderr by default. Scoped
 * collectors swap themselves in and restore the previous handler, so nested ones must end in
 * reverse order.
 */
#include "common/FileMessages.h"

#include <cstdio>

namespace
{

void writeToStderr(const QString &message)
{
    std::fprintf(stderr, "%s\n", message.toUtf8().constData());
    std::fflush(stderr);
}

FileMessages::Handler &currentHandler()
{
    // Built on first use, so it is ready even during static initialisation.
    static FileMessages::Handler handler = writeToStderr;
    return handler;
}

} // namespace

void FileMessages::show(const QString &message)
{
    // Copy first: a handler may install another handler while it runs.
    const Handler handler = currentHandler();
    handler(message);
}

FileMessages::Handler FileMessages::setHandler(Handler handler)
{
    Handler previous = std::move(currentHandler());
    currentHandler() = handler ? std::move(handler) : Handler(writeToStderr);
    return previous;
}

// The handler holds this object's address, hence no copying.
ScopedFileMessages::ScopedFileMessages()
    : m_previous(FileMessages::setHandler([this](const QString &message) { m_messages.append(message); }))
{
}

ScopedFileMessages::~ScopedFileMessages()
{
    FileMessages::setHandler(std::move(m_previous));
}
