#include "exchange/ui/ExchangeWindows.h"

#include "documents/ui/DocumentActions.h"
#include "exchange/ui/BANKB_fm_u.h"
#include "exchange/ui/BANKS_exp_KLBNK_u.h"
#include "exchange/ui/BANKS_exp_TOVIK_u.h"
#include "framework/ui/DialogService.h"

#include <memory>

int ShowBankRegister(QWidget *owner, Tvesk_dm &vdm, TDm &dm)
{
    std::unique_ptr<TBANKB_fm> reg;
    int result = TfmBase::mrCancel;
    TfmBase::guarded([&] {
        reg = std::make_unique<TBANKB_fm>(owner, vdm, dm);
        result = DialogService::exec(*reg);
    });
    return result;
}

int ShowClientBankExport(QWidget *anchor, Tvesk_dm &vdm, Dataset &documents)
{
    return ExecCard(new TBANKS_exp_KLBNK(anchor, &documents, vdm), 0, 0, anchor);
}

int ShowLedgerExport(QWidget *anchor, Tvesk_dm &vdm, Dataset &documents)
{
    return ExecCard(new TBANKS_exp_TOVIK(anchor, &documents, vdm), 0, 0, anchor);
}

void InstallExchangeActions()
{
    SetDocumentActionHandler(DocumentAction::LoadRegister,
                             [](DocumentActionContext &c) { ShowBankRegister(c.anchor->window(), c.vdm, c.dm); });
    SetDocumentActionHandler(DocumentAction::ExportClientBank,
                             [](DocumentActionContext &c) { ShowClientBankExport(c.anchor, c.vdm, c.documents); });
    SetDocumentActionHandler(DocumentAction::ExportLedger,
                             [](DocumentActionContext &c) { ShowLedgerExport(c.anchor, c.vdm, c.documents); });
}
