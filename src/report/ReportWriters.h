#pragma once

// The file formats a prepared report is written to besides PDF (PagePainter.h): RTF for word
// processors, XLSX for spreadsheets and HTML. Each keeps the page geometry: the RTF makes rows
// of texts side by side (a list's grid) table rows placed in the flow and every other text a
// text box at its place on the page, the spreadsheet puts each text into the cells its box
// covers (merged), and the HTML positions boxes in millimetres. RTF and HTML go to the file
// page by page. Every writer throws ReportError when the file cannot be written and never
// leaves half a file behind under the final name.

#include "report/Prepared.h"

#include <QString>

namespace report
{

struct DocumentInfo {
    QString title;
    QString creator;
};

void writeRtf(const Prepared &report, const QString &path, const DocumentInfo &info = DocumentInfo());
void writeXlsx(const Prepared &report, const QString &path, const DocumentInfo &info = DocumentInfo());
void writeHtml(const Prepared &report, const QString &path, const DocumentInfo &info = DocumentInfo());

// The RTF text itself (what writeRtf saves).
QByteArray rtfDocument(const Prepared &report, const DocumentInfo &info = DocumentInfo());
QByteArray htmlDocument(const Prepared &report, const DocumentInfo &info = DocumentInfo());

// The formats by name and by a file's ending.
enum class ExportFormat { Pdf, Rtf, Xlsx, Html };
// ".pdf", ".doc" or ".rtf", ".xlsx", ".htm" or ".html" (any case); false for anything else.
bool formatForFile(const QString &path, ExportFormat &out);
// Writes the report in the format (PDF through PdfFile).
void writeReport(const Prepared &report, const QString &path, ExportFormat format,
                 const DocumentInfo &info = DocumentInfo());

} // namespace report
