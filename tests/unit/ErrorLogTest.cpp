/*
 * Checks what a log object leaves on disk, byte for byte. Each test has its own temporary
 * directory, points the log at a file there with setBaseDir and setFileName before the first
 * write, and reads the result back raw through readAll. Expected bytes are spelled out in
 * Windows-1251 with CRLF line ends, so a change of encoding or layout shows up. The later tests
 * start from a file that already exists, once replacing it and once adding to it.
 */
#include "app/ErrorLog.h"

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
    const QDateTime when(QDate(2015, 10, 5), QTime(9, 7));
    {
        ErrorLog log;
        log.setBaseDir(dir.path());
        log.setFileName("radur.err");
        ASSERT_TRUE(log.addException("первая\nвторая строка", when));
    }
    const QByteArray first = readAll(dir.filePath("radur.err"));
    const QByteArray rule(50, '=');
    // "Исключение: " in Windows-1251
    const QByteArray exc("\xC8\xF1\xEA\xEB\xFE\xF7\xE5\xED\xE8\xE5: ");
    const QByteArray expected =
        "\r\n" + rule + "\r\n  Vesk \xB7 \xC1\xE0\xED\xEA (05.10.2015 09:07)\r\n" + exc +
        "\r\n\xEF\xE5\xF0\xE2\xE0\xFF\r\n\xE2\xF2\xEE\xF0\xE0\xFF \xF1\xF2\xF0\xEE\xEA\xE0\r\n" + rule + "\r\n";
    EXPECT_EQ(first, expected);

    {
        ErrorLog log; // a new run
        log.setBaseDir(dir.path());
        log.setFileName("radur.err");
        log.addException("ещё", when);
    }
    const QByteArray both = readAll(dir.filePath("radur.err"));
    EXPECT_TRUE(both.startsWith(expected)) << "the entries of earlier runs are kept";
    // Two entries with a rule above and below each make 4. count() also counts overlapping
    // matches, so a rule of 51 signs would count twice and fail here.
    EXPECT_EQ(both.count(rule), 4);
}

TEST(VeskLog, WithoutAddLogTheFileStartsAfresh)
{
    QTemporaryDir dir;
    QFile f(dir.filePath("x.log"));
    f.open(QIODevice::WriteOnly);
    f.write("old\r\n");
    f.close();
    ErrorLog log;
    log.setBaseDir(dir.path());
    log.setFileName("x.log");
    log.setAddLog(false);
    log.add("new");
    EXPECT_EQ(readAll(dir.filePath("x.log")), QByteArray("new\r\n"));
}

// Two programs logging into the same file keep each other's entries; an existing log, however
// large and whatever it holds, is only ever added to.
TEST(VeskLog, EntriesAreAppendedNeverRewritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("radur.err");
    // The length is given because the text holds a NUL, where a constructor taking the pointer
    // alone would stop: 16 + 2 + 14 = 32 bytes.
    const QByteArray earlier = QByteArray("written by hand\n\xFF\x00 not even text", 32) + QByteArray(1 << 20, 'x');
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    const QDateTime when(QDate(2015, 10, 5), QTime(9, 7));
    ErrorLog first, second;
    for (ErrorLog *log : {&first, &second}) {
        log->setBaseDir(dir.path());
        log->setFileName("radur.err");
    }
    ASSERT_TRUE(first.addException("один", when));
    ASSERT_TRUE(second.addException("два", when));
    // The first object writes again after the second, so one that kept its own file position would
    // overwrite "два".
    ASSERT_TRUE(first.addException("три", when));

    const QByteArray all = readAll(path);
    EXPECT_TRUE(all.startsWith(earlier)) << "the earlier content is left byte for byte";
    const QByteArray added = all.mid(earlier.size());
    const qsizetype one = added.indexOf("\xEE\xE4\xE8\xED\r\n"); // "один"
    const qsizetype two = added.indexOf("\xE4\xE2\xE0\r\n");     // "два"
    const qsizetype three = added.indexOf("\xF2\xF0\xE8\r\n");   // "три"
    EXPECT_TRUE(one >= 0 && two > one && three > two) << "all three entries, in the order written";
    EXPECT_EQ(added.count(QByteArray(50, '=')), 6);
    // Two one-line messages take six lines each: blank, rule, heading, title, message, rule.
    EXPECT_EQ(first.lines().size(), 12) << "a log object remembers only its own lines";
}
