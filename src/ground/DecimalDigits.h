#pragma once

#include "ground/Value.h"

#include <QString>
#include <QVariant>

#include <string>

// A number kept as the decimal digits a person reads. Amounts arrive as Money, integers, texts
// and sometimes as doubles; a double such as 2.675 really holds 2.67499999999999982..., so rounding
// it in binary gives 2.67 where the document says 2.675. Taking the shortest decimal text that reads
// back as the same double ("2.675") and rounding those digits gives what the user expects.
class DecimalDigits
{
public:
    enum class Rounding {
        HalfAwayFromZero, // 2.675 -> 2.68, -2.675 -> -2.68
        HalfToEven,       // 0.125 -> 0.12, 0.135 -> 0.14
    };

    DecimalDigits() = default; // zero

    static DecimalDigits fromInteger(qint64 n);
    static DecimalDigits fromMoney(Money m);
    // False for NaN and the infinities.
    static bool fromDouble(double v, DecimalDigits &out);
    // "[+|-]digits[(.|,)digits]", blanks ignored; false for anything else.
    static bool fromText(const QString &text, DecimalDigits &out);
    // Integers, doubles, Money and numeric texts; false for NULL and every other kind.
    static bool fromVariant(const QVariant &v, DecimalDigits &out);

    bool isZero() const { return m_digits.empty(); }
    bool isNegative() const { return m_negative; }

    // Rounded to `decimals` places (negative: to tens, hundreds ...). A result of zero is never
    // negative.
    DecimalDigits rounded(int decimals, Rounding mode) const;

    // The digits before the point without sign, "0" at least.
    QString integerText() const;
    // Exactly `count` digits after the point (cut or padded with zeros; round first).
    QString fractionText(int count) const;
    // The integer part's magnitude; false when it does not fit into 64 bits.
    bool integerPart(quint64 &out) const;
    // The nearest double.
    double toDouble() const;

private:
    static DecimalDigits fromMagnitude(bool negative, quint64 magnitude, int scale);
    char digitAt(int index) const;
    void normalize();

    bool m_negative = false;
    // Significant digits without leading or trailing zeros; empty for zero.
    std::string m_digits;
    // Where the decimal point stands, counted from the first digit: "123" with 1 is 1.23,
    // with 5 is 12300, with -1 is 0.0123.
    int m_point = 0;
};
