#include "uikit/ExceptionGuard.h"

#include "uikit/ErrorDialog.h"

#include <QString>

#include <stdexcept>

namespace ExceptionGuard
{

namespace
{

Handler &current()
{
    static Handler handler;
    return handler;
}

Describer &currentDescriber()
{
    static Describer describer;
    return describer;
}

void defaultHandler(const std::exception &e)
{
    ShowError(QString::fromUtf8(e.what()));
}

} // namespace

Handler setHandler(Handler handler)
{
    Handler previous = std::move(current());
    current() = std::move(handler);
    return previous;
}

void handle(const std::exception &e)
{
    // A copy: the handler may install another one while it runs.
    const Handler handler = current();
    try {
        if (handler)
            handler(e);
        else
            defaultHandler(e);
    } catch (...) {
        // The handler itself failed (the log is not writable, a dialog could not be shown):
        // nothing more can be reported, and the event loop must still not see it.
    }
}

Describer setDescriber(Describer describer)
{
    Describer previous = std::move(currentDescriber());
    currentDescriber() = std::move(describer);
    return previous;
}

QString describe(const std::exception &e)
{
    const Describer describer = currentDescriber();
    if (describer) {
        try {
            return describer(e);
        } catch (...) {
            // The log could not be written: the text is still worth showing.
        }
    }
    return QString::fromUtf8(e.what());
}

bool guarded(const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const std::exception &e) {
        handle(e);
    } catch (...) {
        handle(std::runtime_error("Неизвестная ошибка"));
    }
    return false;
}

} // namespace ExceptionGuard
