/*
 * Fills the variables from the qRADUR document for p_kp and p_dp; another template name gets none
 * here.
 */
#include "printing/ui/PaymentOrderPreview.h"

#include "app/AppContext.h"
#include "data/ProgramDatasets.h"
#include "printing/ReportCatalog.h"

void PaymentOrderPreview::SetVariables()
{
    if (TemplateName == QLatin1String("p_kp") || TemplateName == QLatin1String("p_dp"))
        SetReportVariables(engine(), PaymentOrderVariables(m_app.dm().qRADUR));
}
