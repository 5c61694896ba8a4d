#include "service/ui/ServiceUi.h"

#include "app/AppContext.h"
#include "uikit/AppShell.h"
#include "data/Columns.h"
#include "data/ProgramDatasets.h"
#include "uikit/ErrorDialog.h"

#include <QPointer>

void CloseChildWindowsNow(AppShell &shell)
{
    QPointer<QWidget> child = shell.ChildWindow();
    shell.CloseChildWindows();
    // The main window defers the deletion (a child may ask from its own slot); here the main
    // window asks, so the list can go at once, before its database is closed under it.
    delete child.data();
}

void ConnectionReopened(AppContext &app, AppShell &shell, const AppData::ConnectResult &result)
{
    const bool connected = result.ok() && app.appData().Connected();
    if (connected && app.dm().qS_OFFIC.isOpen())
        shell.SetTitle(app.dm().qS_OFFIC.value(col::Name).toString());
    else if (!connected)
        shell.SetTitle(QString());
    shell.EnableDataMenus(connected);
    if (!result.ok() && !result.message.isEmpty())
        ShowError(result.message);
}
