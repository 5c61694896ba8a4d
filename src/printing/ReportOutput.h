#pragma once

// Reports prepared without a window, as radur-cli makes them: a template of the program's
// "reports" folder prepared with the program's engine, sources and variables, written to a
// file whose ending names the format (.pdf, .doc, .xlsx, .htm). The previews prepare the same
// templates with the same variables.
//
//     RunReport(dm, *FindReport("pr_opera"), params);
//     report::Prepared p = PrepareProgramTemplate(vdm, dm, "pr_opera",
//                                                 ReportTemplateVariables(dm, *FindReport("pr_opera")));
//     WriteReportFile(p, "/tmp/opera.pdf");

#include "printing/ReportCatalog.h"
#include "report/Prepared.h"

#include <QList>
#include <QString>

class ProgramDatasets;
class AppData;

// "<program folder>/reports/<name>.fr3".
QString TemplateFilePath(const QString &programDir, const QString &name);

// Reads the server's time again, empties the engine's variables, sets `variables` and prepares
// the template `name`. A missing template or a fault of it is a report::ReportError.
report::Prepared PrepareProgramTemplate(AppData &vdm, ProgramDatasets &dm, const QString &name,
                                        const ReportVariables &variables);

// The payment orders and requests with the keys `nmr`, each on its own form ("p_kp" or "p_dp")
// with its client and the organisation, one after another in the order given. A key that is no
// document, or a document that is neither, is a report::ReportError naming it.
report::Prepared PreparePaymentOrders(AppData &vdm, ProgramDatasets &dm, const QList<int> &nmr);

// Writes the report in the format of the file's ending; an ending of no format, or a file that
// cannot be written, is a report::ReportError.
void WriteReportFile(const report::Prepared &prepared, const QString &path);
