/*
 * Filters field text down to what Windows-1251 can store, walking it by code point and moving the
 * caller's cursor along. Characters are kept, replaced or dropped; the first refused one is
 * returned, for refusalMessage to word.
 */
#include "common/EntryText.h"

#include "ground/CodePages.h"

#include <QList>

namespace EntryText
{

namespace
{

bool isLineBreak(char32_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x0B || c == 0x0C || c == 0x2028 || c == 0x2029;
}

bool isControl(char32_t c)
{
    return c < 0x20 || (c >= 0x7F && c <= 0x9F);
}

} // namespace

Cleaned clean(const QString &text, Lines lines, qsizetype cursor)
{
    Cleaned out;
    out.text.reserve(text.size());
    qsizetype i = 0;
    while (i < text.size()) {
        // The last character start at or before the cursor decides. In "a\r\nb" cursor 3 becomes
        // 2, while cursor 2, inside the CR LF, becomes 1.
        if (i <= cursor)
            out.cursor = out.text.size();
        const qsizetype start = i;
        char32_t c = text[i].unicode();
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            c = QChar::surrogateToUcs4(text[i].unicode(), text[i + 1].unicode());
        i += QChar::requiresSurrogates(c) ? 2 : 1;

        // Line breaks and TAB are tested before isControl, which would match most of them and drop
        // them.
        if (isLineBreak(c)) {
            if (c == u'\r' && i < text.size() && text[i] == QLatin1Char('\n'))
                ++i; // CR LF is one break
            out.text += lines == Lines::One ? QLatin1Char(' ') : QLatin1Char('\n');
        } else if (c == u'\t') {
            out.text += QLatin1Char(' ');
        } else if (isControl(c)) {
            // Nothing to see and nothing the files of the program could carry.
        } else if (CodePages::Windows1251Holds(c)) {
            out.text += QStringView(text).mid(start, i - start);
        } else if (const char16_t plain = CodePages::PlainStandIn(c)) {
            out.text += QChar(plain);
        } else if (out.refused.isEmpty()) {
            out.refused = text.mid(start, i - start);
        }
    }
    // The loop never visits the end position, so a cursor there is placed here; -1 stays -1.
    if (cursor >= text.size())
        out.cursor = out.text.size();
    return out;
}

QString refusalMessage(const QString &character)
{
    // An invisible character (a joiner, a direction mark) is named by its code.
    QString shown = character;
    const char32_t c = character.toUcs4().value(0);
    const QChar::Category category = QChar::category(c);
    // Padded to four digits: a combining acute accent shows as "U+0301".
    if (category == QChar::Other_Format || category == QChar::Separator_Space || category == QChar::Mark_NonSpacing ||
        category == QChar::Other_NotAssigned || category == QChar::Other_PrivateUse ||
        category == QChar::Other_Surrogate)
        shown = QStringLiteral("U+") + QString::number(uint(c), 16).toUpper().rightJustified(4, QLatin1Char('0'));
    return QStringLiteral("Символ «%1» нельзя сохранить: база данных хранит текст в кодировке Windows-1251").arg(shown);
}

} // namespace EntryText
