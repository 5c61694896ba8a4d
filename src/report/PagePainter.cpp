#include "report/PagePainter.h"

#include "report/ReportError.h"
#include "report/ReportTemplate.h"

#include <QSaveFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>

#include <algorithm>
#ifdef __GLIBC__
#include <malloc.h>
#endif
#include <array>
#include <cmath>
#include <map>
#include <tuple>
#include <vector>

namespace report
{

namespace
{

// Line segments gathered by pen and joined where they continue each other.
class LineSet
{
public:
    void add(const ItemStyle &s, bool frame, double x1, double y1, double x2, double y2)
    {
        Pen key{s.color, s.lineWidth, frame};
        auto &group = groups_[key];
        if (std::abs(y1 - y2) < kSame) {
            group.horizontal.push_back({round(y1), std::min(x1, x2), std::max(x1, x2)});
        } else if (std::abs(x1 - x2) < kSame) {
            group.vertical.push_back({round(x1), std::min(y1, y2), std::max(y1, y2)});
        } else {
            group.other.push_back({x1, y1, x2, y2});
        }
    }

    void stroke(QPainter &p, double k)
    {
        for (auto &[key, group] : groups_) {
            QPen pen(QColor::fromRgba(key.color));
            pen.setWidthF(double(key.width) * k);
            // Frame sides meet at the corners; plain lines end where they end.
            pen.setCapStyle(key.frame ? Qt::SquareCap : Qt::FlatCap);
            p.setPen(pen);
            p.setBrush(Qt::NoBrush);
            QPainterPath path;
            for (const Run &r : joined(group.horizontal)) {
                path.moveTo(r.from * k, r.at * k);
                path.lineTo(r.to * k, r.at * k);
            }
            for (const Run &r : joined(group.vertical)) {
                path.moveTo(r.at * k, r.from * k);
                path.lineTo(r.at * k, r.to * k);
            }
            for (const auto &o : group.other) {
                path.moveTo(o[0] * k, o[1] * k);
                path.lineTo(o[2] * k, o[3] * k);
            }
            p.drawPath(path);
        }
    }

private:
    static constexpr double kSame = 0.005; // mm

    struct Pen {
        QRgb color;
        float width;
        bool frame;
        bool operator<(const Pen &o) const
        {
            return std::tie(color, width, frame) < std::tie(o.color, o.width, o.frame);
        }
    };
    // A segment on one line: the line's position and the run along it.
    struct Run {
        double at, from, to;
    };
    struct Group {
        std::vector<Run> horizontal, vertical;
        std::vector<std::array<double, 4>> other;
    };

    static double round(double v) { return std::round(v / kSame) * kSame; }

    static std::vector<Run> joined(std::vector<Run> runs)
    {
        std::sort(runs.begin(), runs.end(),
                  [](const Run &a, const Run &b) { return a.at != b.at ? a.at < b.at : a.from < b.from; });
        std::vector<Run> out;
        for (const Run &r : runs) {
            if (!out.empty() && out.back().at == r.at && r.from <= out.back().to + kSame)
                out.back().to = std::max(out.back().to, r.to);
            else
                out.push_back(r);
        }
        return out;
    }

    std::map<Pen, Group> groups_;
};

} // namespace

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

    // Fills first, then texts, then every line and frame side on top. Lines are gathered by pen
    // and joined where they continue each other (the shared sides of table cells, the columns
    // of consecutive rows), so that a page of a table is a few long strokes, not hundreds of
    // short ones: the same picture, a fraction of the drawing work and of the PDF.
    for (const Item &it : page.items) {
        if (it.kind == Item::Kind::Line)
            continue;
        const ItemStyle &s = report_.style(it.style);
        if (qAlpha(s.fill) != 0)
            p.fillRect(QRectF(it.x * k, it.y * k, it.w * k, it.h * k), QColor::fromRgba(s.fill));
    }

    int currentFont = -1;
    QRgb currentColor = 0;
    bool colorSet = false;
    for (const Item &it : page.items) {
        if (it.kind != Item::Kind::Text || it.text.isEmpty())
            continue;
        const ItemStyle &s = report_.style(it.style);
        if (currentFont != it.style) {
            p.setFont(fontFor(it.style, fontScale));
            currentFont = it.style;
        }
        if (!colorSet || currentColor != s.color) {
            p.setPen(QColor::fromRgba(s.color));
            currentColor = s.color;
            colorSet = true;
        }
        const FontMetricsMm m = measure_.metrics(s.fontFamily, s.bold, s.italic, s.fontSize);
        const double top = it.y + textTop(it, s, m.lineSpacing);
        qsizetype start = 0;
        for (int i = 0; start <= it.text.size(); ++i) {
            qsizetype end = it.text.indexOf(QLatin1Char('\n'), start);
            if (end < 0)
                end = it.text.size();
            const QString line = it.text.mid(start, end - start);
            start = end + 1;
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

    LineSet lines;
    for (const Item &it : page.items) {
        const ItemStyle &s = report_.style(it.style);
        if (s.lineWidth <= 0)
            continue;
        if (it.kind == Item::Kind::Line) {
            lines.add(s, false, it.x, it.y, double(it.x) + it.w, double(it.y) + it.h);
        } else if (s.frame) {
            forEachFrameSide(it, s,
                             [&](double x1, double y1, double x2, double y2) { lines.add(s, true, x1, y1, x2, y2); });
        }
    }
    lines.stroke(p, k);
    p.restore();
}

namespace
{
// The PDF writer builds every page in a buffer of its own and frees it; handing that memory
// back to the system after each page and asking for it again costs more than drawing the
// page. Where the C library allows, freed memory stays with the process.
void KeepFreedMemory()
{
#ifdef __GLIBC__
    static const bool done = [] {
        mallopt(M_TRIM_THRESHOLD, 256 * 1024 * 1024);
        mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);
        return true;
    }();
    (void)done;
#endif
}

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
    KeepFreedMemory();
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
