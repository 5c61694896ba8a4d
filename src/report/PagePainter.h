#pragma once

// Paints the pages of a prepared report with a QPainter: the drawing behind the preview and
// the printer (the PDF file is written from the same page scene by PdfFile). The painter's origin is the sheet's
// top-left corner and `dpi` is how many of the painter's units make an inch (the device's resolution, or the preview's
// zoomed resolution); fonts follow the same scale whatever the device's own DPI.
//
//     report::PagePainter pp(prepared);
//     QPainter p(&printer);
//     pp.paint(p, 0, printer.resolution());

#include "report/PageScene.h"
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
    // How much wider the layout's measure is than the font as the device draws it (1 when they
    // agree); see paint().
    double stretchFor(quint16 style, const QPainter &p, double dpi);

    const Prepared &m_report;
    TextMeasure m_measure;
    PageScene m_scene;
    std::vector<QFont> m_fonts;
    std::vector<bool> m_fontReady;
    double m_fontScale = -1;
    std::vector<double> m_stretch; // per style, < 0 until measured
    double m_stretchDpi = -1;
};

} // namespace report
