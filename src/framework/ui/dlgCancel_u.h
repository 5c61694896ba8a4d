#pragma once

#include "framework/ui/dlgBase_u.h"

// The refusal with the close button captioned "Отмена"; Esc closes it.
class TdlgCancel : public TdlgBase
{
    Q_OBJECT
public:
    TdlgCancel(QWidget *owner, const QString &text1, const QString &text2, const QString &text3);
};

// Shows the dialog centred over `anchor` (the screen when there is none) and waits for it.
void ShowCancel(QWidget *anchor, const QString &text1, const QString &text2 = QString(),
                const QString &text3 = QString());
