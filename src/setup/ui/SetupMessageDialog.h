#pragma once

// The installer's own message dialog: one centred, word-wrapped text on a panel without header
// and a bar of up to three buttons below it, sized from the length of the text and placed over
// the installer's window. The three routines at the bottom are how the installer shows a
// message, asks a yes/no question and shows an error; all of them run through DialogService.

#include <QDialog>

class QLabel;
class QPushButton;
class TitledPanel;

// Object name "TVeskDlgForm", the window's historic short name.
class SetupMessageDialog : public QDialog
{
    Q_OBJECT
public:
    // Button sets and the button that gets the focus.
    enum ButtonSet { SetOk = 0, SetOkCancel = 1, SetYesNo = 2, SetYesNoCancel = 3 };
    enum Focus { FocusYes = 0, FocusNo = 1, FocusOk = 2, FocusCancel = 3 };
    // Results: "Да" and "Ок" 1, "Нет" 2, "Отмена" (and Esc) -1.
    enum Result { ResultYesOk = 1, ResultNo = 2, ResultCancel = -1 };

    SetupMessageDialog(QWidget *owner, const QString &message, const QString &title, int buttonSet, int focus);

    // The client size the message and the button set ask for.
    static QSize DialogSize(const QString &message, int buttonSet);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void placeButtons();
    int m_buttonSet;
    int m_focus;
    // Each named (objectName) as its member without "m_".
    TitledPanel *m_pDlgOk = nullptr;
    QLabel *m_lDlgOk = nullptr;
    TitledPanel *m_pEnd = nullptr;
    QPushButton *m_bYes = nullptr;
    QPushButton *m_bNo = nullptr;
    QPushButton *m_bOk = nullptr;
    QPushButton *m_bCancel = nullptr;
};

namespace SetupDialogs
{
// The application's title, which ShowMessage puts on its dialogs (the wizard's title).
void SetApplicationTitle(const QString &title);
// "Ок" alone; true when closed with it. The title is the application's.
bool ShowMessage(QWidget *owner, const QString &message);
// "Да" and "Нет"; true on "Да". focus: SetupMessageDialog::Focus.
bool Ask(QWidget *owner, const QString &message, const QString &title, int focus);
// As ShowMessage, with everything up to and including the first "Exception 1." left out.
bool ShowError(QWidget *owner, const QString &message);
// The text ShowError shows.
QString ErrorText(const QString &message);
} // namespace SetupDialogs
