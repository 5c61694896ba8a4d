// HTML: one block per page in millimetres, texts as positioned boxes, lines, frames and
// fills in an SVG drawing under them.

#include "report/ReportWriters.h"

#include "ground/SafeFile.h"
#include "report/ReportError.h"
#include "report/ReportTemplate.h"
#include "report/TextMeasure.h"
#include "report/Utf8Append.h"

#include <charconv>
#include <functional>
#include <string>

namespace report
{

namespace
{

// Millimetres with two decimals ("12.50"), as QString::number(v, 'f', 2) writes them.
template <typename Out> void appendMm(Out &out, double v)
{
    // The value is rounded to whole hundredths first, and the digits are then written backwards
    // from the end of the buffer: 12.5 becomes 1250, then "0", "5", "." and "12". The sign comes
    // from the rounded value, so -0.004 rounds to 0 and gives "0.00" without a minus. 24 bytes
    // hold the longest 64-bit number with its point and sign.
    qint64 hundredths = std::llround(v * 100);
    char buffer[24];
    char *end = buffer + sizeof buffer, *p = end;
    const bool negative = hundredths < 0;
    if (negative)
        hundredths = -hundredths;
    *--p = char('0' + hundredths % 10);
    *--p = char('0' + hundredths / 10 % 10);
    *--p = '.';
    qint64 whole = hundredths / 100;
    // Runs at least once, so a value under one millimetre keeps its leading zero: 0.05 gives
    // "0.05".
    do {
        *--p = char('0' + whole % 10);
        whole /= 10;
    } while (whole > 0);
    if (negative)
        *--p = '-';
    out.append(p, end - p);
}

QByteArray mm(double v)
{
    QByteArray out;
    appendMm(out, v);
    return out;
}

QByteArray cssColor(QRgb c)
{
    // The mask drops the alpha byte, and the padding keeps six digits when the high ones are zero:
    // 0xff0000ff gives "#0000ff".
    return QStringLiteral("#%1").arg(c & 0xffffff, 6, 16, QLatin1Char('0')).toLatin1();
}

// Gives the same text as cssColor(), alpha left out, but from a small array on the stack, since
// the page loop calls it for each stroke and fill.
void appendColor(std::string &out, QRgb c)
{
    static const char hex[] = "0123456789abcdef";
    const char text[7] = {'#',
                          hex[(c >> 20) & 15],
                          hex[(c >> 16) & 15],
                          hex[(c >> 12) & 15],
                          hex[(c >> 8) & 15],
                          hex[(c >> 4) & 15],
                          hex[c & 15]};
    out.append(text, 7);
}

// The numbers carry no unit: they are in the units of the page's viewBox, which buildHtml() sets
// up so that one unit is one millimetre.
void svgLine(std::string &out, double x1, double y1, double x2, double y2, const ItemStyle &s)
{
    out += "<line x1=\"";
    appendMm(out, x1);
    out += "\" y1=\"";
    appendMm(out, y1);
    out += "\" x2=\"";
    appendMm(out, x2);
    out += "\" y2=\"";
    appendMm(out, y2);
    out += "\" stroke=\"";
    appendColor(out, s.color);
    out += "\" stroke-width=\"";
    appendMm(out, s.lineWidth);
    out += "\"/>";
}

// The text escaped for HTML as QString::toHtmlEscaped() escapes it, its line breaks as <br>, in
// UTF-8: written straight into the page, without the copies in between.
void appendEscaped(std::string &out, const QString &text)
{
    const QChar *s = text.constData();
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        switch (c) {
        case '<':
            out.append("&lt;", 4);
            break;
        case '>':
            out.append("&gt;", 4);
            break;
        case '&':
            out.append("&amp;", 5);
            break;
        case '"':
            out.append("&quot;", 6);
            break;
        case '\n':
            out.append("<br>", 4);
            break;
        default:
            // A character outside the basic plane takes two UTF-16 units. Both are joined into one
            // code point here, and the extra step of i passes over the second, which would
            // otherwise be written again as half a pair.
            if (QChar::isHighSurrogate(c) && i + 1 < n && s[i + 1].isLowSurrogate()) {
                AppendUtf8(out, QChar::surrogateToUcs4(c, s[i + 1].unicode()));
                ++i;
            } else if (QChar::isSurrogate(c)) {
                out += '?'; // half a pair, as Qt's own conversion writes it
            } else {
                AppendUtf8(out, c);
            }
        }
    }
}

// Writes the document; `flush` takes the text written so far after the head and after every page.
// The pages are made in a standard string: its appends are the cheapest there are.
void buildHtml(const Prepared &report, const DocumentInfo &info, const std::function<void(std::string &)> &flush)
{
    TextMeasure measure;
    QString head;
    head += QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    head += (info.title.isEmpty() ? report.title : info.title).toHtmlEscaped();
    head += QStringLiteral("</title>\n");
    if (!info.creator.isEmpty())
        head += QStringLiteral("<meta name=\"generator\" content=\"%1\">\n").arg(info.creator.toHtmlEscaped());
    head += QStringLiteral(
        "<style>\n"
        "body{background:#808080;margin:0;padding:4mm}\n"
        ".page{position:relative;background:#fff;margin:0 auto 4mm auto;overflow:hidden;page-break-after:always}\n"
        ".page svg{position:absolute;left:0;top:0}\n"
        ".t{position:absolute;box-sizing:border-box;white-space:pre;overflow:hidden;margin:0}\n"
        "@media print{body{background:none;padding:0}.page{margin:0}}\n");
    const auto &styles = report.styles();
    // Indexed by style number, like the .s0, .s1 classes written below; the page loop needs the
    // spacing again to find where a text starts in its box.
    std::vector<double> lineSpacing(styles.size());
    for (std::size_t i = 0; i < styles.size(); ++i) {
        const ItemStyle &s = styles[i];
        const FontMetricsMm m = measure.metrics(s.fontFamily, s.bold, s.italic, s.fontSize);
        lineSpacing[i] = m.lineSpacing;
        // The side padding belongs to the style and goes here, while the top padding depends on
        // the item and is set on each paragraph. With border-box sizing both lie inside the item's
        // width and height, so they do not make the box larger.
        head += QStringLiteral(".s%1{font-family:'%2',sans-serif;font-size:%3pt;line-height:%4mm;color:%5;"
                               "padding-left:%6mm;padding-right:%6mm;text-align:%7%8%9%10}\n")
                    .arg(i)
                    .arg(QString(s.fontFamily).remove(QLatin1Char('\'')))
                    .arg(double(s.fontSize))
                    .arg(QString::fromLatin1(mm(m.lineSpacing)), QString::fromLatin1(cssColor(s.color)),
                         QString::fromLatin1(mm(s.paddingX)))
                    .arg(s.align == quint8(HAlign::Center)
                             ? QStringLiteral("center")
                             : (s.align == quint8(HAlign::Right) ? QStringLiteral("right") : QStringLiteral("left")))
                    .arg(s.bold ? QStringLiteral(";font-weight:bold") : QString())
                    .arg(s.italic ? QStringLiteral(";font-style:italic") : QString())
                    .arg(s.underline ? QStringLiteral(";text-decoration:underline") : QString());
    }
    head += QStringLiteral("</style>\n</head>\n<body>\n");
    const QByteArray headBytes = head.toUtf8();
    std::string out(headBytes.constData(), std::size_t(headBytes.size()));
    // flush() has to empty the string it is given: the same one is filled again for each page, so
    // text left in it would be written twice.
    flush(out);
    std::string texts;
    out.reserve(1 << 18);
    texts.reserve(1 << 18);
    // Fills and lines go straight into the SVG in `out`, while the paragraphs of the same items
    // gather in `texts` and follow after the closing svg tag. One pass over the items serves both,
    // and the later, positioned paragraphs lie over the drawing.
    for (const Page &page : report.pages) {
        std::string w, h;
        appendMm(w, page.width);
        appendMm(h, page.height);
        out += "<div class=\"page\" style=\"width:" + w + "mm;height:" + h + "mm\">\n";
        // The viewBox repeats the page's size in millimetres, so item coordinates need no scaling:
        // on a page 210 mm wide, x = 105 is the middle.
        out += "<svg width=\"" + w + "mm\" height=\"" + h + "mm\" viewBox=\"0 0 " + w + ' ' + h + "\">";
        texts.clear();
        for (const Item &it : page.items) {
            const ItemStyle &s = report.style(it.style);
            // A line item has no box: w and h are the offsets from its start to its end. It takes
            // neither fill nor text, and with a zero width it draws nothing.
            if (it.kind == Item::Kind::Line) {
                if (s.lineWidth > 0)
                    svgLine(out, it.x, it.y, it.x + it.w, it.y + it.h, s);
                continue;
            }
            if (qAlpha(s.fill) != 0) {
                out += "<rect x=\"";
                appendMm(out, it.x);
                out += "\" y=\"";
                appendMm(out, it.y);
                out += "\" width=\"";
                appendMm(out, it.w);
                out += "\" height=\"";
                appendMm(out, it.h);
                out += "\" fill=\"";
                appendColor(out, s.fill);
                out += "\"/>";
            }
            // SVG paints in document order, so the frame has to follow the item's own fill or the
            // fill would cover the inner half of its strokes.
            forEachFrameSide(it, s,
                             [&](double x1, double y1, double x2, double y2) { svgLine(out, x1, y1, x2, y2, s); });
            if (it.kind == Item::Kind::Text && !it.text.isEmpty()) {
                const double top = textTop(it, s, lineSpacing[it.style]);
                texts += "<p class=\"t s";
                char number[8];
                // to_chars() writes no terminating zero, so the length comes from the returned
                // pointer. A style number is 16 bits wide, at most 65535, and its five digits fit
                // the buffer.
                texts.append(number, std::size_t(std::to_chars(number, number + sizeof number, it.style).ptr - number));
                texts += "\" style=\"left:";
                appendMm(texts, it.x);
                texts += "mm;top:";
                appendMm(texts, it.y);
                texts += "mm;width:";
                appendMm(texts, it.w);
                texts += "mm;height:";
                appendMm(texts, it.h);
                texts += "mm;padding-top:";
                // CSS takes no negative padding, so a text that would start above its box starts
                // at the box's top edge instead.
                appendMm(texts, std::max(0.0, top));
                texts += "mm\">";
                appendEscaped(texts, it.text);
                texts += "</p>\n";
            }
        }
        out += "</svg>\n";
        out += texts;
        out += "</div>\n";
        flush(out);
    }
    out += "</body>\n</html>\n";
    flush(out);
}

} // namespace

QByteArray htmlDocument(const Prepared &report, const DocumentInfo &info)
{
    QByteArray all;
    // Collects the parts in memory, clearing each one once it is copied, as buildHtml() expects.
    buildHtml(report, info, [&all](std::string &part) {
        all.append(part.data(), qsizetype(part.size()));
        part.clear();
    });
    return all;
}

void writeHtml(const Prepared &report, const QString &path, const DocumentInfo &info)
{
    SafeFile::Writer file;
    if (!file.open(path))
        throw ReportError(file.errorText());
    // After a failed write the remaining parts are still built and cleared but no longer written.
    // The result is looked at once, after buildHtml() returns, and commit() is reached only if
    // every write succeeded.
    bool ok = true;
    buildHtml(report, info, [&file, &ok](std::string &part) {
        ok = ok && file.write(part.data(), qint64(part.size()));
        part.clear(); // keeps its room for the next page
    });
    if (!ok || !file.commit())
        throw ReportError(file.errorText());
}

} // namespace report
