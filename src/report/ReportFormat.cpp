/*
 * Turns a report value into printed text, either in its default form or under a number or date
 * pattern. formatValue picks the route: a pattern with a date letter outside quotes goes to
 * formatDate, another one to formatNumber, and a value that does not suit its pattern falls back
 * to defaultText. For a number, the value becomes DecimalDigits, the pattern is split into
 * sections and parsed into a per-thread cache, and applySection writes the rounded digits into the
 * places of the chosen section. Dates are written straight from the pattern, one run of letters at
 * a time.
 */
#include "report/ReportFormat.h"

#include "ground/DecimalDigits.h"
#include "ground/Value.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace report
{

namespace
{

// Loads a value into `out` for rounding on decimal digits: money from its kopecks, NULL as an
// empty DecimalDigits. False means there are no digits to show (a date, or a conversion that
// failed), and formatNumber then falls back to defaultText.
bool toDigits(const Value &v, DecimalDigits &out)
{
    switch (v.kind()) {
    case Value::Kind::Int:
    case Value::Kind::Bool:
        out = DecimalDigits::fromInteger(v.intValue());
        return true;
    case Value::Kind::Money:
        out = DecimalDigits::fromMoney(Money(v.kopecks()));
        return true;
    case Value::Kind::Float:
        return DecimalDigits::fromDouble(v.floatValue(), out);
    case Value::Kind::Null:
        out = DecimalDigits();
        return true;
    case Value::Kind::Text:
        return DecimalDigits::fromText(v.text(), out);
    default:
        return false;
    }
}

// The pattern split at ';' outside quotes.
QStringList sections(const QString &pattern)
{
    QStringList out;
    QString cur;
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            // The character that opened the quotes has to close them, so an apostrophe inside
            // double quotes is plain text.
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == QLatin1Char(';')) {
            out << cur;
            cur.clear();
            continue;
        }
        // Quote characters stay in the section, because parseSection has to see them again to tell
        // literal text from digit places.
        cur += c;
    }
    // The last section has no ';' behind it, so it is added here. An empty pattern thus still
    // gives one (empty) section, which lets formatNumber take the first one without a check.
    out << cur;
    return out;
}

// One element of a number section: a digit place, the decimal point or literal text.
struct Piece {
    enum Kind { Zero, Hash, Point, Literal } kind;
    QString text;
};

// One parsed section. The indexes count pieces, not pattern characters, and -1 means there is no
// such piece.
struct NumberSection {
    QList<Piece> pieces;
    bool grouping = false;
    int decimals = 0;      // digit places after the point
    int pointIndex = -1;   // index of the point in pieces
    int firstDigit = -1;   // index of the first digit place
    int lastIntDigit = -1; // index of the last digit place before the point
};

// Reads one section from left to right. "# ##0.00" gives seven pieces, three '#', '0', the point
// and two '0', with grouping on, firstDigit 0, lastIntDigit 3, pointIndex 4 and decimals 2.
NumberSection parseSection(const QString &s)
{
    NumberSection sec;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = s.indexOf(c, i + 1);
            const QString lit = end < 0 ? s.mid(i + 1) : s.mid(i + 1, end - i - 1);
            sec.pieces.push_back({Piece::Literal, lit});
            // The loop's ++i then steps over the closing quote; an unclosed quote takes the rest
            // of the section and ends the loop.
            i = end < 0 ? s.size() : end;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            const int idx = int(sec.pieces.size());
            sec.pieces.push_back({c == QLatin1Char('0') ? Piece::Zero : Piece::Hash, QString()});
            if (sec.firstDigit < 0)
                sec.firstDigit = idx;
            if (sec.pointIndex < 0)
                sec.lastIntDigit = idx;
            else
                ++sec.decimals;
        } else if (c == QLatin1Char('.') && sec.pointIndex < 0) {
            // Just the first '.' is the point; a later one fails the test above and ends up as
            // literal text.
            sec.pointIndex = int(sec.pieces.size());
            sec.pieces.push_back({Piece::Point, QString()});
        } else if (c == QLatin1Char(',') && sec.pointIndex < 0 && sec.firstDigit >= 0) {
            // The comma leaves no piece behind, it switches grouping on. Before the first digit
            // place or after the point it is literal text.
            sec.grouping = true;
        } else if (c == QLatin1Char(' ') && sec.pointIndex < 0 && sec.firstDigit >= 0 && i + 1 < s.size() &&
                   (s[i + 1] == QLatin1Char('0') || s[i + 1] == QLatin1Char('#'))) {
            // A blank between two digit places groups thousands ("# ##0.00"), as a comma does:
            // the groups repeat over every digit the value has, not only over the places written.
            sec.grouping = true;
        } else {
            sec.pieces.push_back({Piece::Literal, QString(c)});
        }
    }
    return sec;
}

// Puts a blank wherever the number of digits still to come is a multiple of three: in "12345" that
// is before index 2, where three remain, giving "12 345".
QString grouped(const QString &digits)
{
    QString out;
    const int n = int(digits.size());
    for (int i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            out += QLatin1Char(' ');
        out += digits[i];
    }
    return out;
}

// The magnitude `d` (already rounded) in one section; the sign is the caller's.
QString applySection(const NumberSection &sec, const DecimalDigits &d)
{
    if (sec.firstDigit < 0) {
        // No digit places at all: the section is plain text.
        QString out;
        for (const Piece &p : sec.pieces)
            out += p.kind == Piece::Point ? QString(kDecimalComma) : p.text;
        return out;
    }
    // First the integer digits are fitted to the places: a needless zero is dropped, missing
    // digits are padded.
    QString intDigits = d.integerText();
    int zeros = 0; // places that always show a digit, counted from the first '0' to the point
    bool seenZero = false;
    const int intEnd = sec.pointIndex >= 0 ? sec.pointIndex : int(sec.pieces.size());
    for (int i = 0; i < intEnd; ++i) {
        const Piece::Kind k = sec.pieces[i].kind;
        if (k == Piece::Zero)
            seenZero = true;
        if ((k == Piece::Zero || k == Piece::Hash) && seenZero)
            ++zeros;
    }
    // Without a '0' place a zero integer part is not written: 0.5 under "#.##" gives ",5".
    if (intDigits == QLatin1String("0") && zeros == 0)
        intDigits.clear();
    // Under "000" the value 7 becomes "007".
    while (intDigits.size() < zeros)
        intDigits.prepend(QLatin1Char('0'));

    // The integer part: the digits fill the places from the right; literals between places
    // show only while digits remain on their left; surplus digits go before the first place.
    const int prefixEnd = sec.pointIndex >= 0 && sec.pointIndex < sec.firstDigit ? sec.pointIndex : sec.firstDigit;
    QString intText;
    if (sec.grouping) {
        // Here the written places matter just for the padding done above: 7 under "0,000" is
        // "0007" by now and comes out as "0 007".
        intText = grouped(intDigits);
    } else if (sec.lastIntDigit < 0) {
        // A pattern such as ".00" has no place for the integer part, yet its digits must not be
        // lost: 12.5 gives "12,50".
        intText = intDigits;
    } else {
        // Walks the places from right to left, with `remaining` digits still unwritten. 12345
        // under "000-00" takes 5 and 4, then the dash because digits remain, then 3, 2 and 1:
        // "123-45".
        int remaining = int(intDigits.size());
        for (int i = sec.lastIntDigit; i >= prefixEnd; --i) {
            const Piece &p = sec.pieces[i];
            if (p.kind == Piece::Zero || p.kind == Piece::Hash) {
                if (remaining > 0)
                    intText.prepend(intDigits[--remaining]);
            } else if (p.kind == Piece::Literal && remaining > 0) {
                intText.prepend(p.text);
            }
        }
        // More digits than places: 1234567 under "000-00" still has "12" left here and gives
        // "12345-67".
        if (remaining > 0)
            intText.prepend(intDigits.left(remaining));
    }

    // The fraction: its digits, less the trailing zeros that stand on '#' places.
    QString frac = d.fractionText(sec.decimals);
    // Entry n is the piece index of fraction digit n, so the trimming below can ask whether that
    // digit stands on '0' or '#'.
    QList<int> fracPlaces;
    for (int i = sec.pointIndex + 1; sec.pointIndex >= 0 && i < int(sec.pieces.size()); ++i)
        if (sec.pieces[i].kind == Piece::Zero || sec.pieces[i].kind == Piece::Hash)
            fracPlaces << i;
    // 2.5 under "0.0#" has the fraction "50": the last zero stands on '#' and goes, then the 5
    // stops the loop, giving "2,5". A zero on a '0' place stops it too.
    int keep = int(frac.size());
    while (keep > 0 && sec.pieces[fracPlaces[keep - 1]].kind == Piece::Hash && frac[keep - 1] == QLatin1Char('0'))
        --keep;

    // Put together from left to right: literals before the number, the integer part, literals up
    // to the point, the fraction with its literals.
    QString out;
    for (int i = 0; i < prefixEnd; ++i)
        out += sec.pieces[i].text;
    out += intText;
    // Literals after the last integer place and before the point.
    for (int i = std::max(sec.lastIntDigit + 1, prefixEnd); i < intEnd; ++i)
        out += sec.pieces[i].text;
    if (sec.pointIndex >= 0) {
        // When no fraction digit is left the comma goes too, so 2 under "0.##" is "2" and not
        // "2,".
        if (keep > 0)
            out += kDecimalComma;
        int placeNo = 0;
        for (int i = sec.pointIndex + 1; i < int(sec.pieces.size()); ++i) {
            const Piece &p = sec.pieces[i];
            if (p.kind == Piece::Zero || p.kind == Piece::Hash) {
                if (placeNo < keep)
                    out += frac[placeNo];
                // Counted even when the digit was dropped, so that placeNo keeps step with the
                // places.
                ++placeNo;
            } else if (p.kind == Piece::Literal) {
                out += p.text;
            }
        }
    }
    return out;
}

// Indexed by month number less one, as are the two month tables below.
const char16_t *const kMonthsNominative[] = {u"январь", u"февраль", u"март",     u"апрель",  u"май",    u"июнь",
                                             u"июль",   u"август",  u"сентябрь", u"октябрь", u"ноябрь", u"декабрь"};
const char16_t *const kMonthsGenitive[] = {u"января", u"февраля", u"марта",    u"апреля",  u"мая",    u"июня",
                                           u"июля",   u"августа", u"сентября", u"октября", u"ноября", u"декабря"};
const char16_t *const kMonthsShort[] = {u"янв", u"фев", u"мар", u"апр", u"май", u"июн",
                                        u"июл", u"авг", u"сен", u"окт", u"ноя", u"дек"};
// Indexed by QDate::dayOfWeek() less one; Qt counts Monday as 1.
const char16_t *const kDaysShort[] = {u"пн", u"вт", u"ср", u"чт", u"пт", u"сб", u"вс"};
const char16_t *const kDaysLong[] = {u"понедельник", u"вторник", u"среда",      u"четверг",
                                     u"пятница",     u"суббота", u"воскресенье"};

QString two(int n)
{
    return QString::number(n).rightJustified(2, QLatin1Char('0'));
}

} // namespace

// Money and dates go through formatNumber and formatDate with fixed patterns, while those two come
// back here for values they do not handle. That ends only because Money counts as a number and the
// date kinds as date-like; a new kind added here must keep to this.
QString defaultText(const Value &v)
{
    switch (v.kind()) {
    case Value::Kind::Null:
        return QString();
    case Value::Kind::Bool:
        return v.boolValue() ? QStringLiteral("True") : QStringLiteral("False");
    case Value::Kind::Int:
        return QString::number(v.intValue());
    case Value::Kind::Money:
        return formatNumber(QStringLiteral("0.00"), v);
    case Value::Kind::Float: {
        const double d = v.floatValue();
        // Infinity and NaN have no decimal form, so Qt's own words for them are used.
        if (!std::isfinite(d))
            return QString::number(d);
        // Fifteen significant digits hide binary noise: 0.1 + 0.2 is shown as "0,3", not
        // "0,30000000000000004".
        QString s = QString::number(d, 'g', 15);
        s.replace(QLatin1Char('.'), kDecimalComma);
        return s;
    }
    case Value::Kind::Text:
        return v.text();
    case Value::Kind::Date:
        return formatDate(QStringLiteral("dd.mm.yyyy"), v);
    case Value::Kind::DateTime:
        // A date-time without a valid date is a bare time of day.
        if (!v.date().isValid())
            return formatDate(QStringLiteral("hh:nn:ss"), v);
        if (v.time() == QTime(0, 0))
            return formatDate(QStringLiteral("dd.mm.yyyy"), v);
        return formatDate(QStringLiteral("dd.mm.yyyy hh:nn:ss"), v);
    }
    return QString();
}

// Looks at the stored value, not at its printed form: 0.001 is not zero even where the pattern
// would print "0,00". NULL, False and texts are not zero either.
bool isZero(const Value &v)
{
    switch (v.kind()) {
    case Value::Kind::Int:
    case Value::Kind::Money:
        return v.intValue() == 0;
    case Value::Kind::Float:
        return v.floatValue() == 0;
    default:
        return false;
    }
}

namespace
{

// A number pattern's sections, parsed once: a report formats thousands of numbers with a few
// patterns.
struct ParsedPattern {
    QString pattern;
    std::vector<NumberSection> sections;
    // Runs parallel to `sections`, index by index.
    std::vector<bool> empty; // a section written as nothing
};

// Returns the parsed pattern from this thread's cache, parsing it on the first use. The shared
// pointer keeps the result alive for the caller even if the entry is dropped from the cache
// meanwhile.
std::shared_ptr<const ParsedPattern> parsedPattern(const QString &pattern)
{
    thread_local std::vector<std::shared_ptr<const ParsedPattern>> cache;
    for (const auto &c : cache)
        if (c->pattern == pattern)
            return c;
    auto parsed = std::make_shared<ParsedPattern>();
    parsed->pattern = pattern;
    for (const QString &s : sections(pattern)) {
        parsed->sections.push_back(parseSection(s));
        parsed->empty.push_back(s.isEmpty());
    }
    // At 16 patterns the one added first makes room; a hit does not move an entry to the back.
    if (cache.size() >= 16)
        cache.erase(cache.begin());
    cache.push_back(parsed);
    return parsed;
}

} // namespace

// Chooses the section by the sign of the rounded value, then has applySection write the digits.
// The sign is added here, since applySection prints the magnitude alone.
QString formatNumber(const QString &pattern, const Value &v)
{
    if (!v.isNumber() && !v.isNull())
        return defaultText(v);
    DecimalDigits d;
    if (!toDigits(v, d))
        return defaultText(v);
    const std::shared_ptr<const ParsedPattern> parsed = parsedPattern(pattern);
    const std::vector<NumberSection> &secs = parsed->sections;
    const NumberSection *sec = &secs[0];
    // Sign and zero are judged after rounding to the first section's decimals: -0.004 under
    // "0.00;(0.00);-" rounds to zero and prints "-" from the third section.
    DecimalDigits r = d.rounded(sec->decimals, DecimalDigits::Rounding::HalfAwayFromZero);
    const bool negative = r.isNegative();
    if (r.isZero() && secs.size() >= 3)
        return applySection(secs[2], DecimalDigits());
    // An empty second section, as in "0.00;;-", does not count: negatives then use the first
    // section with a minus sign.
    if (negative && secs.size() >= 2 && !parsed->empty[1]) {
        sec = &secs[1];
        // Rounded again from `d`, not from `r`, so that no digit is rounded twice: -2.45 under
        // "0.0;(0)" gives "(2)", while going through -2.5 would give "(3)".
        r = d.rounded(sec->decimals, DecimalDigits::Rounding::HalfAwayFromZero);
        return applySection(*sec, r);
    }
    const QString body = applySection(*sec, r);
    return negative ? QLatin1Char('-') + body : body;
}

// Walks the pattern once; a run of the same letter, in either case, is one field, and its length
// picks the form.
QString formatDate(const QString &pattern, const Value &v)
{
    if (v.isNull())
        return QString();
    if (!v.isDateLike())
        return defaultText(v);
    const QDate date = v.date();
    // A plain date has no time of its own, so hour fields print midnight.
    const QTime time = v.time().isValid() ? v.time() : QTime(0, 0);
    QString out;
    bool afterHour = false; // "m" right after an hour means minutes
    bool dayShown = false;  // a month name after a day takes the genitive: "5 октября"
    const QString p = pattern;
    int i = 0;
    // Length of the run of letter `c` at `i`. It does not move `i`; the branches below do that
    // themselves.
    auto run = [&](QChar c) {
        int n = 0;
        while (i + n < p.size() && p[i + n].toLower() == c)
            ++n;
        return n;
    };
    while (i < p.size()) {
        const QChar c = p[i];
        const QChar lc = c.toLower();
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            const int end = p.indexOf(c, i + 1);
            out += end < 0 ? p.mid(i + 1) : p.mid(i + 1, end - i - 1);
            i = end < 0 ? int(p.size()) : end + 1;
            continue;
        }
        if (lc == QLatin1Char('d')) {
            const int n = run(lc);
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += two(date.day());
            else if (n == 3)
                out += QString::fromUtf16(kDaysShort[date.dayOfWeek() - 1]);
            else
                out += QString::fromUtf16(kDaysLong[date.dayOfWeek() - 1]);
            dayShown = true;
            i += n;
            continue;
        }
        if (lc == QLatin1Char('m')) {
            const int n = run(lc);
            // afterHour outlives separators, so "hh:mm" prints minutes. Three or more letters are
            // a month name even after an hour.
            if (afterHour && n <= 2) {
                out += n == 1 ? QString::number(time.minute()) : two(time.minute());
            } else if (n == 1) {
                out += QString::number(date.month());
            } else if (n == 2) {
                out += two(date.month());
            } else if (n == 3) {
                out += QString::fromUtf16(kMonthsShort[date.month() - 1]);
            } else {
                out += QString::fromUtf16(dayShown ? kMonthsGenitive[date.month() - 1]
                                                   : kMonthsNominative[date.month() - 1]);
            }
            // One "m" field uses the hour up: in "hh:mm dd.mm" the second "mm" is the month again.
            afterHour = false;
            i += n;
            continue;
        }
        if (lc == QLatin1Char('y')) {
            const int n = run(lc);
            // 2015 is "15" for one or two letters and "2015" for more.
            out += n <= 2 ? two(date.year() % 100) : QString::number(date.year()).rightJustified(4, QLatin1Char('0'));
            i += n;
            continue;
        }
        if (lc == QLatin1Char('h')) {
            const int n = run(lc);
            out += n == 1 ? QString::number(time.hour()) : two(time.hour());
            afterHour = true;
            i += n;
            continue;
        }
        if (lc == QLatin1Char('n')) {
            const int n = run(lc);
            out += n == 1 ? QString::number(time.minute()) : two(time.minute());
            afterHour = false;
            i += n;
            continue;
        }
        if (lc == QLatin1Char('s')) {
            const int n = run(lc);
            out += n == 1 ? QString::number(time.second()) : two(time.second());
            i += n;
            continue;
        }
        if (lc == QLatin1Char('z')) {
            const int n = run(lc);
            out += n >= 3 ? QString::number(time.msec()).rightJustified(3, QLatin1Char('0'))
                          : QString::number(time.msec());
            i += n;
            continue;
        }
        // The slash stands for the date separator, here a dot: "dd/mm/yyyy" prints like
        // "dd.mm.yyyy".
        if (c == QLatin1Char('/')) {
            out += QLatin1Char('.');
            ++i;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Stops at the first date letter outside quotes. The letters are Latin, so Cyrillic text after the
// digits leaves a number pattern what it is, while a Latin unit such as "sht" has to be quoted.
bool isDatePattern(const QString &pattern)
{
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (QStringLiteral("dmyhnsz").contains(c.toLower())) {
            return true;
        }
    }
    return false;
}

// A pattern of the wrong kind is ignored, not forced on the value: a number under "dd.mm.yyyy" is
// shown by defaultText.
QString formatValue(const QString &pattern, const Value &v)
{
    if (pattern.isEmpty())
        return defaultText(v);
    const bool datePattern = isDatePattern(pattern);
    if (v.isDateLike() && datePattern)
        return formatDate(pattern, v);
    if (v.isNumber() && !datePattern)
        return formatNumber(pattern, v);
    return defaultText(v);
}

} // namespace report
