#pragma once

// The text rules of the number edit, apart from the widget: what may be typed, what is kept
// when the field is left, and how a value is shown by a display format.

#include <QString>
#include <QVariant>

struct NumberRules {
    int decimals = 0;
    int maxLength = 9;
    bool kolvo = false;  // quantity: no length and fraction limits while typing or leaving
    double minValue = 0; // min = max = 0: no range
    double maxValue = 0;
    QChar decimalSeparator = QLatin1Char(',');
    QChar thousandSeparator = QLatin1Char(' ');

    // Characters allowed before the separator: maxLength - (decimals + 1), or maxLength
    // without decimals.
    int integerPlaces() const { return maxLength - (decimals > 0 ? decimals + 1 : 0); }
};

namespace NumberText
{

// Blanks at both ends removed, thousands separators removed (when they differ from the decimal
// separator), "." and "," both turned into the decimal separator.
QString normalize(const QString &text, const NumberRules &rules);

// Whether the text may stand in the field after a typed or pasted change: at most integerPlaces()
// characters before the separator (or in all without one), at most `decimals` after it.
bool acceptsTyped(const QString &text, const NumberRules &rules);

// The text kept when the field is left: normalised, never cut (a number that does not fit is refused
// while it is typed; one that came too long from elsewhere stays as it is, digits are not lost).
QString leave(const QString &text, const NumberRules &rules);

// The value of a field text: NULL for an empty text, 0 for a lone sign, otherwise Money (two
// decimals), qint64 (no decimals) or double (quantities and other decimals). An invalid text
// gives NULL too.
QVariant parse(const QString &text, const NumberRules &rules);

// A value as the user edits it: plain digits with the decimal separator, NULL as empty text.
QString editText(const QVariant &value, const NumberRules &rules);

// A value by a display format of "#" (optional digit), "0" (required digit) and "." (the
// decimal separator), e.g. "######0.00", "0.######"; an empty format shows the edit text.
QString format(const QVariant &value, const QString &displayFormat, const NumberRules &rules);

} // namespace NumberText
