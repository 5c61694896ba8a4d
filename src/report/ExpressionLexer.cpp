#include "report/ExpressionLexer.h"

namespace report::expr
{

namespace
{

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

} // namespace

ReportError syntaxError(const QString &text, int pos, const QString &what)
{
    ReportError e(QStringLiteral("Ошибка в выражении «%1», позиция %2: %3").arg(text).arg(pos + 1).arg(what));
    return e;
}

Token Lexer::next()
{
    while (pos_ < text_.size() && text_[pos_].isSpace())
        ++pos_;
    Token t;
    t.pos = int(pos_);
    if (pos_ >= text_.size())
        return t;
    const QChar c = text_[pos_];
    if (c.isDigit()) {
        qsizetype end = pos_;
        while (end < text_.size() && text_[end].isDigit())
            ++end;
        bool isFloat = false;
        if (end + 1 < text_.size() && text_[end] == QLatin1Char('.') && text_[end + 1].isDigit()) {
            isFloat = true;
            ++end;
            while (end < text_.size() && text_[end].isDigit())
                ++end;
        }
        const QString digits = text_.mid(pos_, end - pos_);
        t.kind = Token::Kind::Number;
        t.text = digits;
        if (isFloat) {
            t.number = Value::fromFloat(digits.toDouble());
        } else {
            bool ok = false;
            const qint64 n = digits.toLongLong(&ok);
            t.number = ok ? Value::fromInt(n) : Value::fromFloat(digits.toDouble());
        }
        pos_ = end;
        return t;
    }
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        QString s;
        qsizetype i = pos_ + 1;
        bool closed = false;
        while (i < text_.size()) {
            if (text_[i] == c) {
                if (i + 1 < text_.size() && text_[i + 1] == c) {
                    s += c;
                    i += 2;
                    continue;
                }
                closed = true;
                ++i;
                break;
            }
            s += text_[i++];
        }
        if (!closed)
            throw syntaxError(text_, t.pos,
                              c == QLatin1Char('\'') ? QStringLiteral("текст не закрыт кавычкой")
                                                     : QStringLiteral("имя поля не закрыто кавычкой"));
        t.kind = c == QLatin1Char('\'') ? Token::Kind::String : Token::Kind::QuotedName;
        t.text = s;
        pos_ = i;
        return t;
    }
    if (isIdentStart(c)) {
        qsizetype end = pos_ + 1;
        while (end < text_.size() && isIdentPart(text_[end]))
            ++end;
        if (end < text_.size() && text_[end] == QLatin1Char('#'))
            ++end;
        t.kind = Token::Kind::Ident;
        t.text = text_.mid(pos_, end - pos_);
        pos_ = end;
        return t;
    }
    static const QString twoChar[] = {QStringLiteral("<>"), QStringLiteral("<="), QStringLiteral(">=")};
    for (const QString &s : twoChar) {
        if (text_.mid(pos_, 2) == s) {
            t.kind = Token::Kind::Symbol;
            t.text = s;
            pos_ += 2;
            return t;
        }
    }
    if (QStringLiteral("()+-*/=<>,.").contains(c)) {
        t.kind = Token::Kind::Symbol;
        t.text = c;
        ++pos_;
        return t;
    }
    throw syntaxError(text_, t.pos, QStringLiteral("непонятный знак «%1»").arg(c));
}

} // namespace report::expr
