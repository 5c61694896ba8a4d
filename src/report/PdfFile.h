#pragma once

// The PDF file of a prepared report, written by the program itself from the page scene (the
// same places of texts and lines as the preview and the printer): texts in the report's fonts
// embedded as subsets with their Unicode map (text can be found and copied), lines joined by
// pen, page streams compressed. A report of thousands of pages is written a page at a time.

#include "report/Prepared.h"

#include <QString>

namespace report
{

struct PdfInfo {
    QString title;
    QString creator; // also the author
};

// Writes the whole report as a PDF file with its fonts embedded. The file is written under a
// temporary name and takes its own only when complete. Throws ReportError when the file cannot
// be written.
void writePdf(const Prepared &report, const QString &path, const PdfInfo &info = PdfInfo());

} // namespace report
