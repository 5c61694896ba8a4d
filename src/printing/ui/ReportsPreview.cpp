/*
 * Hands the engine the variables of the report TemplateName finds, or none without a match.
 */
#include "printing/ui/ReportsPreview.h"

#include "app/AppContext.h"
#include "printing/ReportCatalog.h"

void ReportsPreview::SetVariables()
{
    if (const ReportInfo *info = FindReport(TemplateName))
        SetReportVariables(engine(), ReportTemplateVariables(m_app.dm(), *info));
}
