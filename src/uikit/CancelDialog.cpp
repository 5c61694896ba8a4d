/*
 * Builds the refusal as a MessageDialog of kind KindCancel and shows it through the shared
 * ExecMessageDialog, owned by MessageOwner's result.
 */
#include "uikit/CancelDialog.h"

CancelDialog::CancelDialog(QWidget *owner, const QString &text1, const QString &text2, const QString &text3)
    : MessageDialog(owner, QStringLiteral("dlgCancel"), KindCancel, text1, text2, text3)
{
}

void ShowCancel(QWidget *anchor, const QString &text1, const QString &text2, const QString &text3)
{
    ExecMessageDialog(new CancelDialog(MessageOwner(anchor), text1, text2, text3), anchor);
}
