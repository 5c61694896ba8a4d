#pragma once

// The preview of the payment order and payment request forms ("p_kp", "p_dp") of the
// document the list's dataset stands on; the tax fields follow the zero rule.

#include "printing/ui/ProgramPreview.h"

class PaymentOrderPreview : public ProgramPreview
{
    Q_OBJECT
public:
    using ProgramPreview::ProgramPreview;

protected:
    void SetVariables() override;
};
