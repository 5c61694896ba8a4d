#include "app/ui/MainMenuHandlers.h"

#include "app/ui/MainWindow.h"
#include "data/ProgramDatasets.h"
#include "documents/ui/DocumentActions.h"
#include "documents/ui/DocumentListWindow.h"
#include "printing/ReportCatalog.h"
#include "printing/ui/PaymentOrderPreview.h"
#include "printing/ui/DocumentListPreview.h"
#include "printing/ui/ReportParamsCard.h"
#include "exchange/ui/ExchangeWindows.h"
#include "refbooks/ui/RefBookWindows.h"
#include "app/WebAddresses.h"
#include "app/AppData.h"
#include "fbapi/FbConnection.h"
#include "service/VersionCheck.h"
#include "service/ui/AboutBox.h"
#include "service/ui/ArchiveWindow.h"
#include "service/ui/BackupWindow.h"
#include "service/ui/ClearDataWindow.h"
#include "service/ui/SettingsCard.h"
#include "service/ui/WorkDateCard.h"

void InstallMenuHandlers(MainWindow &fm)
{
    // "Документы" (0, 10): the document list as the one child window; Esc closes it and gives
    // the keyboard back to the menu bar. Chosen again while the list is open, it brings that list
    // back (a second one would find the list's dataset closed by the first as it went).
    fm.SetMenuHandler(MainWindow::TopDocuments, 10, [](MainWindow &main) {
        if (qobject_cast<DocumentListWindow *>(main.ChildWindow())) {
            main.RaiseChildWindow();
            return;
        }
        auto *list = new DocumentListWindow(&main, main.appData(), main.dm(), [&main] { return main.WorkDate(); });
        QObject::connect(list, &DocumentListWindow::closeRequested, &main, [&main] {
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
        fm.SetMenuHandler(MainWindow::TopReports, id, [id](MainWindow &main) { ReportParamsCard::Execute(main, id); });
    }
    // "Печать" of the document list and of the payment order card: their previews.
    SetDocumentActionHandler(DocumentAction::PrintList, [](DocumentActionContext &c) {
        ShowPreview<DocumentListPreview>(c.anchor->window(), QStringLiteral("p_radur"), c.vdm, c.dm);
    });
    SetDocumentActionHandler(DocumentAction::PrintDocument, [](DocumentActionContext &c) {
        ShowPreview<PaymentOrderPreview>(c.anchor->window(), c.templateName, c.vdm, c.dm);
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
        fm.SetMenuHandler(MainWindow::TopRefBooks, b.id,
                          [book](MainWindow &main) { ShowRefBook(&main, book, main.appData(), main.dm()); });
    }
    fm.SetMenuHandler(MainWindow::TopRefBooks, 60,
                      [](MainWindow &main) { ShowOrganisationCard(main.p1(), main.dm()); });

    // "Сервис": backup copies and archive copies (both after the main window's folder check),
    // clearing of data, the settings card. "Справка": the about box.
    fm.SetMenuHandler(MainWindow::TopService, 10, [](MainWindow &main) { BackupWindow::Execute(main); });
    fm.SetMenuHandler(MainWindow::TopService, 20, [](MainWindow &main) { ArchiveWindow::Execute(main); });
    fm.SetMenuHandler(MainWindow::TopService, 30, [](MainWindow &main) { ClearDataWindow::Execute(main); });
    fm.SetMenuHandler(MainWindow::TopService, 40, [](MainWindow &main) { SettingsCard::Execute(main); });
    fm.SetMenuHandler(MainWindow::TopHelp, 10, [](MainWindow &main) { AboutBox::Execute(main); });

    // Once the database is accepted: the weekly version check, on a thread and an attachment of
    // its own, never waited for (the main window's end interrupts it).
    fm.SetConnectedHook([](MainWindow &main) {
        VersionCheckOptions options;
        options.endpoint = QUrl(WebAddresses::current().versionUrl);
        VersionCheckThread::Start(main.appData().db().params(), options, &main);
    });

    fm.SetMenuHandler(MainWindow::TopWorkDate, 60, [](MainWindow &main) { WorkDateCard::Execute(main); });
}
