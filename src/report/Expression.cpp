/*
 * Turns a parsed expression into a bound tree and computes its value. bindExpression replaces
 * names by the indices that a NameResolver gives and throws ReportError for unknown ones; evaluate
 * then walks the bound tree and asks an EvalContext for the current values. The indices mean
 * something only to the preparation that bound them, so resolver and context must belong together.
 * The TotalPages checks work on the bound tree and tell whether the page count can be filled in
 * after layout.
 */
#include "report/Expression.h"

#include "report/ExpressionFunctions.h"
#include "report/ExpressionValues.h"
#include "report/ReportError.h"

namespace report
{

using expr::BuiltinInfo;
using expr::builtins;
using expr::callBuiltin;
using expr::isAggregate;
using expr::numeric;
using expr::opError;
using expr::systemName;

namespace
{

// Searches depth first, left to right, so for A."X" * B."Y" the answer is the source of A. An
// expression without fields, such as a literal, gives -1.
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

// Searches all depths, so the inner total of SUM(1 + MAX(x)) is found although it is not a direct
// argument.
bool containsAggregate(const BoundExpr &e)
{
    if (e.kind == BoundExpr::Kind::Aggregate)
        return true;
    for (const BoundExpr &a : e.args)
        if (containsAggregate(a))
            return true;
    return false;
}

} // namespace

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
    // Only TotalPages itself gets here: any other system value has already returned true above.
    if (kind == Kind::System)
        return true;
    // IntToStr merely turns the number into text, so the answer is that of its argument:
    // IntToStr(TotalPages) qualifies, IntToStr(TotalPages * 2) does not.
    if (kind == Kind::Builtin && builtin == Builtin::IntToStr)
        return args[0].totalPagesOnlyPrinted();
    if (kind == Kind::Binary && op == ExprNode::Op::Add) {
        // A chain that starts with a text literal joins texts all the way: 'из ' + TotalPages.
        const BoundExpr *leftmost = this;
        // The chain ('из ' + TotalPages) + '.' has its outermost node on the right, so going down
        // args[0] reaches its first operand, 'из '.
        while (leftmost->kind == Kind::Binary && leftmost->op == ExprNode::Op::Add)
            leftmost = &leftmost->args[0];
        // Without a text literal in front a + may be arithmetic that needs the number, as in
        // TotalPages + 1. The test is strict: TotalPages + ' стр.' is refused as well.
        if (leftmost->kind != Kind::Literal || !leftmost->literal.isText())
            return false;
        const BoundExpr *node = this;
        // Each right operand is checked on its own, so 'из ' + (TotalPages + 1) fails: its
        // bracketed part is a chain that starts with a number.
        while (node->kind == Kind::Binary && node->op == ExprNode::Op::Add) {
            if (!node->args[1].totalPagesOnlyPrinted())
                return false;
            node = &node->args[0];
        }
        return true;
    }
    // Elsewhere, as in a comparison, a product or an IIF, the value may decide the result and has
    // to be known at evaluation.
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
        // The source is resolved first because findField looks the field up within it.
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
        // The order of the lookups settles clashes: a variable hides a system value of the same
        // name, and both hide a program function. A function named without parentheses becomes a
        // call with no arguments.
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
        // The table is searched by lower-case name and before the program's functions, so in a
        // call a built-in hides a registered function of the same name.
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
                // Without a data argument b.index stays -1, which stands for the data block in
                // scope.
                if (n > dataArg) {
                    // The data: a <data> block by its name or source, or any source by its name.
                    const ExprNode &d = *node.args[std::size_t(dataArg)];
                    const bool isName = d.kind == ExprNode::Kind::Name;
                    // A data block takes precedence over a source of the same name. Anything but a
                    // plain name leaves both indices at -1 and ends in the error below.
                    b.index = isName ? names.findDataBlock(d.name) : -1;
                    if (b.index < 0 && isName)
                        namedSource = names.findSource(d.name);
                    if (b.index < 0 && namedSource < 0)
                        throw ReportError(QStringLiteral("%1: «%2» не является именем данных отчета")
                                              .arg(node.name, isName ? d.name : QString()));
                }
                // The data argument is never put into args: COUNT keeps none, the other aggregates
                // keep the value expression as args[0].
                if (info.fn != Builtin::Count) {
                    b.args.push_back(bindExpression(*node.args[0], names));
                    if (containsAggregate(b.args[0]))
                        throw ReportError(QStringLiteral("%1 не может содержать другой итог").arg(node.name));
                    b.source = firstSource(b.args[0]);
                }
                // A source named outright replaces the one found in the expression: SUM(A."X", B)
                // runs over B when B is a source. When B is a data block, b.index points to it and
                // b.source remains A.
                if (namedSource >= 0)
                    b.source = namedSource;
                return b;
            }
            b.kind = BoundExpr::Kind::Builtin;
            for (const auto &a : node.args)
                b.args.push_back(bindExpression(*a, names));
            return b;
        }
        // Only built-ins have their argument count checked during binding; a program function
        // receives the arguments as written.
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
        // The built-in gets the node and the context, not computed values, so evaluating the
        // arguments is left to it.
        return callBuiltin(e, ctx);
    case BoundExpr::Kind::User: {
        // Arguments of a program function are all computed, left to right, before the call.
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
        // Negation keeps the kind of the value: money is negated in whole kopecks, so 12.50 goes
        // from 1250 to -1250 without passing through floating point.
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
            // The result is a Boolean made from the operands, not one of the operands themselves.
            if (!evaluate(e.args[0], ctx).toBool())
                return Value::fromBool(false);
            return Value::fromBool(evaluate(e.args[1], ctx).toBool());
        }
        if (e.op == ExprNode::Op::Or) {
            if (evaluate(e.args[0], ctx).toBool())
                return Value::fromBool(true);
            return Value::fromBool(evaluate(e.args[1], ctx).toBool());
        }
        // C++ does not fix the order in which these two arguments are computed, so neither side
        // may rely on the other having been evaluated first.
        return applyBinary(e.op, evaluate(e.args[0], ctx), evaluate(e.args[1], ctx));
    }
    }
    return Value();
}

QString textLiteral(const QString &text)
{
    QString s = text;
    // Inner quotes are doubled before the outer ones are added, otherwise the delimiters would be
    // doubled too: it's becomes 'it''s', and an empty text becomes ''.
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

} // namespace report
