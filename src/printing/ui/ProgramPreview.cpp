#include "printing/ui/ProgramPreview.h"

#include "app/AppData.h"
#include "printing/ReportSources.h"

ProgramPreview::ProgramPreview(QWidget *owner, AppData &vdm, ProgramDatasets &dm)
    : PreviewWindow(owner, vdm.frxReport(), vdm.programDir()), m_dm(dm)
{
}

void ProgramPreview::RefreshSources()
{
    RefreshCurrentTime(m_dm);
}
