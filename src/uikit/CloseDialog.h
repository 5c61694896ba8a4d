#pragma once

#include "uikit/MessageDialog.h"

// The information with the close button "Закрыть"; Esc closes it.
class CloseDialog : public MessageDialog
{
    Q_OBJECT
public:
    CloseDialog(QWidget *owner, const QString &text1, const QString &text2, const QString &text3);
};

// Shows the dialog centred over `anchor` (the screen when there is none) and waits for it.
void ShowClose(QWidget *anchor, const QString &text1, const QString &text2 = QString(),
               const QString &text3 = QString());

// A message of any length in the same dialog: its lines (split at '\n') one under the other,
// the dialog grown to hold them (wider up to twice its width, then taller) with "Закрыть" in the
// middle of its bar. Used for the program's messages that do not fit the three fixed lines: a
// refusal of the database, a report of what an import did.
void ShowCloseText(QWidget *anchor, const QString &text);

// Routes the file routines' messages (FileMessages) to ShowCloseText over the active window, so
// that they look and close like every other message of the program.
void InstallFileMessageDialog();
