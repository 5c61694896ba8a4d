#pragma once

// The base of the program's three previews (the payment order, the document list, the
// reports): the print preview with the program's report engine and program folder, which
// reads the server's current time again (frxCurrentTime) before each preparation. The
// descendants fill the variables of the templates they know, and no others.

#include "printing/ui/PreviewWindow.h"

class ProgramDatasets;
class AppData;

class ProgramPreview : public PreviewWindow
{
    Q_OBJECT
public:
    ProgramPreview(QWidget *owner, AppData &vdm, ProgramDatasets &dm);

protected:
    void RefreshSources() override;
    ProgramDatasets &m_dm;
};
