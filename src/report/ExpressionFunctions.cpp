/*
 * Holds the table of built-in functions and carries them out. Functions over a single set of
 * arguments run in callBuiltin, which evaluates the arguments from the bound expression and
 * returns a Value. Aggregates go through Accumulator instead: add() is called for each row's
 * value, and result() reads the total afterwards. Date texts are parsed by one local helper, so
 * the functions that take dates accept the same spellings. Apart from the constant lookup tables,
 * the only state is what an Accumulator gathers.
 */
#include "report/ExpressionFunctions.h"

#include "report/ExpressionValues.h"
#include "report/ReportError.h"
#include "report/ReportFormat.h"

#include <QDateTime>

#include <cmath>

namespace report
{

namespace expr
{

namespace
{

// Strips characters with codes up to 32, so control characters go as well as spaces, while a
// no-break space (160) stays. The second loop stops at b, so a text of blanks alone ends as an
// empty one.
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

// Tries the formats in order and takes the first that fits the whole text; a text that fits none
// gives an empty Value rather than an error. A time of midnight is dropped: "01.02.2024 00:00"
// comes back as a plain Date.
Value parseDateText(const QString &s)
{
    const QString t = s.trimmed();
    for (const char *fmt : {"dd.MM.yyyy", "d.M.yyyy", "dd.MM.yy", "dd.MM.yyyy hh:mm:ss", "dd.MM.yyyy hh:mm"}) {
        QDateTime dt = QDateTime::fromString(t, QLatin1String(fmt));
        if (dt.isValid()) {
            QDate d = dt.date();
            // Qt reads a two-digit year as 19xx, so years before 1950 move up a century:
            // "05.03.24" is read as 1924 and becomes 2024, while "05.03.50" stays 1950. The format
            // is checked so that a year written in full as 1924 is left alone.
            if (QLatin1String(fmt) == QLatin1String("dd.MM.yy") && d.year() < 1950)
                d = d.addYears(100);
            return dt.time() == QTime(0, 0) ? Value::fromDate(d) : Value::fromDateTime(d, dt.time());
        }
    }
    return Value();
}

// Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
qint64 roundHalfEven(double x)
{
    const double r = std::nearbyint(x); // the default rounding mode takes half to even
    return qint64(r);
}

} // namespace

// Each entry gives the least and the greatest number of arguments. callBuiltin indexes the
// arguments without checking their number, so these limits have to be enforced before it runs.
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

// A new aggregate has to be added here and in both switches of Accumulator; callBuiltin answers
// the aggregates with an empty Value from its default branch.
bool isAggregate(Builtin fn)
{
    return fn == Builtin::Sum || fn == Builtin::Count || fn == Builtin::Min || fn == Builtin::Max || fn == Builtin::Avg;
}

// Only one '#' is cut off, so "Page#" and "PAGE" both find "page". When the name is unknown, out
// keeps its former value.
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

Value callBuiltin(const BoundExpr &e, EvalContext &ctx)
{
    // Evaluates the argument anew at every call, which is why the cases below keep a value they
    // need twice in a local variable.
    auto arg = [&](int i) { return evaluate(e.args[std::size_t(i)], ctx); };
    auto text = [&](int i) { return defaultText(arg(i)); };
    switch (e.builtin) {
    case Builtin::Iif:
        // Only the chosen branch is evaluated, so iif(n = 0, 0, 10 / n) does not reach the
        // division when n is 0.
        return arg(0).toBool() ? arg(1) : arg(2);
    case Builtin::FormatFloat: {
        const Value v = arg(1);
        double d = 0;
        // A text that reads as a number is formatted as that number; any other text goes to
        // formatNumber unchanged.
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
        // Positions count from 1. A start below 1 is raised to 1 without shortening the count, so
        // copy('report', -1, 2) gives "re"; copy('report', 3, 2) gives "po".
        if (from < 1)
            from = 1;
        if (count <= 0 || from > s.size())
            return Value::fromText(QString());
        return Value::fromText(s.mid(from - 1, count));
    }
    case Builtin::Pos:
        // The text sought is the first argument. indexOf gives -1 when it is absent, so the result
        // is then 0; pos('b', 'abc') gives 2.
        return Value::fromInt(text(1).indexOf(text(0)) + 1);
    case Builtin::Length:
        return Value::fromInt(text(0).size());
    case Builtin::UpperCase:
        return Value::fromText(text(0).toUpper());
    case Builtin::LowerCase:
        return Value::fromText(text(0).toLower());
    case Builtin::IntToStr: {
        const Value v = arg(0);
        // An Int is printed directly, since a double holds whole numbers exactly only up to 2^53.
        // Other kinds lose their fraction towards zero: -2.9 gives "-2".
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
        // A date is refused even if it would convert to a number.
        if (!v.toDouble(d) || v.isDateLike())
            throw ReportError(QStringLiteral("«%1» не является числом").arg(defaultText(v)));
        return Value::fromFloat(d);
    }
    case Builtin::Round: {
        const Value v = arg(0);
        if (v.kind() == Value::Kind::Int)
            return v;
        // 250 kopecks become 2.5 and round to 2; 350 become 3.5 and round to 4. The result is an
        // Int, no longer Money.
        if (v.kind() == Value::Kind::Money)
            return Value::fromInt(roundHalfEven(double(v.kopecks()) / 100.0));
        return Value::fromInt(roundHalfEven(v.toDouble()));
    }
    case Builtin::Abs: {
        const Value v = arg(0);
        // Int and Money keep their kind and stay exact; everything else comes back as Float.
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

} // namespace expr

using expr::arith;
using expr::compareValues;

// m_count takes in every call, m_valueCount only values that are not Null. After 10, Null and 20
// the count is 3, the sum 30 and the average 15, because the Null does not enter the divisor.
void Accumulator::add(const Value &v)
{
    ++m_count;
    if (v.isNull())
        return;
    ++m_valueCount;
    switch (m_fn) {
    case Builtin::Sum:
    case Builtin::Avg:
        // The first value becomes the total as it is, so a sum of Money stays Money. From the
        // second value on, arith throws for operands that are not numeric.
        m_acc = m_acc.isNull() ? v : arith(ExprNode::Op::Add, m_acc, v);
        break;
    case Builtin::Min:
        // An empty m_acc means that no value has come yet. It has to be tested first, because
        // compareValues would treat it as a value to compare with.
        if (m_acc.isNull() || compareValues(v, m_acc) < 0)
            m_acc = v;
        break;
    case Builtin::Max:
        if (m_acc.isNull() || compareValues(v, m_acc) > 0)
            m_acc = v;
        break;
    default:
        break;
    }
}

// Without any values the sum and the average are 0, while the minimum and maximum stay Null. An
// average over values is a Float, even when they are Money.
Value Accumulator::result() const
{
    switch (m_fn) {
    case Builtin::Count:
        return Value::fromInt(m_count);
    case Builtin::Sum:
        return m_acc.isNull() ? Value::fromInt(0) : m_acc;
    case Builtin::Avg:
        return m_valueCount == 0 ? Value::fromInt(0) : Value::fromFloat(m_acc.toDouble() / double(m_valueCount));
    default:
        return m_acc;
    }
}

} // namespace report
