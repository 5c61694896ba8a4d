#include "common/DisplayFormat.h"

#include "ground/DecimalDigits.h"
#include "ground/Value.h"

#include <QDate>
#include <QDateTime>

#include <algorithm>

namespace
{

enum class DateForm { None, Short, Long };

DateForm dateForm(const QString &format)
{
    if (format.compare(kShortDateFormat, Qt::CaseInsensitive) == 0)
        return DateForm::Short;
    if (format.compare(kLongDateFormat, Qt::CaseInsensitive) == 0)
        return DateForm::Long;
    return DateForm::None;
}

// Dates come as QDate or QDateTime; a text that reads as a date ("05.10.2015" or
// "2015-10-05") is taken as one.
QDate toDate(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return v.toDate();
    case QMetaType::QDateTime:
        return v.toDateTime().date();
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        QDate d = QDate::fromString(s, QStringLiteral("dd.MM.yyyy"));
        if (!d.isValid())
            d = QDate::fromString(s, Qt::ISODate);
        return d;
    }
    default:
        return QDate();
    }
}

// A non-NULL value in the date form; what is no date is shown as its text.
QString dateText(const QVariant &v, DateForm form)
{
    const QDate d = toDate(v);
    if (!d.isValid())
        return value::toText(v);
    int year = 0, month = 0, day = 0;
    d.getDate(&year, &month, &day);
    if (form == DateForm::Long && (year < 0 || year > 9999))
        return QString::asprintf("%02d.%02d.%04d", day, month, year);
    // Put together by hand: a long list or report shows a date in every row, and a formatted
    // print costs more than all the rest of the row.
    char text[10];
    const auto two = [&text](int at, int n) {
        text[at] = char('0' + n / 10);
        text[at + 1] = char('0' + n % 10);
    };
    two(0, day);
    text[2] = '.';
    two(3, month);
    text[5] = '.';
    if (form == DateForm::Short) {
        two(6, ((year % 100) + 100) % 100);
        return QString::fromLatin1(text, 8);
    }
    two(6, year / 100);
    two(8, year % 100);
    return QString::fromLatin1(text, 10);
}

// NULL, or a date that holds no day (a null QDate or QDateTime is not a null QVariant).
bool isNullDate(const QVariant &v)
{
    if (value::isNull(v))
        return true;
    if (v.metaType().id() == QMetaType::QDate)
        return !v.toDate().isValid();
    if (v.metaType().id() == QMetaType::QDateTime)
        return !v.toDateTime().isValid();
    return false;
}

} // namespace

QString FmtDate(const QVariant &value, const QString &format, bool blankPattern)
{
    const DateForm form = dateForm(format);
    if (form == DateForm::None)
        return QString();
    if (isNullDate(value)) {
        if (!blankPattern)
            return QString();
        return form == DateForm::Short ? QStringLiteral(".   .") : QStringLiteral("    .   .    ");
    }
    return dateText(value, form);
}

QString FmtDocNumDate(const QVariant &date, const QVariant &number, int width, const QString &format)
{
    const DateForm form = dateForm(format);
    if (form == DateForm::None)
        return QString();

    QString num;
    DecimalDigits d;
    if (value::isNull(number))
        num = QString();
    else if (number.metaType().id() != QMetaType::QString && DecimalDigits::fromVariant(number, d)) {
        d = d.rounded(0, DecimalDigits::Rounding::HalfAwayFromZero);
        num = (d.isNegative() ? QStringLiteral("-") : QString()) + d.integerText();
    } else {
        num = value::toText(number); // a text number stays as typed
    }
    num = PadLeft(num, width);

    if (isNullDate(date)) {
        // The comma belongs to the pattern here.
        return (form == DateForm::Short ? QStringLiteral("    .   .    ,") : QStringLiteral("    .   .       ,")) + num;
    }
    return dateText(date, form) + QLatin1Char(',') + num;
}

QString FmtSum(const QVariant &value, int decimals, const QString &suffix)
{
    decimals = std::clamp(decimals, 0, 30);
    DecimalDigits d;
    if (value::isNull(value))
        d = DecimalDigits();
    else if (!DecimalDigits::fromVariant(value, d))
        return value::toText(value);

    d = d.rounded(decimals, DecimalDigits::Rounding::HalfAwayFromZero);
    if (d.isZero())
        return QStringLiteral(" ");
    QString s = d.isNegative() ? QStringLiteral("-") : QString();
    s += d.integerText();
    if (decimals > 0)
        s += QLatin1Char('-') + d.fractionText(decimals);
    return s + suffix;
}

QString FmtAccount(const QVariant &value)
{
    const QString s = value::toText(value);
    return s.size() == 3 ? s.left(2) : s;
}

QString PadLeft(const QVariant &value, int width, QChar ch)
{
    return value::toText(value).rightJustified(width, ch);
}

QString PadRight(const QVariant &value, int width, QChar ch)
{
    return value::toText(value).leftJustified(width, ch);
}

QString Replicate(const QVariant &value, int count)
{
    return count > 0 ? value::toText(value).repeated(count) : QString();
}

QString TrimValue(const QVariant &value)
{
    return value::toText(value).trimmed();
}

double RoundTo(const QVariant &value, int decimals)
{
    DecimalDigits d;
    if (!DecimalDigits::fromVariant(value, d))
        return 0.0;
    return d.rounded(decimals, DecimalDigits::Rounding::HalfAwayFromZero).toDouble();
}
