/*
 * Builds the information kind of the base dialog and runs it modally through DialogService.
 */
#include "framework/ui/dlgClose_u.h"

#include "framework/ui/DialogService.h"

TdlgClose::TdlgClose(QWidget *owner, const QString &text1, const QString &text2, const QString &text3)
    : TdlgBase(owner, text1, text2, text3)
{
    setObjectName(QStringLiteral("dlgClose"));
    DlgKind = KindInformation;
}

void ShowClose(QWidget *anchor, const QString &text1, const QString &text2, const QString &text3)
{
    auto *dialog = new TdlgClose(anchor ? anchor->window() : nullptr, text1, text2, text3);
    PlaceDialog(dialog, anchor, 0);
    DialogService::exec(*dialog);
    // Deletion waits for the event loop, after the calls still using the dialog have returned.
    dialog->deleteLater();
}
