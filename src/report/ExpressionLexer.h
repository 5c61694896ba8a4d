#pragma once

// The tokens of the expression language, internal to the expression files: numbers, 'texts',
// "quoted field names", names and the signs of operators, each with its offset in the text.
// The parser asks for them one at a time; a text or a quoted name left open, or a sign the
// language does not know, is a syntax error at its position.

#include "report/ReportError.h"
#include "report/ReportValue.h"

#include <QString>

namespace report::expr
{

struct Token {
    enum class Kind { End, Number, String, Ident, QuotedName, Symbol } kind = Kind::End;
    QString text;
    Value number;
    int pos = 0;
};

// The error of a syntax fault at `pos`, an offset in `text` (the message counts from 1).
ReportError syntaxError(const QString &text, int pos, const QString &what);

class Lexer
{
public:
    explicit Lexer(const QString &text) : m_text(text) {}

    // The next token; End once the text is used up.
    Token next();

private:
    const QString &m_text;
    qsizetype m_pos = 0;
};

} // namespace report::expr
