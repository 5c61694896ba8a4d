#include "report/Expression.h"

#include "report/ReportError.h"
#include "report/ReportFormat.h"

#include <QHash>

#include <cmath>
#include <limits>

namespace report
{

namespace
{

// ---------------------------------------------------------------- tokens

struct Token {
    enum class Kind { End, Number, String, Ident, QuotedName, Symbol } kind = Kind::End;
    QString text;
    Value number;
    int pos = 0;
};

ReportError syntaxError(const QString &text, int pos, const QString &what)
{
    ReportError e(QStringLiteral("Ошибка в выражении «%1», позиция %2: %3").arg(text).arg(pos + 1).arg(what));
    return e;
}

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

class Lexer
{
public:
    explicit Lexer(const QString &text) : text_(text) {}

    Token next()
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

private:
    const QString &text_;
    qsizetype pos_ = 0;
};

// ---------------------------------------------------------------- parser

class Parser
{
public:
    explicit Parser(const QString &text) : text_(text), lexer_(text_) { advance(); }

    std::unique_ptr<ExprNode> parseAll()
    {
        if (tok_.kind == Token::Kind::End)
            throw syntaxError(text_, 0, QStringLiteral("выражение пусто"));
        auto e = parseOr();
        if (tok_.kind != Token::Kind::End)
            throw syntaxError(text_, tok_.pos, QStringLiteral("лишнее «%1»").arg(tok_.text));
        return e;
    }

private:
    void advance() { tok_ = lexer_.next(); }

    bool isKeyword(const char *kw) const
    {
        return tok_.kind == Token::Kind::Ident && tok_.text.compare(QLatin1String(kw), Qt::CaseInsensitive) == 0;
    }
    bool isSymbol(const char *s) const { return tok_.kind == Token::Kind::Symbol && tok_.text == QLatin1String(s); }

    void expectSymbol(const char *s)
    {
        if (!isSymbol(s))
            throw syntaxError(text_, tok_.pos,
                              tok_.kind == Token::Kind::End
                                  ? QStringLiteral("ожидается «%1», а выражение кончилось").arg(QLatin1String(s))
                                  : QStringLiteral("ожидается «%1» вместо «%2»").arg(QLatin1String(s), tok_.text));
        advance();
    }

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

    std::unique_ptr<ExprNode> parseOr()
    {
        auto l = parseAnd();
        while (isKeyword("or")) {
            const int pos = tok_.pos;
            advance();
            l = binary(ExprNode::Op::Or, pos, std::move(l), parseAnd());
        }
        return l;
    }

    std::unique_ptr<ExprNode> parseAnd()
    {
        auto l = parseNot();
        while (isKeyword("and")) {
            const int pos = tok_.pos;
            advance();
            l = binary(ExprNode::Op::And, pos, std::move(l), parseNot());
        }
        return l;
    }

    std::unique_ptr<ExprNode> parseNot()
    {
        if (isKeyword("not")) {
            auto n = std::make_unique<ExprNode>();
            n->kind = ExprNode::Kind::Unary;
            n->op = ExprNode::Op::Not;
            n->pos = tok_.pos;
            advance();
            n->args.push_back(parseNot());
            return n;
        }
        return parseComparison();
    }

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
                const int pos = tok_.pos;
                advance();
                return binary(o.op, pos, std::move(l), parseAdditive());
            }
        }
        return l;
    }

    std::unique_ptr<ExprNode> parseAdditive()
    {
        auto l = parseMultiplicative();
        while (isSymbol("+") || isSymbol("-")) {
            const ExprNode::Op op = isSymbol("+") ? ExprNode::Op::Add : ExprNode::Op::Sub;
            const int pos = tok_.pos;
            advance();
            l = binary(op, pos, std::move(l), parseMultiplicative());
        }
        return l;
    }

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
            const int pos = tok_.pos;
            advance();
            l = binary(op, pos, std::move(l), parseUnary());
        }
    }

    std::unique_ptr<ExprNode> parseUnary()
    {
        if (isSymbol("-") || isSymbol("+")) {
            const bool neg = isSymbol("-");
            const int pos = tok_.pos;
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
        n->pos = tok_.pos;
        switch (tok_.kind) {
        case Token::Kind::Number:
            n->kind = ExprNode::Kind::Literal;
            n->literal = tok_.number;
            advance();
            return n;
        case Token::Kind::String:
            n->kind = ExprNode::Kind::Literal;
            n->literal = Value::fromText(tok_.text);
            advance();
            return n;
        case Token::Kind::Symbol:
            if (isSymbol("(")) {
                advance();
                auto inner = parseOr();
                expectSymbol(")");
                return inner;
            }
            throw syntaxError(text_, tok_.pos, QStringLiteral("ожидается значение вместо «%1»").arg(tok_.text));
        case Token::Kind::QuotedName:
            throw syntaxError(text_, tok_.pos,
                              QStringLiteral("перед полем \"%1\" нужно имя источника данных").arg(tok_.text));
        case Token::Kind::End:
            throw syntaxError(text_, tok_.pos, QStringLiteral("выражение оборвано"));
        case Token::Kind::Ident:
            break;
        }
        if (isKeyword("true") || isKeyword("false")) {
            n->kind = ExprNode::Kind::Literal;
            n->literal = Value::fromBool(isKeyword("true"));
            advance();
            return n;
        }
        if (isKeyword("null")) {
            n->kind = ExprNode::Kind::Literal;
            advance();
            return n;
        }
        for (const char *kw : {"and", "or", "not", "div", "mod"})
            if (isKeyword(kw))
                throw syntaxError(text_, tok_.pos, QStringLiteral("ожидается значение вместо «%1»").arg(tok_.text));
        n->name = tok_.text;
        advance();
        if (isSymbol(".")) {
            advance();
            if (tok_.kind != Token::Kind::QuotedName && tok_.kind != Token::Kind::Ident)
                throw syntaxError(text_, tok_.pos, QStringLiteral("после «%1.» ожидается имя поля").arg(n->name));
            n->kind = ExprNode::Kind::Field;
            n->field = tok_.text;
            advance();
            return n;
        }
        if (isSymbol("(")) {
            n->kind = ExprNode::Kind::Call;
            n->parens = true;
            advance();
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

    const QString text_;
    Lexer lexer_;
    Token tok_;
};

// ---------------------------------------------------------------- names

struct BuiltinInfo {
    Builtin fn;
    int minArgs;
    int maxArgs;
};

const QHash<QString, BuiltinInfo> &builtins()
{
    static const QHash<QString, BuiltinInfo> table = {
        {QStringLiteral("iif"), {Builtin::Iif, 3, 3}},
        {QStringLiteral("sum"), {Builtin::Sum, 1, 2}},
        {QStringLiteral("count"), {Builtin::Count, 0, 1}},
        {QStringLiteral("min"), {Builtin::Min, 1, 2}},
        {QStringLiteral("max"), {Builtin::Max, 1, 2}},
        {QStringLiteral("avg"), {Builtin::Avg, 1, 2}},
        {QStringLiteral("formatfloat"), {Builtin::FormatFloat, 2, 2}},
        {QStringLiteral("formatdatetime"), {Builtin::FormatDateTime, 2, 2}},
        {QStringLiteral("trim"), {Builtin::Trim, 1, 1}},
        {QStringLiteral("trimleft"), {Builtin::TrimLeft, 1, 1}},
        {QStringLiteral("trimright"), {Builtin::TrimRight, 1, 1}},
        {QStringLiteral("copy"), {Builtin::Copy, 3, 3}},
        {QStringLiteral("pos"), {Builtin::Pos, 2, 2}},
        {QStringLiteral("length"), {Builtin::Length, 1, 1}},
        {QStringLiteral("uppercase"), {Builtin::UpperCase, 1, 1}},
        {QStringLiteral("lowercase"), {Builtin::LowerCase, 1, 1}},
        {QStringLiteral("inttostr"), {Builtin::IntToStr, 1, 1}},
        {QStringLiteral("floattostr"), {Builtin::FloatToStr, 1, 1}},
        {QStringLiteral("datetostr"), {Builtin::DateToStr, 1, 1}},
        {QStringLiteral("strtofloat"), {Builtin::StrToFloat, 1, 1}},
        {QStringLiteral("round"), {Builtin::Round, 1, 1}},
        {QStringLiteral("abs"), {Builtin::Abs, 1, 1}},
    };
    return table;
}

bool isAggregate(Builtin fn)
{
    return fn == Builtin::Sum || fn == Builtin::Count || fn == Builtin::Min || fn == Builtin::Max || fn == Builtin::Avg;
}

bool systemName(const QString &name, SystemValue &out)
{
    QString n = name.toLower();
    if (n.endsWith(QLatin1Char('#')))
        n.chop(1);
    static const QHash<QString, SystemValue> table = {
        {QStringLiteral("page"), SystemValue::Page}, {QStringLiteral("totalpages"), SystemValue::TotalPages},
        {QStringLiteral("line"), SystemValue::Line}, {QStringLiteral("date"), SystemValue::Date},
        {QStringLiteral("time"), SystemValue::Time}, {QStringLiteral("now"), SystemValue::Now},
    };
    const auto it = table.find(n);
    if (it == table.end())
        return false;
    out = *it;
    return true;
}

int firstSource(const BoundExpr &e)
{
    if (e.kind == BoundExpr::Kind::Field)
        return e.source;
    for (const BoundExpr &a : e.args) {
        const int s = firstSource(a);
        if (s >= 0)
            return s;
    }
    return -1;
}

bool containsAggregate(const BoundExpr &e)
{
    if (e.kind == BoundExpr::Kind::Aggregate)
        return true;
    for (const BoundExpr &a : e.args)
        if (containsAggregate(a))
            return true;
    return false;
}

// ---------------------------------------------------------------- values

[[noreturn]] void opError(ExprNode::Op op, const Value &a, const Value &b)
{
    auto kindName = [](const Value &v) {
        switch (v.kind()) {
        case Value::Kind::Text:
            return QStringLiteral("текст");
        case Value::Kind::Date:
        case Value::Kind::DateTime:
            return QStringLiteral("дата");
        case Value::Kind::Bool:
            return QStringLiteral("логическое значение");
        case Value::Kind::Null:
            return QStringLiteral("пусто");
        default:
            return QStringLiteral("число");
        }
    };
    static const QHash<int, QString> names = {
        {int(ExprNode::Op::Add), QStringLiteral("+")},      {int(ExprNode::Op::Sub), QStringLiteral("-")},
        {int(ExprNode::Op::Mul), QStringLiteral("*")},      {int(ExprNode::Op::Div), QStringLiteral("/")},
        {int(ExprNode::Op::IntDiv), QStringLiteral("div")}, {int(ExprNode::Op::Mod), QStringLiteral("mod")},
        {int(ExprNode::Op::Neg), QStringLiteral("-")},
    };
    throw ReportError(QStringLiteral("Действие «%1» не применимо к значениям «%2» и «%3»")
                          .arg(names.value(int(op), QStringLiteral("?")), kindName(a), kindName(b)));
}

[[noreturn]] void divisionByZero()
{
    throw ReportError(QStringLiteral("Деление на ноль"));
}

bool numeric(const Value &v)
{
    return v.isNumber() || v.isNull() || v.kind() == Value::Kind::Bool;
}

qint64 asKopecks(const Value &v)
{
    return v.kind() == Value::Kind::Money ? v.kopecks() : v.intValue() * 100;
}

Value arith(ExprNode::Op op, const Value &a, const Value &b)
{
    if (!numeric(a) || !numeric(b))
        opError(op, a, b);
    const bool anyFloat = a.kind() == Value::Kind::Float || b.kind() == Value::Kind::Float;
    const bool anyMoney = a.kind() == Value::Kind::Money || b.kind() == Value::Kind::Money;
    if (op == ExprNode::Op::Div) {
        const double y = b.toDouble();
        if (y == 0)
            divisionByZero();
        return Value::fromFloat(a.toDouble() / y);
    }
    if (op == ExprNode::Op::IntDiv || op == ExprNode::Op::Mod) {
        const qint64 x = anyFloat || anyMoney ? qint64(a.toDouble()) : a.intValue();
        const qint64 y = anyFloat || anyMoney ? qint64(b.toDouble()) : b.intValue();
        if (y == 0)
            divisionByZero();
        return Value::fromInt(op == ExprNode::Op::IntDiv ? x / y : x % y);
    }
    if (anyFloat) {
        const double x = a.toDouble(), y = b.toDouble();
        switch (op) {
        case ExprNode::Op::Add:
            return Value::fromFloat(x + y);
        case ExprNode::Op::Sub:
            return Value::fromFloat(x - y);
        default:
            return Value::fromFloat(x * y);
        }
    }
    if (anyMoney) {
        switch (op) {
        case ExprNode::Op::Add:
            return Value::fromKopecks(asKopecks(a) + asKopecks(b));
        case ExprNode::Op::Sub:
            return Value::fromKopecks(asKopecks(a) - asKopecks(b));
        default:
            if (a.kind() == Value::Kind::Money && b.kind() == Value::Kind::Money)
                return Value::fromFloat(a.toDouble() * b.toDouble());
            return a.kind() == Value::Kind::Money ? Value::fromKopecks(a.kopecks() * b.intValue())
                                                  : Value::fromKopecks(a.intValue() * b.kopecks());
        }
    }
    switch (op) {
    case ExprNode::Op::Add:
        return Value::fromInt(a.intValue() + b.intValue());
    case ExprNode::Op::Sub:
        return Value::fromInt(a.intValue() - b.intValue());
    default:
        return Value::fromInt(a.intValue() * b.intValue());
    }
}

// -1, 0, 1; NULL compares as the empty value of the other side's kind.
int compareValues(const Value &a, const Value &b)
{
    if (a.isNull() && b.isNull())
        return 0;
    if (a.isDateLike() || b.isDateLike()) {
        if (a.isNull())
            return -1;
        if (b.isNull())
            return 1;
        if (!a.isDateLike() || !b.isDateLike())
            throw ReportError(QStringLiteral("Нельзя сравнить дату с другим значением"));
        if (a.date() != b.date())
            return a.date() < b.date() ? -1 : 1;
        const QTime ta = a.time().isValid() ? a.time() : QTime(0, 0);
        const QTime tb = b.time().isValid() ? b.time() : QTime(0, 0);
        return ta == tb ? 0 : (ta < tb ? -1 : 1);
    }
    if (a.isText() || b.isText()) {
        const Value &other = a.isText() ? b : a;
        if (other.isNull() || other.isText()) {
            const int c = defaultText(a).compare(defaultText(b));
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        // Text against a number: as numbers when the text is one, else as texts.
        double x = 0, y = 0;
        if (a.toDouble(x) && b.toDouble(y))
            return x == y ? 0 : (x < y ? -1 : 1);
        const int c = defaultText(a).compare(defaultText(b));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (a.kind() == Value::Kind::Float || b.kind() == Value::Kind::Float) {
        const double x = a.toDouble(), y = b.toDouble();
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    if (a.kind() == Value::Kind::Money || b.kind() == Value::Kind::Money) {
        const qint64 x = asKopecks(a), y = asKopecks(b);
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    const qint64 x = a.intValue(), y = b.intValue();
    return x == y ? 0 : (x < y ? -1 : 1);
}

QString trimText(const QString &s, bool left, bool right)
{
    qsizetype b = 0, e = s.size();
    if (left)
        while (b < e && s[b].unicode() <= 32)
            ++b;
    if (right)
        while (e > b && s[e - 1].unicode() <= 32)
            --e;
    return s.mid(b, e - b);
}

Value parseDateText(const QString &s)
{
    const QString t = s.trimmed();
    for (const char *fmt : {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy", "dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy hh:mm"}) {
        QDateTime dt = QDateTime::fromString(t, QLatin1String(fmt));
        if (dt.isValid()) {
            QDate d = dt.date();
            if (QLatin1String(fmt) == QLatin1String("dd.MM.yy") && d.year() < 1950)
                d = d.addYears(100);
            return dt.time() == QTime(0, 0) ? Value::fromDate(d) : Value::fromDateTime(d, dt.time());
        }
    }
    return Value();
}

qint64 roundHalfEven(double x)
{
    const double r = std::nearbyint(x); // the default rounding mode takes half to even
    return qint64(r);
}

Value callBuiltin(const BoundExpr &e, EvalContext &ctx)
{
    auto arg = [&](int i) { return evaluate(e.args[std::size_t(i)], ctx); };
    auto text = [&](int i) { return defaultText(arg(i)); };
    switch (e.builtin) {
    case Builtin::Iif:
        return arg(0).toBool() ? arg(1) : arg(2);
    case Builtin::FormatFloat: {
        const Value v = arg(1);
        double d = 0;
        if (v.isText() && v.toDouble(d))
            return Value::fromText(formatNumber(text(0), Value::fromFloat(d)));
        return Value::fromText(formatNumber(text(0), v));
    }
    case Builtin::FormatDateTime: {
        Value v = arg(1);
        if (v.isText())
            v = parseDateText(v.text());
        return Value::fromText(formatDate(text(0), v));
    }
    case Builtin::Trim:
        return Value::fromText(trimText(text(0), true, true));
    case Builtin::TrimLeft:
        return Value::fromText(trimText(text(0), true, false));
    case Builtin::TrimRight:
        return Value::fromText(trimText(text(0), false, true));
    case Builtin::Copy: {
        const QString s = text(0);
        qint64 from = qint64(arg(1).toDouble());
        const qint64 count = qint64(arg(2).toDouble());
        if (from < 1)
            from = 1;
        if (count <= 0 || from > s.size())
            return Value::fromText(QString());
        return Value::fromText(s.mid(from - 1, count));
    }
    case Builtin::Pos:
        return Value::fromInt(text(1).indexOf(text(0)) + 1);
    case Builtin::Length:
        return Value::fromInt(text(0).size());
    case Builtin::UpperCase:
        return Value::fromText(text(0).toUpper());
    case Builtin::LowerCase:
        return Value::fromText(text(0).toLower());
    case Builtin::IntToStr: {
        const Value v = arg(0);
        if (v.kind() == Value::Kind::Int)
            return Value::fromText(QString::number(v.intValue()));
        return Value::fromText(QString::number(qint64(std::trunc(v.toDouble()))));
    }
    case Builtin::FloatToStr:
        return Value::fromText(defaultText(Value::fromFloat(arg(0).toDouble())));
    case Builtin::DateToStr: {
        Value v = arg(0);
        if (v.isText())
            v = parseDateText(v.text());
        return Value::fromText(formatDate(QStringLiteral("dd.mm.yyyy"), v));
    }
    case Builtin::StrToFloat: {
        const Value v = arg(0);
        double d = 0;
        if (!v.toDouble(d) || v.isDateLike())
            throw ReportError(QStringLiteral("«%1» не является числом").arg(defaultText(v)));
        return Value::fromFloat(d);
    }
    case Builtin::Round: {
        const Value v = arg(0);
        if (v.kind() == Value::Kind::Int)
            return v;
        if (v.kind() == Value::Kind::Money)
            return Value::fromInt(roundHalfEven(double(v.kopecks()) / 100.0));
        return Value::fromInt(roundHalfEven(v.toDouble()));
    }
    case Builtin::Abs: {
        const Value v = arg(0);
        switch (v.kind()) {
        case Value::Kind::Int:
            return Value::fromInt(v.intValue() < 0 ? -v.intValue() : v.intValue());
        case Value::Kind::Money:
            return Value::fromKopecks(v.kopecks() < 0 ? -v.kopecks() : v.kopecks());
        default:
            return Value::fromFloat(std::fabs(v.toDouble()));
        }
    }
    default:
        break;
    }
    return Value();
}

} // namespace

// ---------------------------------------------------------------- public

std::unique_ptr<ExprNode> parseExpression(const QString &text)
{
    Parser p(text);
    return p.parseAll();
}

bool BoundExpr::usesTotalPages() const
{
    if (kind == Kind::System && system == SystemValue::TotalPages)
        return true;
    for (const BoundExpr &a : args)
        if (a.usesTotalPages())
            return true;
    return false;
}

bool BoundExpr::totalPagesOnlyPrinted() const
{
    if (!usesTotalPages())
        return true;
    if (kind == Kind::System)
        return true;
    if (kind == Kind::Builtin && builtin == Builtin::IntToStr)
        return args[0].totalPagesOnlyPrinted();
    if (kind == Kind::Binary && op == ExprNode::Op::Add) {
        // A chain that starts with a text literal joins texts all the way: 'из ' + TotalPages.
        const BoundExpr *leftmost = this;
        while (leftmost->kind == Kind::Binary && leftmost->op == ExprNode::Op::Add)
            leftmost = &leftmost->args[0];
        if (leftmost->kind != Kind::Literal || !leftmost->literal.isText())
            return false;
        const BoundExpr *node = this;
        while (node->kind == Kind::Binary && node->op == ExprNode::Op::Add) {
            if (!node->args[1].totalPagesOnlyPrinted())
                return false;
            node = &node->args[0];
        }
        return true;
    }
    return false;
}

BoundExpr bindExpression(const ExprNode &node, const NameResolver &names)
{
    BoundExpr b;
    b.text = node.name;
    switch (node.kind) {
    case ExprNode::Kind::Literal:
        b.kind = BoundExpr::Kind::Literal;
        b.literal = node.literal;
        return b;
    case ExprNode::Kind::Field: {
        b.kind = BoundExpr::Kind::Field;
        b.source = names.findSource(node.name);
        if (b.source < 0)
            throw ReportError(QStringLiteral("Неизвестный источник данных %1").arg(node.name));
        b.index = names.findField(b.source, node.field);
        if (b.index < 0)
            throw ReportError(QStringLiteral("Неизвестное поле %1.\"%2\"").arg(node.name, node.field));
        b.text = node.name + QStringLiteral(".\"") + node.field + QLatin1Char('"');
        return b;
    }
    case ExprNode::Kind::Name: {
        const int var = names.findVariable(node.name);
        if (var >= 0) {
            b.kind = BoundExpr::Kind::Variable;
            b.index = var;
            return b;
        }
        if (systemName(node.name, b.system)) {
            b.kind = BoundExpr::Kind::System;
            return b;
        }
        const int fn = names.findFunction(node.name);
        if (fn >= 0) {
            b.kind = BoundExpr::Kind::User;
            b.index = fn;
            return b;
        }
        throw ReportError(QStringLiteral("Неизвестная переменная %1").arg(node.name));
    }
    case ExprNode::Kind::Call: {
        const auto it = builtins().find(node.name.toLower());
        if (it != builtins().end()) {
            const BuiltinInfo &info = *it;
            const int n = int(node.args.size());
            if (n < info.minArgs || n > info.maxArgs) {
                const QString count = info.minArgs == info.maxArgs
                                          ? QString::number(info.minArgs)
                                          : QStringLiteral("от %1 до %2").arg(info.minArgs).arg(info.maxArgs);
                throw ReportError(
                    QStringLiteral("Функции %1 нужно аргументов: %2, а дано %3").arg(node.name, count).arg(n));
            }
            b.builtin = info.fn;
            if (isAggregate(info.fn)) {
                b.kind = BoundExpr::Kind::Aggregate;
                // The data to run over: the last argument when it names data (COUNT's only one).
                const int dataArg = info.fn == Builtin::Count ? 0 : 1;
                int namedSource = -1;
                if (n > dataArg) {
                    // The data: a <data> block by its name or source, or any source by its name.
                    const ExprNode &d = *node.args[std::size_t(dataArg)];
                    const bool isName = d.kind == ExprNode::Kind::Name;
                    b.index = isName ? names.findDataBlock(d.name) : -1;
                    if (b.index < 0 && isName)
                        namedSource = names.findSource(d.name);
                    if (b.index < 0 && namedSource < 0)
                        throw ReportError(QStringLiteral("%1: «%2» не является именем данных отчета")
                                              .arg(node.name, isName ? d.name : QString()));
                }
                if (info.fn != Builtin::Count) {
                    b.args.push_back(bindExpression(*node.args[0], names));
                    if (containsAggregate(b.args[0]))
                        throw ReportError(QStringLiteral("%1 не может содержать другой итог").arg(node.name));
                    b.source = firstSource(b.args[0]);
                }
                if (namedSource >= 0)
                    b.source = namedSource;
                return b;
            }
            b.kind = BoundExpr::Kind::Builtin;
            for (const auto &a : node.args)
                b.args.push_back(bindExpression(*a, names));
            return b;
        }
        const int fn = names.findFunction(node.name);
        if (fn < 0)
            throw ReportError(QStringLiteral("Неизвестная функция %1").arg(node.name));
        b.kind = BoundExpr::Kind::User;
        b.index = fn;
        for (const auto &a : node.args)
            b.args.push_back(bindExpression(*a, names));
        return b;
    }
    case ExprNode::Kind::Unary:
    case ExprNode::Kind::Binary:
        b.kind = node.kind == ExprNode::Kind::Unary ? BoundExpr::Kind::Unary : BoundExpr::Kind::Binary;
        b.op = node.op;
        for (const auto &a : node.args)
            b.args.push_back(bindExpression(*a, names));
        return b;
    }
    return b;
}

Value applyBinary(ExprNode::Op op, const Value &a, const Value &b)
{
    switch (op) {
    case ExprNode::Op::Add:
        if (a.isText() || b.isText())
            return Value::fromText(defaultText(a) + defaultText(b));
        if (a.isDateLike() && numeric(b)) {
            const QDate d = a.date().addDays(qint64(b.toDouble()));
            return a.kind() == Value::Kind::Date ? Value::fromDate(d) : Value::fromDateTime(d, a.time());
        }
        return arith(op, a, b);
    case ExprNode::Op::Sub:
        if (a.isDateLike() && b.isDateLike())
            return Value::fromInt(b.date().daysTo(a.date()));
        if (a.isDateLike() && numeric(b)) {
            const QDate d = a.date().addDays(-qint64(b.toDouble()));
            return a.kind() == Value::Kind::Date ? Value::fromDate(d) : Value::fromDateTime(d, a.time());
        }
        return arith(op, a, b);
    case ExprNode::Op::Mul:
    case ExprNode::Op::Div:
    case ExprNode::Op::IntDiv:
    case ExprNode::Op::Mod:
        return arith(op, a, b);
    case ExprNode::Op::Eq:
        return Value::fromBool(compareValues(a, b) == 0);
    case ExprNode::Op::Ne:
        return Value::fromBool(compareValues(a, b) != 0);
    case ExprNode::Op::Lt:
        return Value::fromBool(compareValues(a, b) < 0);
    case ExprNode::Op::Gt:
        return Value::fromBool(compareValues(a, b) > 0);
    case ExprNode::Op::Le:
        return Value::fromBool(compareValues(a, b) <= 0);
    case ExprNode::Op::Ge:
        return Value::fromBool(compareValues(a, b) >= 0);
    case ExprNode::Op::And:
        return Value::fromBool(a.toBool() && b.toBool());
    case ExprNode::Op::Or:
        return Value::fromBool(a.toBool() || b.toBool());
    default:
        return Value();
    }
}

bool valuesEqual(const Value &a, const Value &b)
{
    if (a.kind() != b.kind() && (a.isNull() || b.isNull()))
        return false;
    try {
        return compareValues(a, b) == 0;
    } catch (const ReportError &) {
        return false;
    }
}

int compareForSort(const Value &a, const Value &b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull() ? 0 : (a.isNull() ? -1 : 1);
    try {
        return compareValues(a, b);
    } catch (const ReportError &) {
        const int c = defaultText(a).compare(defaultText(b));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
}

Value evaluate(const BoundExpr &e, EvalContext &ctx)
{
    switch (e.kind) {
    case BoundExpr::Kind::Literal:
        return e.literal;
    case BoundExpr::Kind::Field:
        return ctx.field(e.source, e.index);
    case BoundExpr::Kind::Variable:
        return ctx.variable(e.index);
    case BoundExpr::Kind::System:
        return ctx.system(e.system);
    case BoundExpr::Kind::Aggregate:
        return ctx.aggregate(e);
    case BoundExpr::Kind::Builtin:
        return callBuiltin(e, ctx);
    case BoundExpr::Kind::User: {
        QList<Value> args;
        args.reserve(qsizetype(e.args.size()));
        for (const BoundExpr &a : e.args)
            args << evaluate(a, ctx);
        return ctx.callUser(e.index, args);
    }
    case BoundExpr::Kind::Unary: {
        const Value v = evaluate(e.args[0], ctx);
        if (e.op == ExprNode::Op::Not)
            return Value::fromBool(!v.toBool());
        if (!numeric(v))
            opError(e.op, v, v);
        switch (v.kind()) {
        case Value::Kind::Money:
            return Value::fromKopecks(-v.kopecks());
        case Value::Kind::Float:
            return Value::fromFloat(-v.floatValue());
        default:
            return Value::fromInt(-v.intValue());
        }
    }
    case BoundExpr::Kind::Binary: {
        // and/or look at their right side only when it matters.
        if (e.op == ExprNode::Op::And) {
            if (!evaluate(e.args[0], ctx).toBool())
                return Value::fromBool(false);
            return Value::fromBool(evaluate(e.args[1], ctx).toBool());
        }
        if (e.op == ExprNode::Op::Or) {
            if (evaluate(e.args[0], ctx).toBool())
                return Value::fromBool(true);
            return Value::fromBool(evaluate(e.args[1], ctx).toBool());
        }
        return applyBinary(e.op, evaluate(e.args[0], ctx), evaluate(e.args[1], ctx));
    }
    }
    return Value();
}

void Accumulator::add(const Value &v)
{
    ++count_;
    if (v.isNull())
        return;
    ++valueCount_;
    switch (fn_) {
    case Builtin::Sum:
    case Builtin::Avg:
        acc_ = acc_.isNull() ? v : arith(ExprNode::Op::Add, acc_, v);
        break;
    case Builtin::Min:
        if (acc_.isNull() || compareValues(v, acc_) < 0)
            acc_ = v;
        break;
    case Builtin::Max:
        if (acc_.isNull() || compareValues(v, acc_) > 0)
            acc_ = v;
        break;
    default:
        break;
    }
}

Value Accumulator::result() const
{
    switch (fn_) {
    case Builtin::Count:
        return Value::fromInt(count_);
    case Builtin::Sum:
        return acc_.isNull() ? Value::fromInt(0) : acc_;
    case Builtin::Avg:
        return valueCount_ == 0 ? Value::fromInt(0) : Value::fromFloat(acc_.toDouble() / double(valueCount_));
    default:
        return acc_;
    }
}

QString textLiteral(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

} // namespace report
