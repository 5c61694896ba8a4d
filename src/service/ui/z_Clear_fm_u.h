#pragma once

// The window "  Удаление данных": two choices, all documents or all documents with the reference
// books; Enter (or a double click) asks and then clears through ZZ_CLEAR. The document list is
// closed first and not reopened. A database error goes to the program's error handler, and the
// success message is then not shown.

#include "service/ui/ServiceList_fm.h"

class QLabel;

class Tz_Clear_fm : public TServiceList_fm
{
    Q_OBJECT
public:
    explicit Tz_Clear_fm(TMain_fm &main);

    QLabel *lEnt = nullptr;
    QAction *aEnt = nullptr;

    // Clears by the selected row after asking.
    void Choose();

    static int Execute(TMain_fm &main);
};
