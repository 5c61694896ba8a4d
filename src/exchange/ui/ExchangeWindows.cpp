/*
 * Opens the windows of the bank exchange and ties them to the document list's actions. Each opener
 * hands back the result of its window, which the action handlers ignore. InstallExchangeActions
 * has to run before those actions can reach the openers.
 */
#include "exchange/ui/ExchangeWindows.h"

#include "app/AppContext.h"
#include "documents/ui/DocumentActions.h"
#include "exchange/ui/BankRegisterWindow.h"
#include "exchange/ui/ClientBankExportCard.h"
#include "exchange/ui/LedgerExportCard.h"
#include "uikit/DialogService.h"

#include <memory>

int ShowBankRegister(QWidget *owner, AppContext &app)
{
    // Declared outside the lambda, so the window is destroyed after guarded has returned. If the
    // work breaks off before exec gives a result, mrCancel is what the caller gets.
    std::unique_ptr<BankRegisterWindow> reg;
    int result = WindowBase::mrCancel;
    WindowBase::guarded([&] {
        reg = std::make_unique<BankRegisterWindow>(owner, app);
        result = DialogService::exec(*reg);
    });
    return result;
}

int ShowClientBankExport(QWidget *anchor, AppContext &app, Dataset &documents)
{
    // No delete follows: the new card is left to ExecCard.
    return ExecCard(new ClientBankExportCard(anchor, &documents, app), 0, 0, anchor);
}

int ShowLedgerExport(QWidget *anchor, AppContext &app, Dataset &documents)
{
    return ExecCard(new LedgerExportCard(anchor, &documents, app), 0, 0, anchor);
}

void InstallExchangeActions()
{
    // The register is owned by the anchor's top-level window, so the anchor must not be null; the
    // export cards take the anchor itself.
    SetDocumentActionHandler(DocumentAction::LoadRegister,
                             [](DocumentActionContext &c) { ShowBankRegister(c.anchor->window(), c.app); });
    SetDocumentActionHandler(DocumentAction::ExportClientBank,
                             [](DocumentActionContext &c) { ShowClientBankExport(c.anchor, c.app, c.documents); });
    SetDocumentActionHandler(DocumentAction::ExportLedger,
                             [](DocumentActionContext &c) { ShowLedgerExport(c.anchor, c.app, c.documents); });
}
