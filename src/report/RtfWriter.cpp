// RTF: each page is a section of its own with the page's size. Rows of texts that share their
// top and height and sit side by side (the grid of a list report) become table rows in the
// text's flow, with empty paragraphs of exact height between them, so that every row lands where
// the preview has it; every other text is a text box and every line a line shape, placed on its
// page. The file is written page by page: a report of thousands of pages is never held whole.

#include "report/ReportWriters.h"

#include "ground/SafeFile.h"
#include "report/ReportError.h"
#include "report/ReportTemplate.h"
#include "report/TextMeasure.h"

#include "ground/CodePages.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <optional>

namespace report
{

namespace
{

int twips(double mm)
{
    return int(std::lround(mm * 1440.0 / 25.4));
}

int emu(double mm)
{
    return int(std::lround(mm * 36000.0));
}

// The Windows-1251 byte of every character it holds (0: none); the document declares that code
// page, so its letters take four bytes (\'xx) instead of the seven of \uN?.
const std::array<uchar, 65536> &ansiBytes()
{
    static const std::array<uchar, 65536> table = [] {
        std::array<uchar, 65536> t{};
        for (int b = 0x80; b < 0x100; ++b) {
            const char c = char(b);
            const QString u = CodePages::FromWindows1251(&c, 1);
            if (u.size() == 1 && u[0].unicode() >= 0x80 && CodePages::Windows1251Holds(u[0].unicode()))
                t[u[0].unicode()] = uchar(b);
        }
        return t;
    }();
    return table;
}

// Text for RTF: ASCII as it stands (with \ { } escaped), the code page's letters as \'xx,
// everything else as \uN?.
void appendText(QByteArray &out, QStringView text)
{
    static const char hex[] = "0123456789abcdef";
    const std::array<uchar, 65536> &ansi = ansiBytes();
    for (const QChar c : text) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t') {
            out += "\\tab ";
        } else if (u >= 32 && u < 128) {
            out += char(u);
        } else if (u < 32) {
            continue;
        } else if (const uchar b = ansi[u]) {
            const char esc[4] = {'\\', '\'', hex[b >> 4], hex[b & 15]};
            out.append(esc, 4);
        } else {
            out += "\\u";
            out += QByteArray::number(qint16(u));
            out += '?';
        }
    }
}

int bgr(QRgb c)
{
    return qRed(c) | (qGreen(c) << 8) | (qBlue(c) << 16);
}

// What a text of one style needs in a table cell: its paragraph and character settings, each
// written only when it differs from the cell before.
struct CellFormat {
    QByteArray align;    // \ql \qc \qr
    int indent = 0;      // \li and \ri
    int before = 0;      // \sb
    int after = 0;       // \sa
    int lineSpacing = 1; // \sl- (exact)
    int font = 0, size = 20, color = 1;
    bool bold = false, italic = false, underline = false;
};

class RtfBuilder
{
public:
    // `flush` takes the text written so far (after the header and after every page).
    RtfBuilder(const Prepared &r, const DocumentInfo &info, std::function<void(QByteArray &)> flush)
        : m_r(r), m_info(info), m_flush(std::move(flush))
    {
    }

    void build()
    {
        // Fonts and colours first: their tables come before the text.
        for (const ItemStyle &s : m_r.styles()) {
            if (!m_fonts.contains(s.fontFamily) && !s.fontFamily.isEmpty())
                m_fonts.insert(s.fontFamily, int(m_fonts.size()));
            colorIndex(s.color);
            if (qAlpha(s.fill) != 0)
                colorIndex(s.fill);
        }
        QByteArray &out = m_out;
        out += "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049\\uc1\n{\\fonttbl";
        QList<QString> names(m_fonts.size());
        for (auto it = m_fonts.constBegin(); it != m_fonts.constEnd(); ++it)
            names[it.value()] = it.key();
        if (names.isEmpty())
            names << QStringLiteral("Arial");
        for (int i = 0; i < names.size(); ++i) {
            out += "{\\f" + QByteArray::number(i) + "\\fnil\\fcharset204 ";
            appendText(out, names[i]);
            out += ";}";
        }
        out += "}\n{\\colortbl;";
        for (const QRgb c : m_colors)
            out += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) + "\\blue" +
                   QByteArray::number(qBlue(c)) + ';';
        out += "}\n{\\info{\\title ";
        appendText(out, m_info.title.isEmpty() ? m_r.title : m_info.title);
        out += "}{\\author ";
        appendText(out, m_info.creator);
        out += "}{\\doccomm ";
        appendText(out, m_info.creator);
        out += "}}\n";
        m_flush(out);
        for (std::size_t i = 0; i < m_r.pages.size(); ++i) {
            writePage(out, m_r.pages[i], i + 1 == m_r.pages.size());
            m_flush(out);
        }
        out += "}\n";
        m_flush(out);
    }

private:
    int colorIndex(QRgb c)
    {
        c |= 0xff000000;
        const int i = int(m_colors.indexOf(c));
        if (i >= 0)
            return i + 1;
        m_colors << c;
        return int(m_colors.size());
    }

    void shapeStart(QByteArray &out, double x1, double y1, double x2, double y2)
    {
        ++m_z;
        out += "{\\shp{\\*\\shpinst\\shpleft" + QByteArray::number(twips(x1)) + "\\shptop" +
               QByteArray::number(twips(y1)) + "\\shpright" + QByteArray::number(twips(x2)) + "\\shpbottom" +
               QByteArray::number(twips(y2)) +
               "\\shpfhdr0\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz" +
               QByteArray::number(m_z) + "\\shplid" + QByteArray::number(1024 + m_z) + '\n';
    }

    static void prop(QByteArray &out, const char *name, qint64 value)
    {
        out += "{\\sp{\\sn ";
        out += name;
        out += "}{\\sv " + QByteArray::number(value) + "}}";
    }

    void line(QByteArray &out, double x1, double y1, double x2, double y2, const ItemStyle &s)
    {
        // A line shape runs from the top-left to the bottom-right corner of its box; the
        // flips turn it the other way.
        shapeStart(out, std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2));
        prop(out, "shapeType", 20);
        prop(out, "fFlipH", x2 < x1 ? 1 : 0);
        prop(out, "fFlipV", y2 < y1 ? 1 : 0);
        prop(out, "lineColor", bgr(s.color));
        prop(out, "lineWidth", emu(s.lineWidth));
        prop(out, "fLine", 1);
        prop(out, "fFilled", 0);
        out += "}}\n";
    }

    void box(QByteArray &out, const Item &it, const ItemStyle &s)
    {
        const bool text = it.kind == Item::Kind::Text && !it.text.isEmpty();
        const bool filled = qAlpha(s.fill) != 0;
        const bool fullFrame = it.kind == Item::Kind::Rect && s.frame == FrameAll && s.lineWidth > 0;
        if (text || filled || fullFrame) {
            shapeStart(out, it.x, it.y, it.x + it.w, it.y + it.h);
            prop(out, "shapeType", text ? 202 : 1);
            prop(out, "fFilled", filled ? 1 : 0);
            if (filled)
                prop(out, "fillColor", bgr(s.fill));
            prop(out, "fLine", fullFrame ? 1 : 0);
            if (fullFrame) {
                prop(out, "lineColor", bgr(s.color));
                prop(out, "lineWidth", emu(s.lineWidth));
            }
            if (text) {
                prop(out, "dxTextLeft", 0);
                prop(out, "dxTextRight", 0);
                prop(out, "dyTextTop", 0);
                prop(out, "dyTextBottom", 0);
                prop(out, "fFitShapeToText", 0);
                prop(out, "WrapText", 1);
                prop(out, "anchorText", 0);
                writeText(out, it, s);
            }
            out += "}}\n";
        }
        if (it.kind == Item::Kind::Text || !fullFrame) {
            // Frame sides as lines, so that a side left open stays open.
            forEachFrameSide(it, s, [&](double x1, double y1, double x2, double y2) { line(out, x1, y1, x2, y2, s); });
        }
    }

    void writeText(QByteArray &out, const Item &it, const ItemStyle &s)
    {
        const FontMetricsMm m = m_measure.metrics(s.fontFamily, s.bold, s.italic, s.fontSize);
        const double top = textTop(it, s, m.lineSpacing);
        out += "{\\shptxt\\pard\\plain";
        out += s.align == quint8(HAlign::Center) ? "\\qc" : (s.align == quint8(HAlign::Right) ? "\\qr" : "\\ql");
        out += "\\li" + QByteArray::number(twips(s.paddingX)) + "\\ri" + QByteArray::number(twips(s.paddingX));
        out += "\\sb" + QByteArray::number(std::max(0, twips(top))) + "\\sa0";
        out += "\\sl-" + QByteArray::number(std::max(1, twips(m.lineSpacing))) + "\\slmult0";
        out += "\\f" + QByteArray::number(m_fonts.value(s.fontFamily, 0));
        out += "\\fs" + QByteArray::number(int(std::lround(s.fontSize * 2)));
        out += "\\cf" + QByteArray::number(colorIndex(s.color));
        if (s.bold)
            out += "\\b";
        if (s.italic)
            out += "\\i";
        if (s.underline)
            out += "\\ul";
        out += ' ';
        appendLines(out, it.text);
        out += "\\par}";
    }

    static void appendLines(QByteArray &out, QStringView text)
    {
        qsizetype from = 0;
        for (;;) {
            const qsizetype nl = text.indexOf(QLatin1Char('\n'), from);
            appendText(out, text.mid(from, nl < 0 ? text.size() - from : nl - from));
            if (nl < 0)
                break;
            out += "\\line ";
            from = nl + 1;
        }
    }

    // --- The grid: rows of texts side by side as table rows in the flow.

    struct Row {
        int top = 0, height = 0; // twips
        std::vector<const Item *> cells;
        double heightMm = 0;
    };

    static bool canBeCell(const Item &it) { return it.kind != Item::Kind::Line && it.w > 0 && it.h > 0; }

    // Edges closer than this (twips) are one: a band's top and the bottom of the band before it
    // round to twips apart.
    static constexpr int kSlack = 3;
    // How far (twips) the flow may run from the page's places before a row's height is set anew.
    static constexpr int kDrift = 10;

    // The rows of the page's grid, top to bottom; every item of no row goes to `loose`.
    static std::vector<Row> gridRows(const Page &page, std::vector<const Item *> &loose)
    {
        std::map<std::pair<int, int>, std::vector<const Item *>> byBand;
        for (const Item &it : page.items) {
            if (canBeCell(it))
                byBand[{twips(it.y), twips(double(it.y) + it.h)}].push_back(&it);
            else
                loose.push_back(&it);
        }
        std::vector<Row> rows;
        int flowBottom = 0;
        for (auto &[band, items] : byBand) {
            std::stable_sort(items.begin(), items.end(), [](const Item *a, const Item *b) { return a->x < b->x; });
            const int top = std::max(band.first, flowBottom);
            bool sideBySide = band.first >= flowBottom - kSlack && band.second > top;
            for (std::size_t i = 1; i < items.size() && sideBySide; ++i)
                sideBySide = twips(items[i]->x) >= twips(double(items[i - 1]->x) + items[i - 1]->w) - kSlack;
            if (!sideBySide) {
                loose.insert(loose.end(), items.begin(), items.end());
                continue;
            }
            const double heightMm = items.front()->h;
            rows.push_back(Row{top, band.second - top, std::move(items), heightMm});
            flowBottom = band.second;
        }
        return rows;
    }

    const CellFormat &cellFormat(quint16 index)
    {
        if (m_cellFormats.size() < m_r.styles().size())
            m_cellFormats.resize(m_r.styles().size());
        std::optional<CellFormat> &f = m_cellFormats[index];
        if (!f) {
            const ItemStyle &s = m_r.style(index);
            const FontMetricsMm m = m_measure.metrics(s.fontFamily, s.bold, s.italic, s.fontSize);
            CellFormat c;
            c.align = s.align == quint8(HAlign::Center) ? "\\qc" : (s.align == quint8(HAlign::Right) ? "\\qr" : "\\ql");
            c.indent = twips(s.paddingX);
            c.before = s.valign == quint8(VAlign::Top) ? twips(s.paddingY) : 0;
            c.after = s.valign == quint8(VAlign::Bottom) ? twips(s.paddingY) : 0;
            c.lineSpacing = std::max(1, twips(m.lineSpacing));
            c.font = m_fonts.value(s.fontFamily, 0);
            c.size = int(std::lround(s.fontSize * 2));
            c.color = colorIndex(s.color);
            c.bold = s.bold;
            c.italic = s.italic;
            c.underline = s.underline;
            f = c;
        }
        return *f;
    }

    // Writes the settings of `next` that differ from the current cell's (all of them after
    // \pard\plain).
    void switchFormat(QByteArray &out, const CellFormat &next, bool fresh)
    {
        const CellFormat &cur = m_current;
        if (fresh || cur.align != next.align)
            out += next.align;
        if (fresh || cur.indent != next.indent)
            out += "\\li" + QByteArray::number(next.indent) + "\\ri" + QByteArray::number(next.indent);
        if (fresh || cur.before != next.before)
            out += "\\sb" + QByteArray::number(next.before);
        if (fresh || cur.after != next.after)
            out += "\\sa" + QByteArray::number(next.after);
        if (fresh || cur.lineSpacing != next.lineSpacing)
            out += "\\sl-" + QByteArray::number(next.lineSpacing) + "\\slmult0";
        if (fresh || cur.font != next.font)
            out += "\\f" + QByteArray::number(next.font);
        if (fresh || cur.size != next.size)
            out += "\\fs" + QByteArray::number(next.size);
        if (fresh || cur.color != next.color)
            out += "\\cf" + QByteArray::number(next.color);
        if (fresh ? next.bold : cur.bold != next.bold)
            out += next.bold ? "\\b" : "\\b0";
        if (fresh ? next.italic : cur.italic != next.italic)
            out += next.italic ? "\\i" : "\\i0";
        if (fresh ? next.underline : cur.underline != next.underline)
            out += next.underline ? "\\ul" : "\\ul0";
        m_current = next;
    }

    void border(QByteArray &out, const char *side, const ItemStyle &s)
    {
        out += side;
        out += "\\brdrs\\brdrw" + QByteArray::number(std::clamp(twips(s.lineWidth), 1, 75));
        if ((s.color & 0xffffff) != 0)
            out += "\\brdrcf" + QByteArray::number(colorIndex(s.color));
    }

    // Whether `next`, right beside `it`, draws its left side as `it` would draw its right one.
    bool drawsLeftOf(const Item &next, const Item &it) const
    {
        const ItemStyle &a = m_r.style(it.style), &b = m_r.style(next.style);
        return (b.frame & FrameLeft) && b.lineWidth == a.lineWidth && b.color == a.color &&
               std::abs(twips(next.x) - twips(double(it.x) + it.w)) <= kSlack;
    }

    // The row's definition: its height, then every cell's alignment, fill, borders and right
    // edge. Every row starts at the left margin (a word processor gives a table one left edge
    // for all its rows): the space before the first text and between two texts is an empty cell.
    QByteArray rowDefinition(const Row &row, int left, int height)
    {
        QByteArray d = "\\trowd\\trgaph0\\trleft0\\trrh-" + QByteArray::number(height);
        int edge = left;
        for (std::size_t i = 0; i < row.cells.size(); ++i) {
            const Item *it = row.cells[i];
            const int x = twips(it->x);
            if (x > edge + kSlack)
                d += "\\cellx" + QByteArray::number(x - left);
            const ItemStyle &s = m_r.style(it->style);
            if (s.valign == quint8(VAlign::Middle))
                d += "\\clvertalc";
            else if (s.valign == quint8(VAlign::Bottom))
                d += "\\clvertalb";
            if (qAlpha(s.fill) != 0)
                d += "\\clcbpat" + QByteArray::number(colorIndex(s.fill));
            if (s.lineWidth > 0) {
                if (s.frame & FrameTop)
                    border(d, "\\clbrdrt", s);
                if (s.frame & FrameLeft)
                    border(d, "\\clbrdrl", s);
                if (s.frame & FrameBottom)
                    border(d, "\\clbrdrb", s);
                // A side the next cell draws as its own left one is drawn once.
                if ((s.frame & FrameRight) && !(i + 1 < row.cells.size() && drawsLeftOf(*row.cells[i + 1], *it)))
                    border(d, "\\clbrdrr", s);
            }
            edge = std::max(x + 1, twips(double(it->x) + it->w));
            d += "\\cellx" + QByteArray::number(edge - left);
        }
        return d;
    }

    void writeRow(QByteArray &out, const Row &row, int left, int height, bool continues)
    {
        // A row like the one before it in the same table takes that one's definition: the same
        // height and cells of the same places and styles.
        m_signature.clear();
        m_signature.push_back(left);
        m_signature.push_back(height);
        for (const Item *it : row.cells) {
            m_signature.push_back(twips(it->x));
            m_signature.push_back(twips(double(it->x) + it->w));
            m_signature.push_back(it->style);
        }
        if (!continues || m_signature != m_lastSignature) {
            out += rowDefinition(row, left, height);
            std::swap(m_signature, m_lastSignature);
        }
        out += "\\pard\\plain\\intbl";
        bool fresh = true;
        int edge = left;
        for (const Item *it : row.cells) {
            if (twips(it->x) > edge + kSlack) {
                if (fresh) {
                    out += ' ';
                    switchFormat(out, cellFormat(it->style), true);
                    fresh = false;
                }
                out += "\\cell";
            }
            switchFormat(out, cellFormat(it->style), fresh);
            fresh = false;
            out += ' ';
            if (it->kind == Item::Kind::Text)
                appendLines(out, it->text);
            out += "\\cell";
            edge = std::max(twips(it->x) + 1, twips(double(it->x) + it->w));
        }
        out += "\\row\n";
    }

    // An empty paragraph exactly `height` twips high; it carries the page's shapes when given.
    static void spacer(QByteArray &out, int height, const QByteArray &shapes = QByteArray())
    {
        out += "\\pard\\plain\\sb0\\sa0\\sl-" + QByteArray::number(std::max(1, height)) + "\\slmult0\\fs2 ";
        out += shapes;
        out += "\\par\n";
    }

    void writePage(QByteArray &out, const Page &page, bool last)
    {
        std::vector<const Item *> loose;
        const std::vector<Row> rows = gridRows(page, loose);
        std::sort(loose.begin(), loose.end()); // in the page's order, as drawn
        QByteArray shapes;
        for (const Item *it : loose) {
            const ItemStyle &s = m_r.style(it->style);
            if (it->kind == Item::Kind::Line) {
                if (s.lineWidth > 0)
                    line(shapes, it->x, it->y, it->x + it->w, it->y + it->h, s);
            } else {
                box(shapes, *it, s);
            }
        }

        // The flow starts at the top margin, at most 1 cm and a little above the first row, so that
        // the paragraph that holds the shapes fits before it. The left margin is where the leftmost
        // row starts, the right one where the widest ends; the bottom one leaves the last row and
        // the paragraph after it room, or a word processor would begin another page.
        const int pageWidth = twips(page.width), pageHeight = twips(page.height);
        int left = 567, right = 567, top = 567, bottom = 567;
        if (!rows.empty()) {
            top = std::clamp(rows.front().top - 20, 0, 567);
            bottom = std::clamp(pageHeight - (rows.back().top + rows.back().height) - 200, 0, 567);
            left = right = pageWidth;
            for (const Row &row : rows) {
                left = std::min(left, std::max(0, twips(row.cells.front()->x)));
                const Item *end = row.cells.back();
                right = std::min(right, std::max(0, pageWidth - twips(double(end->x) + end->w)));
            }
        }
        out += "\\sectd\\sbkpage\\pgwsxn" + QByteArray::number(pageWidth) + "\\pghsxn" +
               QByteArray::number(pageHeight) + "\\marglsxn" + QByteArray::number(left) + "\\margrsxn" +
               QByteArray::number(right) + "\\margtsxn" + QByteArray::number(top) + "\\margbsxn" +
               QByteArray::number(bottom) + "\\headery0\\footery0";
        if (page.width > page.height)
            out += "\\lndscpsxn";
        out += '\n';
        if (rows.empty()) {
            out += "\\pard\\plain\\fs2 ";
            out += shapes;
            out += "\\par\n";
        } else {
            // Rows of one height in millimetres round to twips apart (283, 284, 283...); a row
            // keeps the height of the one above while the flow stays within kDrift of the page's
            // place, so that alike rows share one definition.
            int flow = top, height = 0;
            for (std::size_t i = 0; i < rows.size(); ++i) {
                const Row &row = rows[i];
                const bool continues = i > 0 && row.top <= flow + kDrift;
                if (!continues) {
                    spacer(out, row.top - flow, i == 0 ? shapes : QByteArray());
                    flow = row.top;
                }
                const int rowBottom = row.top + row.height;
                if (!continues || std::abs(flow + height - rowBottom) > kDrift) {
                    height = std::max(1, twips(row.heightMm));
                    if (std::abs(flow + height - rowBottom) > kDrift)
                        height = std::max(1, rowBottom - flow);
                }
                writeRow(out, row, left, height, continues);
                flow += height;
            }
            // A paragraph must end the section after its last table row.
            spacer(out, 1);
        }
        if (!last)
            out += "\\sect\n";
    }

    const Prepared &m_r;
    const DocumentInfo &m_info;
    std::function<void(QByteArray &)> m_flush;
    QByteArray m_out;
    TextMeasure m_measure;
    QHash<QString, int> m_fonts;
    QList<QRgb> m_colors;
    std::vector<std::optional<CellFormat>> m_cellFormats;
    CellFormat m_current;
    std::vector<int> m_signature, m_lastSignature;
    int m_z = 0;
};

} // namespace

QByteArray rtfDocument(const Prepared &report, const DocumentInfo &info)
{
    QByteArray all;
    RtfBuilder(report, info, [&all](QByteArray &part) {
        all += part;
        part.clear();
    }).build();
    return all;
}

void writeRtf(const Prepared &report, const QString &path, const DocumentInfo &info)
{
    SafeFile::Writer file;
    if (!file.open(path))
        throw ReportError(file.errorText());
    bool ok = true;
    RtfBuilder(report, info, [&file, &ok](QByteArray &part) {
        ok = ok && file.write(part);
        part.clear();
    }).build();
    if (!ok || !file.commit())
        throw ReportError(file.errorText());
}

} // namespace report
