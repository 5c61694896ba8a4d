#pragma once

// The built-in names of the expression language, internal to the expression files: the table
// of functions with the number of arguments each takes, which of them are aggregates, the
// built-in values (Page, TotalPages, ...), and the call of a built-in function that is not an
// aggregate.

#include "report/Expression.h"

#include <QHash>
#include <QString>

namespace report::expr
{

struct BuiltinInfo {
    Builtin fn;
    int minArgs;
    int maxArgs;
};

// The built-in functions by their names in lower case.
const QHash<QString, BuiltinInfo> &builtins();

// SUM, COUNT, MIN, MAX and AVG: evaluated over rows by an Accumulator.
bool isAggregate(Builtin fn);

// The built-in value a name means (without regard to case, a trailing '#' allowed); false
// when it names none.
bool systemName(const QString &name, SystemValue &out);

// Calls a built-in function that is not an aggregate, evaluating its arguments.
Value callBuiltin(const BoundExpr &e, EvalContext &ctx);

} // namespace report::expr
