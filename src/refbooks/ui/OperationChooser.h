#pragma once

// The operation chooser: which kind of bank document a new row of a list is to be. Six lines,
// two of them headings ("- Кредит -", "- Дебет -") that cannot be chosen; Enter or a double
// click on an operation stores its code ("kp", "kt", "dt", "dp") in Result and closes, on a
// heading it does nothing; Esc closes with an empty Result. The hint "  Ent" is dimmed while a
// heading is current.
//
//     OperationChooser chooser(mainWindow, "RADUR");
//     DialogService::exec(chooser);
//     if (!chooser.Result.isEmpty()) ... insert a document of kind chooser.Result

#include "uikit/WindowBase.h"
#include "refbooks/OperChoice.h"

class QLabel;
class QListWidget;

// Object name "TOper_fm", the window's historic short name.
class OperationChooser : public WindowBase
{
    Q_OBJECT
public:
    OperationChooser(QWidget *owner, const QString &listName);

    QString Result; // cleared every time the chooser is shown

    // Enter or a double click on `row`; false (and the chooser stays open) on a heading.
    bool ChooseRow(int row);

protected:
    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void updateHint();

    QList<OperChoiceRow> m_rows;
    QListWidget *m_list = nullptr; // "g"
    QLabel *m_lEnt = nullptr;
};
