#pragma once

// A value inside report expressions: what a field, a variable, a literal or a function gives.
// Amounts stay exact: a Money column arrives as kopecks and sums of kopecks stay kopecks; only
// a division or a floating column turns a number into a double. NULL is a value of its own
// that prints as empty text and counts as zero or empty text in operations.

#include <QDate>
#include <QString>
#include <QTime>
#include <QVariant>

namespace report
{

class Value
{
public:
    enum class Kind : quint8 { Null, Bool, Int, Money, Float, Text, Date, DateTime };

    Value() = default;
    static Value fromBool(bool b);
    static Value fromInt(qint64 n);
    static Value fromKopecks(qint64 kopecks);
    static Value fromFloat(double d);
    static Value fromText(const QString &s);
    static Value fromDate(const QDate &d);
    static Value fromDateTime(const QDate &d, const QTime &t);
    // Follows the program's value rules: invalid or null is NULL, Money stays exact, QString
    // is text, QByteArray is read as UTF-8 text, QDateTime is taken as its local date and time.
    static Value fromVariant(const QVariant &v);

    Kind kind() const { return m_kind; }
    bool isNull() const { return m_kind == Kind::Null; }
    bool isNumber() const { return m_kind == Kind::Int || m_kind == Kind::Money || m_kind == Kind::Float; }
    bool isText() const { return m_kind == Kind::Text; }
    bool isDateLike() const { return m_kind == Kind::Date || m_kind == Kind::DateTime; }

    bool boolValue() const { return m_i != 0; }
    qint64 intValue() const { return m_i; }
    qint64 kopecks() const { return m_i; }
    double floatValue() const { return m_d; }
    const QString &text() const { return m_s; }
    const QDate &date() const { return m_date; }
    const QTime &time() const { return m_time; }

    // As a number: NULL is 0, Int and Money exactly scaled, booleans 0 or 1, text parsed with
    // a point or a comma (false when it is no number), dates are no numbers.
    bool toDouble(double &out) const;
    double toDouble() const;
    // True for true, non-zero numbers and the texts "true" and "1".
    bool toBool() const;

private:
    Kind m_kind = Kind::Null;
    qint64 m_i = 0; // Bool, Int, Money (kopecks)
    double m_d = 0;
    QString m_s;
    QDate m_date;
    QTime m_time;
};

} // namespace report
