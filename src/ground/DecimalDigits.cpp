#include "ground/DecimalDigits.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

DecimalDigits DecimalDigits::fromMagnitude(bool negative, quint64 magnitude, int scale)
{
    DecimalDigits d;
    d.negative_ = negative;
    d.digits_ = std::to_string(magnitude);
    d.point_ = int(d.digits_.size()) - scale;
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
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(v), std::chars_format::scientific);
    if (res.ec != std::errc())
        return false;
    const std::string text(buf, res.ptr);
    const auto e = text.find('e');
    if (e == std::string::npos)
        return false;
    DecimalDigits d;
    d.negative_ = std::signbit(v);
    for (std::size_t i = 0; i < e; ++i)
        if (text[i] != '.')
            d.digits_.push_back(text[i]);
    int exponent = 0;
    const char *expBegin = text.data() + e + 1;
    if (*expBegin == '+')
        ++expBegin;
    if (std::from_chars(expBegin, text.data() + text.size(), exponent).ec != std::errc())
        return false;
    d.point_ = exponent + 1;
    d.normalize();
    out = d;
    return true;
}

bool DecimalDigits::fromText(const QString &text, DecimalDigits &out)
{
    QString s = text;
    s.remove(QLatin1Char(' '));
    int i = 0;
    DecimalDigits d;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        d.negative_ = s[i] == QLatin1Char('-');
        ++i;
    }
    int intDigits = 0;
    for (; i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); ++i, ++intDigits)
        d.digits_.push_back(char(s[i].unicode()));
    int fracDigits = 0;
    if (i < s.size() && (s[i] == QLatin1Char('.') || s[i] == QLatin1Char(','))) {
        for (++i; i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); ++i, ++fracDigits)
            d.digits_.push_back(char(s[i].unicode()));
    }
    if (i != s.size() || intDigits + fracDigits == 0)
        return false;
    d.point_ = intDigits;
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
    return index >= 0 && index < int(digits_.size()) ? digits_[std::size_t(index)] : '0';
}

void DecimalDigits::normalize()
{
    std::size_t lead = 0;
    while (lead < digits_.size() && digits_[lead] == '0')
        ++lead;
    digits_.erase(0, lead);
    point_ -= int(lead);
    while (!digits_.empty() && digits_.back() == '0')
        digits_.pop_back();
    if (digits_.empty()) {
        point_ = 0;
        negative_ = false;
    }
}

DecimalDigits DecimalDigits::rounded(int decimals, Rounding mode) const
{
    // Digits before index `cut` stay; the digit at `cut` and those after it decide.
    const long long cut = static_cast<long long>(point_) + decimals;
    if (cut >= static_cast<long long>(digits_.size()))
        return *this;
    if (cut < 0) // the value is below a tenth of the last kept place: nothing is left
        return DecimalDigits();
    const std::size_t c = std::size_t(cut);
    std::string kept = digits_.substr(0, c);
    const char first = digits_[c];
    // Digits are kept without trailing zeros, so anything after `first` means "more than that".
    const bool moreAfter = digits_.size() > c + 1;
    const bool lastKeptOdd = !kept.empty() && (kept.back() - '0') % 2 == 1;
    bool up = first > '5';
    if (first == '5')
        up = moreAfter || mode == Rounding::HalfAwayFromZero || lastKeptOdd;

    DecimalDigits r;
    r.negative_ = negative_;
    r.point_ = point_;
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
            ++r.point_;
        }
    }
    r.digits_ = kept;
    r.normalize();
    return r;
}

QString DecimalDigits::integerText() const
{
    if (point_ <= 0)
        return QStringLiteral("0");
    QString s;
    s.reserve(point_);
    for (int i = 0; i < point_; ++i)
        s.append(QLatin1Char(digitAt(i)));
    return s;
}

QString DecimalDigits::fractionText(int count) const
{
    QString s;
    for (int i = 0; i < count; ++i)
        s.append(QLatin1Char(digitAt(point_ + i)));
    return s;
}

bool DecimalDigits::integerPart(quint64 &out) const
{
    quint64 n = 0;
    for (int i = 0; i < point_; ++i) {
        const quint64 digit = quint64(digitAt(i) - '0');
        if (n > (std::numeric_limits<quint64>::max() - digit) / 10)
            return false;
        n = n * 10 + digit;
    }
    out = n;
    return true;
}

double DecimalDigits::toDouble() const
{
    if (digits_.empty())
        return 0.0;
    // "digits e exponent" read back without the locale: the C library's strtod would follow
    // the decimal comma of a Russian locale.
    const std::string text = digits_ + "e" + std::to_string(point_ - int(digits_.size()));
    double v = 0.0;
    const auto res = std::from_chars(text.data(), text.data() + text.size(), v);
    if (res.ec == std::errc::result_out_of_range)
        v = point_ > 0 ? std::numeric_limits<double>::infinity() : 0.0;
    return negative_ ? -v : v;
}
