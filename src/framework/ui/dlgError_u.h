#pragma once

#include "framework/ui/dlgBase_u.h"

class Tvesk_dm;

// The error dialog: the message on one line filling the text area, the only button "Отмена"
// (also Esc), no caption, centred on the screen.
class TdlgError : public TdlgBase
{
    Q_OBJECT
public:
    TdlgError(QWidget *owner, const QString &text);
};

// Shows `text` in the error dialog and waits for it. The log entry belongs to
// Tvesk_dm::ShowError, which ends here through the sink installed below.
void ShowError(const QString &text);

// Makes the data module show its errors in the error dialog.
void InstallErrorDialog(Tvesk_dm &dm);
