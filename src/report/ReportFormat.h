#pragma once

// How report values become text: the default forms and the two format patterns a template
// can give, one for numbers and one for dates. The patterns follow the conventions people who
// write report templates know from Pascal report tools:
//
//   numbers  "# ##0.00"   1234.5 -> "1 234,50"   '0' a digit always shown, '#' a digit shown
//            "0.##"       2.5    -> "2,5"        when needed, '.' the decimal comma, ',' or a
//            "#,##0"      12345  -> "12 345"     blank between digit places groups every three
//            "# ##0"   12501398  -> "12 501 398" digits, text in quotes as it stands,
//            "0.00;(0.00);-"                     ';' separates the forms for positive, negative
//                                                and zero values
//   dates    "dd.mm.yyyy" "dd.mm.yy hh:nn"        d dd ddd dddd, m mm mmm mmmm, yy yyyy, h hh,
//            "d mmmm yyyy"  -> "5 октября 2015"    n nn (or m mm after an hour), s ss, z zzz;
//                                                letters in any case, text in quotes as it stands
//
// Numbers are rounded half away from zero on their decimal digits (2.675 gives 2,68); money
// is formatted from its kopecks, never through a double.

#include "report/ReportValue.h"

#include <QString>

namespace report
{

// The decimal separator of every number the engine prints.
inline constexpr QChar kDecimalComma = QLatin1Char(',');

// The value as a template shows it without a format: NULL "", numbers with a decimal comma
// (money always with two decimals), dates "dd.mm.yyyy", date and time "dd.mm.yyyy hh:mm:ss"
// (a time of 00:00:00 is left out), booleans "True"/"False".
QString defaultText(const Value &v);

// A number in a number pattern; values that are no number are shown by defaultText.
QString formatNumber(const QString &pattern, const Value &v);

// A date or date and time in a date pattern; NULL gives ""; other values defaultText.
QString formatDate(const QString &pattern, const Value &v);

// True for a date pattern (it has one of the letters d m y h n s z outside quotes); every
// other pattern is a number pattern.
bool isDatePattern(const QString &pattern);

// A value in a pattern of its kind: a number in a number pattern, a date in a date pattern;
// anything else (and every value under an empty pattern) as defaultText shows it.
QString formatValue(const QString &pattern, const Value &v);

// True when the value is a number equal to zero (used to leave zeros blank).
bool isZero(const Value &v);

} // namespace report
