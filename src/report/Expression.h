#pragma once

// Expressions of report templates: parsing into a tree, binding the names to the sources,
// variables and functions of one preparation, and evaluation.
//
//     frxPR_OPERA."SUMMA" * 2                   a field of a named data source
//     IIF(frxRADUR."STT" = '', '', 'Статус ' + frxRADUR."STT")
//     FormatFloat('# ##0.00', SUM(frxPR_RASH."SUMMA"))
//     'Страница ' + Page + ' из ' + TotalPages   page number and page count
//     VeskSummaString(frxRADUR."SUMMA")           a function the program registers
//
// Literals: 'text' (a quote inside is doubled), 12, 12.5, True, False, Null. Operators, from
// the weakest: or; and; not; = <> < > <= >=; + -; * / div mod; unary minus. '+' joins texts
// when either side is text. Names of variables, functions and built-in names are compared
// without regard to case; source and field names as well. A name that is not known is an
// error when the template is prepared, before any row is read.
//
// Its parts: ExpressionLexer (tokens), ExpressionParser (the tree as written), Expression.cpp
// (binding the names, evaluation), ExpressionValues (arithmetic and comparison of values) and
// ExpressionFunctions (the built-in names and functions, the aggregates' Accumulator).

#include "report/ReportValue.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace report
{

// The tree of an expression as written, before its names are bound.
struct ExprNode {
    enum class Kind : quint8 { Literal, Name, Field, Call, Unary, Binary };
    enum class Op : quint8 { None, Neg, Not, Add, Sub, Mul, Div, IntDiv, Mod, Eq, Ne, Lt, Gt, Le, Ge, And, Or };

    Kind kind = Kind::Literal;
    Op op = Op::None;
    Value literal;
    QString name;        // Name, Call; the source of a Field
    QString field;       // Field
    bool parens = false; // a Call written with parentheses, even empty ones
    int pos = 0;         // offset in the expression text, for messages
    std::vector<std::unique_ptr<ExprNode>> args;
};

// Parses one expression; throws ReportError (with the column in the text) on a syntax error.
std::unique_ptr<ExprNode> parseExpression(const QString &text);

// The built-in values a template can name.
enum class SystemValue : quint8 { Page, TotalPages, Line, Date, Time, Now };
// The built-in functions.
enum class Builtin : quint8 {
    Iif,
    Sum,
    Count,
    Min,
    Max,
    Avg,
    FormatFloat,
    FormatDateTime,
    Trim,
    TrimLeft,
    TrimRight,
    Copy,
    Pos,
    Length,
    UpperCase,
    LowerCase,
    IntToStr,
    FloatToStr,
    DateToStr,
    StrToFloat,
    Round,
    Abs
};

// An expression with its names bound: indices into the sources, fields, variables and user
// functions of the preparation that bound it.
struct BoundExpr {
    enum class Kind : quint8 { Literal, Field, Variable, System, Builtin, Aggregate, User, Unary, Binary };
    Kind kind = Kind::Literal;
    ExprNode::Op op = ExprNode::Op::None;
    Value literal;
    int source = -1; // Field; Aggregate: the first source its argument reads (-1 none)
    int index = -1;  // Field: field; Variable: variable; User: function; Aggregate: data block (-1 the one in scope)
    SystemValue system = SystemValue::Page;
    Builtin builtin = Builtin::Iif;
    QString text; // the name as written, for messages at evaluation time
    std::vector<BoundExpr> args;

    bool usesTotalPages() const;
    // True when TotalPages is only ever printed (the whole expression or joined into a text),
    // so its value can be filled in after the pages are laid out.
    bool totalPagesOnlyPrinted() const;
};

// What binding asks of the preparation: where a name points.
class NameResolver
{
public:
    virtual ~NameResolver() = default;
    virtual int findSource(const QString &name) const = 0;            // -1 unknown
    virtual int findField(int source, const QString &name) const = 0; // -1 unknown
    virtual int findVariable(const QString &name) const = 0;          // -1 unknown
    virtual int findFunction(const QString &name) const = 0;          // -1 unknown
    virtual int findDataBlock(const QString &name) const = 0;         // a data block by its name or source
};

// Binds the names; throws ReportError for an unknown name or a wrong number of arguments.
BoundExpr bindExpression(const ExprNode &node, const NameResolver &names);

// What evaluation asks of the preparation: the current values.
class EvalContext
{
public:
    virtual ~EvalContext() = default;
    virtual Value field(int source, int field) = 0;
    virtual Value variable(int index) = 0;
    virtual Value system(SystemValue which) = 0;
    virtual Value aggregate(const BoundExpr &node) = 0;
    virtual Value callUser(int function, const QList<Value> &args) = 0;
};

// Evaluates a bound expression; throws ReportError on a fault in the data (division by zero,
// an operation that does not fit its values).
Value evaluate(const BoundExpr &e, EvalContext &ctx);

// Evaluates an aggregate over rows: the caller sets the current row and calls `next` for each.
// Holds the running state of SUM, COUNT, MIN, MAX and AVG.
class Accumulator
{
public:
    explicit Accumulator(Builtin fn) : m_fn(fn) {}
    void add(const Value &v);
    void addRow() { ++m_count; }
    Value result() const;

private:
    Builtin m_fn;
    qint64 m_count = 0;
    qint64 m_valueCount = 0;
    Value m_acc;
};

// Arithmetic and comparison of two values as the expressions do them (for the engine's own
// use, such as comparing group values).
Value applyBinary(ExprNode::Op op, const Value &a, const Value &b);
bool valuesEqual(const Value &a, const Value &b);
// -1, 0 or 1 as the comparisons of expressions order two values (NULL first); values that
// cannot be compared order by their texts.
int compareForSort(const Value &a, const Value &b);

// A text literal of the expression language: 'text' with every quote doubled. Programs that
// hand texts to a template as variables build their values with it.
QString textLiteral(const QString &text);

} // namespace report
