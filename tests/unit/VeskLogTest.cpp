/*
 * Checks the log's output byte for byte by writing into a temporary directory and reading the raw
 * file back. One test covers exception entries accumulating across two logger objects, the other a
 * plain line replacing old content when appending is off.
 */
#include "app/VeskLog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{
QByteArray readAll(const QString &path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
} // namespace

TEST(VeskLog, EntryHasSixLinesInWindows1251AndGrowsAcrossRuns)
{
    QTemporaryDir dir;
    // Single-digit day, month, hour and minute exercise zero padding: the title must read
    // 05.10.2015 09:07.
    const QDateTime when(QDate(2015, 10, 5), QTime(9, 7));
    {
        TVeskLog log;
        log.setBaseDir(dir.path());
        log.setFileName("radur.err");
        ASSERT_TRUE(log.addException("первая\nвторая строка", when));
    }
    const QByteArray first = readAll(dir.filePath("radur.err"));
    const QByteArray rule(50, '=');
    // "Исключение: " in Windows-1251
    const QByteArray exc("\xC8\xF1\xEA\xEB\xFE\xF7\xE5\xED\xE8\xE5: ");
    // The message's bare \n must come out as \r\n, with each Cyrillic letter as one byte.
    const QByteArray expected =
        "\r\n" + rule + "\r\n  Vesk \xB7 \xC1\xE0\xED\xEA (05.10.2015 09:07)\r\n" + exc +
        "\r\n\xEF\xE5\xF0\xE2\xE0\xFF\r\n\xE2\xF2\xEE\xF0\xE0\xFF \xF1\xF2\xF0\xEE\xEA\xE0\r\n" + rule + "\r\n";
    EXPECT_EQ(first, expected);

    {
        TVeskLog log; // a new run
        log.setBaseDir(dir.path());
        log.setFileName("radur.err");
        log.addException("ещё", when);
    }
    const QByteArray both = readAll(dir.filePath("radur.err"));
    EXPECT_TRUE(both.startsWith(expected)) << "the entries of earlier runs are kept";
    // Two entries with two rules each give 4; count() includes overlapping matches, so a
    // 51-character rule would count twice.
    EXPECT_EQ(both.count(rule), 4);
}

TEST(VeskLog, WithoutAddLogTheFileStartsAfresh)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("x.log"));
    f.open(QIODevice::WriteOnly);
    f.write("old\r\n");
    f.close();
    TVeskLog log;
    log.setBaseDir(dir.path());
    log.setFileName("x.log");
    log.setAddLog(false);
    log.add("new");
    // The log object is still alive here, so add() must have put the line on disk without waiting
    // for destruction.
    EXPECT_EQ(readAll(dir.filePath("x.log")), QByteArray("new\r\n"));
}
