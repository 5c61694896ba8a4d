#pragma once

// The window "  Удаление данных": two choices, all documents or all documents with the reference
// books; Enter (or a double click) asks and then clears through ZZ_CLEAR. The document list is
// closed first and not reopened. A database error goes to the program's error handler, and the
// success message is then not shown.

#include "service/ui/ServiceListWindow.h"

// Object name "z_Clear_fm", the window's historic short name.
class ClearDataWindow : public ServiceListWindow
{
    Q_OBJECT
public:
    explicit ClearDataWindow(AppContext &app, AppShell &shell);

    // Clears by the selected row after asking.
    void Choose();

    static int Execute(AppContext &app, AppShell &shell);

private:
    QAction *m_aEnt = nullptr; // "aEnt": Enter, the choice of the selected row
};
