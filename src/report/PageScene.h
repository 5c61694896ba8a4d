#pragma once

// What a page of a prepared report draws, in millimetres from the sheet's top-left corner and
// in the order it is drawn: the fills, then the texts line by line where their alignment puts
// them, then the lines and frame sides joined by pen (the shared sides of table cells and the
// columns of consecutive rows become a few long strokes). The painter (preview, printer) and
// the PDF writer both draw from it, so every output puts each mark in the same place.

#include "report/Prepared.h"
#include "report/TextMeasure.h"

#include <QStringView>

#include <array>
#include <functional>
#include <vector>

namespace report
{

struct SceneText {
    quint16 style = 0;
    double x = 0;        // where the line starts
    double baseline = 0; // its baseline
    QStringView text;    // one line, never empty
};

// One pen and every segment drawn with it: (x1, y1, x2, y2) in mm.
struct SceneStroke {
    QRgb color = 0xff000000;
    double width = 0;        // mm
    bool squareCaps = false; // frame sides meet at the corners; plain lines end where they end
    std::vector<std::array<double, 4>> segments;
};

class PageScene
{
public:
    PageScene(const Prepared &report, TextMeasure &measure);

    // The filled boxes (x, y, w, h) with their colour.
    void forEachFill(const Page &page, const std::function<void(const Item &, QRgb)> &fill) const;
    // Every line of every text, grouped by nothing: in the page's order of items.
    void forEachText(const Page &page, const std::function<void(const SceneText &)> &text) const;
    // The lines and frame sides of the page, joined, by pen.
    std::vector<SceneStroke> strokes(const Page &page) const;

private:
    const Prepared &m_report;
    TextMeasure &m_measure;
};

} // namespace report
