// The parser of the expression language: a descent over the tokens, one function per level of
// the operators, from the weakest (or) to the values themselves. It builds the tree as written;
// binding the names is left to bindExpression.

#include "report/Expression.h"
#include "report/ExpressionLexer.h"

namespace report
{

using expr::Lexer;
using expr::syntaxError;
using expr::Token;

namespace
{

// Works with one token of lookahead in m_tok. Each parse function starts with m_tok on the first
// token of its part and leaves it on the first token after that part. Errors are thrown as
// ReportError, and the unique_ptr ownership frees the nodes built so far.
class Parser
{
public:
    // Reads the first token at once, so a text that starts with an unknown sign already throws
    // here.
    explicit Parser(const QString &text) : m_text(text), m_lexer(m_text) { advance(); }

    // Meant for one call per parser: afterwards the tokens are used up, and a second call would
    // report an empty expression. A text of blanks alone counts as empty too.
    std::unique_ptr<ExprNode> parseAll()
    {
        if (m_tok.kind == Token::Kind::End)
            throw syntaxError(m_text, 0, QStringLiteral("выражение пусто"));
        auto e = parseOr();
        // The levels below simply stop at a token they cannot use, so leftovers show up only here:
        // in "1 2" the error points at the 2.
        if (m_tok.kind != Token::Kind::End)
            throw syntaxError(m_text, m_tok.pos, QStringLiteral("лишнее «%1»").arg(m_tok.text));
        return e;
    }

private:
    void advance() { m_tok = m_lexer.next(); }

    // Keywords arrive as ordinary Ident tokens and match in any case. A quoted "and" has another
    // kind and so is not taken for the operator.
    bool isKeyword(const char *kw) const
    {
        return m_tok.kind == Token::Kind::Ident && m_tok.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char *s) const { return m_tok.kind == Token::Kind::Symbol && m_tok.text == QLatin1String(s); }

    void expectSymbol(const char *s)
    {
        if (!isSymbol(s))
            throw syntaxError(m_text, m_tok.pos,
                              m_tok.kind == Token::Kind::End
                                  ? QStringLiteral("ожидается «%1», а выражение кончилось").arg(QLatin1String(s))
                                  : QStringLiteral("ожидается «%1» вместо «%2»").arg(QLatin1String(s), m_tok.text));
        advance();
    }

    // The left operand is args[0] and the right one args[1]. pos is the offset of the operator,
    // not of the left operand.
    static std::unique_ptr<ExprNode> binary(ExprNode::Op op, int pos, std::unique_ptr<ExprNode> l,
                                            std::unique_ptr<ExprNode> r)
    {
        auto n = std::make_unique<ExprNode>();
        n->kind = ExprNode::Kind::Binary;
        n->op = op;
        n->pos = pos;
        n->args.push_back(std::move(l));
        n->args.push_back(std::move(r));
        return n;
    }

    // The loop groups from the left: "a or b or c" becomes (a or b) or c. The position is saved
    // before advance(), which overwrites m_tok.
    std::unique_ptr<ExprNode> parseOr()
    {
        auto l = parseAnd();
        while (isKeyword("or")) {
            const int pos = m_tok.pos;
            advance();
            l = binary(ExprNode::Op::Or, pos, std::move(l), parseAnd());
        }
        return l;
    }

    // Being one level below parseOr, "and" binds tighter: "a or b and c" becomes a or (b and c).
    std::unique_ptr<ExprNode> parseAnd()
    {
        auto l = parseNot();
        while (isKeyword("and")) {
            const int pos = m_tok.pos;
            advance();
            l = binary(ExprNode::Op::And, pos, std::move(l), parseNot());
        }
        return l;
    }

    // "not" takes in a whole comparison, so "not a = b" means not (a = b). The call to itself
    // allows "not not a".
    std::unique_ptr<ExprNode> parseNot()
    {
        if (isKeyword("not")) {
            auto n = std::make_unique<ExprNode>();
            n->kind = ExprNode::Kind::Unary;
            n->op = ExprNode::Op::Not;
            n->pos = m_tok.pos;
            advance();
            n->args.push_back(parseNot());
            return n;
        }
        return parseComparison();
    }

    // Takes one comparison at most. In "a < b < c" the second "<" is left over, and the caller
    // refuses it as a surplus token or a missing bracket.
    std::unique_ptr<ExprNode> parseComparison()
    {
        auto l = parseAdditive();
        static const struct {
            const char *s;
            ExprNode::Op op;
        } ops[] = {{"=", ExprNode::Op::Eq}, {"<>", ExprNode::Op::Ne}, {"<", ExprNode::Op::Lt},
                   {">", ExprNode::Op::Gt}, {"<=", ExprNode::Op::Le}, {">=", ExprNode::Op::Ge}};
        for (const auto &o : ops) {
            if (isSymbol(o.s)) {
                const int pos = m_tok.pos;
                advance();
                return binary(o.op, pos, std::move(l), parseAdditive());
            }
        }
        return l;
    }

    // Grouping from the left matters for subtraction: "10 - 3 - 2" becomes (10 - 3) - 2, which is
    // 5 and not 9.
    std::unique_ptr<ExprNode> parseAdditive()
    {
        auto l = parseMultiplicative();
        while (isSymbol("+") || isSymbol("-")) {
            const ExprNode::Op op = isSymbol("+") ? ExprNode::Op::Add : ExprNode::Op::Sub;
            const int pos = m_tok.pos;
            advance();
            l = binary(op, pos, std::move(l), parseMultiplicative());
        }
        return l;
    }

    // All four operators share one level: "7 div 2 * 3" is (7 div 2) * 3, that is 9. The right
    // operand comes from parseUnary, so "2 * -3" needs no brackets.
    std::unique_ptr<ExprNode> parseMultiplicative()
    {
        auto l = parseUnary();
        for (;;) {
            ExprNode::Op op;
            if (isSymbol("*"))
                op = ExprNode::Op::Mul;
            else if (isSymbol("/"))
                op = ExprNode::Op::Div;
            else if (isKeyword("div"))
                op = ExprNode::Op::IntDiv;
            else if (isKeyword("mod"))
                op = ExprNode::Op::Mod;
            else
                return l;
            const int pos = m_tok.pos;
            advance();
            l = binary(op, pos, std::move(l), parseUnary());
        }
    }

    // A sign binds tighter than multiplication: "-2 * 3" becomes (-2) * 3. A plus leaves no node
    // behind, and a minus makes a Neg node even before a plain number.
    std::unique_ptr<ExprNode> parseUnary()
    {
        if (isSymbol("-") || isSymbol("+")) {
            const bool neg = isSymbol("-");
            const int pos = m_tok.pos;
            advance();
            auto operand = parseUnary();
            if (!neg)
                return operand;
            auto n = std::make_unique<ExprNode>();
            n->kind = ExprNode::Kind::Unary;
            n->op = ExprNode::Op::Neg;
            n->pos = pos;
            n->args.push_back(std::move(operand));
            return n;
        }
        return parsePrimary();
    }

    std::unique_ptr<ExprNode> parsePrimary()
    {
        auto n = std::make_unique<ExprNode>();
        n->pos = m_tok.pos;
        switch (m_tok.kind) {
        case Token::Kind::Number:
            n->kind = ExprNode::Kind::Literal;
            n->literal = m_tok.number;
            advance();
            return n;
        case Token::Kind::String:
            n->kind = ExprNode::Kind::Literal;
            n->literal = Value::fromText(m_tok.text);
            advance();
            return n;
        case Token::Kind::Symbol:
            // Brackets leave no node of their own; the grouping lives on in the shape of the tree.
            // The node prepared above is dropped.
            if (isSymbol("(")) {
                advance();
                auto inner = parseOr();
                expectSymbol(")");
                return inner;
            }
            throw syntaxError(m_text, m_tok.pos, QStringLiteral("ожидается значение вместо «%1»").arg(m_tok.text));
        case Token::Kind::QuotedName:
            throw syntaxError(m_text, m_tok.pos,
                              QStringLiteral("перед полем \"%1\" нужно имя источника данных").arg(m_tok.text));
        case Token::Kind::End:
            throw syntaxError(m_text, m_tok.pos, QStringLiteral("выражение оборвано"));
        case Token::Kind::Ident:
            break;
        }
        if (isKeyword("true") || isKeyword("false")) {
            n->kind = ExprNode::Kind::Literal;
            n->literal = Value::fromBool(isKeyword("true"));
            advance();
            return n;
        }
        // The literal stays as a new ExprNode has it; no value is assigned.
        if (isKeyword("null")) {
            n->kind = ExprNode::Kind::Literal;
            advance();
            return n;
        }
        // Without this check "1 + and" would take the operator word for a name. After a point
        // these words are allowed, since there only the kind of token is tested.
        for (const char *kw : {"and", "or", "not", "div", "mod"})
            if (isKeyword(kw))
                throw syntaxError(m_text, m_tok.pos, QStringLiteral("ожидается значение вместо «%1»").arg(m_tok.text));
        n->name = m_tok.text;
        advance();
        // One point at most: in "a.b.c" the second point is left for the caller, which refuses it.
        if (isSymbol(".")) {
            advance();
            if (m_tok.kind != Token::Kind::QuotedName && m_tok.kind != Token::Kind::Ident)
                throw syntaxError(m_text, m_tok.pos, QStringLiteral("после «%1.» ожидается имя поля").arg(n->name));
            n->kind = ExprNode::Kind::Field;
            n->field = m_tok.text;
            advance();
            return n;
        }
        if (isSymbol("(")) {
            n->kind = ExprNode::Kind::Call;
            // Marks the brackets as written, since a call such as count() has no arguments to show
            // for them.
            n->parens = true;
            advance();
            // An empty list is allowed, but "f(1,)" fails because parseOr then meets the ")". The
            // number of arguments is not compared with the function table here.
            if (!isSymbol(")")) {
                for (;;) {
                    n->args.push_back(parseOr());
                    if (isSymbol(",")) {
                        advance();
                        continue;
                    }
                    break;
                }
            }
            expectSymbol(")");
            return n;
        }
        n->kind = ExprNode::Kind::Name;
        return n;
    }

    // A copy of its own, since m_lexer refers to it for as long as the parser lives. It must stay
    // declared before m_lexer, and copying a Parser would leave the new lexer tied to the old
    // text.
    const QString m_text;
    Lexer m_lexer;
    Token m_tok;
};

} // namespace

// The caller owns the tree. A faulty text throws ReportError, so the result is not null.
std::unique_ptr<ExprNode> parseExpression(const QString &text)
{
    Parser p(text);
    return p.parseAll();
}

} // namespace report
