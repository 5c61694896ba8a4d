#include "common/DateTimePattern.h"

#include <gtest/gtest.h>

TEST(DateTimePattern, NamePatternsOfCopies)
{
    const QDateTime moment(QDate(2015, 10, 5), QTime(17, 4, 9, 7));
    const struct {
        const char *pattern;
        const char *expected;
    } cases[] = {
        {"yyyymmddhh", "2015100517"},     // the default backup pattern
        {"yyyymmdd", "20151005"},         // the default archive pattern
        {"", ""},                         // the program id alone then
        {"YYYYMMDD", "20151005"},         // letters in any case
        {"yymd", "15105"},                // short forms
        {"hh:nn:ss.zzz", "17:04:09.007"}, // time, with literal separators
        {"hhmm", "1704"},                 // "mm" after an hour means minutes
        {"dd/mm/yyyy", "05.10.2015"},     // "/" is the date separator
        {"'mm'yyyy\"dd\"", "mm2015dd"},   // quoted texts as they stand
        {"yyyy_mmm", "2015_окт."},        // month names in Russian
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatDateTimePattern(QString::fromUtf8(c.pattern), moment), QString::fromUtf8(c.expected))
            << c.pattern;
}
