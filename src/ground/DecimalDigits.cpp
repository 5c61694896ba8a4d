/*
 * Turns integers, money, doubles and texts into a sign, a string of significant digits and a
 * decimal point position, then rounds and prints those digits without binary arithmetic. Each
 * conversion that succeeds ends in normalize(), and so does a rounding that drops digits, so equal
 * values have one form and zero is an empty string without sign. The readers rely on digitAt() to
 * supply the zeros that are not stored. Conversions that can fail return false and leave the
 * output untouched.
 */
#include "ground/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

// `scale` is the number of digits after the point: 12345 with scale 2 gives "12345" and point 3,
// which is 123.45; 5 with scale 2 gives point -1, which is 0.05.
DecimalDigits DecimalDigits::fromMagnitude(bool negative, quint64 magnitude, int scale)
{
    DecimalDigits d;
    d.m_negative = negative;
    d.m_digits = std::to_string(magnitude);
    d.m_point = int(d.m_digits.size()) - scale;
    d.normalize();
    return d;
}

DecimalDigits DecimalDigits::fromInteger(qint64 n)
{
    // The magnitude in unsigned arithmetic, so that the smallest qint64 has one too.
    const quint64 magnitude = n < 0 ? quint64(0) - quint64(n) : quint64(n);
    return fromMagnitude(n < 0, magnitude, 0);
}

DecimalDigits DecimalDigits::fromMoney(Money m)
{
    const quint64 magnitude = m.kopecks < 0 ? quint64(0) - quint64(m.kopecks) : quint64(m.kopecks);
    return fromMagnitude(m.kopecks < 0, magnitude, 2);
}

bool DecimalDigits::fromDouble(double v, DecimalDigits &out)
{
    if (!std::isfinite(v))
        return false;
    // The shortest text that reads back as the same double, as "d.ddde+XX": these are the
    // digits the value was typed or computed as, without the binary tail.
    char buf[64];
    // The sign is taken off here and read with signbit below; normalize() later clears it for
    // -0.0.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    if (res.ec != std::errc())
        return false;
    const std::string text(buf, res.ptr);
    const auto e = text.find('e');
    if (e == std::string::npos)
        return false;
    DecimalDigits d;
    d.m_negative = std::signbit(v);
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.m_digits.push_back(text[i]);
    int exponent = 0;
    const char *expBegin = text.data() + e + 1;
    // from_chars accepts a minus but no leading plus, so the plus is skipped by hand.
    if (*expBegin == '+')
        ++expBegin;
    if (std::from_chars(expBegin, text.data() + text.size(), exponent).ec != std::errc())
        return false;
    // Scientific form has one digit before the point: 2.675 is "2.675e+00", giving "2675" and
    // point 1; 0.05 is "5e-02", giving point -1.
    d.m_point = exponent + 1;
    d.normalize();
    out = d;
    return true;
}

bool DecimalDigits::fromText(const QString &text, DecimalDigits &out)
{
    QString s = text;
    // Removes spaces anywhere, so "1 234,5" reads as 1234.5. Other blanks, such as a no-break
    // space, stay and make the text invalid.
    s.remove(QLatin1Char(' '));
    int i = 0;
    DecimalDigits d;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        d.m_negative = s[i] == QLatin1Char('-');
        ++i;
    }
    int intDigits = 0;
    for (; i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); ++i, ++intDigits)
        d.m_digits.push_back(char(s[i].unicode()));
    int fracDigits = 0;
    if (i < s.size() && (s[i] == QLatin1Char('.') || s[i] == QLatin1Char(','))) {
        for (++i; i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); ++i, ++fracDigits)
            d.m_digits.push_back(char(s[i].unicode()));
    }
    // Leftover characters or no digits at all mean failure; "5." and ".5" pass, a lone "-" or "."
    // does not.
    if (i != s.size() || intDigits + fracDigits == 0)
        return false;
    d.m_point = intDigits;
    d.normalize();
    out = d;
    return true;
}

bool DecimalDigits::fromVariant(const QVariant &v, DecimalDigits &out)
{
    if (value::isNull(v))
        return false;
    if (value::isMoney(v)) {
        out = fromMoney(v.value<Money>());
        return true;
    }
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::SChar:
        out = fromInteger(v.toLongLong());
        return true;
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULongLong:
    case QMetaType::ULong:
    case QMetaType::UChar:
        // Kept apart from the signed kinds so that values above the qint64 maximum survive.
        out = fromMagnitude(false, v.toULongLong(), 0);
        return true;
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble(), out);
    case QMetaType::QString:
        return fromText(v.toString(), out);
    default:
        return false;
    }
}

char DecimalDigits::digitAt(int index) const
{
    return index >= 0 && index < int(m_digits.size()) ? m_digits[std::size_t(index)] : '0';
}

// Dropping a leading zero shifts the point, dropping a trailing one does not: "00120" with point 3
// becomes "12" with point 1, still 1.2.
void DecimalDigits::normalize()
{
    std::size_t lead = 0;
    while (lead < m_digits.size() && m_digits[lead] == '0')
        ++lead;
    m_digits.erase(0, lead);
    m_point -= int(lead);
    while (!m_digits.empty() && m_digits.back() == '0')
        m_digits.pop_back();
    if (m_digits.empty()) {
        m_point = 0;
        m_negative = false;
    }
}

DecimalDigits DecimalDigits::rounded(int decimals, Rounding mode) const
{
    // Digits before index `cut` stay; the digit at `cut` and those after it decide.
    const long long cut = static_cast<long long>(m_point) + decimals;
    if (cut >= static_cast<long long>(m_digits.size()))
        return *this;
    if (cut < 0) // the value is below a tenth of the last kept place: nothing is left
        return DecimalDigits();
    const std::size_t c = std::size_t(cut);
    std::string kept = m_digits.substr(0, c);
    const char first = m_digits[c];
    // Digits are kept without trailing zeros, so anything after `first` means "more than that".
    const bool moreAfter = m_digits.size() > c + 1;
    // For 0.125 to two places, `cut` is 2, `kept` is "12" and `first` is the final 5: the even 2
    // stays under HalfToEven, while HalfAwayFromZero gives 0.13. An empty `kept` counts as even,
    // so 0.5 goes to 0 under HalfToEven.
    const bool lastKeptOdd = !kept.empty() && (kept.back() - '0') % 2 == 1;
    bool up = first > '5';
    if (first == '5')
        up = moreAfter || mode == Rounding::HalfAwayFromZero || lastKeptOdd;

    DecimalDigits r;
    r.m_negative = m_negative;
    r.m_point = m_point;
    if (up) {
        std::size_t i = kept.size();
        for (; i > 0; --i) {
            if (kept[i - 1] != '9') {
                ++kept[i - 1];
                break;
            }
            kept[i - 1] = '0';
        }
        if (i == 0) { // carried past the first digit: 999.5 -> 1000
            kept.insert(kept.begin(), '1');
            ++r.m_point;
        }
    }
    r.m_digits = kept;
    // Removes zeros left by a carry: 1.999 to two places turns "199" into "200", stored as "2"
    // with point 1.
    r.normalize();
    return r;
}

QString DecimalDigits::integerText() const
{
    if (m_point <= 0)
        return QStringLiteral("0");
    QString s;
    s.reserve(m_point);
    for (int i = 0; i < m_point; ++i)
        s.append(QLatin1Char(digitAt(i)));
    return s;
}

QString DecimalDigits::fractionText(int count) const
{
    QString s;
    // A negative index yields the zeros after the point: for 0.0123, "123" with point -1, four
    // places read indexes -1 to 2 and give "0123".
    for (int i = 0; i < count; ++i)
        s.append(QLatin1Char(digitAt(m_point + i)));
    return s;
}

bool DecimalDigits::integerPart(quint64 &out) const
{
    quint64 n = 0;
    for (int i = 0; i < m_point; ++i) {
        const quint64 digit = quint64(digitAt(i) - '0');
        // Tests before multiplying, since unsigned overflow would wrap silently. At n =
        // 1844674407370955161 a next digit of 5 still fits, while 6 is refused.
        if (n > (std::numeric_limits<quint64>::max() - digit) / 10)
            return false;
        n = n * 10 + digit;
    }
    out = n;
    return true;
}

double DecimalDigits::toDouble() const
{
    // Without digits the text below would start with "e" and not parse.
    if (m_digits.empty())
        return 0.0;
    // "digits e exponent" read back without the locale: the C library's strtod would follow
    // the decimal comma of a Russian locale.
    const std::string text = m_digits + "e" + std::to_string(m_point - int(m_digits.size()));
    double v = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    // from_chars leaves `v` unchanged both for too large and too small values; the point position
    // tells which it was.
    if (res.ec == std::errc::result_out_of_range)
        v = m_point > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return m_negative ? -v : v;
}
