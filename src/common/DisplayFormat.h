#pragma once

// Formatting routines every window uses to show dates, document references, amounts and
// account codes the same way, plus padding and rounding. All take a database value (see
// Value.h: NULL, text, number, date, Money) and never fail: a value of an unexpected kind is
// used as its text.

#include <QChar>
#include <QString>
#include <QVariant>

// The two date forms of the program: lists and reports, cards and edits.
inline const QString kShortDateFormat = QStringLiteral("dd.mm.yy");
inline const QString kLongDateFormat = QStringLiteral("dd.mm.yyyy");

// The date in `format` (kShortDateFormat or kLongDateFormat; any other format gives the empty
// text). NULL gives the empty text, or with `blankPattern` the pattern ".   ." (short form)
// or "    .   .    " (long form), so that columns keep their shape.
QString FmtDate(const QVariant &value, const QString &format, bool blankPattern);

// A document reference: the date in `format`, a comma and the number padded on the left with
// blanks to `width` ("05.10.15,     123"). A NULL number is empty, a numeric one is written
// without decimals. A NULL date is replaced by "    .   .    ," (short form) or
// "    .   .       ," (long form), comma included. Any other format gives the empty text.
QString FmtDocNumDate(const QVariant &date, const QVariant &number, int width, const QString &format);

// An amount with a hyphen for the decimal point: whole part (at least one digit, no
// grouping), "-", `decimals` digits, then `suffix`; a leading "-" for negatives. An amount that
// is zero after rounding gives one blank and no suffix. NULL counts as 0. Money is formatted
// exactly; doubles are rounded on their decimal digits, halves away from zero.
// FmtSum(1234.56, 2, " ") == "1234-56 ", FmtSum(0, 2, " ") == " ", FmtSum(12.5, 0, "р") == "13р".
QString FmtSum(const QVariant &value, int decimals, const QString &suffix);

// An account code as shown: a code of exactly 3 characters ("51." typed into the mask
// "99.99" without a sub-account) shows its first 2.
QString FmtAccount(const QVariant &value);

// The value as text with `ch` put in front (PadLeft) or appended (PadRight) up to `width`;
// longer texts are left whole.
QString PadLeft(const QVariant &value, int width, QChar ch = QLatin1Char(' '));
QString PadRight(const QVariant &value, int width, QChar ch = QLatin1Char(' '));

// The value as text repeated `count` times (empty for count <= 0).
QString Replicate(const QVariant &value, int count);

// The value as text without leading and trailing blanks.
QString TrimValue(const QVariant &value);

// The value rounded to `decimals` places, halves away from zero, on its decimal digits:
// RoundTo(2.675, 2) == 2.68 although the double 2.675 lies a little below. NULL and values
// that are no number give 0.
double RoundTo(const QVariant &value, int decimals);
