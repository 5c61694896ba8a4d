#pragma once

// What every text field of the program does with what the user types, pastes or drops (see
// EntryText): a character the database cannot keep is refused with a short word shown just below
// the field (a label over the window that takes no focus and goes after a few seconds, so typing
// goes on), line breaks in a one-line field become blanks. Text set by the program (a row being
// shown) is left as it is.
//
// CaptionedEdit and CaptionedMemo watch themselves; the captioned combo boxes watch the line edit they
// get when made editable. Pasting never relies on the clipboard holding text: an empty clipboard,
// or one with only a picture, pastes nothing.

#include "common/EntryText.h"

class QKeyEvent;
class QLineEdit;
class QMimeData;
class QWidget;

namespace EntryGuard
{

// Cleans every change the user makes to `edit` (once per edit; later calls do nothing), and
// guards its paste (guardPaste).
void watch(QLineEdit *edit);
// A paste key (Ctrl+V, Shift+Ins) with no text on the clipboard does nothing: the line edit's own
// paste would put nothing in place of the selection, i.e. delete it.
void guardPaste(QLineEdit *edit);
// Whether `event` is a paste key while the clipboard holds no text (for widgets that hand their
// keys to a line edit directly, as an editable combo box does).
bool isPasteWithoutText(const QKeyEvent *event);

// Applies the rules to a text the user changed: the cleaned text and cursor in `cleaned`, and the
// word shown beside `field` when a character was refused. False when the text stays as it is.
bool takeUserText(QWidget *field, const QString &text, qsizetype cursor, EntryText::Lines lines,
                  EntryText::Cleaned &cleaned);

// The plain text of a clipboard or drop, empty when there is none (no data, no text in it).
QString textOf(const QMimeData *data);

// Shows `text` just below `field`, in the field's window, for a few seconds. The label is named
// "EntryHint" (one per window).
void showHint(QWidget *field, const QString &text);

} // namespace EntryGuard
