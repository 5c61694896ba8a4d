/*
 * Colours the template one text block at a time in layers, where a later setFormat() replaces an
 * earlier one over the same characters. Expressions come first, then the parts of each tag, and
 * comments last, so a comment covers whatever was coloured inside it. Only the comment state
 * passes from one block to the next.
 */
#include "printing/ui/TemplateHighlighter.h"

namespace
{
// A block with no predecessor reports -1 as the previous state, which counts as outside a comment.
enum State { Normal = 0, InComment = 1 };
}

TemplateHighlighter::TemplateHighlighter(QTextDocument *document)
    : QSyntaxHighlighter(document), tagRe_(QStringLiteral("</?[A-Za-z_][\\w.-]*|/?>|<\\?xml|\\?>")),
      attributeRe_(QStringLiteral("\\b([A-Za-z_][\\w-]*)\\s*=")), valueRe_(QStringLiteral("\"[^\"]*\"|'[^']*'")),
      m_expressionRe(QStringLiteral("\\[[^\\[\\]]*\\]"))
{
    tag_.setForeground(QColor(0x00, 0x00, 0xa0));
    tag_.setFontWeight(QFont::Bold);
    attribute_.setForeground(QColor(0x80, 0x00, 0x00));
    value_.setForeground(QColor(0x00, 0x70, 0x00));
    expression_.setForeground(QColor(0x80, 0x00, 0x80));
    expression_.setBackground(QColor(0xf4, 0xec, 0xf8));
    m_comment.setForeground(QColor(0x80, 0x80, 0x80));
    m_comment.setFontItalic(true);
}

void TemplateHighlighter::highlightBlock(const QString &text)
{
    // Expressions first: inside a tag the tag's colours win.
    for (auto it = m_expressionRe.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        setFormat(int(m.capturedStart()), int(m.capturedLength()), expression_);
    }
    // Only inside tags: between '<' and '>'.
    qsizetype pos = 0;
    while (pos < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), pos);
        if (open < 0)
            break;
        qsizetype close = text.indexOf(QLatin1Char('>'), open);
        // A tag not closed on this line is coloured to the line's end, and pos then ends the loop.
        if (close < 0)
            close = text.size() - 1;
        const QString inside = text.mid(open, close - open + 1);
        // Matches count from `open`, not from the line start. In <a b="c"> at column 0 the name is
        // at 3 and the value at 5, three characters long.
        for (auto it = attributeRe_.globalMatch(inside); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(open + m.capturedStart(1)), int(m.capturedLength(1)), attribute_);
        }
        for (auto it = valueRe_.globalMatch(inside); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(open + m.capturedStart()), int(m.capturedLength()), value_);
        }
        for (auto it = tagRe_.globalMatch(inside); it.hasNext();) {
            const auto m = it.next();
            setFormat(int(open + m.capturedStart()), int(m.capturedLength()), tag_);
        }
        pos = close + 1;
    }
    // Comments, over several lines.
    setCurrentBlockState(Normal);
    qsizetype start = previousBlockState() == InComment ? 0 : text.indexOf(QStringLiteral("<!--"));
    while (start >= 0) {
        const qsizetype end = text.indexOf(QStringLiteral("-->"), start);
        qsizetype length;
        if (end < 0) {
            setCurrentBlockState(InComment);
            length = text.size() - start;
        } else {
            // The 3 takes in the closing mark: in a<!--b--> start is 1 and end is 6, so the length
            // is 8.
            length = end - start + 3;
        }
        setFormat(int(start), int(length), m_comment);
        start = end < 0 ? -1 : text.indexOf(QStringLiteral("<!--"), start + length);
    }
}
