#pragma once

// What the service windows do around the main window when they copy, replace or clear the
// database: close the document list first (at once, so that its datasets are gone before the
// connection closes), and afterwards bring the main window in line with the connection that was
// reopened (title and data menus; the reason shown when it could not be reopened).

#include "app/AppData.h"

#include <QCursor>
#include <QGuiApplication>

class AppContext;
class AppShell;

// Frees the child window (the document list) now instead of after the current event.
void CloseChildWindowsNow(AppShell &shell);

// After the connection was closed and opened again: the organisation's name in the title and
// the data menus enabled, or, when it did not open, the reason in the error dialog, the data
// menus disabled and the bare title.
void ConnectionReopened(AppContext &app, AppShell &shell, const AppData::ConnectResult &result);

// The hourglass while a file is copied or the database opened.
struct BusyCursor {
    BusyCursor() { QGuiApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};
