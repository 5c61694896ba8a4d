#pragma once

// Font metrics in millimetres and the breaking of texts into lines, shared by the layout and
// the painter so that what is measured is what is drawn. Fonts are used without hinting and
// without kerning or ligatures: then a text's width is the sum of its characters' advances,
// grows exactly with the font size and is the same on screen, on paper and in a PDF.
//
// Needs a QGuiApplication (the font database); radur-cli starts one on the offscreen platform.

#include <QFont>
#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace report
{

struct FontMetricsMm {
    double ascent = 0;
    double descent = 0;
    double lineSpacing = 0;
};

class TextMeasure
{
public:
    TextMeasure();
    ~TextMeasure();

    // The font as the painter uses it: the family (Arial, Times New Roman and Courier New find
    // their metric twins through the system's font substitution), the size in points.
    static QFont makeFont(const QString &family, double pointSize, bool bold, bool italic, bool underline);

    double width(const QString &family, bool bold, bool italic, double pointSize, QStringView text);
    FontMetricsMm metrics(const QString &family, bool bold, bool italic, double pointSize);

    // The text broken into lines no wider than `widthMm`: at '\n', and (when `wrap`) between
    // words, or inside a word longer than a line. Blanks inside a line stay as written; the
    // blanks where a line breaks are dropped.
    // Whether breakLines() would give the text back as its one line: no line break in it, and
    // (when `wrap`) no wider than `widthMm`. Cheaper than breaking it.
    bool staysOneLine(const QString &text, const QString &family, bool bold, bool italic, double pointSize,
                      double widthMm, bool wrap);
    QStringList breakLines(const QString &text, const QString &family, bool bold, bool italic, double pointSize,
                           double widthMm, bool wrap);

private:
    struct FaceCache;
    FaceCache &face(const QString &family, bool bold, bool italic);

    QHash<QString, std::shared_ptr<FaceCache>> m_faces;
    // The last face asked for: most texts of a report share one font, and it is found again
    // without making its key.
    QString m_lastFamily;
    bool m_lastBold = false, m_lastItalic = false;
    FaceCache *m_last = nullptr;
};

} // namespace report
