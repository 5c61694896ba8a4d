/*
 * Hands the qRADUR list's variables to the engine for p_radur only.
 */
#include "printing/ui/RADUR_pp_u.h"

#include "data/dm_u.h"
#include "printing/ReportCatalog.h"

void TBANKS_pp::SetVariables()
{
    if (TemplateName == QLatin1String("p_radur"))
        SetReportVariables(engine(), DocumentListVariables(m_dm.qRADUR));
}
