#pragma once

// Paints the pages of a prepared report with a QPainter: the one drawing code behind the
// preview, the printer and the PDF file. The painter's origin is the sheet's top-left corner
// and `dpi` is how many of the painter's units make an inch (the device's resolution, or the
// preview's zoomed resolution); fonts follow the same scale whatever the device's own DPI.
//
//     report::PagePainter pp(prepared);
//     QPainter p(&printer);
//     pp.paint(p, 0, printer.resolution());

#include "report/Prepared.h"
#include "report/TextMeasure.h"

#include <QFont>
#include <QString>

#include <vector>

class QPainter;

namespace report
{

class PagePainter
{
public:
    explicit PagePainter(const Prepared &report);

    void paint(QPainter &p, int pageIndex, double dpi);

private:
    const QFont &fontFor(quint16 style, double scale);

    const Prepared &report_;
    TextMeasure measure_;
    std::vector<QFont> fonts_;
    std::vector<bool> fontReady_;
    double fontScale_ = -1;
};

struct PdfInfo {
    QString title;
    QString creator; // also the author
};

// Writes the whole report as a PDF file with its fonts embedded. Throws ReportError when the
// file cannot be written.
void writePdf(const Prepared &report, const QString &path, const PdfInfo &info = PdfInfo());

} // namespace report
