#include "app/ui/MainMenuHandlers.h"

#include "app/ui/Main_fm_u.h"
#include "data/dm_u.h"
#include "documents/ui/DocumentActions.h"
#include "documents/ui/RADUR_fm_u.h"
#include "printing/ReportCatalog.h"
#include "printing/ui/RADUR_kp_pp_u.h"
#include "printing/ui/RADUR_pp_u.h"
#include "printing/ui/Report_bk_u.h"
#include "exchange/ui/ExchangeWindows.h"
#include "refbooks/ui/RefBookWindows.h"
#include "app/ProgramSettings.h"
#include "app/vesk_dm_u.h"
#include "fbapi/FbConnection.h"
#include "service/VerCheck.h"
#include "service/ui/z_About_bk_u.h"
#include "service/ui/z_Archive_fm_u.h"
#include "service/ui/z_Backup_fm_u.h"
#include "service/ui/z_Clear_fm_u.h"
#include "service/ui/z_Progr_bk_u.h"
#include "service/ui/z_WorkDate_bk_u.h"

void InstallMenuHandlers(TMain_fm &fm)
{
    // "Документы" (0, 10): the document list as the one child window; Esc closes it and gives
    // the keyboard back to the menu bar. Chosen again while the list is open, it brings that list
    // back (a second one would find the list's dataset closed by the first as it went).
    fm.SetMenuHandler(TMain_fm::TopDocuments, 10, [](TMain_fm &main) {
        if (qobject_cast<TBANKS_fm *>(main.ChildWindow())) {
            main.RaiseChildWindow();
            return;
        }
        auto *list = new TBANKS_fm(&main, main.vesk_dm(), main.dm(), [&main] { return main.WorkDate(); });
        QObject::connect(list, &TBANKS_fm::closeRequested, &main, [&main] {
            main.CloseChildWindows();
            main.ActivateMenuBar();
        });
        main.ShowChildWindow(list);
    });
    // Its "Загрузить" (the register of loaded bank documents) and its export menu.
    InstallExchangeActions();
    // "Отчеты" (1, 10 ... 50): the report card of the item's report key.
    for (const ReportInfo &r : ReportCatalog()) {
        const int id = r.menuId;
        fm.SetMenuHandler(TMain_fm::TopReports, id, [id](TMain_fm &main) { TReport_bk::Execute(main, id); });
    }
    // "Печать" of the document list and of the payment order card: their previews.
    SetDocumentActionHandler(DocumentAction::PrintList, [](DocumentActionContext &c) {
        ShowPreview<TBANKS_pp>(c.anchor->window(), QStringLiteral("p_radur"), c.vdm, c.dm);
    });
    SetDocumentActionHandler(DocumentAction::PrintDocument, [](DocumentActionContext &c) {
        ShowPreview<TBANKS_kp_pp>(c.anchor->window(), c.templateName, c.vdm, c.dm);
    });
    // "Справочники": the books in browsing mode; the organisation card (the main window
    // refreshes its title from NAMEP afterwards).
    const struct {
        int id;
        RefBook book;
    } books[] = {
        {10, RefBook::Nazna}, {20, RefBook::Schet}, {30, RefBook::Kbk}, {40, RefBook::Okato}, {50, RefBook::Klien}};
    for (const auto &b : books) {
        const RefBook book = b.book;
        fm.SetMenuHandler(TMain_fm::TopRefBooks, b.id,
                          [book](TMain_fm &main) { ShowRefBook(&main, book, main.vesk_dm(), main.dm()); });
    }
    fm.SetMenuHandler(TMain_fm::TopRefBooks, 60, [](TMain_fm &main) { ShowOrganisationCard(main.p1(), main.dm()); });

    // "Сервис": backup copies and archive copies (both after the main window's folder check),
    // clearing of data, the settings card. "Справка": the about box.
    fm.SetMenuHandler(TMain_fm::TopService, 10, [](TMain_fm &main) { Tz_Backup_fm::Execute(main); });
    fm.SetMenuHandler(TMain_fm::TopService, 20, [](TMain_fm &main) { Tz_Archive_fm::Execute(main); });
    fm.SetMenuHandler(TMain_fm::TopService, 30, [](TMain_fm &main) { Tz_Clear_fm::Execute(main); });
    fm.SetMenuHandler(TMain_fm::TopService, 40, [](TMain_fm &main) { Tz_Progr_bk::Execute(main); });
    fm.SetMenuHandler(TMain_fm::TopHelp, 10, [](TMain_fm &main) { Tz_About_bk::Execute(main); });

    // Once the database is accepted: the weekly version check, on a thread and an attachment of
    // its own, never waited for (the main window's end interrupts it).
    fm.SetConnectedHook([](TMain_fm &main) {
        VersionCheckOptions options;
        options.endpoint = QUrl(ProgramSettings::current().versionUrl);
        TVerCheckThread::Start(main.vesk_dm().db().params(), options, &main);
    });

    fm.SetMenuHandler(TMain_fm::TopWorkDate, 60, [](TMain_fm &main) { Tz_WorkDate_bk::Execute(main); });
}
