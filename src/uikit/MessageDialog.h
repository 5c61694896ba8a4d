#pragma once

// The base of the program's four small message dialogs: up to three centred text lines over a
// bottom bar with "Да"/"Нет" or one close button. The kind decides which buttons show and what
// Esc means; the derived dialogs only set the kind (and the question its default button).

#include <QDialog>

class QAction;
class QFrame;
class QLabel;
class QPushButton;

class MessageDialog : public QDialog
{
    Q_OBJECT
public:
    // Result codes of the buttons (the close box of the window gives 0).
    enum Result { mrNone = 0, mrOk = 1, mrYes = 6, mrNo = 7 };
    // DlgKind: 0 question, 1 information, 2 cancel.
    enum Kind : quint8 { KindQuestion = 0, KindInformation = 1, KindCancel = 2 };

    static constexpr int ClientWidth = 388;
    static constexpr int ClientHeight = 108;
    static constexpr int Margin = 3;
    static constexpr int BarHeight = 34;

    MessageDialog(QWidget *owner, const QString &text1, const QString &text2, const QString &text3);
    // The same with the dialog's object name and kind.
    MessageDialog(QWidget *owner, const QString &name, Kind kind, const QString &text1, const QString &text2,
                  const QString &text3);

    quint8 DlgKind = KindCancel;

    // The button Esc presses (set when the dialog is shown).
    QPushButton *escapeButton() const { return m_escape; }

    // Makes room for a message of any length as the first text: its lines (split at '\n') one
    // under the other, left-aligned when there are several, the dialog grown to hold them (wider
    // up to twice its width, then taller, at most three quarters of the screen's height) and
    // its one close button in the middle of the bar.
    void FitLongText(const QString &text);

protected:
    // Buttons, Esc and focus by kind; runs every time the dialog is shown.
    virtual void FormShow();
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

    // "Да", for a question that starts on it.
    QPushButton *yesButton() const { return m_bYes; }

private:
    QPushButton *makeButton(const QString &name, const QString &caption, QAction *action, int left);

    // Each named (objectName) as its member without "m_": lText1, bYes, ...
    QLabel *m_lText1 = nullptr;
    QLabel *m_lText2 = nullptr;
    QLabel *m_lText3 = nullptr;
    QFrame *m_Panel1 = nullptr;
    QFrame *m_pEnd = nullptr;
    QPushButton *m_bYes = nullptr;
    QPushButton *m_bClose = nullptr;
    QPushButton *m_bNo = nullptr;
    QAction *m_aYes = nullptr;
    QAction *m_aNo = nullptr;
    QAction *m_aClose = nullptr;
    QPushButton *m_escape = nullptr;
};

// Places `dialog` over the client area of `anchor` (the screen when there is none):
// code 0 centred, 1 against the right edge 11 pixels in, any other code centred vertically only.
// A dialog that would stand out above or below the anchor's window is kept inside it, when it fits.
void PlaceDialog(QWidget *dialog, QWidget *anchor, int position);

// The owner of a message dialog shown over `anchor`: the anchor's window (none without one).
QWidget *MessageOwner(QWidget *anchor);
// Places `dialog` over `anchor` by `position` (PlaceDialog), waits for it (DialogService) and
// frees it afterwards; returns its result.
int ExecMessageDialog(MessageDialog *dialog, QWidget *anchor, int position = 0);
