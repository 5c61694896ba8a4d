#pragma once

// The preview of the document list ("p_radur") with the period and the filter line of the
// list's filter.

#include "printing/ui/ProgramPreview.h"

class TBANKS_pp : public TProgramPreview
{
    Q_OBJECT
public:
    using TProgramPreview::TProgramPreview;

protected:
    void SetVariables() override;
};
