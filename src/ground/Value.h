#pragma once

// Database values travel through the program as QVariant: an invalid or null QVariant is
// the database NULL, text is QString, dates are QDate, timestamps QDateTime, integers
// qint32/qint64 and money the exact Money type below (kopecks in a 64-bit integer).
// Every routine that takes "a value" takes a QVariant and follows these rules.

#include <QMetaType>
#include <QString>
#include <QDate>
#include <QDateTime>
#include <QTime>
#include <QVariant>

#include <compare>
#include <cstdint>

// An exact amount of money: NUMERIC(15,2) as a whole number of kopecks.
struct Money {
    qint64 kopecks = 0;

    constexpr Money() = default;
    constexpr explicit Money(qint64 k) : kopecks(k) {}

    static constexpr Money fromRoubles(qint64 roubles, int kop = 0) { return Money(roubles * 100 + kop); }
    // Parses "1234.56", "1234,56", "-0.5", "12" (blanks ignored); false on anything else
    // or on more than two decimals.
    static bool parse(const QString &text, Money &out);

    constexpr qint64 roubles() const { return kopecks / 100; }
    double toDouble() const { return double(kopecks) / 100.0; }
    // "1234.56" with a point and always two decimals; the form used in files and SQL text.
    QString toPlainString() const;

    constexpr Money operator+(Money o) const { return Money(kopecks + o.kopecks); }
    constexpr Money operator-(Money o) const { return Money(kopecks - o.kopecks); }
    constexpr Money operator-() const { return Money(-kopecks); }
    Money &operator+=(Money o)
    {
        kopecks += o.kopecks;
        return *this;
    }
    Money &operator-=(Money o)
    {
        kopecks -= o.kopecks;
        return *this;
    }
    constexpr auto operator<=>(const Money &) const = default;
};
Q_DECLARE_METATYPE(Money)

namespace value
{

// True for the database NULL: an invalid QVariant or a null one of any type, and a date or
// time without a valid value (an emptied date field gives QDate()), which the database could
// only get as an out-of-range date.
inline bool isNull(const QVariant &v)
{
    if (!v.isValid() || v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QDate:
        return !v.toDate().isValid();
    case QMetaType::QTime:
        return !v.toTime().isValid();
    case QMetaType::QDateTime:
        return !v.toDateTime().isValid();
    default:
        return false;
    }
}

// True when the value holds a Money amount.
inline bool isMoney(const QVariant &v)
{
    return v.isValid() && v.metaType() == QMetaType::fromType<Money>();
}

// The value as text: NULL is the empty text, Money is "1234.56", dates "dd.mm.yyyy",
// anything else as Qt converts it.
QString toText(const QVariant &v);

// The value as a number (NULL and text that is no number give 0).
double toDouble(const QVariant &v);

// The value as exact money (NULL gives 0; doubles are rounded to the nearest kopeck).
Money toMoney(const QVariant &v);

inline QVariant of(Money m)
{
    return QVariant::fromValue(m);
}

} // namespace value
