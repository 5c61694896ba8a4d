#include "app/ui/MainMenuHandlers.h"

#include "app/ui/Main_fm_u.h"
#include "service/ui/z_WorkDate_bk_u.h"

void InstallMenuHandlers(TMain_fm &fm)
{
    // "Документы" (0, 10): the document list, shown with fm.ShowChildWindow(...).
    // "Отчеты" (1, 10 ... 50): the report card of the item's report key.
    // "Справочники" (2, 10 ... 50): the reference book lists in browsing mode; (2, 60) the
    //     organisation card (the title is refreshed from NAMEP afterwards by the main window).
    // "Сервис" (3, 10) backup copies and (3, 20) archive copies (both after the folder check),
    //     (3, 30) clearing of data, (3, 40) the settings card.
    // "Справка" (4, 10): the about box.
    fm.SetMenuHandler(TMain_fm::TopWorkDate, 60, [](TMain_fm &main) { Tz_WorkDate_bk::Execute(main); });
}
