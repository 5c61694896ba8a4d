#pragma once

// A prepared report: its pages as display lists in millimetres, ready for any renderer (the
// painter for preview, printing and PDF, the RTF, XLSX and HTML writers). Texts are already
// broken into the lines the painter draws, so every output shows the same lines.
//
// Coordinates are from the top-left corner of the sheet. A line item runs from (x, y) to
// (x + w, y + h); a rectangle and a text fill their box.

#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>

#include <cmath>
#include <limits>
#include <vector>

namespace report
{

struct ItemStyle {
    QString fontFamily;
    float fontSize = 10; // points
    bool bold = false, italic = false, underline = false;
    quint8 align = 0;  // HAlign
    quint8 valign = 0; // VAlign
    quint8 frame = 0;  // FrameSide bits
    bool wrap = true;
    float lineWidth = 0.2f; // mm
    QRgb color = 0xff000000;
    QRgb fill = 0; // alpha 0: none
    float paddingX = 0.5f, paddingY = 0.2f;
    // For spreadsheets: a number cell's decimals (-1: not a number) and digit grouping.
    qint8 decimals = -1;
    bool grouping = false;
    bool hideZeros = false;

    bool operator==(const ItemStyle &o) const;
};
size_t qHash(const ItemStyle &s, size_t seed = 0);

struct Item {
    enum class Kind : quint8 { Text, Line, Rect };
    Kind kind = Kind::Text;
    quint16 style = 0;
    float x = 0, y = 0, w = 0, h = 0;
    QString text;                                             // lines joined by '\n'
    double number = std::numeric_limits<double>::quiet_NaN(); // a text that shows one number

    bool hasNumber() const { return !std::isnan(number); }
};

struct Page {
    double width = 210, height = 297; // mm
    std::vector<Item> items;
};

// Calls line(x1, y1, x2, y2) for every side of the item's box that its style frames.
template <typename LineFn> void forEachFrameSide(const Item &it, const ItemStyle &s, LineFn line)
{
    if (s.lineWidth <= 0)
        return;
    const double l = it.x, t = it.y, r = double(it.x) + it.w, b = double(it.y) + it.h;
    if (s.frame & 2) // top
        line(l, t, r, t);
    if (s.frame & 8) // bottom
        line(l, b, r, b);
    if (s.frame & 1) // left
        line(l, t, l, b);
    if (s.frame & 4) // right
        line(r, t, r, b);
}

// Where the first line of a text item starts, in mm below the item's top, for its vertical
// alignment and number of lines.
double textTop(const Item &it, const ItemStyle &s, double lineSpacing);

class Prepared
{
public:
    QString title;
    std::vector<Page> pages;

    const ItemStyle &style(quint16 index) const { return m_styles[index]; }
    const std::vector<ItemStyle> &styles() const { return m_styles; }
    quint16 addStyle(const ItemStyle &s);

    // Appends another report's pages after these (several documents in one file).
    void append(const Prepared &other);

private:
    std::vector<ItemStyle> m_styles;
    QHash<ItemStyle, quint16> m_index;
};

} // namespace report
