/*
 * Converts database values to text, double and Money, and reads and prints Money in integer
 * arithmetic so that no kopeck is lost to rounding. The converters test for NULL first, then for
 * Money, and only then look at the built-in type.
 */
#include "ground/Value.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <limits>

bool Money::parse(const QString &text, Money &out)
{
    QString s = text;
    s.remove(QLatin1Char(' '));
    if (s.isEmpty())
        return false;
    bool negative = false;
    int i = 0;
    if (s[0] == QLatin1Char('-') || s[0] == QLatin1Char('+')) {
        negative = s[0] == QLatin1Char('-');
        i = 1;
    }
    qint64 whole = 0;
    int wholeDigits = 0;
    for (; i < s.size() && s[i].isDigit(); ++i, ++wholeDigits) {
        // Leaves room for one more digit and the kopecks: the largest whole let through,
        // 9223372036854774, grows to at most 92233720368547749, and that times 100 plus 99 still
        // fits in qint64.
        if (whole > (std::numeric_limits<qint64>::max() / 100 - 9) / 10)
            return false;
        whole = whole * 10 + s[i].digitValue();
    }
    int frac = 0;
    int fracDigits = 0;
    if (i < s.size() && (s[i] == QLatin1Char('.') || s[i] == QLatin1Char(','))) {
        ++i;
        for (; i < s.size() && s[i].isDigit(); ++i, ++fracDigits) {
            if (fracDigits >= 2)
                return false;
            frac = frac * 10 + s[i].digitValue();
        }
    }
    // Leftover characters or a lone sign or point are refused, while "12." and ".5" pass.
    if (i != s.size() || (wholeDigits == 0 && fracDigits == 0))
        return false;
    // One decimal means tens of kopecks: "1,5" gives frac 5, then 50, and 150 in all.
    if (fracDigits == 1)
        frac *= 10;
    const qint64 k = whole * 100 + frac;
    out = Money(negative ? -k : k);
    return true;
}

QString Money::toPlainString() const
{
    // The sign is printed apart because -50 / 100 is 0 and would lose it; -50 comes out as
    // "-0.50".
    const qint64 a = kopecks < 0 ? -kopecks : kopecks;
    return QStringLiteral("%1%2.%3")
        .arg(kopecks < 0 ? QStringLiteral("-") : QString())
        .arg(a / 100)
        .arg(a % 100, 2, 10, QLatin1Char('0'));
}

namespace value
{

QString toText(const QVariant &v)
{
    if (isNull(v))
        return QString();
    if (isMoney(v))
        return v.value<Money>().toPlainString();
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    default:
        return v.toString();
    }
}

double toDouble(const QVariant &v)
{
    if (isNull(v))
        return 0.0;
    if (isMoney(v))
        return v.value<Money>().toDouble();
    if (v.metaType().id() == QMetaType::QString) {
        QString s = v.toString().trimmed();
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = s.toDouble(&ok);
        return ok ? d : 0.0;
    }
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0.0;
}

Money toMoney(const QVariant &v)
{
    if (isNull(v))
        return Money();
    if (isMoney(v))
        return v.value<Money>();
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Short:
    case QMetaType::UInt:
        // Integers count as whole roubles: 12 becomes 1200 kopecks.
        return Money(v.toLongLong() * 100);
    case QMetaType::QString: {
        Money m;
        // Text is parsed exactly, not through double, so "1.234" gives zero money instead of being
        // rounded.
        return Money::parse(v.toString(), m) ? m : Money();
    }
    default:
        // Rounding matters: 0.29 * 100.0 falls just below 29, and a plain cast would give 28.
        return Money(std::llround(toDouble(v) * 100.0));
    }
}

} // namespace value
