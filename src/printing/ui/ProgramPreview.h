#pragma once

// The base of the program's three previews (the payment order, the document list, the
// reports): the print preview with the program's report engine and program folder, which
// reads the server's current time again (frxCurrentTime) before each preparation. The
// descendants fill the variables of the templates they know, and no others.

#include "printing/ui/PreviewWindow.h"

class AppContext;

class ProgramPreview : public PreviewWindow
{
    Q_OBJECT
public:
    ProgramPreview(QWidget *owner, AppContext &app);

protected:
    void RefreshSources() override;
    AppContext &m_app;
};
