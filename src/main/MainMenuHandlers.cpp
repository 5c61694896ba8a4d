#include "main/MainMenuHandlers.h"

#include "data/ProgramDatasets.h"
#include "documents/ui/DocumentActions.h"
#include "documents/ui/DocumentListWindow.h"
#include "printing/ui/PaymentOrderPreview.h"
#include "printing/ui/DocumentListPreview.h"
#include "printing/ui/ReportParamsCard.h"
#include "exchange/ui/ExchangeWindows.h"
#include "refbooks/ui/BankDirectoryWindow.h"
#include "refbooks/ui/RefBookWindows.h"
#include "app/AppData.h"
#include "service/VersionCheck.h"
#include "service/ui/AboutBox.h"
#include "service/ui/ArchiveWindow.h"
#include "service/ui/BackupWindow.h"
#include "service/ui/ClearDataWindow.h"
#include "service/ui/SettingsCard.h"
#include "service/ui/WorkDateCard.h"

namespace
{

// "Документы": the document list as the one child window; Esc closes it and gives the keyboard
// back to the menu bar. Chosen again while the list is open, it brings that list back (a second
// one would find the list's dataset closed by the first as it went).
void showDocuments(MainWindow &main)
{
    if (qobject_cast<DocumentListWindow *>(main.ChildWindow())) {
        main.RaiseChildWindow();
        return;
    }
    auto *list = new DocumentListWindow(&main, main.context());
    QObject::connect(list, &DocumentListWindow::closeRequested, &main, [&main] {
        main.CloseChildWindows();
        main.ActivateMenuBar();
    });
    main.ShowChildWindow(list);
}

// A window of the service and help menus (and the working date's card), given the main window's
// context and the main window as their shell.
template <int (*Execute)(AppContext &, AppShell &)> void withShell(MainWindow &main)
{
    Execute(main.context(), main);
}

// "Отчеты": the report card of the item's report (ReportCatalog's menuId).
MainWindow::MenuHandler reportCard(int menuId)
{
    return [menuId](MainWindow &main) { ReportParamsCard::Execute(main.context(), main, menuId); };
}

// "Справочники": a book in browsing mode.
MainWindow::MenuHandler refBook(RefBook book)
{
    return [book](MainWindow &main) { ShowRefBook(&main, book, main.context()); };
}

} // namespace

const QList<MainMenuItem> &MainMenuItems()
{
    using M = MainMenuItem;
    using W = MainWindow;
    static const QList<MainMenuItem> items = {
        {M::BarItem, W::TopDocuments, 10, QStringLiteral("Документы"), M::NeedsData | M::KeepsKeyboard, showDocuments},

        {M::BarMenu, W::TopReports, 20, QStringLiteral("Отчеты"), M::NeedsData},
        {M::Item, W::TopReports, 10, QStringLiteral("Ведомость операций"), 0, reportCard(10)},
        {M::Item, W::TopReports, 20, QStringLiteral("Оборотная ведомость"), 0, reportCard(20)},
        {M::Separator, W::TopReports, 0, QString()},
        {M::SubMenu, W::TopReports, 30, QStringLiteral("Ведомость по дням")},
        {M::SubItem, W::TopReports, 31, QStringLiteral("Ведомость по дням  [Дт]"), 0, reportCard(31)},
        {M::SubItem, W::TopReports, 32, QStringLiteral("Ведомость по дням  [Кт]"), 0, reportCard(32)},
        {M::SubMenu, W::TopReports, 40, QStringLiteral("Ведомость по клиентам")},
        {M::SubItem, W::TopReports, 41, QStringLiteral("Ведомость по клиентам  [Дт]"), 0, reportCard(41)},
        {M::SubItem, W::TopReports, 42, QStringLiteral("  -  Ведомость сводная"), 0, reportCard(42)},
        {M::SubItem, W::TopReports, 43, QStringLiteral("Ведомость по клиентам  [Кт]"), 0, reportCard(43)},
        {M::SubItem, W::TopReports, 44, QStringLiteral("  -  Ведомость сводная"), 0, reportCard(44)},
        {M::Separator, W::TopReports, 0, QString()},
        {M::Item, W::TopReports, 50, QStringLiteral("Журнал регистрации"), 0, reportCard(50)},

        {M::BarMenu, W::TopRefBooks, 30, QStringLiteral("Справочники"), M::NeedsData},
        {M::Item, W::TopRefBooks, 10, QStringLiteral("Назн.платежа"), 0, refBook(RefBook::Nazna)},
        {M::Item, W::TopRefBooks, 20, QStringLiteral("Корр.счета"), 0, refBook(RefBook::Schet)},
        {M::Item, W::TopRefBooks, 30, QStringLiteral("КБК"), 0, refBook(RefBook::Kbk)},
        {M::Item, W::TopRefBooks, 40, QStringLiteral("ОКТМО"), 0, refBook(RefBook::Okato)},
        {M::Item, W::TopRefBooks, 50, QStringLiteral("Клиенты"), 0, refBook(RefBook::Klien)},
        {M::Separator, W::TopRefBooks, 0, QString()},
        // The organisation card; the window's title shows the short name it may have changed.
        {M::Item, W::TopRefBooks, 60, QStringLiteral("Организация"), M::RefreshesTitle,
         [](MainWindow &main) { ShowOrganisationCard(main.p1(), main.context()); }},
        {M::Separator, W::TopRefBooks, 0, QString()},
        // The central bank's directory of BIKs, read-only, with its load card. The id is the
        // item's place in the drop-down (the return to the menu finds it by that).
        {M::Item, W::TopRefBooks, 70, QStringLiteral("Справочник БИК"), 0,
         [](MainWindow &main) { ShowBankDirectory(&main, main.context()); }},

        // Backup and archive copies open only after the check of their folder.
        {M::BarMenu, W::TopService, 40, QStringLiteral("Сервис")},
        {M::Item, W::TopService, 10, QStringLiteral("Резерв"), M::NeedsData, withShell<BackupWindow::Execute>,
         &MainWindow::CheckBackupFolder},
        {M::Item, W::TopService, 20, QStringLiteral("Архивы"), M::NeedsData, withShell<ArchiveWindow::Execute>,
         &MainWindow::CheckArchiveFolder},
        {M::Separator, W::TopService, 0, QString(), M::NeedsData},
        {M::Item, W::TopService, 30, QStringLiteral("Удалить данные"), M::NeedsData,
         withShell<ClearDataWindow::Execute>},
        {M::Separator, W::TopService, 0, QString()},
        {M::Item, W::TopService, 40, QStringLiteral("Программа"), 0, withShell<SettingsCard::Execute>},

        {M::BarMenu, W::TopHelp, 50, QStringLiteral("Справка")},
        {M::Item, W::TopHelp, 10, QStringLiteral("О программе"), 0, withShell<AboutBox::Execute>},

        // The working date: its caption is the date itself (SetWorkDate).
        {M::BarItem, W::TopWorkDate, 60, QString(), 0, withShell<WorkDateCard::Execute>},
    };
    return items;
}

void InstallMenuHandlers(MainWindow &fm)
{
    for (const MainMenuItem &item : MainMenuItems()) {
        if (item.handler)
            fm.SetMenuHandler(item.top, item.id, item.handler);
    }

    // The document list's "Загрузить" (the register of loaded bank documents) and its export menu.
    InstallExchangeActions();
    // "Печать" of the document list and of the payment order card: their previews.
    SetDocumentActionHandler(DocumentAction::PrintList, [](DocumentActionContext &c) {
        ShowPreview<DocumentListPreview>(c.anchor->window(), QStringLiteral("p_radur"), c.app);
    });
    SetDocumentActionHandler(DocumentAction::PrintDocument, [](DocumentActionContext &c) {
        ShowPreview<PaymentOrderPreview>(c.anchor->window(), c.templateName, c.app);
    });

    // Once the database is accepted: the weekly version check, on a thread and an attachment of
    // its own, never waited for (the main window's end interrupts it).
    fm.SetConnectedHook([](MainWindow &main) { StartVersionCheck(main.appData(), &main); });
}
