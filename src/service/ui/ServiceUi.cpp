#include "service/ui/ServiceUi.h"

#include "app/ui/MainWindow.h"
#include "data/Columns.h"
#include "data/ProgramDatasets.h"
#include "uikit/ErrorDialog.h"

#include <QPointer>

void CloseChildWindowsNow(MainWindow &main)
{
    QPointer<QWidget> child = main.ChildWindow();
    main.CloseChildWindows();
    // The main window defers the deletion (a child may ask from its own slot); here the main
    // window asks, so the list can go at once, before its database is closed under it.
    delete child.data();
}

void ConnectionReopened(MainWindow &main, const AppData::ConnectResult &result)
{
    const bool connected = result.ok() && main.appData().Connected();
    if (connected && main.dm().qS_OFFIC.isOpen())
        main.SetTitle(main.dm().qS_OFFIC.value(col::Name).toString());
    else if (!connected)
        main.SetTitle(QString());
    main.EnableDataMenus(connected);
    if (!result.ok() && !result.message.isEmpty())
        ShowError(result.message);
}
