/*
 * Measures text and breaks it into lines from cached font metrics. Each combination of family,
 * bold and italic is measured once at a large reference size and kept in ems, so one cache entry
 * answers for every point size. Public calls look the face up, then either scale ems to
 * millimetres or turn the box width into ems and compare there. The last face used is remembered
 * between calls, so even a measuring call changes the object's state.
 */
#include "report/TextMeasure.h"

#include <QFontMetricsF>

#include <cmath>

namespace report
{

namespace
{
// Metrics are taken at this pixel size and scaled: large enough that rounding does not show.
constexpr int kReferencePixels = 1000;
// An inch is 25.4 mm and 72 points, so a 10 pt em is about 3.528 mm and a character 0.5 em wide
// takes about 1.764 mm.
constexpr double kMmPerPoint = 25.4 / 72.0;
// Characters whose advances are kept in a table: Latin, Latin-1, Cyrillic.
constexpr int kTableSize = 0x500;
} // namespace

// Metrics of one face, all divided by the reference pixel size so that they hold for any font
// size. Advances are measured on first use and then kept.
struct TextMeasure::FaceCache {
    explicit FaceCache(const QFont &f) : font(f), fm(f)
    {
        // A negative advance marks a character not measured yet; zero cannot, because a character
        // may really have no width.
        advances.assign(kTableSize, -1.0);
        ascent = fm.ascent() / kReferencePixels;
        descent = fm.descent() / kReferencePixels;
        lineSpacing = fm.lineSpacing() / kReferencePixels;
    }

    // The advance of one character in ems.
    double advance(QChar c)
    {
        const ushort u = c.unicode();
        if (u < kTableSize) {
            double &a = advances[u];
            if (a < 0)
                a = fm.horizontalAdvance(c) / kReferencePixels;
            return a;
        }
        const auto it = others.constFind(u);
        if (it != others.constEnd())
            return *it;
        const double a = fm.horizontalAdvance(c) / kReferencePixels;
        others.insert(u, a);
        return a;
    }

    double width(QStringView s)
    {
        double w = 0;
        for (const QChar c : s)
            w += advance(c);
        return w;
    }

    QFont font;
    QFontMetricsF fm;
    std::vector<double> advances;
    QHash<ushort, double> others;
    double ascent, descent, lineSpacing; // ems
};

TextMeasure::TextMeasure() = default;
TextMeasure::~TextMeasure() = default;

QFont TextMeasure::makeFont(const QString &family, double pointSize, bool bold, bool italic, bool underline)
{
    QFont f(family);
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    // With kerning an advance would depend on the neighbouring character, and the sums of single
    // advances in FaceCache would no longer be the text's width.
    f.setKerning(false);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setStyleStrategy(QFont::StyleStrategy(QFont::PreferNoShaping | QFont::PreferOutline));
    return f;
}

TextMeasure::FaceCache &TextMeasure::face(const QString &family, bool bold, bool italic)
{
    // The pointer stays good while the hash grows, since the hash holds shared pointers and
    // entries are not removed.
    if (m_last && bold == m_lastBold && italic == m_lastItalic && family == m_lastFamily)
        return *m_last;
    // The two flag characters always end the key, so different faces cannot share one: bold Arial
    // gives "Arialb-".
    QString key = family;
    key += bold ? QLatin1Char('b') : QLatin1Char('-');
    key += italic ? QLatin1Char('i') : QLatin1Char('-');
    auto it = m_faces.find(key);
    if (it == m_faces.end()) {
        QFont f = makeFont(family, 10, bold, italic, false);
        // Replaces the 10 points given above; only the reference pixel size counts here.
        f.setPixelSize(kReferencePixels);
        it = m_faces.insert(key, std::make_shared<FaceCache>(f));
    }
    m_lastFamily = family;
    m_lastBold = bold;
    m_lastItalic = italic;
    m_last = it->get();
    return *m_last;
}

double TextMeasure::width(const QString &family, bool bold, bool italic, double pointSize, QStringView text)
{
    return face(family, bold, italic).width(text) * pointSize * kMmPerPoint;
}

FontMetricsMm TextMeasure::metrics(const QString &family, bool bold, bool italic, double pointSize)
{
    FaceCache &f = face(family, bold, italic);
    const double em = pointSize * kMmPerPoint;
    // The values are positional and must follow the field order of FontMetricsMm.
    return {f.ascent * em, f.descent * em, f.lineSpacing * em};
}

bool TextMeasure::staysOneLine(const QString &text, const QString &family, bool bold, bool italic, double pointSize,
                               double widthMm, bool wrap)
{
    // A closing carriage return also rules the text out, because breakLines() chops it and the
    // line would differ from the text.
    if (text.contains(QLatin1Char('\n')) || text.endsWith(QLatin1Char('\r')))
        return false;
    if (!wrap)
        return true;
    FaceCache &f = face(family, bold, italic);
    const double em = pointSize * kMmPerPoint;
    // As breakLines() compares.
    return f.width(text) <= widthMm / em + 1e-6;
}

QStringList TextMeasure::breakLines(const QString &text, const QString &family, bool bold, bool italic,
                                    double pointSize, double widthMm, bool wrap)
{
    QStringList lines;
    FaceCache &f = face(family, bold, italic);
    const double em = pointSize * kMmPerPoint;
    // Widths in ems from here on; a hair of slack so that a text measured exactly as wide as
    // its box stays on one line.
    const double limit = widthMm / em + 1e-6;
    const QStringView all(text);
    qsizetype start = 0;
    // The comparison includes the end, so an empty text yields one empty line and "a\n" yields "a"
    // and an empty line.
    while (start <= all.size()) {
        qsizetype end = all.indexOf(QLatin1Char('\n'), start);
        if (end < 0)
            end = all.size();
        QStringView para = all.mid(start, end - start);
        if (para.endsWith(QLatin1Char('\r')))
            para.chop(1);
        if (!wrap || f.width(para) <= limit) {
            // The whole text on one line is the text itself, not a copy.
            lines << (para.size() == text.size() ? text : para.toString());
        } else {
            // Greedy breaking between words.
            const qsizetype linesBefore = lines.size();
            QString line;
            double lineW = 0;
            bool lineStarted = false;
            bool paraStart = true;
            qsizetype i = 0;
            const qsizetype n = para.size();
            // Overwrites the current line, so a line already begun must be stored before the call.
            // With a limit of 10 ems, a word of 23 characters of 1 em each stores two pieces of 10
            // and leaves 3 as the open line.
            auto cutWord = [&](QStringView word) {
                // A word longer than the line is cut where it reaches the edge; its last piece
                // starts the next line.
                qsizetype k = 0;
                while (k < word.size()) {
                    double w = 0;
                    qsizetype m = k;
                    // The first character is taken even when it alone is wider than the limit;
                    // otherwise the loop would never advance.
                    while (m < word.size() && (m == k || w + f.advance(word[m]) <= limit)) {
                        w += f.advance(word[m]);
                        ++m;
                    }
                    if (m < word.size()) {
                        lines << word.mid(k, m - k).toString();
                    } else {
                        line = word.mid(k, m - k).toString();
                        lineW = w;
                        lineStarted = true;
                    }
                    k = m;
                }
            };
            // Each pass takes a run of blanks and the word after it.
            while (i < n) {
                qsizetype sp = i;
                while (sp < n && para[sp] == QLatin1Char(' '))
                    ++sp;
                qsizetype we = sp;
                while (we < n && para[we] != QLatin1Char(' '))
                    ++we;
                const QStringView spaces = para.mid(i, sp - i);
                const QStringView word = para.mid(sp, we - sp);
                i = we;
                if (word.isEmpty())
                    break; // blanks at the end
                const double spW = f.width(spaces);
                const double wordW = f.width(word);
                if (!lineStarted) {
                    // Only the paragraph's first line keeps its indent.
                    const double leadW = paraStart ? spW : 0;
                    const QStringView lead = paraStart ? spaces : QStringView();
                    paraStart = false;
                    if (leadW + wordW <= limit) {
                        line = lead.toString() + word.toString();
                        lineW = leadW + wordW;
                        lineStarted = true;
                    } else {
                        // The indent is dropped here. With a limit of 10, an indent of 4 and a
                        // word of 8 do not fit together, so the word stands whole on the line
                        // without its indent.
                        cutWord(word);
                    }
                    continue;
                }
                // With a limit of 10, a line of 6 and a blank of 1 still take a word of 3, but a
                // word of 4 starts a new line.
                if (lineW + spW + wordW <= limit) {
                    line += spaces;
                    line += word;
                    lineW += spW + wordW;
                    continue;
                }
                lines << line;
                line.clear();
                lineW = 0;
                lineStarted = false;
                if (wordW <= limit) {
                    line = word.toString();
                    lineW = wordW;
                    lineStarted = true;
                } else {
                    cutWord(word);
                }
            }
            // A paragraph of blanks wider than the box starts no line; it still gives one empty
            // line, so it keeps its place in the text.
            if (lineStarted || lines.size() == linesBefore)
                lines << line;
        }
        start = end + 1;
        if (end == all.size())
            break;
    }
    return lines;
}

} // namespace report
