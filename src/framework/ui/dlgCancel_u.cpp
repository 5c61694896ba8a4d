/*
 * Builds the cancel kind of the base dialog and runs it modally through DialogService.
 */
#include "framework/ui/dlgCancel_u.h"

#include "framework/ui/DialogService.h"

TdlgCancel::TdlgCancel(QWidget *owner, const QString &text1, const QString &text2, const QString &text3)
    : TdlgBase(owner, text1, text2, text3)
{
    setObjectName(QStringLiteral("dlgCancel"));
    DlgKind = KindCancel;
}

void ShowCancel(QWidget *anchor, const QString &text1, const QString &text2, const QString &text3)
{
    // With the anchor's window as parent, DialogService can hand activation back to it.
    auto *dialog = new TdlgCancel(anchor ? anchor->window() : nullptr, text1, text2, text3);
    PlaceDialog(dialog, anchor, 0);
    DialogService::exec(*dialog);
    dialog->deleteLater();
}
