#pragma once

#include "uikit/MessageDialog.h"

// The question: "Да" and "Нет"; Esc answers "Нет"; the focus starts on the default button.
// Object name "dlgYesNo", the window's historic short name.
class YesNoDialog : public MessageDialog
{
    Q_OBJECT
public:
    YesNoDialog(QWidget *owner, const QString &text1, const QString &text2, const QString &text3);

    // 0: focus on "Да", 1: focus on "Нет".
    quint8 DefaultButton = 0;

protected:
    void FormShow() override;
};

// Asks the question placed over `anchor` by `position` (PlaceDialog); true when "Да" was chosen.
bool ShowYesNo(int position, QWidget *anchor, const QString &text1, const QString &text2, const QString &text3,
               int defaultButton);
