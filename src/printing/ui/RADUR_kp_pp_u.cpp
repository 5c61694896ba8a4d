/*
 * Hands the qRADUR document's variables to the engine for p_kp and p_dp only.
 */
#include "printing/ui/RADUR_kp_pp_u.h"

#include "data/dm_u.h"
#include "printing/ReportCatalog.h"

void TBANKS_kp_pp::SetVariables()
{
    if (TemplateName == QLatin1String("p_kp") || TemplateName == QLatin1String("p_dp"))
        SetReportVariables(engine(), PaymentOrderVariables(m_dm.qRADUR));
}
