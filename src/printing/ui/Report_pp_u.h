#pragma once

// The preview of the nine reports: the period and the filters their datasets ran with.

#include "printing/ui/ProgramPreview.h"

class TReport_pp : public TProgramPreview
{
    Q_OBJECT
public:
    using TProgramPreview::TProgramPreview;

protected:
    void SetVariables() override;
};
