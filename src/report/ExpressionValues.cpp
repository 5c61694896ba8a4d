/*
 * Carries out the binary operators on values and puts values in order. applyBinary first deals
 * with joining texts and shifting dates, then hands numbers to arith and comparisons to
 * compareValues. Both of these throw ReportError for kinds that do not go together. valuesEqual
 * and compareForSort wrap compareValues for callers that need an answer for such pairs too, and
 * catch that error.
 */
#include "report/ExpressionValues.h"

#include "report/ReportError.h"
#include "report/ReportFormat.h"

#include <QHash>

namespace report
{

namespace expr
{

namespace
{

[[noreturn]] void divisionByZero()
{
    throw ReportError(QStringLiteral("Деление на ноль"));
}

// Anything but Money counts as whole units, so 5 becomes 500. A Float would lose its fraction
// here, so callers must deal with Float first.
qint64 asKopecks(const Value &v)
{
    return v.kind() == Value::Kind::Money ? v.kopecks() : v.intValue() * 100;
}

} // namespace

// The table names only the arithmetic operators; any other shows as "?".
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

// Null and Bool pass as numbers, so arith accepts them; texts and dates do not.
bool numeric(const Value &v)
{
    return v.isNumber() || v.isNull() || v.kind() == Value::Kind::Bool;
}

// The operands decide the kind of the result. Division gives Float and div and mod give Int; for
// the rest Float wins over Money, and Money over Int.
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
        // With a Float or Money operand, both sides lose their fraction before dividing: 7.9 div
        // 2.9 is 7 div 2, that is 3. A divisor of 0.5 thus becomes 0 and counts as division by
        // zero. The result goes towards zero, and mod takes the sign of the left side: -7 div 2 is
        // -3 and -7 mod 2 is -1.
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
    // Sums are done in whole kopecks and so stay exact: 110 kopecks plus the Int 2 is 110 + 200 =
    // 310.
    if (anyMoney) {
        switch (op) {
        case ExprNode::Op::Add:
            return Value::fromKopecks(asKopecks(a) + asKopecks(b));
        case ExprNode::Op::Sub:
            return Value::fromKopecks(asKopecks(a) - asKopecks(b));
        default:
            // Money times Money is no amount of money, so it gives a Float. Money times a whole
            // number stays Money, and the number is not scaled: 150 kopecks times 3 is 450.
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
    // Dates are dealt with before texts, so a date against a text throws instead of being compared
    // as text. Null comes before any date.
    if (a.isDateLike() || b.isDateLike()) {
        if (a.isNull())
            return -1;
        if (b.isNull())
            return 1;
        if (!a.isDateLike() || !b.isDateLike())
            throw ReportError(QStringLiteral("Нельзя сравнить дату с другим значением"));
        if (a.date() != b.date())
            return a.date() < b.date() ? -1 : 1;
        // A missing time counts as midnight, so a Date equals a DateTime of the same day at 00:00.
        const QTime ta = a.time().isValid() ? a.time() : QTime(0, 0);
        const QTime tb = b.time().isValid() ? b.time() : QTime(0, 0);
        return ta == tb ? 0 : (ta < tb ? -1 : 1);
    }
    if (a.isText() || b.isText()) {
        const Value &other = a.isText() ? b : a;
        if (other.isNull() || other.isText()) {
            // compare() is case-sensitive and goes by character codes, not by the rules of a
            // language.
            const int c = defaultText(a).compare(defaultText(b));
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        // Text against a number: as numbers when the text is one, else as texts.
        double x = 0, y = 0;
        // '10' against 9 is thus greater; compared as texts it would be smaller.
        if (a.toDouble(x) && b.toDouble(y))
            return x == y ? 0 : (x < y ? -1 : 1);
        const int c = defaultText(a).compare(defaultText(b));
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    if (a.kind() == Value::Kind::Float || b.kind() == Value::Kind::Float) {
        const double x = a.toDouble(), y = b.toDouble();
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    // No Float is left at this point, so both sides convert to kopecks without loss.
    if (a.kind() == Value::Kind::Money || b.kind() == Value::Kind::Money) {
        const qint64 x = asKopecks(a), y = asKopecks(b);
        return x == y ? 0 : (x < y ? -1 : 1);
    }
    const qint64 x = a.intValue(), y = b.intValue();
    return x == y ? 0 : (x < y ? -1 : 1);
}

} // namespace expr

using expr::arith;
using expr::compareValues;
using expr::numeric;

// Both operands arrive evaluated, so "and" and "or" cannot spare the right side here.
Value applyBinary(ExprNode::Op op, const Value &a, const Value &b)
{
    switch (op) {
    case ExprNode::Op::Add:
        // One text is enough to make this a joining of texts, even when the other side is a number
        // or a date: '2' + 3 gives "23".
        if (a.isText() || b.isText())
            return Value::fromText(defaultText(a) + defaultText(b));
        // The number counts whole days and loses its fraction: adding 1.9 moves the date by one
        // day, and the time of a DateTime stays. The date has to be on the left; a number plus a
        // date reaches arith and throws.
        if (a.isDateLike() && numeric(b)) {
            const QDate d = a.date().addDays(qint64(b.toDouble()));
            return a.kind() == Value::Kind::Date ? Value::fromDate(d) : Value::fromDateTime(d, a.time());
        }
        return arith(op, a, b);
    case ExprNode::Op::Sub:
        // Counts calendar days and ignores the times: from 23:00 to 01:00 of the next day is 1.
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

// Null equals only Null here, unlike in compareValues, where it can equal an empty value. Kinds
// that cannot be compared, such as a date and a number, are unequal rather than an error.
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

// Null comes before every other value, and two Nulls are equal. A pair that compareValues refuses
// is ordered by its text, so a column of mixed kinds does not stop the sort with an error.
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

} // namespace report
