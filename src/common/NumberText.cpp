/*
 * Turns the text of a number field into a value and back under one set of NumberRules, with no
 * state kept between calls. Checking and parsing both start with normalize, so later steps meet a
 * single decimal separator character, and both rely on toNumber for validity. In the other
 * direction editText gives the editable form, while format lays out digits by a mask and falls
 * back to editText without a mask or a value.
 */
#include "common/NumberText.h"

#include "common/DisplayFormat.h"
#include "ground/Value.h"

#include <cmath>

namespace NumberText
{

QString normalize(const QString &text, const NumberRules &rules)
{
    QString s = text.trimmed();
    // Grouping has to go before the loop unifies the separators: with "." for thousands and ","
    // for decimals, "1.234,5" becomes "1234,5", while the other order would leave two decimal
    // separators.
    if (rules.thousandSeparator != rules.decimalSeparator)
        s.remove(rules.thousandSeparator);
    for (QChar &c : s)
        if (c == QLatin1Char('.') || c == QLatin1Char(','))
            c = rules.decimalSeparator;
    return s;
}

namespace
{

// The digits after the separator up to an exponent.
int fractionDigits(const QString &s, int sep)
{
    int count = 0;
    for (int i = sep + 1; i < s.size(); ++i) {
        if (s[i] == QLatin1Char('E') || s[i] == QLatin1Char('e'))
            break;
        ++count;
    }
    return count;
}

bool toNumber(const QString &s, QChar sep, double &out)
{
    if (s == QLatin1String("+") || s == QLatin1String("-")) {
        out = 0;
        return true;
    }
    for (QChar c : s)
        if (!c.isDigit() && c != QLatin1Char('+') && c != QLatin1Char('-') && c != QLatin1Char('E') &&
            c != QLatin1Char('e') && c != sep)
            return false;
    QString plain = s;
    plain.replace(sep, QLatin1Char('.'));
    bool ok = false;
    out = plain.toDouble(&ok);
    return ok;
}

} // namespace

bool acceptsTyped(const QString &text, const NumberRules &rules)
{
    const QString s = normalize(text, rules);
    if (s.isEmpty())
        return true;
    const int sep = s.indexOf(rules.decimalSeparator);
    // With maxLength 9 and decimals 2 there are 9 - 3 = 6 places: "123456,78" fits, "1234567" and
    // "-123456" do not.
    if (!rules.kolvo) {
        // The integer part (a sign included) counts with or without a separator behind it: a
        // digit typed in front of a full integer part does not fit either.
        if ((sep < 0 ? s.size() : sep) > rules.integerPlaces())
            return false;
        if (sep >= 0 && fractionDigits(s, sep) > rules.decimals)
            return false;
    }
    double number = 0;
    if (!toNumber(s, rules.decimalSeparator, number))
        return false;
    if (number < 0 && rules.minValue >= 0 && rules.maxValue > 0)
        return false;
    return true;
}

QString leave(const QString &text, const NumberRules &rules)
{
    if (rules.kolvo || text.isEmpty())
        return text;
    return normalize(text, rules);
}

QVariant parse(const QString &text, const NumberRules &rules)
{
    const QString s = normalize(text, rules);
    if (s.isEmpty())
        return QVariant();
    double number = 0;
    if (!toNumber(s, rules.decimalSeparator, number))
        return QVariant();
    if (rules.kolvo || (rules.decimals != 0 && rules.decimals != 2))
        return number;
    // Halves go away from zero: "2,5" gives 3 and "-2,5" gives -3.
    if (rules.decimals == 0)
        return qint64(std::llround(number));
    Money m;
    QString plain = s;
    plain.replace(rules.decimalSeparator, QLatin1Char('.'));
    if (plain == QLatin1String("+") || plain == QLatin1String("-"))
        return value::of(Money());
    // Money is read from the text itself, without a detour through binary floating point; only
    // exponent notation or text that Money::parse refuses uses the double.
    if (plain.contains(QLatin1Char('e'), Qt::CaseInsensitive) || !Money::parse(plain, m))
        m = value::toMoney(number);
    return value::of(m);
}

QString editText(const QVariant &value, const NumberRules &rules)
{
    if (value::isNull(value))
        return QString();
    QString s;
    // Fifteen significant digits hide binary noise: the double 0.1 + 0.2 shows as 0.3.
    if (value::isMoney(value))
        s = value.value<Money>().toPlainString();
    else if (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)
        s = QString::number(value.toDouble(), 'g', 15);
    else
        s = value::toText(value);
    s.replace(QLatin1Char('.'), rules.decimalSeparator);
    return s;
}

QString format(const QVariant &value, const QString &displayFormat, const NumberRules &rules)
{
    if (displayFormat.isEmpty() || value::isNull(value))
        return editText(value, rules);
    const int point = displayFormat.indexOf(QLatin1Char('.'));
    const QString intPart = point < 0 ? displayFormat : displayFormat.left(point);
    const QString fracPart = point < 0 ? QString() : displayFormat.mid(point + 1);
    const int intZeros = int(intPart.count(QLatin1Char('0')));
    const int fracRequired = int(fracPart.count(QLatin1Char('0')));
    const int fracDigits = fracRequired + int(fracPart.count(QLatin1Char('#')));

    QString digits;
    bool negative = false;
    // Money needs no rounding when the mask has room for two decimals; zeros fill the rest, so
    // 12.50 under "0.00##" becomes "12.5000" here and "12.50" after the trimming below.
    if (value::isMoney(value) && fracDigits >= 2) {
        const Money m = value.value<Money>();
        negative = m.kopecks < 0;
        digits = Money(negative ? -m.kopecks : m.kopecks).toPlainString();
        digits += QString(fracDigits - 2, QLatin1Char('0'));
    } else {
        const double rounded = RoundTo(value::isMoney(value) ? value::toDouble(value) : value.toDouble(), fracDigits);
        // Taken after rounding, so a value that rounds to zero gets no minus.
        negative = rounded < 0;
        digits = QString::number(std::fabs(rounded), 'f', fracDigits);
    }
    QString whole = digits.section(QLatin1Char('.'), 0, 0);
    QString fraction = digits.section(QLatin1Char('.'), 1, 1);
    while (fraction.size() > fracRequired && fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    // Without a "0" before the point, 0.5 under "#.##" shows as ",5" and zero as an empty text.
    if (whole == QLatin1String("0") && intZeros == 0)
        whole.clear();
    while (whole.size() < intZeros)
        whole.prepend(QLatin1Char('0'));
    if (whole.isEmpty() && fraction.isEmpty())
        return QString();
    QString out = whole;
    if (!fraction.isEmpty())
        out += rules.decimalSeparator + fraction;
    // The sign comes last so that padding stays behind it: -5 under "000" gives "-005".
    if (negative)
        out.prepend(QLatin1Char('-'));
    return out;
}

} // namespace NumberText
