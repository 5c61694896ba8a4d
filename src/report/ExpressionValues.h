#pragma once

// The value rules of the expression language, internal to the expression files: which values
// count as numbers, arithmetic that keeps money in kopecks, and the comparison of two values.
// The public applyBinary, valuesEqual and compareForSort (Expression.h) are built on them.

#include "report/Expression.h"
#include "report/ReportValue.h"

namespace report::expr
{

// Throws the error of an operator that does not fit its values.
[[noreturn]] void opError(ExprNode::Op op, const Value &a, const Value &b);

// A value arithmetic takes: a number, a boolean or NULL.
bool numeric(const Value &v);

// + - * / div mod of two numbers; throws ReportError for other values and a division by zero.
Value arith(ExprNode::Op op, const Value &a, const Value &b);

// -1, 0, 1; NULL compares as the empty value of the other side's kind.
int compareValues(const Value &a, const Value &b);

} // namespace report::expr
