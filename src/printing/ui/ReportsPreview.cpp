#include "printing/ui/ReportsPreview.h"

#include "printing/ReportCatalog.h"

void ReportsPreview::SetVariables()
{
    if (const ReportInfo *info = FindReport(TemplateName))
        SetReportVariables(engine(), ReportTemplateVariables(m_dm, *info));
}
