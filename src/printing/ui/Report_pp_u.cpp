/*
 * Sets the engine's report variables by TemplateName; an unknown name sets none.
 */
#include "printing/ui/Report_pp_u.h"

#include "printing/ReportCatalog.h"

void TReport_pp::SetVariables()
{
    if (const ReportInfo *info = FindReport(TemplateName))
        SetReportVariables(engine(), ReportTemplateVariables(m_dm, *info));
}
