/*
 * Prints the payment documents with the given keys into one report file. readArguments turns the
 * positional arguments into m_keys and settles m_path; work() attaches the program's report data
 * to the datasets before it prepares the pages and writes them to that path. The key list keeps
 * the typed order and any repeats.
 */
#include "cli/PrintOrderCommand.h"

#include "app/AppData.h"
#include "data/ProgramDatasets.h"
#include "printing/ReportOutput.h"
#include "report/ReportWriters.h"

#include <QFileInfo>

bool PrintOrderCommand::readArguments(const CliOptions &options, QString &error)
{
    m_keys.clear();
    if (options.positional().isEmpty())
        error = QStringLiteral("Нужно указать номера документов (NMR)");
    for (const QString &a : options.positional()) {
        bool ok = false;
        const int k = a.toInt(&ok);
        // The first bad key is the one reported: for "12 x y" the message names x. A number too
        // large for int fails here as well.
        if (!ok && error.isEmpty())
            error = QStringLiteral("«%1» не является номером документа (NMR)").arg(a);
        m_keys << k;
    }
    // Needed as the output argument of formatForFile; here just its yes or no about the ending
    // counts.
    report::ExportFormat format;
    if (error.isEmpty() && !options.has(QStringLiteral("--out")))
        error = QStringLiteral("Нужно указать файл: --out ФАЙЛ");
    if (error.isEmpty() && !report::formatForFile(options.value(QStringLiteral("--out")), format))
        error = QStringLiteral("Окончание файла: .pdf, .doc, .xlsx или .htm");
    if (!error.isEmpty())
        return false;
    m_path = QFileInfo(options.value(QStringLiteral("--out"))).absoluteFilePath();
    return true;
}

int PrintOrderCommand::work(QTextStream &out, QTextStream &)
{
    ProgramDatasets dm(&db());
    appData().AttachReportData(dm);
    const report::Prepared p = PreparePaymentOrders(appData(), dm, m_keys);
    WriteReportFile(p, m_path);
    out << "Записан файл " << m_path << ": документов " << m_keys.size() << ", страниц " << p.pages.size() << '\n';
    return 0;
}
