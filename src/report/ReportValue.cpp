/*
 * Turns program data into the tagged values that report expressions work on, and reads them back
 * as numbers or truth values. Each factory starts from a NULL value and sets the kind plus the
 * members that kind uses, so the kind must be checked before a stored member is read. Bool, Int
 * and Money share one integer, which is why the conversions branch on the kind first.
 */
#include "report/ReportValue.h"

#include "ground/Value.h"

#include <QDateTime>

namespace report
{

Value Value::fromBool(bool b)
{
    Value v;
    v.m_kind = Kind::Bool;
    v.m_i = b ? 1 : 0;
    return v;
}

Value Value::fromInt(qint64 n)
{
    Value v;
    v.m_kind = Kind::Int;
    v.m_i = n;
    return v;
}

Value Value::fromKopecks(qint64 kopecks)
{
    Value v;
    v.m_kind = Kind::Money;
    v.m_i = kopecks;
    return v;
}

Value Value::fromFloat(double d)
{
    Value v;
    v.m_kind = Kind::Float;
    v.m_d = d;
    return v;
}

Value Value::fromText(const QString &s)
{
    Value v;
    v.m_kind = Kind::Text;
    v.m_s = s;
    return v;
}

Value Value::fromDate(const QDate &d)
{
    if (!d.isValid())
        return Value();
    Value v;
    v.m_kind = Kind::Date;
    v.m_date = d;
    return v;
}

Value Value::fromDateTime(const QDate &d, const QTime &t)
{
    if (!d.isValid())
        return Value();
    Value v;
    v.m_kind = Kind::DateTime;
    v.m_date = d;
    // A valid date with an invalid time counts as midnight, while an invalid date has already
    // given NULL whatever the time.
    v.m_time = t.isValid() ? t : QTime(0, 0);
    return v;
}

Value Value::fromVariant(const QVariant &v)
{
    if (value::isNull(v))
        return Value();
    // Must come before the switch: Money is not a built-in meta type and would end in the default
    // branch as text.
    if (value::isMoney(v))
        return fromKopecks(v.value<Money>().kopecks);
    switch (v.metaType().id()) {
    case QMetaType::Bool:
        return fromBool(v.toBool());
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::SChar:
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::UChar:
        return fromInt(v.toLongLong());
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        // The upper half of the unsigned 64-bit range does not fit qint64, so these become
        // doubles, exact only up to 2^53.
        return fromFloat(v.toDouble());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromFloat(v.toDouble());
    case QMetaType::QDate:
        return fromDate(v.toDate());
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        return fromDateTime(dt.date(), dt.time());
    }
    case QMetaType::QTime: {
        // Built by hand because fromDateTime would return NULL without a valid date; the date
        // stays invalid here.
        Value t;
        t.m_kind = Kind::DateTime;
        t.m_time = v.toTime();
        return t;
    }
    case QMetaType::QByteArray:
        return fromText(QString::fromUtf8(v.toByteArray()));
    default:
        return fromText(v.toString());
    }
}

bool Value::toDouble(double &out) const
{
    switch (m_kind) {
    case Kind::Null:
        out = 0;
        return true;
    case Kind::Bool:
    case Kind::Int:
        out = double(m_i);
        return true;
    case Kind::Money:
        out = double(m_i) / 100.0;
        return true;
    case Kind::Float:
        out = m_d;
        return true;
    case Kind::Text: {
        // "1 234,50" becomes "1234.50" and gives 1234.5, but "1,234.50" ends up with two points
        // and fails.
        QString t = m_s.trimmed();
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        t.remove(QLatin1Char(' '));
        bool ok = false;
        out = t.toDouble(&ok);
        if (!ok)
            out = 0;
        return ok;
    }
    case Kind::Date:
    case Kind::DateTime:
        out = 0;
        return false;
    }
    return false;
}

double Value::toDouble() const
{
    double d = 0;
    // The result flag is dropped, so text that is no number and dates come out as 0.
    toDouble(d);
    return d;
}

bool Value::toBool() const
{
    switch (m_kind) {
    case Kind::Bool:
    case Kind::Int:
    case Kind::Money:
        return m_i != 0;
    case Kind::Float:
        return m_d != 0;
    case Kind::Text:
        // Text is not parsed as a number here: "2" is false although the Int 2 is true.
        return m_s.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || m_s == QLatin1String("1");
    default:
        return false;
    }
}

} // namespace report
