#include "report/PagePainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace report
{

PagePainter::PagePainter(const Prepared &report) : m_report(report), m_scene(report, m_measure) {}

const QFont &PagePainter::fontFor(quint16 style, double scale)
{
    if (scale != m_fontScale) {
        m_fonts.assign(m_report.styles().size(), QFont());
        m_fontReady.assign(m_report.styles().size(), false);
        m_fontScale = scale;
    }
    if (!m_fontReady[style]) {
        const ItemStyle &s = m_report.style(style);
        m_fonts[style] = TextMeasure::makeFont(s.fontFamily, s.fontSize * scale, s.bold, s.italic, s.underline);
        m_fontReady[style] = true;
    }
    return m_fonts[style];
}

double PagePainter::stretchFor(quint16 style, const QPainter &p, double dpi)
{
    if (dpi != m_stretchDpi) {
        m_stretch.assign(m_report.styles().size(), -1.0);
        m_stretchDpi = dpi;
    }
    double &stretch = m_stretch[style];
    if (stretch < 0) {
        // A screen's font engine draws at whole pixel sizes: at the preview's 96 dpi an 8 pt
        // text is drawn 11 px high instead of 10.67, 3 % wider than the layout measured it, and
        // runs over its cell's frame. The text is scaled back to the measured width; at the
        // printer's resolution the difference is mostly too small to matter.
        static const QString sample = QStringLiteral("Оплата по счету № 1234 от 05.10.2015, НДС 18% ACEGikmoqsuwy");
        const ItemStyle &s = m_report.style(style);
        const double drawn = QFontMetricsF(p.font(), p.device()).horizontalAdvance(sample);
        const double measured = m_measure.width(s.fontFamily, s.bold, s.italic, s.fontSize, sample) * dpi / 25.4;
        stretch = drawn > 0 && std::abs(measured / drawn - 1.0) > 0.004 ? measured / drawn : 1.0;
    }
    return stretch;
}

void PagePainter::paint(QPainter &p, int pageIndex, double dpi)
{
    if (pageIndex < 0 || pageIndex >= int(m_report.pages.size()))
        return;
    const Page &page = m_report.pages[std::size_t(pageIndex)];
    const double k = dpi / 25.4; // device units per mm
    const int deviceDpi = p.device() ? p.device()->logicalDpiY() : 72;
    // Fonts are sized in points of the device; scaled so that a point is 1/72 of our inch.
    const double fontScale = deviceDpi > 0 ? dpi / deviceDpi : 1.0;

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);

    // Fills first, then texts, then every line and frame side on top.
    m_scene.forEachFill(page, [&](const Item &it, QRgb fill) {
        p.fillRect(QRectF(it.x * k, it.y * k, it.w * k, it.h * k), QColor::fromRgba(fill));
    });

    int currentFont = -1;
    double stretch = 1.0;
    QRgb currentColor = 0;
    bool colorSet = false;
    m_scene.forEachText(page, [&](const SceneText &t) {
        const ItemStyle &s = m_report.style(t.style);
        if (currentFont != t.style) {
            p.setFont(fontFor(t.style, fontScale));
            currentFont = t.style;
            stretch = stretchFor(t.style, p, dpi);
        }
        if (!colorSet || currentColor != s.color) {
            p.setPen(QColor::fromRgba(s.color));
            currentColor = s.color;
            colorSet = true;
        }
        if (stretch == 1.0) {
            p.drawText(QPointF(t.x * k, t.baseline * k), t.text.toString());
        } else {
            const QTransform saved = p.transform();
            p.translate(t.x * k, t.baseline * k);
            p.scale(stretch, 1.0);
            p.drawText(QPointF(0, 0), t.text.toString());
            p.setTransform(saved);
        }
    });

    for (const SceneStroke &stroke : m_scene.strokes(page)) {
        QPen pen(QColor::fromRgba(stroke.color));
        pen.setWidthF(stroke.width * k);
        pen.setCapStyle(stroke.squareCaps ? Qt::SquareCap : Qt::FlatCap);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        QPainterPath path;
        for (const auto &seg : stroke.segments) {
            path.moveTo(seg[0] * k, seg[1] * k);
            path.lineTo(seg[2] * k, seg[3] * k);
        }
        p.drawPath(path);
    }
    p.restore();
}

} // namespace report
