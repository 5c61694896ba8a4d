#pragma once

#include "uikit/MessageDialog.h"

// The error dialog: the message on one line filling the text area, the only button "Отмена"
// (also Esc), no caption, centred on the screen.
// Object name "dlgError", the window's historic short name.
class ErrorDialog : public MessageDialog
{
    Q_OBJECT
public:
    ErrorDialog(QWidget *owner, const QString &text);
};

// Shows `text` in the error dialog and waits for it. The log entry belongs to
// AppData::ShowError, which ends here through the error sink the main window sets.
void ShowError(const QString &text);
