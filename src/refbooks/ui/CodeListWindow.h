#pragma once

// The fixed code lists of the budget-payment fields of a payment order: payer status ("S"),
// basis of the payment ("O") and payment type ("T"), as the database holds them. Only choosing:
// Enter or a double click puts the row's STT into Prms under "STT" and closes, Esc closes with
// "STT" left without value. The names are shown whole, wrapped over several lines where needed.

#include "uikit/ListWindowBase.h"

class QMenu;
class ProgramDatasets;

// Object name "TS_STT_fm", the window's historic short name.
class CodeListWindow : public ListWindowBase
{
    Q_OBJECT
public:
    // current: the field's value (NULL: none); kind: "S", "O" or "T". Opens qS_STT.
    CodeListWindow(QWidget *owner, ProgramDatasets &dm, const QVariant &current, const QString &kind);
    // Closes qS_STT.
    ~CodeListWindow() override;

    // The window's width (narrower on a smaller screen); the names wrap within it.
    static constexpr int Width = 640;

protected:
    void showEvent(QShowEvent *event) override;

private:
    ListGrid *m_grid = nullptr; // "g"
    QMenu *m_pmGrid = nullptr;
    QAction *m_aEsc = nullptr;
    QAction *m_aEnt = nullptr;
};
