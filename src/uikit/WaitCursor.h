#pragma once

// The hourglass for as long as a database call may keep the window waiting (a save on a slow or
// silent server, opening the connection again): set by the constructor, restored by the
// destructor, also when the call throws, so that the message about the failure is shown with
// the normal cursor.
//
//     { WaitCursor wait; dataset.post(); }

#include <QGuiApplication>

class WaitCursor
{
public:
    WaitCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~WaitCursor() { QGuiApplication::restoreOverrideCursor(); }
    WaitCursor(const WaitCursor &) = delete;
    WaitCursor &operator=(const WaitCursor &) = delete;
};
