/*
 * Turns the items of a page into drawing steps in millimetres, which a caller asks for separately:
 * filled boxes, single lines of text with their baselines, and strokes grouped by pen. Fills and
 * texts are handed to a callback in item order, the texts placed with the shared TextMeasure.
 * Lines and frame sides pass through a LineSet, which sorts them by pen and direction and joins
 * the ones that touch. The strokes therefore come out in pen order, not in item order.
 */
#include "report/PageScene.h"

#include "report/ReportTemplate.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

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
        // Most segments in a row share the pen of the one before.
        const Pen key{s.color, s.lineWidth, frame};
        // Pen has only operator<, so two pens are equal when neither is less than the other. The
        // kept pointer stays good because a std::map does not move its entries when others are
        // added.
        if (!m_last || m_lastPen < key || key < m_lastPen) {
            m_last = &m_groups[key];
            m_lastPen = key;
        }
        Group &group = *m_last;
        if (std::abs(y1 - y2) < kSame) {
            // The ends are put in rising order, which joined() relies on; the direction of the
            // segment is lost. A segment shorter than kSame both ways also lands here.
            group.horizontal.push_back({round(y1), std::min(x1, x2), std::max(x1, x2)});
        } else if (std::abs(x1 - x2) < kSame) {
            group.vertical.push_back({round(x1), std::min(y1, y2), std::max(y1, y2)});
        } else {
            // Slanted segments keep their exact ends and are not joined.
            group.other.push_back({x1, y1, x2, y2});
        }
    }

    // To be called once, after the last add(): joined() sorts and shortens the groups in place.
    std::vector<SceneStroke> strokes()
    {
        std::vector<SceneStroke> out;
        out.reserve(m_groups.size());
        for (auto &[key, group] : m_groups) {
            SceneStroke s;
            s.color = key.color;
            s.width = double(key.width);
            s.squareCaps = key.frame;
            s.segments.reserve(group.horizontal.size() + group.vertical.size() + group.other.size());
            for (const Run &r : joined(group.horizontal))
                s.segments.push_back({r.from, r.at, r.to, r.at});
            for (const Run &r : joined(group.vertical))
                s.segments.push_back({r.at, r.from, r.at, r.to});
            for (const auto &o : group.other)
                s.segments.push_back(o);
            out.push_back(std::move(s));
        }
        return out;
    }

private:
    static constexpr double kSame = 0.005; // mm

    struct Pen {
        QRgb color;
        float width;
        // Part of the key because it decides the caps: a plain line is not merged with a frame
        // side of the same colour and width.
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

    // Snaps a position to a grid of kSame, so 10.003 becomes 10.005. Positions on the same grid
    // step give the identical double, which lets joined() compare them with ==.
    static double round(double v) { return std::round(v / kSame) * kSame; }

    // Sorts the runs and joins them where they continue each other, in place (the set is done
    // with them after this).
    static std::vector<Run> &joined(std::vector<Run> &runs)
    {
        std::sort(runs.begin(), runs.end(),
                  [](const Run &a, const Run &b) { return a.at != b.at ? a.at < b.at : a.from < b.from; });
        std::size_t n = 0;
        // The first n runs are the finished ones, and n does not pass the run being read. At one
        // position, 0–50, 50–80 and 90–100 become 0–80 and 90–100. The max() keeps the longer end
        // when a run lies inside the one before it.
        for (const Run &r : runs) {
            if (n > 0 && runs[n - 1].at == r.at && r.from <= runs[n - 1].to + kSame)
                runs[n - 1].to = std::max(runs[n - 1].to, r.to);
            else
                runs[n++] = r;
        }
        runs.resize(n);
        return runs;
    }

    std::map<Pen, Group> m_groups;
    Pen m_lastPen{};
    Group *m_last = nullptr;
};

} // namespace

// Both are kept by reference and have to outlive the scene.
PageScene::PageScene(const Prepared &report, TextMeasure &measure) : m_report(report), m_measure(measure) {}

void PageScene::forEachFill(const Page &page, const std::function<void(const Item &, QRgb)> &fill) const
{
    for (const Item &it : page.items) {
        if (it.kind == Item::Kind::Line)
            continue;
        const ItemStyle &s = m_report.style(it.style);
        if (qAlpha(s.fill) != 0)
            fill(it, s.fill);
    }
}

void PageScene::forEachText(const Page &page, const std::function<void(const SceneText &)> &text) const
{
    for (const Item &it : page.items) {
        if (it.kind != Item::Kind::Text || it.text.isEmpty())
            continue;
        const ItemStyle &s = m_report.style(it.style);
        const FontMetricsMm m = m_measure.metrics(s.fontFamily, s.bold, s.italic, s.fontSize);
        const double top = it.y + textTop(it, s, m.lineSpacing);
        const QStringView all(it.text);
        qsizetype start = 0;
        for (int i = 0; start <= all.size(); ++i) {
            qsizetype end = all.indexOf(QLatin1Char('\n'), start);
            if (end < 0)
                end = all.size();
            const QStringView line = all.mid(start, end - start);
            start = end + 1;
            if (line.isEmpty())
                continue;
            double x = it.x + s.paddingX;
            if (s.align != quint8(HAlign::Left)) {
                const double w = m_measure.width(s.fontFamily, s.bold, s.italic, s.fontSize, line);
                x = s.align == quint8(HAlign::Right) ? it.x + it.w - s.paddingX - w : it.x + (it.w - w) / 2;
            }
            text(SceneText{it.style, x, top + i * m.lineSpacing + m.ascent, line});
        }
    }
}

std::vector<SceneStroke> PageScene::strokes(const Page &page) const
{
    LineSet lines;
    for (const Item &it : page.items) {
        const ItemStyle &s = m_report.style(it.style);
        if (s.lineWidth <= 0)
            continue;
        if (it.kind == Item::Kind::Line) {
            lines.add(s, false, it.x, it.y, double(it.x) + it.w, double(it.y) + it.h);
        } else if (s.frame) {
            forEachFrameSide(it, s,
                             [&](double x1, double y1, double x2, double y2) { lines.add(s, true, x1, y1, x2, y2); });
        }
    }
    return lines.strokes();
}

} // namespace report
