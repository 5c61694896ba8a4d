#pragma once

#include "uikit/MessageDialog.h"

// The refusal with the close button captioned "Отмена"; Esc closes it.
class CancelDialog : public MessageDialog
{
    Q_OBJECT
public:
    CancelDialog(QWidget *owner, const QString &text1, const QString &text2, const QString &text3);
};

// Shows the dialog centred over `anchor` (the screen when there is none) and waits for it.
void ShowCancel(QWidget *anchor, const QString &text1, const QString &text2 = QString(),
                const QString &text3 = QString());
