#include "printing/ui/ProgramPreview.h"

#include "app/vesk_dm_u.h"
#include "printing/ReportSources.h"

TProgramPreview::TProgramPreview(QWidget *owner, Tvesk_dm &vdm, TDm &dm)
    : TppBase(owner, vdm.frxReport(), vdm.programDir()), m_dm(dm)
{
}

void TProgramPreview::RefreshSources()
{
    RefreshCurrentTime(m_dm);
}
