/*
 * Numbers the distinct cell formats a sheet uses and turns them into the workbook's styles part.
 * format() hands out a number while the sheet is being written; xml() later walks the formats in
 * the same order and reduces each to indexes into shared lists of fonts, fills, borders and number
 * formats. The numbers already written into cells stay right because m_formats only grows at its
 * end. xml() must therefore follow the last format() call, or cells would point past the table.
 */
#include "report/XlsxStyles.h"

#include "report/ReportTemplate.h"
#include "report/XlsxPackage.h"

#include <QString>

namespace report
{

namespace
{

// A list of distinct XML elements of one kind; an element's index is its place in the list.
class Distinct
{
public:
    int add(const QByteArray &element)
    {
        // The candidate index is the list's size before the push. If the element is known,
        // emplace() changes nothing and the earlier index is returned.
        const auto [it, added] = m_index.emplace(element, int(m_list.size()));
        if (added)
            m_list.push_back(element);
        return it->second;
    }
    const std::vector<QByteArray> &list() const { return m_list; }

private:
    std::map<QByteArray, int> m_index;
    std::vector<QByteArray> m_list;
};

QByteArray argb(QRgb c)
{
    // The alpha is replaced by ff, so 0x00112233 gives "FF112233". As the top byte is never zero,
    // there are always eight digits and no padding is needed.
    return QByteArray::number(0xff000000u | (c & 0xffffffu), 16).toUpper();
}

QByteArray attribute(const QString &value)
{
    QByteArray out;
    appendXmlText(out, value, true);
    return out;
}

// Distinct compares the text of elements, so equal styles must give the same bytes: the order of
// the children is fixed, and a flag that is off adds nothing.
QByteArray fontElement(const ItemStyle &s)
{
    QByteArray f = "<font>";
    if (s.bold)
        f += "<b/>";
    if (s.italic)
        f += "<i/>";
    if (s.underline)
        f += "<u/>";
    f += "<sz val=\"" + QByteArray::number(double(s.fontSize)) + "\"/><color rgb=\"" + argb(s.color) +
         "\"/><name val=\"" + attribute(s.fontFamily) + "\"/><family val=\"2\"/></font>";
    return f;
}

QByteArray borderElement(const quint8 border[4])
{
    // Indexed by XlsxBorder, so a border value must not exceed 3. The first entry only holds the
    // place of "none", which takes the other branch.
    static const char *const kinds[] = {"", "thin", "medium", "thick"};
    QByteArray b = "<border>";
    // The file format wants left, right, top, bottom, while XlsxSide counts left, top, right,
    // bottom; hence each side is paired with its name.
    for (const auto &[side, name] : {std::pair{XlsxLeft, "left"}, std::pair{XlsxRight, "right"},
                                     std::pair{XlsxTop, "top"}, std::pair{XlsxBottom, "bottom"}}) {
        if (border[side] == XlsxBorderNone)
            b += QByteArray("<") + name + "/>";
        else
            b += QByteArray("<") + name + " style=\"" + kinds[border[side]] + "\"><color auto=\"1\"/></" + name + '>';
    }
    b += "<diagonal/></border>";
    return b;
}

// The number format of a number cell in the style: "#,##0.00", with an empty third section
// when zeros are hidden.
QByteArray numberFormat(const ItemStyle &s)
{
    QByteArray fmt = s.grouping ? "#,##0" : "0";
    // Two decimals with grouping give "#,##0.00"; zero or fewer add no point.
    if (s.decimals > 0)
        fmt += '.' + QByteArray(s.decimals, '0');
    // The sections are for positive, negative and zero: "0.00" becomes "0.00;-0.00;", and the
    // empty last one shows nothing.
    if (s.hideZeros)
        fmt = fmt + ";-" + fmt + ';';
    return fmt;
}

// The formats every spreadsheet program knows by number.
int builtinNumberFormat(const QByteArray &fmt)
{
    if (fmt == "0")
        return 1;
    if (fmt == "0.00")
        return 2;
    if (fmt == "#,##0")
        return 3;
    if (fmt == "#,##0.00")
        return 4;
    // Not a built-in format, for example "0.000" or one that hides zeros: xml() gives it a number
    // of its own.
    return -1;
}

} // namespace

int XlsxStyles::format(const XlsxCellFormat &f)
{
    const auto found = m_index.find(f);
    if (found != m_index.end())
        return found->second;
    // The size after the push is the index, so the first format gets 1, and 0 stays free for the
    // default entry that xml() writes itself.
    m_formats.push_back(f);
    const int index = int(m_formats.size());
    m_index.emplace(f, index);
    return index;
}

QByteArray XlsxStyles::xml() const
{
    Distinct fonts, fills, borders;
    // Index 0 of each list serves the default entry and cells without that property. A report
    // style with the very same font also lands on 0.
    fonts.add("<font><sz val=\"11\"/><color rgb=\"FF000000\"/><name val=\"Calibri\"/><family val=\"2\"/></font>");
    // The first two fills are reserved by the format.
    fills.add("<fill><patternFill patternType=\"none\"/></fill>");
    // With two places taken, the first solid fill gets index 2.
    fills.add("<fill><patternFill patternType=\"gray125\"/></fill>");
    const quint8 none[4] = {0, 0, 0, 0};
    borders.add(borderElement(none));
    std::map<QByteArray, int> numbers; // custom number formats by code
    QByteArray xfs;
    for (const XlsxCellFormat &f : m_formats) {
        int font = 0, numFmt = 0;
        QByteArray alignment;
        // A cell without text keeps font 0, the general number format and no alignment.
        if (f.style >= 0) {
            const ItemStyle &s = m_report.style(quint16(f.style));
            font = fonts.add(fontElement(s));
            // With negative decimals the number stays in the general format, 0.
            if (f.number && s.decimals >= 0) {
                const QByteArray code = numberFormat(s);
                numFmt = builtinNumberFormat(code);
                // Custom numbers start at 164, the ones below being kept for built-in formats. The
                // size is read before the insertion, so the first code gets 164 and the second
                // 165, while a known code keeps its number.
                if (numFmt < 0)
                    numFmt = numbers.emplace(code, 164 + int(numbers.size())).first->second;
            }
            // The file format calls the vertical middle "center". Wrapping is on for every cell
            // with a text style, so that line breaks within a text show.
            alignment = QByteArray("<alignment horizontal=\"") +
                        (s.align == quint8(HAlign::Center)  ? "center"
                         : s.align == quint8(HAlign::Right) ? "right"
                                                            : "left") +
                        "\" vertical=\"" +
                        (s.valign == quint8(VAlign::Middle)   ? "center"
                         : s.valign == quint8(VAlign::Bottom) ? "bottom"
                                                              : "top") +
                        "\" wrapText=\"1\"/>";
        }
        // The alpha only decides whether there is a fill at all; argb() writes the colour as
        // opaque. In a solid pattern the foreground colour is the one that fills the cell.
        const int fill = qAlpha(f.fill) == 0
                             ? 0
                             : fills.add("<fill><patternFill patternType=\"solid\"><fgColor rgb=\"" + argb(f.fill) +
                                         "\"/><bgColor indexed=\"64\"/></patternFill></fill>");
        const int border = borders.add(borderElement(f.border));
        xfs += "<xf numFmtId=\"" + QByteArray::number(numFmt) + "\" fontId=\"" + QByteArray::number(font) +
               "\" fillId=\"" + QByteArray::number(fill) + "\" borderId=\"" + QByteArray::number(border) +
               "\" xfId=\"0\"";
        // The apply flags are written just for what differs from entry 0.
        if (numFmt != 0)
            xfs += " applyNumberFormat=\"1\"";
        if (font != 0)
            xfs += " applyFont=\"1\"";
        if (fill != 0)
            xfs += " applyFill=\"1\"";
        if (border != 0)
            xfs += " applyBorder=\"1\"";
        if (alignment.isEmpty())
            xfs += "/>";
        else
            xfs += " applyAlignment=\"1\">" + alignment + "</xf>";
    }

    // The schema fixes the order of the sections: number formats, fonts, fills, borders, then the
    // format tables that refer to them.
    QByteArray out = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n"
                     "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    if (!numbers.empty()) {
        // The map is ordered by code, so the pairs are turned round and sorted to list the formats
        // by number.
        std::vector<std::pair<int, QByteArray>> byId;
        for (const auto &[code, id] : numbers)
            byId.emplace_back(id, code);
        std::sort(byId.begin(), byId.end());
        out += "<numFmts count=\"" + QByteArray::number(qsizetype(byId.size())) + "\">";
        for (const auto &[id, code] : byId) {
            out += "<numFmt numFmtId=\"" + QByteArray::number(id) + "\" formatCode=\"";
            appendXmlText(out, QString::fromLatin1(code), true);
            out += "\"/>";
        }
        out += "</numFmts>";
    }
    // Writes a list in the order of its indexes, which is what the fontId, fillId and borderId
    // values count by.
    const auto list = [&out](const char *name, const Distinct &d) {
        out += QByteArray("<") + name + " count=\"" + QByteArray::number(qsizetype(d.list().size())) + "\">";
        for (const QByteArray &e : d.list())
            out += e;
        out += QByteArray("</") + name + '>';
    };
    list("fonts", fonts);
    list("fills", fills);
    list("borders", borders);
    // The default entry stands before the collected ones, hence the count of one more: three
    // formats make four entries, numbered 0 to 3, in step with what format() returned.
    out += "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
           "<cellXfs count=\"" +
           QByteArray::number(qsizetype(m_formats.size() + 1)) +
           "\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>" + xfs +
           "</cellXfs><cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
           "<dxfs count=\"0\"/><tableStyles count=\"0\"/></styleSheet>\n";
    return out;
}

} // namespace report
