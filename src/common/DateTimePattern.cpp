/*
 * Writes a date and time by a pattern, in one pass from left to right. Each step takes a quoted
 * text, a run of one specifier letter or a single other character, appends its output and moves on
 * by the number of characters used. The one thing remembered between steps is whether the last
 * specifier was an hour, which decides if "m" means minutes or the month. Month and weekday names
 * are Russian whatever the system locale.
 */
#include "common/DateTimePattern.h"

#include <QLocale>

namespace
{

// How many times the letter at `pos` repeats (case-insensitive).
int runLength(const QString &pattern, qsizetype pos)
{
    const QChar c = pattern.at(pos).toLower();
    int n = 0;
    while (pos + n < pattern.size() && pattern.at(pos + n).toLower() == c)
        ++n;
    return n;
}

QString twoDigits(int value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString FormatDateTimePattern(const QString &pattern, const QDateTime &moment)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    const QDate date = moment.date();
    const QTime time = moment.time();
    QString out;
    bool afterHour = false; // the last specifier was an hour: "m" then means minutes
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar ch = pattern.at(i);
        const QChar lower = ch.toLower();
        if (ch == QLatin1Char('"') || ch == QLatin1Char('\'')) {
            // A quoted text ends at the next quote of the same kind, so the other kind may stand
            // inside it. Without a closing quote the rest of the pattern is written as it stands.
            const qsizetype end = pattern.indexOf(ch, i + 1);
            const qsizetype stop = end < 0 ? pattern.size() : end;
            out += pattern.mid(i + 1, stop - i - 1);
            i = end < 0 ? pattern.size() : end + 1;
            continue;
        }
        // The number of pattern characters this step uses up. Branches that lower it leave the
        // rest of the run to the next step.
        int n = 1;
        if (QStringLiteral("ymdhnsz").contains(lower))
            n = runLength(pattern, i);
        bool hour = false;
        if (lower == QLatin1Char('y')) {
            // A year run is used up whole, however long: for 2015, "yy" gives 15 and "yyyyy" gives
            // 2015.
            out +=
                n <= 2 ? twoDigits(date.year() % 100) : QStringLiteral("%1").arg(date.year(), 4, 10, QLatin1Char('0'));
        } else if (lower == QLatin1Char('m')) {
            // After an hour, one or two letters are minutes: at 17:04 "hh:mm" gives 17:04. Three
            // or more still name the month.
            if (afterHour && n <= 2) {
                out += n == 2 ? twoDigits(time.minute()) : QString::number(time.minute());
            } else if (n >= 4) {
                out += russian.standaloneMonthName(date.month(), QLocale::LongFormat);
                // A fifth letter starts a new specifier: "mmmmm" writes the full name and then the
                // month number.
                n = 4;
            } else if (n == 3) {
                out += russian.standaloneMonthName(date.month(), QLocale::ShortFormat);
            } else {
                out += n == 2 ? twoDigits(date.month()) : QString::number(date.month());
            }
        } else if (lower == QLatin1Char('d')) {
            if (n >= 4) {
                out += russian.standaloneDayName(date.dayOfWeek(), QLocale::LongFormat);
                n = 4;
            } else if (n == 3) {
                out += russian.standaloneDayName(date.dayOfWeek(), QLocale::ShortFormat);
            } else {
                out += n == 2 ? twoDigits(date.day()) : QString::number(date.day());
            }
        } else if (lower == QLatin1Char('h')) {
            n = qMin(n, 2);
            out += n == 2 ? twoDigits(time.hour()) : QString::number(time.hour());
            hour = true;
        } else if (lower == QLatin1Char('n')) {
            n = qMin(n, 2);
            out += n == 2 ? twoDigits(time.minute()) : QString::number(time.minute());
        } else if (lower == QLatin1Char('s')) {
            n = qMin(n, 2);
            out += n == 2 ? twoDigits(time.second()) : QString::number(time.second());
        } else if (lower == QLatin1Char('z')) {
            // Two letters count as two single ones: 7 ms gives "77" for "zz" and "007" for "zzz".
            n = n >= 3 ? 3 : 1;
            out +=
                n == 3 ? QStringLiteral("%1").arg(time.msec(), 3, 10, QLatin1Char('0')) : QString::number(time.msec());
        } else if (ch == QLatin1Char('/')) {
            out += QLatin1Char('.');
        } else {
            out += ch;
        }
        // Other characters and quoted texts leave the flag alone, so the colon in "hh:mm" does not
        // break the link. Any specifier that is no hour clears it: in "hh:nn mm" the last part is
        // the month.
        if (QStringLiteral("ymdhnsz").contains(lower))
            afterHour = hour;
        i += n;
    }
    return out;
}
