// RTF: every text is a text box and every line a line shape, placed on its page; each page
// is a section of its own with the page's size. Word processors show it as the preview does.

#include "report/ReportWriters.h"

#include "ground/SafeFile.h"
#include "report/ReportError.h"
#include "report/ReportTemplate.h"
#include "report/TextMeasure.h"

#include <QHash>

#include <cmath>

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

// Text for RTF: ASCII as it stands (with \ { } escaped), everything else as \uN?.
void appendText(QByteArray &out, QStringView text)
{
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

class RtfBuilder
{
public:
    RtfBuilder(const Prepared &r, const DocumentInfo &info) : m_r(r), m_info(info) {}

    QByteArray build()
    {
        // Fonts and colours first: their tables come before the text.
        for (const ItemStyle &s : m_r.styles()) {
            if (!m_fonts.contains(s.fontFamily) && !s.fontFamily.isEmpty())
                m_fonts.insert(s.fontFamily, int(m_fonts.size()));
            colorIndex(s.color);
        }
        QByteArray body;
        for (std::size_t i = 0; i < m_r.pages.size(); ++i)
            writePage(body, m_r.pages[i], i + 1 == m_r.pages.size());

        QByteArray out;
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
        out += body;
        out += "}\n";
        return out;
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
        const QStringList parts = it.text.split(QLatin1Char('\n'));
        for (int i = 0; i < parts.size(); ++i) {
            if (i > 0)
                out += "\\line ";
            appendText(out, parts[i]);
        }
        out += "\\par}";
    }

    void writePage(QByteArray &out, const Page &page, bool last)
    {
        const bool landscape = page.width > page.height;
        out += "\\sectd\\sbkpage\\pgwsxn" + QByteArray::number(twips(page.width)) + "\\pghsxn" +
               QByteArray::number(twips(page.height)) +
               "\\marglsxn567\\margrsxn567\\margtsxn567\\margbsxn567\\headery0\\footery0";
        if (landscape)
            out += "\\lndscpsxn";
        out += "\n\\pard\\plain\\fs2 ";
        for (const Item &it : page.items) {
            const ItemStyle &s = m_r.style(it.style);
            if (it.kind == Item::Kind::Line) {
                if (s.lineWidth > 0)
                    line(out, it.x, it.y, it.x + it.w, it.y + it.h, s);
            } else {
                box(out, it, s);
            }
        }
        out += "\\par\n";
        if (!last)
            out += "\\sect\n";
    }

    const Prepared &m_r;
    const DocumentInfo &m_info;
    TextMeasure m_measure;
    QHash<QString, int> m_fonts;
    QList<QRgb> m_colors;
    int m_z = 0;
};

} // namespace

QByteArray rtfDocument(const Prepared &report, const DocumentInfo &info)
{
    return RtfBuilder(report, info).build();
}

void writeRtf(const Prepared &report, const QString &path, const DocumentInfo &info)
{
    QString error;
    if (!SafeFile::replace(path, rtfDocument(report, info), &error))
        throw ReportError(error);
}

} // namespace report
