#include "cli/PrintOrderCommand.h"

#include "cli/CliDatabase.h"
#include "cli/CliOptions.h"
#include "data/ProgramDatasets.h"
#include "printing/ReportOutput.h"
#include "report/ReportWriters.h"

#include <QFileInfo>

int PrintOrderCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const CliOptions opts(args, {QStringLiteral("--out"), QStringLiteral("--dir")});
    QString error = opts.error();
    QList<int> keys;
    if (error.isEmpty() && opts.positional().isEmpty())
        error = QStringLiteral("Нужно указать номера документов (NMR)");
    for (const QString &a : opts.positional()) {
        bool ok = false;
        const int k = a.toInt(&ok);
        if (!ok && error.isEmpty())
            error = QStringLiteral("«%1» не является номером документа (NMR)").arg(a);
        keys << k;
    }
    report::ExportFormat format;
    if (error.isEmpty() && !opts.has(QStringLiteral("--out")))
        error = QStringLiteral("Нужно указать файл: --out ФАЙЛ");
    if (error.isEmpty() && !report::formatForFile(opts.value(QStringLiteral("--out")), format))
        error = QStringLiteral("Окончание файла: .pdf, .doc, .xlsx или .htm");
    if (!error.isEmpty()) {
        err << error << '\n' << "Использование: radur-cli [--dir ПАПКА_ПРОГРАММЫ] " << name() << ' ' << usage() << '\n';
        return 2;
    }
    const QString path = QFileInfo(opts.value(QStringLiteral("--out"))).absoluteFilePath();
    CliDatabase base(opts.value(QStringLiteral("--dir")));
    if (!base.connect(err))
        return 1;
    return base.guarded(err, [&] {
        ProgramDatasets dm(&base.db());
        base.vdm().AttachReportData(dm);
        const report::Prepared p = PreparePaymentOrders(base.vdm(), dm, keys);
        WriteReportFile(p, path);
        out << "Записан файл " << path << ": документов " << keys.size() << ", страниц " << p.pages.size() << '\n';
        return 0;
    });
}
