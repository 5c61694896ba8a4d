#pragma once

// The one guard every slot, action and button of the windows runs its work through: an
// exception must never reach Qt's event loop. What escapes the work goes to the
// application-wide handler, which the main window points at AppData::HandleException (log
// entry and the Russian text). Until then the error dialog shows the exception's own text.

#include <QString>

#include <exception>
#include <functional>

namespace ExceptionGuard
{

using Handler = std::function<void(const std::exception &e)>;

// Installs the application-wide handler and returns the previous one (an empty handler brings
// back the default: the error dialog with the exception's text).
Handler setHandler(Handler handler);

// Runs `work`; an exception of any kind goes to the handler. True when `work` finished.
bool guarded(const std::function<void()> &work);

// Hands an exception caught elsewhere to the handler.
void handle(const std::exception &e);

// The text a window shows for an error it reports itself (a card that stays open after a
// refused save): the describer that the main window points at the data module writes the log
// entry and gives the Russian text. Without one, the exception's own text.
using Describer = std::function<QString(const std::exception &e)>;
Describer setDescriber(Describer describer);
QString describe(const std::exception &e);

} // namespace ExceptionGuard
