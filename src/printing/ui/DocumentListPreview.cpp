/*
 * Fills the variables from qRADUR for p_radur alone; another template name gets none set here.
 */
#include "printing/ui/DocumentListPreview.h"

#include "app/AppContext.h"
#include "data/ProgramDatasets.h"
#include "printing/ReportCatalog.h"

void DocumentListPreview::SetVariables()
{
    if (TemplateName == QLatin1String("p_radur"))
        SetReportVariables(engine(), DocumentListVariables(m_app.dm().qRADUR));
}
