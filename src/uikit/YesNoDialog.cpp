/*
 * Asks a yes/no question: ShowYesNo creates the dialog, sets its default button, places and runs
 * it, and every answer but mrYes comes back as false.
 */
#include "uikit/YesNoDialog.h"

#include "uikit/DialogService.h"

#include <QPushButton>

YesNoDialog::YesNoDialog(QWidget *owner, const QString &text1, const QString &text2, const QString &text3)
    : MessageDialog(owner, text1, text2, text3)
{
    setObjectName(QStringLiteral("dlgYesNo"));
    DlgKind = KindQuestion;
}

void YesNoDialog::FormShow()
{
    MessageDialog::FormShow();
    // MessageDialog::FormShow has already run, so a focus it sets is overridden only for 0.
    if (DefaultButton == 0)
        yesButton()->setFocus();
}

bool ShowYesNo(int position, QWidget *anchor, const QString &text1, const QString &text2, const QString &text3,
               int defaultButton)
{
    auto *dialog = new YesNoDialog(anchor ? anchor->window() : nullptr, text1, text2, text3);
    dialog->DefaultButton = quint8(defaultButton);
    PlaceDialog(dialog, anchor, position);
    const int result = DialogService::exec(*dialog);
    dialog->deleteLater();
    return result == MessageDialog::mrYes;
}
