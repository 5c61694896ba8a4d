// HTML: one block per page in millimetres, texts as positioned boxes, lines, frames and
// fills in an SVG drawing under them.

#include "report/ReportWriters.h"

#include "ground/SafeFile.h"
#include "report/ReportError.h"
#include "report/ReportTemplate.h"
#include "report/TextMeasure.h"

#include <functional>

namespace report
{

namespace
{

// Millimetres with two decimals ("12.50"), as QString::number(v, 'f', 2) writes them.
void appendMm(QByteArray &out, double v)
{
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
    return QStringLiteral("#%1").arg(c & 0xffffff, 6, 16, QLatin1Char('0')).toLatin1();
}

void appendColor(QByteArray &out, QRgb c)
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

void svgLine(QByteArray &out, double x1, double y1, double x2, double y2, const ItemStyle &s)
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

// The text escaped for HTML, its line breaks as <br>.
void appendEscaped(QByteArray &out, const QString &text)
{
    out += text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>")).toUtf8();
}

// Writes the document; `flush` takes the text written so far after the head and after every page.
void buildHtml(const Prepared &report, const DocumentInfo &info, const std::function<void(QByteArray &)> &flush)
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
    std::vector<double> lineSpacing(styles.size());
    for (std::size_t i = 0; i < styles.size(); ++i) {
        const ItemStyle &s = styles[i];
        const FontMetricsMm m = measure.metrics(s.fontFamily, s.bold, s.italic, s.fontSize);
        lineSpacing[i] = m.lineSpacing;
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
    QByteArray out = head.toUtf8();
    flush(out);
    QByteArray texts;
    for (const Page &page : report.pages) {
        const QByteArray w = mm(page.width), h = mm(page.height);
        out += "<div class=\"page\" style=\"width:" + w + "mm;height:" + h + "mm\">\n";
        out += "<svg width=\"" + w + "mm\" height=\"" + h + "mm\" viewBox=\"0 0 " + w + ' ' + h + "\">";
        texts.clear();
        for (const Item &it : page.items) {
            const ItemStyle &s = report.style(it.style);
            if (it.kind == Item::Kind::Line) {
                if (s.lineWidth > 0)
                    svgLine(out, it.x, it.y, it.x + it.w, it.y + it.h, s);
                continue;
            }
            if (qAlpha(s.fill) != 0) {
                out += "<rect x=\"" + mm(it.x) + "\" y=\"" + mm(it.y) + "\" width=\"" + mm(it.w) + "\" height=\"" +
                       mm(it.h) + "\" fill=\"" + cssColor(s.fill) + "\"/>";
            }
            forEachFrameSide(it, s,
                             [&](double x1, double y1, double x2, double y2) { svgLine(out, x1, y1, x2, y2, s); });
            if (it.kind == Item::Kind::Text && !it.text.isEmpty()) {
                const double top = textTop(it, s, lineSpacing[it.style]);
                texts += "<p class=\"t s" + QByteArray::number(it.style) + "\" style=\"left:";
                appendMm(texts, it.x);
                texts += "mm;top:";
                appendMm(texts, it.y);
                texts += "mm;width:";
                appendMm(texts, it.w);
                texts += "mm;height:";
                appendMm(texts, it.h);
                texts += "mm;padding-top:";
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
    buildHtml(report, info, [&all](QByteArray &part) {
        all += part;
        part.clear();
    });
    return all;
}

void writeHtml(const Prepared &report, const QString &path, const DocumentInfo &info)
{
    SafeFile::Writer file;
    if (!file.open(path))
        throw ReportError(file.errorText());
    bool ok = true;
    buildHtml(report, info, [&file, &ok](QByteArray &part) {
        ok = ok && file.write(part);
        part.clear();
    });
    if (!ok || !file.commit())
        throw ReportError(file.errorText());
}

} // namespace report
