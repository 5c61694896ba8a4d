/*
 * Picks an export format from a file name's ending and passes a prepared report to the writer for
 * a given format. The two steps are independent: writing goes by the format argument and does not
 * check the path against it.
 */
#include "report/ReportWriters.h"

#include "report/PdfFile.h"

namespace report
{

// On false `out` keeps its old value, so the result must be checked first; "a.xls" fails, since
// only ".xlsx" matches.
bool formatForFile(const QString &path, ExportFormat &out)
{
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".pdf")))
        out = ExportFormat::Pdf;
    else if (lower.endsWith(QLatin1String(".doc")) || lower.endsWith(QLatin1String(".rtf")))
        out = ExportFormat::Rtf;
    else if (lower.endsWith(QLatin1String(".xlsx")))
        out = ExportFormat::Xlsx;
    else if (lower.endsWith(QLatin1String(".htm")) || lower.endsWith(QLatin1String(".html")))
        out = ExportFormat::Html;
    else
        return false;
    return true;
}

void writeReport(const Prepared &report, const QString &path, ExportFormat format, const DocumentInfo &info)
{
    switch (format) {
    case ExportFormat::Pdf:
        writePdf(report, path, PdfInfo{info.title, info.creator});
        break;
    case ExportFormat::Rtf:
        writeRtf(report, path, info);
        break;
    case ExportFormat::Xlsx:
        writeXlsx(report, path, info);
        break;
    case ExportFormat::Html:
        writeHtml(report, path, info);
        break;
    }
}

} // namespace report
