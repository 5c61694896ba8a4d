#pragma once

// The acceptance card: "Принять" takes the marked rows of the register into the book
// (AcceptMarked) and says so when some of them had to stay.

#include "uikit/DatasetCard.h"

class QLabel;
class AppContext;

// Object name "TBANKB_exp", the window's historic short name.
class AcceptanceCard : public DatasetCard
{
    Q_OBJECT
public:
    AcceptanceCard(QWidget *owner, Dataset *dataSet, AppContext &app);

    void DoSave() override;

protected:
    void FormShow() override;

private:
    AppContext &m_app;
    QLabel *m_lCaption = nullptr;
    QLabel *m_lMessage = nullptr; // the blue line, empty
};
