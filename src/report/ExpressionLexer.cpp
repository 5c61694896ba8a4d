/*
 * Cuts the expression text into tokens, one per call of next(). Each call skips white space, picks
 * the kind of token from the first character and moves m_pos past what it has read. That position
 * is the only state that changes, so tokens come strictly from left to right. The lexer keeps a
 * reference to the text, which must therefore outlive it.
 */
#include "report/ExpressionLexer.h"

namespace report::expr
{

namespace
{

// Letters are those of Unicode, so names may be written in Cyrillic too.
bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

// Only builds the error; the caller has to throw it.
ReportError syntaxError(const QString &text, int pos, const QString &what)
{
    ReportError e(QStringLiteral("Ошибка в выражении «%1», позиция %2: %3").arg(text).arg(pos + 1).arg(what));
    return e;
}

Token Lexer::next()
{
    while (m_pos < m_text.size() && m_text[m_pos].isSpace())
        ++m_pos;
    Token t;
    t.pos = int(m_pos);
    // m_pos stays at the end, so further calls keep returning End.
    if (m_pos >= m_text.size())
        return t;
    const QChar c = m_text[m_pos];
    if (c.isDigit()) {
        qsizetype end = m_pos;
        while (end < m_text.size() && m_text[end].isDigit())
            ++end;
        bool isFloat = false;
        // The point belongs to the number only when a digit follows: "3.5" is one token, while
        // "3." gives the number 3 and then the sign ".".
        if (end + 1 < m_text.size() && m_text[end] == QLatin1Char('.') && m_text[end + 1].isDigit()) {
            isFloat = true;
            ++end;
            while (end < m_text.size() && m_text[end].isDigit())
                ++end;
        }
        const QString digits = m_text.mid(m_pos, end - m_pos);
        t.kind = Token::Kind::Number;
        t.text = digits;
        if (isFloat) {
            t.number = Value::fromFloat(digits.toDouble());
        } else {
            bool ok = false;
            const qint64 n = digits.toLongLong(&ok);
            // Whole numbers too large for qint64, from 9223372036854775808 on, become Float.
            t.number = ok ? Value::fromInt(n) : Value::fromFloat(digits.toDouble());
        }
        m_pos = end;
        return t;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        QString s;
        qsizetype i = m_pos + 1;
        bool closed = false;
        while (i < m_text.size()) {
            if (m_text[i] == c) {
                // A doubled quote stands for one quote inside the text: 'it''s' gives it's. The
                // other kind of quote needs no doubling.
                if (i + 1 < m_text.size() && m_text[i + 1] == c) {
                    s += c;
                    i += 2;
                    continue;
                }
                closed = true;
                ++i;
                break;
            }
            s += m_text[i++];
        }
        if (!closed)
            throw syntaxError(m_text, t.pos,
                              c == QLatin1Char('\'') ? QStringLiteral("текст не закрыт кавычкой")
                                                     : QStringLiteral("имя поля не закрыто кавычкой"));
        t.kind = c == QLatin1Char('\'') ? Token::Kind::String : Token::Kind::QuotedName;
        t.text = s;
        m_pos = i;
        return t;
    }
    if (isIdentStart(c)) {
        qsizetype end = m_pos + 1;
        while (end < m_text.size() && isIdentPart(m_text[end]))
            ++end;
        // One closing '#' is part of the name, as in Page#; systemName cuts it off again.
        if (end < m_text.size() && m_text[end] == QLatin1Char('#'))
            ++end;
        t.kind = Token::Kind::Ident;
        t.text = m_text.mid(m_pos, end - m_pos);
        m_pos = end;
        return t;
    }
    // These are tried before the single signs, otherwise "<=" would come out as "<" and "=".
    static const QString twoChar[] = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
    for (const QString &s : twoChar) {
        if (m_text.mid(m_pos, 2) == s) {
            t.kind = Token::Kind::Symbol;
            t.text = s;
            m_pos += 2;
            return t;
        }
    }
    if (QStringLiteral("()+-*/=<>,.").contains(c)) {
        t.kind = Token::Kind::Symbol;
        t.text = c;
        ++m_pos;
        return t;
    }
    throw syntaxError(m_text, t.pos, QStringLiteral("непонятный знак «%1»").arg(c));
}

} // namespace report::expr
