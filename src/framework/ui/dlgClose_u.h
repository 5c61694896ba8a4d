#pragma once

#include "framework/ui/dlgBase_u.h"

// The information with the close button "Закрыть"; Esc closes it.
class TdlgClose : public TdlgBase
{
    Q_OBJECT
public:
    TdlgClose(QWidget *owner, const QString &text1, const QString &text2, const QString &text3);
};

// Shows the dialog centred over `anchor` (the screen when there is none) and waits for it.
void ShowClose(QWidget *anchor, const QString &text1, const QString &text2 = QString(),
               const QString &text3 = QString());
