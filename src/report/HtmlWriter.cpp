// HTML: one block per page in millimetres, texts as positioned boxes, lines, frames and
// fills in an SVG drawing under them.

#include "report/ReportWriters.h"

#include "ground/SafeFile.h"
#include "report/ReportError.h"
#include "report/ReportTemplate.h"
#include "report/TextMeasure.h"

namespace report
{

namespace
{

QString mm(double v)
{
    return QString::number(v, 'f', 2);
}

QString cssColor(QRgb c)
{
    return QStringLiteral("#%1").arg(c & 0xffffff, 6, 16, QLatin1Char('0'));
}

void svgLine(QString &out, double x1, double y1, double x2, double y2, const ItemStyle &s)
{
    out += QStringLiteral("<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"/>")
               .arg(mm(x1), mm(y1), mm(x2), mm(y2), cssColor(s.color), mm(s.lineWidth));
}

} // namespace

QByteArray htmlDocument(const Prepared &report, const DocumentInfo &info)
{
    TextMeasure measure;
    QString out;
    out += QStringLiteral("<!DOCTYPE html>\n<html lang=\"ru\">\n<head>\n<meta charset=\"utf-8\">\n<title>");
    out += (info.title.isEmpty() ? report.title : info.title).toHtmlEscaped();
    out += QStringLiteral("</title>\n");
    if (!info.creator.isEmpty())
        out += QStringLiteral("<meta name=\"generator\" content=\"%1\">\n").arg(info.creator.toHtmlEscaped());
    out += QStringLiteral(
        "<style>\n"
        "body{background:#808080;margin:0;padding:4mm}\n"
        ".page{position:relative;background:#fff;margin:0 auto 4mm auto;overflow:hidden;page-break-after:always}\n"
        ".page svg{position:absolute;left:0;top:0}\n"
        ".t{position:absolute;box-sizing:border-box;white-space:pre;overflow:hidden;margin:0}\n"
        "@media print{body{background:none;padding:0}.page{margin:0}}\n");
    const auto &styles = report.styles();
    for (std::size_t i = 0; i < styles.size(); ++i) {
        const ItemStyle &s = styles[i];
        const FontMetricsMm m = measure.metrics(s.fontFamily, s.bold, s.italic, s.fontSize);
        out += QStringLiteral(".s%1{font-family:'%2',sans-serif;font-size:%3pt;line-height:%4mm;color:%5;"
                              "padding-left:%6mm;padding-right:%6mm;text-align:%7%8%9%10}\n")
                   .arg(i)
                   .arg(QString(s.fontFamily).remove(QLatin1Char('\'')))
                   .arg(double(s.fontSize))
                   .arg(mm(m.lineSpacing), cssColor(s.color), mm(s.paddingX))
                   .arg(s.align == quint8(HAlign::Center)
                            ? QStringLiteral("center")
                            : (s.align == quint8(HAlign::Right) ? QStringLiteral("right") : QStringLiteral("left")))
                   .arg(s.bold ? QStringLiteral(";font-weight:bold") : QString())
                   .arg(s.italic ? QStringLiteral(";font-style:italic") : QString())
                   .arg(s.underline ? QStringLiteral(";text-decoration:underline") : QString());
    }
    out += QStringLiteral("</style>\n</head>\n<body>\n");
    for (const Page &page : report.pages) {
        out += QStringLiteral("<div class=\"page\" style=\"width:%1mm;height:%2mm\">\n")
                   .arg(mm(page.width), mm(page.height));
        out += QStringLiteral("<svg width=\"%1mm\" height=\"%2mm\" viewBox=\"0 0 %1 %2\">")
                   .arg(mm(page.width), mm(page.height));
        QString texts;
        for (const Item &it : page.items) {
            const ItemStyle &s = report.style(it.style);
            if (it.kind == Item::Kind::Line) {
                if (s.lineWidth > 0)
                    svgLine(out, it.x, it.y, it.x + it.w, it.y + it.h, s);
                continue;
            }
            if (qAlpha(s.fill) != 0)
                out += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" fill=\"%5\"/>")
                           .arg(mm(it.x), mm(it.y), mm(it.w), mm(it.h), cssColor(s.fill));
            forEachFrameSide(it, s,
                             [&](double x1, double y1, double x2, double y2) { svgLine(out, x1, y1, x2, y2, s); });
            if (it.kind == Item::Kind::Text && !it.text.isEmpty()) {
                const FontMetricsMm m = measure.metrics(s.fontFamily, s.bold, s.italic, s.fontSize);
                const double top = textTop(it, s, m.lineSpacing);
                texts += QStringLiteral("<p class=\"t s%1\" style=\"left:%2mm;top:%3mm;width:%4mm;height:%5mm;"
                                        "padding-top:%6mm\">")
                             .arg(it.style)
                             .arg(mm(it.x), mm(it.y), mm(it.w), mm(it.h), mm(std::max(0.0, top)));
                texts += it.text.toHtmlEscaped().replace(QLatin1Char('\n'), QStringLiteral("<br>"));
                texts += QStringLiteral("</p>\n");
            }
        }
        out += QStringLiteral("</svg>\n");
        out += texts;
        out += QStringLiteral("</div>\n");
    }
    out += QStringLiteral("</body>\n</html>\n");
    return out.toUtf8();
}

void writeHtml(const Prepared &report, const QString &path, const DocumentInfo &info)
{
    QString error;
    if (!SafeFile::replace(path, htmlDocument(report, info), &error))
        throw ReportError(error);
}

} // namespace report
