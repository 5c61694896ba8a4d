/*
 * Turns characters into glyph numbers while pages are written, and afterwards builds the font
 * objects that make those numbers readable. appendText looks up each character through glyphOf,
 * which records in m_unicodeOf the glyph and the first character that led to it. The subset, the
 * widths, the name tag and the Unicode map are all derived from that table, so write has to follow
 * the last appendText: a glyph recorded later would have no outline or width in the file.
 */
#include "report/PdfFont.h"

#include <QSet>
#include <QtEndian>

#include <algorithm>
#include <cmath>
#include <map>

namespace report
{

namespace
{

// Marks a cache slot not yet asked. It cannot clash with a stored answer, since glyphOf stores at
// most 0xffff, and it differs from 0, the remembered answer for a character without a glyph.
constexpr quint32 kUnknown = 0xffffffffu;
constexpr int kTableSize = 0x500; // Latin, Latin-1, Cyrillic

// Font tables are big-endian. A read past the end yields 0, so a missing or short table gives
// zeros.
quint16 u16(const QByteArray &b, qsizetype at)
{
    return at + 2 <= b.size() ? qFromBigEndian<quint16>(b.constData() + at) : 0;
}

quint32 u32(const QByteArray &b, qsizetype at)
{
    return at + 4 <= b.size() ? qFromBigEndian<quint32>(b.constData() + at) : 0;
}

void put16(QByteArray &b, quint16 v)
{
    char c[2];
    qToBigEndian(v, c);
    b.append(c, 2);
}

void put32(QByteArray &b, quint32 v)
{
    char c[4];
    qToBigEndian(v, c);
    b.append(c, 4);
}

// Sums the table as big-endian 32-bit words modulo 2^32, with missing tail bytes taken as zero: 01
// 02 03 04 05 gives 0x01020304 + 0x05000000 = 0x06020304.
quint32 checksum(const QByteArray &t)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < t.size(); i += 4) {
        quint32 word = 0;
        for (int j = 0; j < 4; ++j)
            word = (word << 8) | (i + j < t.size() ? quint8(t[i + j]) : 0u);
        sum += word;
    }
    return sum;
}

QByteArray hex4(quint32 v)
{
    static const char digits[] = "0123456789ABCDEF";
    QByteArray s(4, '0');
    for (int i = 3; i >= 0; --i, v >>= 4)
        s[i] = digits[v & 0xf];
    return s;
}

// The glyph outlines of a TrueType face split by its location table.
struct Glyphs {
    QByteArray glyf, loca;
    bool longOffsets = false;
    int count = 0;

    // Short entries hold half the byte offset, so a stored 16 means byte 32. The table has one
    // entry more than there are glyphs, which lets data() ask for glyph + 1 to find the end of the
    // last one.
    qsizetype offset(int glyph) const
    {
        return longOffsets ? qsizetype(u32(loca, glyph * 4)) : qsizetype(u16(loca, glyph * 2)) * 2;
    }
    QByteArray data(int glyph) const
    {
        if (glyph < 0 || glyph >= count)
            return {};
        const qsizetype from = offset(glyph), to = offset(glyph + 1);
        // Equal offsets are the normal form of a glyph without an outline, such as a space.
        return to > from && to <= glyf.size() ? glyf.mid(from, to - from) : QByteArray();
    }
    // The glyphs a composite glyph is made of.
    std::vector<int> components(int glyph) const
    {
        std::vector<int> out;
        const QByteArray g = data(glyph);
        // A negative contour count in the 10-byte glyph header marks a composite; simple glyphs
        // have no components.
        if (g.size() < 10 || qint16(u16(g, 0)) >= 0)
            return out;
        qsizetype at = 10;
        for (;;) {
            const quint16 flags = u16(g, at);
            out.push_back(u16(g, at + 2));
            // Steps over flags, glyph number and two arguments (words if bit 0x1 is set, else
            // bytes), then over an optional scale of 2, 4 or 8 bytes. Flags 0x21 advance 8 bytes
            // and announce another component.
            at += 4 + ((flags & 0x1) ? 4 : 2);
            if (flags & 0x8)
                at += 2;
            else if (flags & 0x40)
                at += 4;
            else if (flags & 0x80)
                at += 8;
            if (!(flags & 0x20) || at >= g.size())
                break;
        }
        return out;
    }
};

} // namespace

PdfFont::PdfFont(const QFont &font) : m_raw(QRawFont::fromFont(font)), m_italic(font.italic())
{
    if (m_raw.isValid()) {
        m_unitsPerEm = std::max(16, int(std::lround(m_raw.unitsPerEm())));
        // At a pixel size of one em in font units, a pixel equals a font unit, so the metrics read
        // below and the advances in write come out in design units. Dividing by m_unitsPerEm then
        // gives ems.
        m_raw.setPixelSize(m_unitsPerEm);
        m_underlinePosition = m_raw.underlinePosition() / m_unitsPerEm;
        m_underlineThickness = m_raw.lineThickness() / m_unitsPerEm;
    }
    m_latin.assign(kTableSize, kUnknown);
}

quint32 PdfFont::glyphOf(char16_t c)
{
    quint32 *slot = c < kTableSize ? &m_latin[c] : nullptr;
    if (slot && *slot != kUnknown)
        return *slot;
    if (!slot) {
        const auto it = m_others.constFind(c);
        if (it != m_others.constEnd())
            return *it;
    }
    quint32 glyph = 0;
    int n = 1;
    const QChar ch(c);
    // A surrogate half has no glyph of its own and gets 0, the face's missing-glyph shape, like
    // any character the face lacks.
    if (!m_raw.isValid() || QChar::isSurrogate(c) || !m_raw.glyphIndexesForChars(&ch, 1, &glyph, &n) || n != 1)
        glyph = 0;
    // Glyph numbers are written as four hex digits, so a larger one could not be expressed.
    if (glyph > 0xffff)
        glyph = 0;
    if (slot)
        *slot = glyph;
    else
        m_others.insert(c, glyph);
    if (glyph >= m_unicodeOf.size())
        m_unicodeOf.resize(glyph + 1, 0);
    // When two characters share a glyph, the first one drawn stays, and extracted text shows that
    // one for both.
    if (m_unicodeOf[glyph] == 0)
        m_unicodeOf[glyph] = c;
    return glyph;
}

void PdfFont::appendText(QStringView text, QByteArray &out)
{
    static const char digits[] = "0123456789ABCDEF";
    const qsizetype at = out.size();
    // Four digits a character plus two brackets: two characters take 10 bytes. Sizing once keeps p
    // valid throughout the loop.
    out.resize(at + 2 + text.size() * 4);
    char *p = out.data() + at;
    *p++ = '<';
    for (const QChar c : text) {
        const quint32 g = glyphOf(c.unicode());
        *p++ = digits[(g >> 12) & 0xf];
        *p++ = digits[(g >> 8) & 0xf];
        *p++ = digits[(g >> 4) & 0xf];
        *p++ = digits[g & 0xf];
    }
    *p = '>';
}

QByteArray PdfFont::baseName() const
{
    QByteArray family = m_raw.familyName().toLatin1();
    family.replace(' ', QByteArray());
    if (family.isEmpty())
        family = "Font";
    QByteArray style;
    if (m_raw.weight() >= QFont::Bold)
        style += "Bold";
    if (m_italic)
        style += "Italic";
    // A subset is named with six capitals of its own before the face's name.
    const quint32 h = qHash(family + style) ^ quint32(m_unicodeOf.size());
    // Each letter comes from h shifted by five more bits, modulo 26: h = 27 gives "BAAAAA".
    QByteArray tag(6, 'A');
    for (int i = 0; i < 6; ++i)
        tag[i] = char('A' + (h >> (i * 5)) % 26);
    return tag + '+' + family + (style.isEmpty() ? QByteArray() : '-' + style);
}

// The face as a TrueType file of the tables a PDF reader needs, with the outlines of every
// glyph not drawn left empty (glyph numbers stay as they are).
QByteArray PdfFont::subset() const
{
    QByteArray head = m_raw.fontTable("head");
    const QByteArray maxp = m_raw.fontTable("maxp");
    Glyphs g;
    g.glyf = m_raw.fontTable("glyf");
    g.loca = m_raw.fontTable("loca");
    g.longOffsets = u16(head, 50) != 0;
    g.count = u16(maxp, 4);
    // The code below overwrites head at bytes 8 and 50, so a shorter table is refused. A face
    // without TrueType outlines also yields an empty result.
    if (head.size() < 54 || g.glyf.isEmpty() || g.count == 0)
        return {};

    std::vector<bool> keep(size_t(g.count), false);
    // Glyph 0 is kept even if no text used it, as it is the missing-glyph shape.
    std::vector<int> todo{0};
    for (size_t glyph = 0; glyph < m_unicodeOf.size(); ++glyph) {
        if (m_unicodeOf[glyph] != 0)
            todo.push_back(int(glyph));
    }
    while (!todo.empty()) {
        const int glyph = todo.back();
        todo.pop_back();
        // The keep test also ends the walk when composites share components or refer to each
        // other.
        if (glyph < 0 || glyph >= g.count || keep[size_t(glyph)])
            continue;
        keep[size_t(glyph)] = true;
        // A composite refers to its parts by number, so they must be kept although no text drew
        // them directly.
        for (int c : g.components(glyph))
            todo.push_back(c);
    }

    QByteArray glyf, loca;
    for (int glyph = 0; glyph < g.count; ++glyph) {
        // Dropped glyphs get an entry too, equal to the next one, which marks them empty. Sizes
        // 10, dropped, 20 give offsets 0, 12, 12, 32 after padding to four bytes.
        put32(loca, quint32(glyf.size()));
        if (keep[size_t(glyph)]) {
            glyf += g.data(glyph);
            while (glyf.size() % 4)
                glyf.append('\0');
        }
    }
    put32(loca, quint32(glyf.size()));
    qToBigEndian<quint32>(0, head.data() + 8); // checkSumAdjustment: not kept up
    qToBigEndian<qint16>(1, head.data() + 50); // long offsets in the location table

    // The map sorts by tag, the order the table directory requires, and both loops below follow
    // it, so offsets and data agree.
    std::map<QByteArray, QByteArray> tables{{"head", head}, {"maxp", maxp}, {"glyf", glyf}, {"loca", loca}};
    for (const char *tag : {"hhea", "hmtx", "cvt ", "fpgm", "prep"}) {
        const QByteArray t = m_raw.fontTable(tag);
        if (!t.isEmpty())
            tables.emplace(QByteArray(tag), t);
    }

    // The search fields of the header: nine tables give power 8, log2 3, a search range of 128 and
    // a range shift of 16.
    const quint16 n = quint16(tables.size());
    quint16 power = 1, log2 = 0;
    while (power * 2 <= n) {
        power *= 2;
        ++log2;
    }
    QByteArray out;
    put32(out, 0x00010000);
    put16(out, n);
    put16(out, quint16(power * 16));
    put16(out, log2);
    put16(out, quint16(n * 16 - power * 16));
    quint32 offset = 12 + 16 * n;
    for (const auto &[tag, data] : tables) {
        out += tag;
        put32(out, checksum(data));
        put32(out, offset);
        put32(out, quint32(data.size()));
        // The directory holds the true length, while the offset moves by the padded one, matching
        // the zero bytes appended below.
        offset += quint32((data.size() + 3) & ~qsizetype(3));
    }
    for (const auto &[tag, data] : tables) {
        out += data;
        while (out.size() % 4)
            out.append('\0');
    }
    return out;
}

void PdfFont::write(int fontId, const std::function<int()> &newId,
                    const std::function<void(int, const QByteArray &)> &object,
                    const std::function<void(int, const QByteArray &, const QByteArray &)> &stream) const
{
    // Numbers are taken before anything is written because the objects refer to each other ahead
    // of their own output.
    const int cidFont = newId(), descriptor = newId(), file = newId(), toUnicode = newId();
    const QByteArray name = baseName();
    const QByteArray head = m_raw.fontTable("head");
    const QByteArray hhea = m_raw.fontTable("hhea");
    const auto em = [this](double units) { return QByteArray::number(std::lround(units * 1000.0 / m_unitsPerEm)); };

    // Widths of the glyphs used, in thousandths of an em.
    std::vector<quint32> used;
    for (size_t glyph = 0; glyph < m_unicodeOf.size(); ++glyph) {
        if (m_unicodeOf[glyph] != 0)
            used.push_back(quint32(glyph));
    }
    QByteArray widths = "[";
    if (!used.empty()) {
        std::vector<QPointF> advances(used.size());
        m_raw.advancesForGlyphIndexes(used.data(), advances.data(), int(used.size()),
                                      QRawFont::LayoutFlags(QRawFont::UseDesignMetrics));
        // Each entry is a glyph number with its width in brackets: glyph 36 advancing 1024 of 2048
        // units becomes "36 [500]".
        for (size_t i = 0; i < used.size(); ++i)
            widths += QByteArray::number(used[i]) + " [" + em(advances[i].x()) + "] ";
    }
    widths += ']';

    object(fontId, "<< /Type /Font /Subtype /Type0 /BaseFont /" + name + " /Encoding /Identity-H /DescendantFonts [" +
                       QByteArray::number(cidFont) + " 0 R] /ToUnicode " + QByteArray::number(toUnicode) + " 0 R >>");
    // Identity-H together with the identity CIDToGIDMap makes the two-byte code in the page the
    // glyph number itself. This holds because subset does not renumber glyphs.
    object(cidFont, "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /" + name +
                        " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >> /FontDescriptor " +
                        QByteArray::number(descriptor) + " 0 R /CIDToGIDMap /Identity /DW 0 /W " + widths + " >>");
    // These fields are signed; without the cast a descent below the baseline would become a large
    // positive number.
    const double ascent = qint16(u16(hhea, 4)), descent = qint16(u16(hhea, 6));
    object(descriptor, "<< /Type /FontDescriptor /FontName /" + name + " /Flags " + (m_italic ? "96" : "32") +
                           " /FontBBox [" + em(qint16(u16(head, 36))) + ' ' + em(qint16(u16(head, 38))) + ' ' +
                           em(qint16(u16(head, 40))) + ' ' + em(qint16(u16(head, 42))) + "] /ItalicAngle " +
                           (m_italic ? "-12" : "0") + " /Ascent " + em(ascent) + " /Descent " + em(descent) +
                           " /CapHeight " + em(ascent) + " /StemV 80 /FontFile2 " + QByteArray::number(file) +
                           " 0 R >>");
    const QByteArray font = subset();
    stream(file, "/Length1 " + QByteArray::number(font.size()), font);

    QByteArray cmap = "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
                      "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
                      "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
                      "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    // A bfchar block may hold at most 100 entries, so 250 glyphs are written as blocks of 100, 100
    // and 50.
    for (size_t i = 0; i < used.size(); i += 100) {
        const size_t n = std::min<size_t>(100, used.size() - i);
        cmap += QByteArray::number(qulonglong(n)) + " beginbfchar\n";
        for (size_t j = i; j < i + n; ++j)
            cmap += '<' + hex4(used[j]) + "> <" + hex4(m_unicodeOf[used[j]]) + ">\n";
        cmap += "endbfchar\n";
    }
    cmap += "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
    stream(toUnicode, QByteArray(), cmap);
}

} // namespace report
