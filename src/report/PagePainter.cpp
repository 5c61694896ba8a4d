#include "report/PagePainter.h"

#include "report/ReportError.h"
#include "report/ReportTemplate.h"

#include <QSaveFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <algorithm>

namespace report
{

PagePainter::PagePainter(const Prepared &report) : report_(report) {}

const QFont &PagePainter::fontFor(quint16 style, double scale)
{
    if (scale != fontScale_) {
        fonts_.assign(report_.styles().size(), QFont());
        fontReady_.assign(report_.styles().size(), false);
        fontScale_ = scale;
    }
    if (!fontReady_[style]) {
        const ItemStyle &s = report_.style(style);
        fonts_[style] = TextMeasure::makeFont(s.fontFamily, s.fontSize * scale, s.bold, s.italic, s.underline);
        fontReady_[style] = true;
    }
    return fonts_[style];
}

void PagePainter::paint(QPainter &p, int pageIndex, double dpi)
{
    if (pageIndex < 0 || pageIndex >= int(report_.pages.size()))
        return;
    const Page &page = report_.pages[std::size_t(pageIndex)];
    const double k = dpi / 25.4; // device units per mm
    const int deviceDpi = p.device() ? p.device()->logicalDpiY() : 72;
    // Fonts are sized in points of the device; scaled so that a point is 1/72 of our inch.
    const double fontScale = deviceDpi > 0 ? dpi / deviceDpi : 1.0;

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    int currentFont = -1;
    auto pen = [&](const ItemStyle &s) {
        QPen result(QColor::fromRgba(s.color));
        result.setWidthF(std::max(0.0, double(s.lineWidth) * k));
        result.setCapStyle(Qt::SquareCap);
        return result;
    };
    for (const Item &it : page.items) {
        const ItemStyle &s = report_.style(it.style);
        const QRectF box(it.x * k, it.y * k, it.w * k, it.h * k);
        switch (it.kind) {
        case Item::Kind::Line: {
            if (s.lineWidth <= 0)
                break;
            QPen pn = pen(s);
            pn.setCapStyle(Qt::FlatCap);
            p.setPen(pn);
            p.drawLine(QPointF(it.x * k, it.y * k), QPointF((it.x + it.w) * k, (it.y + it.h) * k));
            break;
        }
        case Item::Kind::Rect:
        case Item::Kind::Text: {
            if (qAlpha(s.fill) != 0)
                p.fillRect(box, QColor::fromRgba(s.fill));
            if (it.kind == Item::Kind::Text && !it.text.isEmpty()) {
                if (currentFont != it.style) {
                    p.setFont(fontFor(it.style, fontScale));
                    currentFont = it.style;
                }
                p.setPen(QColor::fromRgba(s.color));
                const FontMetricsMm m = measure_.metrics(s.fontFamily, s.bold, s.italic, s.fontSize);
                const QStringList lines = it.text.split(QLatin1Char('\n'));
                const double top = it.y + textTop(it, s, m.lineSpacing);
                for (int i = 0; i < lines.size(); ++i) {
                    const QString &line = lines[i];
                    if (line.isEmpty())
                        continue;
                    double x = it.x + s.paddingX;
                    if (s.align != quint8(HAlign::Left)) {
                        const double w = measure_.width(s.fontFamily, s.bold, s.italic, s.fontSize, line);
                        x = s.align == quint8(HAlign::Right) ? it.x + it.w - s.paddingX - w : it.x + (it.w - w) / 2;
                    }
                    const double baseline = top + i * m.lineSpacing + m.ascent;
                    p.drawText(QPointF(x * k, baseline * k), line);
                }
            }
            if (s.frame && s.lineWidth > 0) {
                p.setPen(pen(s));
                forEachFrameSide(it, s, [&](double x1, double y1, double x2, double y2) {
                    p.drawLine(QPointF(x1 * k, y1 * k), QPointF(x2 * k, y2 * k));
                });
            }
            break;
        }
        }
    }
    p.restore();
}

namespace
{
QPageLayout layoutFor(const Page &page)
{
    const bool landscape = page.width > page.height;
    const QSizeF portrait(std::min(page.width, page.height), std::max(page.width, page.height));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}
} // namespace

void writePdf(const Prepared &report, const QString &path, const PdfInfo &info)
{
    // Written to a temporary file that replaces the target only when the whole PDF is there.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw ReportError(QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString()));
    {
        QPdfWriter writer(&file);
        writer.setResolution(1200);
        writer.setCreator(info.creator);
        writer.setTitle(info.title.isEmpty() ? report.title : info.title);
        if (!report.pages.empty())
            writer.setPageLayout(layoutFor(report.pages.front()));
        QPainter painter;
        if (!painter.begin(&writer))
            throw ReportError(QStringLiteral("Не удалось записать файл %1").arg(path));
        PagePainter pp(report);
        for (std::size_t i = 0; i < report.pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(layoutFor(report.pages[i]));
                writer.newPage();
            }
            pp.paint(painter, int(i), writer.resolution());
        }
        painter.end();
    }
    if (!file.commit())
        throw ReportError(QStringLiteral("Не удалось записать файл %1: %2").arg(path, file.errorString()));
}

} // namespace report
