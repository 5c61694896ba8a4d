#include "cli/ReportCommand.h"

#include "app/ReportPeriod.h"
#include "cli/CliDatabase.h"
#include "cli/CliOptions.h"
#include "cli/DocumentFilterOptions.h"
#include "data/ProgramDatasets.h"
#include "printing/ReportCatalog.h"
#include "printing/ReportOutput.h"
#include "report/ReportError.h"
#include "report/ReportWriters.h"

#include <QFileInfo>

QString ReportCommand::usage() const
{
    QStringList ids;
    for (const ReportInfo &r : ReportCatalog())
        ids << r.id;
    return QStringLiteral("%1 --out ФАЙЛ [--from дд.мм.гггг] [--to дд.мм.гггг] [--client КОД] [--account КОД] "
                          "[--subaccounts]")
        .arg(ids.join(QLatin1Char('|')));
}

int ReportCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const CliOptions opts(args,
                          {QStringLiteral("--out"), QStringLiteral("--from"), QStringLiteral("--to"),
                           QStringLiteral("--client"), QStringLiteral("--account"), QStringLiteral("--dir")},
                          {QStringLiteral("--subaccounts")});
    QString error = opts.error();
    const ReportInfo *info = nullptr;
    if (error.isEmpty() && opts.positional().size() != 1)
        error = QStringLiteral("Нужно указать один отчет");
    if (error.isEmpty() && !(info = FindReport(opts.positional().first())))
        error = QStringLiteral("Нет отчета %1").arg(opts.positional().first());
    report::ExportFormat format;
    if (error.isEmpty() && !opts.has(QStringLiteral("--out")))
        error = QStringLiteral("Нужно указать файл: --out ФАЙЛ");
    if (error.isEmpty() && !report::formatForFile(opts.value(QStringLiteral("--out")), format))
        error = QStringLiteral("Окончание файла: .pdf, .doc, .xlsx или .htm");
    DocumentFilter filter;
    if (error.isEmpty())
        DocumentFilterOptions::read(opts, filter, error);
    if (!error.isEmpty()) {
        err << error << '\n' << "Использование: radur-cli [--dir ПАПКА_ПРОГРАММЫ] " << name() << ' ' << usage() << '\n';
        return 2;
    }
    const QString path = QFileInfo(opts.value(QStringLiteral("--out"))).absoluteFilePath();
    CliDatabase base(opts.value(QStringLiteral("--dir")));
    if (!base.connect(err))
        return 1;
    return base.guarded(err, [&] {
        ReportPeriod period;
        ReportParams params;
        params.from = opts.has(QStringLiteral("--from")) ? filter.DF_ : period.start(base.db());
        params.to = opts.has(QStringLiteral("--to")) ? filter.DT_ : period.end(base.db());
        // One end given, the other the proposed one (the latest document's date): they may
        // still cross, and the report would come out empty.
        if (const QString crossed = PeriodOrderError(params.from, params.to); !crossed.isEmpty()) {
            err << crossed << '\n';
            return 2;
        }
        params.client = filter.KLIEN_;
        params.account = filter.SCHET_;
        params.subaccounts = opts.has(QStringLiteral("--subaccounts"));
        ProgramDatasets dm(&base.db());
        base.vdm().AttachReportData(dm);
        dm.qS_OFFIC.open();
        RunReport(dm, *info, params);
        const report::Prepared p = PrepareProgramTemplate(base.vdm(), dm, info->id, ReportTemplateVariables(dm, *info));
        WriteReportFile(p, path);
        out << "Записан файл " << path << ": страниц " << p.pages.size() << '\n';
        return 0;
    });
}
