#pragma once

// The cell formats of a spreadsheet made from a prepared report: each distinct combination of a
// text style, four borders, a fill and whether the cell holds a number gets one entry of the
// workbook's cell format table; the fonts, fills, borders and number formats under them are
// shared. The table is small (a report has a few dozen combinations), so it stays in memory
// while the sheet is written and becomes the styles part at the end.

#include "report/Prepared.h"

#include <QByteArray>

#include <map>
#include <tuple>
#include <vector>

namespace report
{

// A cell's sides, as its border list has them.
enum XlsxSide : quint8 { XlsxLeft = 0, XlsxTop = 1, XlsxRight = 2, XlsxBottom = 3 };
// Border kinds, heavier ones greater (where two boxes share a side, the heavier line stays).
enum XlsxBorder : quint8 { XlsxBorderNone = 0, XlsxBorderThin = 1, XlsxBorderMedium = 2, XlsxBorderThick = 3 };

struct XlsxCellFormat {
    int style = -1;                  // the report's text style; -1: a cell without text
    quint8 border[4] = {0, 0, 0, 0}; // XlsxBorder by XlsxSide
    QRgb fill = 0;                   // alpha 0: none
    bool number = false;             // shows a number in the style's number format

    auto key() const { return std::tuple(style, border[0], border[1], border[2], border[3], fill, number); }
    bool operator<(const XlsxCellFormat &o) const { return key() < o.key(); }
};

class XlsxStyles
{
public:
    explicit XlsxStyles(const Prepared &report) : m_report(report) {}

    // The format's index in the cell format table; 0 is the workbook's default (nothing set).
    int format(const XlsxCellFormat &f);
    // The styles part: fonts, fills, borders, number formats and the cell format table.
    QByteArray xml() const;

private:
    const Prepared &m_report;
    std::map<XlsxCellFormat, int> m_index;
    std::vector<XlsxCellFormat> m_formats; // index - 1
};

} // namespace report
