#pragma once

// The preview of the document list ("p_radur") with the period and the filter line of the
// list's filter.

#include "printing/ui/ProgramPreview.h"

class DocumentListPreview : public ProgramPreview
{
    Q_OBJECT
public:
    using ProgramPreview::ProgramPreview;

protected:
    void SetVariables() override;
};
