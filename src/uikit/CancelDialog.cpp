#include "uikit/CancelDialog.h"

#include "uikit/DialogService.h"

CancelDialog::CancelDialog(QWidget *owner, const QString &text1, const QString &text2, const QString &text3)
    : MessageDialog(owner, text1, text2, text3)
{
    setObjectName(QStringLiteral("dlgCancel"));
    DlgKind = KindCancel;
}

void ShowCancel(QWidget *anchor, const QString &text1, const QString &text2, const QString &text3)
{
    auto *dialog = new CancelDialog(anchor ? anchor->window() : nullptr, text1, text2, text3);
    PlaceDialog(dialog, anchor, 0);
    DialogService::exec(*dialog);
    dialog->deleteLater();
}
