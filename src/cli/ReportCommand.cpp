/*
 * Runs one report of the catalog over a period and writes it to a file. readArguments finds the
 * catalog entry and checks the output ending and the filter options; work() completes the period,
 * runs the report on a set of datasets and fills the report's template from those same datasets.
 * work() dereferences m_info, so it relies on readArguments having returned true.
 */
#include "cli/ReportCommand.h"

#include "app/ReportPeriod.h"
#include "app/AppData.h"
#include "cli/DocumentFilterOptions.h"
#include "data/ProgramDatasets.h"
#include "printing/ReportCatalog.h"
#include "printing/ReportOutput.h"
#include "report/ReportError.h"
#include "report/ReportWriters.h"

#include <QFileInfo>

// The names come from ReportCatalog, joined with "|", so a report added there shows up in the
// usage text by itself.
QString ReportCommand::usage() const
{
    QStringList ids;
    for (const ReportInfo &r : ReportCatalog())
        ids << r.id;
    return QStringLiteral("%1 --out ФАЙЛ [--from дд.мм.гггг] [--to дд.мм.гггг] [--client КОД] [--account КОД] "
                          "[--subaccounts]")
        .arg(ids.join(QLatin1Char('|')));
}

QStringList ReportCommand::valueOptions() const
{
    return {QStringLiteral("--out"), QStringLiteral("--from"), QStringLiteral("--to"), QStringLiteral("--client"),
            QStringLiteral("--account")};
}

bool ReportCommand::readArguments(const CliOptions &options, QString &error)
{
    // Cleared first, because the lookup below is skipped when the argument count is wrong and an
    // older entry would otherwise stay.
    m_info = nullptr;
    if (options.positional().size() != 1)
        error = QStringLiteral("Нужно указать один отчет");
    // The assignment inside the condition is meant: the entry found is kept in m_info, and a null
    // one becomes the error.
    if (error.isEmpty() && !(m_info = FindReport(options.positional().first())))
        error = QStringLiteral("Нет отчета %1").arg(options.positional().first());
    report::ExportFormat format;
    if (error.isEmpty() && !options.has(QStringLiteral("--out")))
        error = QStringLiteral("Нужно указать файл: --out ФАЙЛ");
    if (error.isEmpty() && !report::formatForFile(options.value(QStringLiteral("--out")), format))
        error = QStringLiteral("Окончание файла: .pdf, .doc, .xlsx или .htm");
    if (error.isEmpty())
        DocumentFilterOptions::read(options, m_filter, error);
    if (!error.isEmpty())
        return false;
    m_path = QFileInfo(options.value(QStringLiteral("--out"))).absoluteFilePath();
    return true;
}

int ReportCommand::work(QTextStream &out, QTextStream &err)
{
    ReportPeriod period;
    ReportParams params;
    // Each end is chosen by whether its option was given, not by the content of the filter field.
    params.from = options().has(QStringLiteral("--from")) ? m_filter.DF_ : period.start(db());
    params.to = options().has(QStringLiteral("--to")) ? m_filter.DT_ : period.end(db());
    // One end given, the other the proposed one (the latest document's date): they may still
    // cross, and the report would come out empty.
    if (const QString crossed = PeriodOrderError(params.from, params.to); !crossed.isEmpty()) {
        // With the latest document on 05.10.2015, --from 01.11.2015 alone gives a period from
        // 01.11.2015 to 05.10.2015, which stops here before any report is run.
        err << crossed << '\n';
        return 2;
    }
    params.client = m_filter.KLIEN_;
    params.account = m_filter.SCHET_;
    params.subaccounts = options().has(QStringLiteral("--subaccounts"));
    ProgramDatasets dm(&db());
    appData().AttachReportData(dm);
    dm.qS_OFFIC.open();
    // The run comes before the template is prepared: both the template variables and the pages are
    // made from the dm that RunReport was given.
    RunReport(dm, *m_info, params);
    const report::Prepared p = PrepareProgramTemplate(appData(), dm, m_info->id, ReportTemplateVariables(dm, *m_info));
    WriteReportFile(p, m_path);
    out << "Записан файл " << m_path << ": страниц " << p.pages.size() << '\n';
    return 0;
}
