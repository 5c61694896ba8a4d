/*
 * Keeps one copy of each distinct style and lets items refer to it by a 16-bit index. addStyle
 * finds or adds a style through the hash m_index, which mirrors m_styles, and append uses it to
 * merge another report's styles before taking over its pages. textTop places a text block within
 * its item.
 */
#include "report/Prepared.h"

#include "report/ReportError.h"

namespace report
{

bool ItemStyle::operator==(const ItemStyle &o) const
{
    return fontFamily == o.fontFamily && fontSize == o.fontSize && bold == o.bold && italic == o.italic &&
           underline == o.underline && align == o.align && valign == o.valign && frame == o.frame && wrap == o.wrap &&
           lineWidth == o.lineWidth && color == o.color && fill == o.fill && paddingX == o.paddingX &&
           paddingY == o.paddingY && decimals == o.decimals && grouping == o.grouping && hideZeros == o.hideZeros;
}

// Takes in the same fields as operator==; a field added to one belongs in the other, or styles
// that differ would be merged.
size_t qHash(const ItemStyle &s, size_t seed)
{
    return qHashMulti(seed, s.fontFamily, s.fontSize, s.bold, s.italic, s.underline, s.align, s.valign, s.frame, s.wrap,
                      s.lineWidth, s.color, s.fill, s.paddingX, s.paddingY, s.decimals, s.grouping, s.hideZeros);
}

double textTop(const Item &it, const ItemStyle &s, double lineSpacing)
{
    // Two lines of 4 mm make a block of 8: in an item 10 mm high, middle starts at 1 and bottom
    // with 0.2 padding at 1.8.
    const double block = double(it.text.count(QLatin1Char('\n')) + 1) * lineSpacing;
    switch (s.valign) {
    case 1: // middle
        return (it.h - block) / 2;
    case 2: // bottom
        return it.h - s.paddingY - block;
    default:
        return s.paddingY;
    }
}

quint16 Prepared::addStyle(const ItemStyle &s)
{
    const auto it = m_index.constFind(s);
    if (it != m_index.constEnd())
        return *it;
    // Keeps the index within quint16.
    if (m_styles.size() >= 0xffff)
        throw ReportError(QStringLiteral("В отчете слишком много разных оформлений текста"));
    const quint16 i = quint16(m_styles.size());
    m_styles.push_back(s);
    m_index.insert(s, i);
    return i;
}

void Prepared::append(const Prepared &other)
{
    // Translates the other report's style indexes into this one's, since the same style may stand
    // at different places in each.
    std::vector<quint16> map(other.m_styles.size());
    for (std::size_t i = 0; i < other.m_styles.size(); ++i)
        map[i] = addStyle(other.m_styles[i]);
    if (title.isEmpty())
        title = other.title;
    for (const Page &p : other.pages) {
        Page copy = p;
        for (Item &it : copy.items)
            it.style = map[it.style];
        pages.push_back(std::move(copy));
    }
}

} // namespace report
