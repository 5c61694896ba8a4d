/*
 * Turns report templates and the current contents of the program's datasets into prepared reports
 * and writes those to files. PrepareProgramTemplate is the common step: it expects the datasets to
 * be filled already and shares one engine, that of AppData, between all reports.
 * PreparePaymentOrders fills the datasets itself, document by document, and joins the results.
 */
#include "printing/ReportOutput.h"

#include "app/WebAddresses.h"
#include "app/AppData.h"
#include "data/Columns.h"
#include "data/ProgramDatasets.h"
#include "documents/DocumentCard.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentList.h"
#include "printing/ReportSources.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"
#include "report/ReportTemplate.h"
#include "report/ReportWriters.h"

#include <QFileInfo>

QString TemplateFilePath(const QString &programDir, const QString &name)
{
    return programDir + QStringLiteral("/reports/") + name + QStringLiteral(".fr3");
}

report::Prepared PrepareProgramTemplate(AppData &vdm, ProgramDatasets &dm, const QString &name,
                                        const ReportVariables &variables)
{
    const QString path = TemplateFilePath(vdm.programDir(), name);
    if (!QFileInfo::exists(path))
        throw report::ReportError(QStringLiteral("%1: Файл отчета не найден.").arg(name));
    const report::Template t = report::Template::load(path);
    // The engine is reused, so its variables are emptied before the new ones are set; otherwise an
    // OP_ of an earlier report would still be there for a template that sets none.
    RefreshCurrentTime(dm);
    report::Engine &engine = vdm.frxReport();
    engine.clearVariables();
    SetReportVariables(engine, variables);
    return engine.prepare(t);
}

report::Prepared PreparePaymentOrders(AppData &vdm, ProgramDatasets &dm, const QList<int> &nmr)
{
    if (!dm.qS_OFFIC.isOpen())
        dm.qS_OFFIC.open();
    // The keys are looked up in the list as a default DocumentFilter opens it, whatever filter the
    // caller used before.
    OpenDocumentList(dm.qRADUR, DocumentFilter());
    report::Prepared all;
    for (const int key : nmr) {
        if (!dm.qRADUR.locate(col::Key, key))
            throw report::ReportError(QStringLiteral("Документ %1 не найден").arg(key));
        const DocumentKind kind = documentKind(dm.qRADUR.value(col::Operation).toString());
        if (kind.printTemplate.isEmpty())
            throw report::ReportError(
                QStringLiteral("Документ %1 не является платежным поручением или платежным требованием").arg(key));
        // The client is read anew before the form is prepared, or the form would show the client
        // of the previous document. An error at one key abandons the whole batch, as nothing is
        // returned.
        dm.qKLIEN.close();
        dm.qKLIEN.setParam(QStringLiteral("KLIEN_"), dm.qRADUR.value(col::Client));
        dm.qKLIEN.open();
        all.append(PrepareProgramTemplate(vdm, dm, kind.printTemplate, PaymentOrderVariables(dm.qRADUR)));
    }
    return all;
}

void WriteReportFile(const report::Prepared &prepared, const QString &path)
{
    // Settled from the file's ending before any writing starts, so an unknown ending leaves no
    // file behind.
    report::ExportFormat format;
    if (!report::formatForFile(path, format))
        throw report::ReportError(
            QStringLiteral("Формат файла %1 не известен: нужно окончание .pdf, .doc, .xlsx или .htm").arg(path));
    report::writeReport(prepared, path, format, report::DocumentInfo{prepared.title, WebAddresses::current().siteUrl});
}
