/*
 * Binds the preview to AppData's engine and program folder; FormShow calls RefreshSources before
 * it fills the variables.
 */
#include "printing/ui/ProgramPreview.h"

#include "app/AppContext.h"
#include "app/AppData.h"
#include "printing/ReportSources.h"

ProgramPreview::ProgramPreview(QWidget *owner, AppContext &app)
    : PreviewWindow(owner, app.appData().frxReport(), app.appData().programDir()), m_app(app)
{
}

void ProgramPreview::RefreshSources()
{
    RefreshCurrentTime(m_app.dm());
}
