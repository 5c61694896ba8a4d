#pragma once

// One font face of a PDF file: the glyphs of the texts drawn with it (two bytes a glyph, the
// face's own glyph numbers), and at the end the face embedded as a TrueType subset holding only
// the glyphs used, their widths and the map back to Unicode that text extraction reads.

#include <QByteArray>
#include <QFont>
#include <QHash>
#include <QRawFont>
#include <QStringView>

#include <functional>
#include <vector>

namespace report
{

class PdfFont
{
public:
    explicit PdfFont(const QFont &font);

    // Appends the text's glyph numbers as a PDF hex string ("<0024002F>") and remembers them.
    void appendText(QStringView text, QByteArray &out);

    // Underline position below the baseline and thickness, in ems.
    double underlinePosition() const { return m_underlinePosition; }
    double underlineThickness() const { return m_underlineThickness; }

    // Writes the font's objects. `fontId` is the Type0 font the pages refer to; `newId` hands
    // out the numbers of the objects the font needs besides; `object(id, body)` writes one.
    void write(int fontId, const std::function<int()> &newId,
               const std::function<void(int, const QByteArray &)> &object,
               const std::function<void(int, const QByteArray &, const QByteArray &)> &stream) const;

    // The embedded file: the face's tables with the outlines of the glyphs drawn so far.
    QByteArray fontFile() const { return subset(); }

private:
    quint32 glyphOf(char16_t c);
    QByteArray subset() const;
    QByteArray baseName() const;

    QRawFont m_raw;
    bool m_italic = false;
    int m_unitsPerEm = 1000;
    double m_underlinePosition = 0.1;
    double m_underlineThickness = 0.05;
    std::vector<quint32> m_latin; // glyph of each character below 0x500, 0xffffffff: not yet asked
    QHash<char16_t, quint32> m_others;
    std::vector<char16_t> m_unicodeOf; // by glyph: the first character drawn with it, 0: unused
};

} // namespace report
