#pragma once

// The preview of the nine reports: the period and the filters their datasets ran with.

#include "printing/ui/ProgramPreview.h"

class ReportsPreview : public ProgramPreview
{
    Q_OBJECT
public:
    using ProgramPreview::ProgramPreview;

protected:
    void SetVariables() override;
};
