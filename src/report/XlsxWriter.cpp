// XLSX: the edges of all boxes make the columns (shared by all pages) and each page's rows; a
// text fills the cells its box covers (merged), frames and lines become cell borders, a text
// that shows one number becomes a number cell in its format.
//
// The workbook is written as it is made: the sheet's rows go into their zip member page by page
// (deflated as they come), so a report of any length needs the memory of one page, the merged
// ranges (four numbers each) and the cell formats; texts are inline strings, so no table of
// every text is kept. The formats are written last, into the styles part.

#include "report/ReportWriters.h"

#include "report/ReportError.h"
#include "report/ReportTemplate.h"
#include "report/XlsxPackage.h"
#include "report/XlsxStyles.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <string>

namespace report
{

namespace
{

constexpr double kEdgeTolerance = 0.6; // mm: edges closer than this are one
constexpr double kPixelsPerMm = 96.0 / 25.4;
// A written piece of the sheet goes into the zip member once it is this long.
constexpr std::size_t kChunk = 256 * 1024;
// The most manual page breaks a sheet may have.
constexpr std::size_t kMaxBreaks = 1023;

// Sorted positions with the close ones made one.
class Edges
{
public:
    void add(double v) { m_edges.push_back(v); }
    void finish()
    {
        std::sort(m_edges.begin(), m_edges.end());
        std::size_t n = 0;
        for (double v : m_edges)
            if (n == 0 || v - m_edges[n - 1] > kEdgeTolerance)
                m_edges[n++] = v;
        m_edges.resize(n);
        m_edges.shrink_to_fit();
    }
    // The edge nearest to v.
    int index(double v) const
    {
        const auto it = std::lower_bound(m_edges.begin(), m_edges.end(), v);
        if (it == m_edges.end())
            return int(m_edges.size()) - 1;
        if (it == m_edges.begin())
            return 0;
        const auto prev = it - 1;
        return int((v - *prev <= *it - v) ? prev - m_edges.begin() : it - m_edges.begin());
    }
    int cells() const { return std::max(0, int(m_edges.size()) - 1); }
    double at(int i) const { return m_edges[std::size_t(i)]; }
    bool empty() const { return m_edges.size() < 2; }
    // The size of cell i in whole pixels, at least one.
    int pixels(int i) const { return int(std::max(1L, std::lround((at(i + 1) - at(i)) * kPixelsPerMm))); }

private:
    std::vector<double> m_edges;
};

struct Cell {
    const Item *item = nullptr; // the text shown, when one
    QString shared;             // the texts of several boxes that fell on this cell
    int r2 = -1, c2 = -1;       // a merged range owned by this cell
    int format = 0;             // of a covered cell: its owner's
    bool covered = false;       // inside another cell's merged range
    quint8 border[4] = {0, 0, 0, 0};
    QRgb fill = 0;
    bool hasText() const { return item != nullptr; }
    bool plain() const
    {
        return !item && !covered && qAlpha(fill) == 0 && !(border[0] | border[1] | border[2] | border[3]);
    }
};

quint8 borderKind(float widthMm)
{
    if (widthMm <= 0)
        return XlsxBorderNone;
    if (widthMm <= 0.35f)
        return XlsxBorderThin;
    if (widthMm <= 0.7f)
        return XlsxBorderMedium;
    return XlsxBorderThick;
}

// "A", "B", ... "Z", "AA", ... for column c (from 0).
std::string columnName(int c)
{
    std::string name;
    for (++c; c > 0; c = (c - 1) / 26)
        name.insert(name.begin(), char('A' + (c - 1) % 26));
    return name;
}

void appendInt(std::string &out, qint64 v)
{
    char buffer[24];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, std::size_t(r.ptr - buffer));
}

// The page setup of the sheet: A4, its orientation, narrow margins, as wide as one page.
struct XlsxPageSetup {
    int paperSize = 9; // A4
    bool landscape = false;
    double margin = 0.3; // inches
};

// A cell's text: kept as written when it begins or ends with white space.
void appendInlineText(std::string &out, const QString &text)
{
    const auto blank = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n');
    };
    out += (blank(text.front()) || blank(text.back())) ? "<t xml:space=\"preserve\">" : "<t>";
    appendXmlText(out, text);
    out += "</t>";
}

// The shortest text that reads back as the same double.
void appendDouble(std::string &out, double v)
{
    char buffer[32];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    out.append(buffer, std::size_t(r.ptr - buffer));
}

class SheetWriter
{
public:
    SheetWriter(const Prepared &r, XlsxStyles &styles, XlsxPackage &zip) : m_r(r), m_styles(styles), m_zip(zip) {}

    void write(const XlsxPageSetup &setup)
    {
        std::vector<Edges> rows(m_r.pages.size());
        qint64 totalRows = 0;
        for (std::size_t i = 0; i < m_r.pages.size(); ++i) {
            for (const Item &it : m_r.pages[i].items) {
                m_cols.add(it.x);
                m_cols.add(it.x + it.w);
                rows[i].add(it.y);
                rows[i].add(it.y + it.h);
            }
            rows[i].finish();
            totalRows += rows[i].cells();
        }
        m_cols.finish();
        for (int c = 0; c < m_cols.cells(); ++c)
            m_names.push_back(columnName(c));

        m_out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                 "<worksheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
                 "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                 "<sheetPr><pageSetUpPr fitToPage=\"1\"/></sheetPr><dimension ref=\"A1";
        if (!m_cols.empty() && totalRows > 0) {
            m_out += ':';
            m_out += m_names.back();
            appendInt(m_out, totalRows);
        }
        m_out += "\"/><sheetViews><sheetView tabSelected=\"1\" workbookViewId=\"0\"/></sheetViews>"
                 "<sheetFormatPr defaultRowHeight=\"15\"/>";
        if (!m_cols.empty()) {
            m_out += "<cols>";
            for (int c = 0; c < m_cols.cells(); ++c) {
                // The width in characters of the standard font, to a 256th, as the pixels give it.
                m_out += "<col min=\"";
                appendInt(m_out, c + 1);
                m_out += "\" max=\"";
                appendInt(m_out, c + 1);
                m_out += "\" width=\"";
                appendDouble(m_out, std::floor(m_cols.pixels(c) * 256.0 / 7.0) / 256.0);
                m_out += "\" customWidth=\"1\"/>";
            }
            m_out += "</cols>";
        }
        m_out += "<sheetData>";
        std::vector<int> breaks;
        if (!m_cols.empty()) {
            int rowBase = 0;
            for (std::size_t i = 0; i < m_r.pages.size(); ++i) {
                if (i > 0 && rowBase > 0 && breaks.size() < kMaxBreaks)
                    breaks.push_back(rowBase);
                m_rows = std::move(rows[i]);
                if (!m_rows.empty())
                    page(m_r.pages[i], rowBase);
                rowBase += m_rows.cells();
                if (m_out.size() >= kChunk)
                    flush();
            }
        }
        m_out += "</sheetData>";
        if (!m_merges.empty()) {
            m_out += "<mergeCells count=\"";
            appendInt(m_out, qint64(m_merges.size()));
            m_out += "\">";
            for (const Merge &m : m_merges) {
                m_out += "<mergeCell ref=\"";
                appendRef(m.r1, m.c1);
                m_out += ':';
                appendRef(m.r2, m.c2);
                m_out += "\"/>";
                if (m_out.size() >= kChunk)
                    flush();
            }
            m_out += "</mergeCells>";
        }
        m_out += "<pageMargins left=\"";
        appendDouble(m_out, setup.margin);
        m_out += "\" right=\"";
        appendDouble(m_out, setup.margin);
        m_out += "\" top=\"";
        appendDouble(m_out, setup.margin);
        m_out += "\" bottom=\"";
        appendDouble(m_out, setup.margin);
        m_out += "\" header=\"0.3\" footer=\"0.3\"/><pageSetup paperSize=\"";
        appendInt(m_out, setup.paperSize);
        m_out += setup.landscape ? "\" orientation=\"landscape\"" : "\" orientation=\"portrait\"";
        m_out += " fitToHeight=\"0\"/>";
        if (!breaks.empty()) {
            m_out += "<rowBreaks count=\"";
            appendInt(m_out, qint64(breaks.size()));
            m_out += "\" manualBreakCount=\"";
            appendInt(m_out, qint64(breaks.size()));
            m_out += "\">";
            for (const int b : breaks) {
                m_out += "<brk id=\"";
                appendInt(m_out, b);
                m_out += "\" max=\"16383\" man=\"1\"/>";
            }
            m_out += "</rowBreaks>";
        }
        m_out += "</worksheet>\n";
        flush();
    }

private:
    struct Merge {
        int r1, c1, r2, c2;
    };

    void flush()
    {
        m_zip.write(m_out.data(), qsizetype(m_out.size()));
        m_out.clear();
    }

    void appendRef(int r, int c)
    {
        m_out += m_names[std::size_t(c)];
        appendInt(m_out, qint64(r) + 1);
    }

    Cell &cell(int r, int c) { return m_grid[std::size_t(r) * std::size_t(m_width) + std::size_t(c)]; }

    void hEdge(int re, int c1, int c2, quint8 kind)
    {
        for (int c = c1; c < c2; ++c) {
            if (re < m_rows.cells())
                cell(re, c).border[XlsxTop] = std::max(cell(re, c).border[XlsxTop], kind);
            if (re > 0)
                cell(re - 1, c).border[XlsxBottom] = std::max(cell(re - 1, c).border[XlsxBottom], kind);
        }
    }

    void vEdge(int ce, int r1, int r2, quint8 kind)
    {
        for (int r = r1; r < r2; ++r) {
            if (ce < m_width)
                cell(r, ce).border[XlsxLeft] = std::max(cell(r, ce).border[XlsxLeft], kind);
            if (ce > 0)
                cell(r, ce - 1).border[XlsxRight] = std::max(cell(r, ce - 1).border[XlsxRight], kind);
        }
    }

    // Lays one page out and writes its rows from row `base` on.
    void page(const Page &p, int base)
    {
        m_width = m_cols.cells();
        m_grid.assign(std::size_t(m_rows.cells()) * std::size_t(m_width), Cell());
        for (const Item &it : p.items) {
            const ItemStyle &s = m_r.style(it.style);
            const int c1 = m_cols.index(std::min(it.x, it.x + it.w)), c2 = m_cols.index(std::max(it.x, it.x + it.w));
            const int r1 = m_rows.index(std::min(it.y, it.y + it.h)), r2 = m_rows.index(std::max(it.y, it.y + it.h));
            const quint8 kind = borderKind(s.lineWidth);
            if (it.kind == Item::Kind::Line) {
                if (r1 == r2)
                    hEdge(r1, c1, c2, kind);
                else if (c1 == c2)
                    vEdge(c1, r1, r2, kind);
                continue;
            }
            if (qAlpha(s.fill) != 0)
                for (int r = r1; r < std::max(r2, r1 + 1) && r < m_rows.cells(); ++r)
                    for (int c = c1; c < std::max(c2, c1 + 1) && c < m_width; ++c)
                        cell(r, c).fill = s.fill;
            if (s.frame & FrameTop)
                hEdge(r1, c1, c2, kind);
            if (s.frame & FrameBottom)
                hEdge(r2, c1, c2, kind);
            if (s.frame & FrameLeft)
                vEdge(c1, r1, r2, kind);
            if (s.frame & FrameRight)
                vEdge(c2, r1, r2, kind);
            if (it.kind == Item::Kind::Text && !it.text.isEmpty())
                placeText(it, std::min(r1, m_rows.cells() - 1), std::min(std::max(r1, r2 - 1), m_rows.cells() - 1),
                          std::min(c1, m_width - 1), std::min(std::max(c1, c2 - 1), m_width - 1));
        }
        assignFormats(base);
        writeRows(base);
    }

    void placeText(const Item &it, int r1, int r2, int c1, int c2)
    {
        bool free = true;
        for (int r = r1; r <= r2 && free; ++r)
            for (int c = c1; c <= c2 && free; ++c)
                if (cell(r, c).hasText() || cell(r, c).covered)
                    free = false;
        if (!free) {
            // Another text is there already: the two share the first free cell or its owner.
            Cell &own = cell(r1, c1);
            if (own.hasText() || own.covered) {
                Cell *target = &own;
                if (own.covered)
                    for (int r = 0; r <= r1 && target == &own; ++r)
                        for (int c = 0; c <= c1; ++c) {
                            Cell &o = cell(r, c);
                            if (o.hasText() && o.r2 >= r1 && o.c2 >= c1) {
                                target = &o;
                                break;
                            }
                        }
                if (target->hasText()) {
                    if (target->shared.isEmpty())
                        target->shared = target->item->text;
                    target->shared += QLatin1Char('\n') + it.text;
                }
                return;
            }
            r2 = r1;
            c2 = c1;
        }
        Cell &c = cell(r1, c1);
        c.item = &it;
        c.r2 = r2;
        c.c2 = c2;
        for (int r = r1; r <= r2; ++r)
            for (int cc = c1; cc <= c2; ++cc)
                if (r != r1 || cc != c1)
                    cell(r, cc).covered = true;
    }

    // The format of every cell that owns text, given to the cells its range covers as well (a
    // merged range shows the borders of its outer cells), and the page's merged ranges.
    void assignFormats(int base)
    {
        for (int r = 0; r < m_rows.cells(); ++r)
            for (int col = 0; col < m_width; ++col) {
                Cell &c = cell(r, col);
                if (!c.hasText()) {
                    if (!c.covered && !c.plain())
                        c.format = m_styles.format(
                            XlsxCellFormat{-1, {c.border[0], c.border[1], c.border[2], c.border[3]}, c.fill, false});
                    continue;
                }
                XlsxCellFormat f{c.item->style,
                                 {c.border[0], c.border[1], c.border[2], c.border[3]},
                                 c.fill,
                                 c.shared.isEmpty() && c.item->hasNumber()};
                for (int rr = r; rr <= c.r2; ++rr) {
                    f.border[XlsxLeft] = std::max(f.border[XlsxLeft], cell(rr, col).border[XlsxLeft]);
                    f.border[XlsxRight] = std::max(f.border[XlsxRight], cell(rr, c.c2).border[XlsxRight]);
                }
                for (int cc = col; cc <= c.c2; ++cc) {
                    f.border[XlsxTop] = std::max(f.border[XlsxTop], cell(r, cc).border[XlsxTop]);
                    f.border[XlsxBottom] = std::max(f.border[XlsxBottom], cell(c.r2, cc).border[XlsxBottom]);
                }
                c.format = m_styles.format(f);
                if (c.r2 > r || c.c2 > col) {
                    m_merges.push_back(Merge{base + r, col, base + c.r2, c.c2});
                    for (int rr = r; rr <= c.r2; ++rr)
                        for (int cc = col; cc <= c.c2; ++cc)
                            if (rr != r || cc != col)
                                cell(rr, cc).format = c.format;
                }
            }
    }

    void writeRows(int base)
    {
        for (int r = 0; r < m_rows.cells(); ++r) {
            m_out += "<row r=\"";
            appendInt(m_out, qint64(base) + r + 1);
            m_out += "\" ht=\"";
            appendDouble(m_out, m_rows.pixels(r) * 0.75); // points
            m_out += "\" customHeight=\"1\"";
            bool open = false;
            for (int col = 0; col < m_width; ++col) {
                const Cell &c = cell(r, col);
                if (c.plain())
                    continue;
                if (!open) {
                    m_out += '>';
                    open = true;
                }
                m_out += "<c r=\"";
                m_out += m_names[std::size_t(col)];
                appendInt(m_out, qint64(base) + r + 1);
                m_out += '"';
                if (c.format != 0) {
                    m_out += " s=\"";
                    appendInt(m_out, c.format);
                    m_out += '"';
                }
                if (!c.hasText()) {
                    m_out += "/>";
                } else if (c.shared.isEmpty() && c.item->hasNumber()) {
                    m_out += "><v>";
                    appendDouble(m_out, c.item->number);
                    m_out += "</v></c>";
                } else {
                    m_out += " t=\"inlineStr\"><is>";
                    appendInlineText(m_out, c.shared.isEmpty() ? c.item->text : c.shared);
                    m_out += "</is></c>";
                }
            }
            m_out += open ? "</row>" : "/>";
        }
    }

    const Prepared &m_r;
    XlsxStyles &m_styles;
    XlsxPackage &m_zip;
    Edges m_cols, m_rows;
    std::vector<std::string> m_names; // of the columns
    std::vector<Cell> m_grid;         // the page's cells, row by row
    int m_width = 0;
    std::vector<Merge> m_merges;
    std::string m_out; // the sheet's markup not yet in the zip member
};

} // namespace

void writeXlsx(const Prepared &report, const QString &path, const DocumentInfo &info)
{
    XlsxPackage zip(path);
    XlsxStyles styles(report);
    XlsxPageSetup setup;
    setup.landscape = !report.pages.empty() && report.pages.front().width > report.pages.front().height;
    zip.addFixedParts(info.title.isEmpty() ? report.title : info.title, info.creator, QStringLiteral("Отчет"));
    zip.begin(QStringLiteral("xl/worksheets/sheet1.xml"));
    SheetWriter(report, styles, zip).write(setup);
    zip.end();
    zip.add(QStringLiteral("xl/styles.xml"), styles.xml());
    zip.commit();
}

} // namespace report
