/*
 * Asks a yes/no question in a modal dialog and reduces the dialog's result code to a bool.
 */
#include "framework/ui/dlgYesNo_u.h"

#include "framework/ui/DialogService.h"

#include <QPushButton>

TdlgYesNo::TdlgYesNo(QWidget *owner, const QString &text1, const QString &text2, const QString &text3)
    : TdlgBase(owner, text1, text2, text3)
{
    setObjectName(QStringLiteral("dlgYesNo"));
    DlgKind = KindQuestion;
}

void TdlgYesNo::FormShow()
{
    TdlgBase::FormShow();
    if (DefaultButton == 0)
        bYes->setFocus();
}

bool ShowYesNo(int position, QWidget *anchor, const QString &text1, const QString &text2, const QString &text3,
               int defaultButton)
{
    auto *dialog = new TdlgYesNo(anchor ? anchor->window() : nullptr, text1, text2, text3);
    // Set before the dialog runs, since FormShow reads it. The cast keeps the low eight bits: 256
    // would arrive as 0.
    dialog->DefaultButton = quint8(defaultButton);
    PlaceDialog(dialog, anchor, position);
    const int result = DialogService::exec(*dialog);
    dialog->deleteLater();
    // Only mrYes counts as consent.
    return result == TdlgBase::mrYes;
}
