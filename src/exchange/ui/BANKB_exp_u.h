#pragma once

// The acceptance card: "Принять" takes the marked rows of the register into the book
// (AcceptMarked) and says so when some of them had to stay.

#include "framework/ui/bkQ_u.h"

class QLabel;
class Tvesk_dm;

class TBANKB_exp : public TbkQ
{
    Q_OBJECT
public:
    TBANKB_exp(QWidget *owner, Dataset *dataSet, Tvesk_dm &vdm);

    QLabel *lCaption = nullptr;
    QLabel *lMessage = nullptr; // the blue line, empty

    void DoSave() override;

protected:
    void FormShow() override;

private:
    Tvesk_dm &m_vdm;
};
