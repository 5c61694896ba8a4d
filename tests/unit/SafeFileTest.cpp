// Files are never cut short: a write that fails part-way (here a file size limit, as a full disk
// would) leaves the file as it was and says so; appending writers never lose each other's lines.

#include "common/IniFile.h"
#include "ground/SafeFile.h"
#include "ground/SystemErrorText.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// Runs `work` in a child process in which no file may grow beyond `limit` bytes (the writes
// beyond it fail with EFBIG, as they would with ENOSPC on a full disk); its exit status.
int withFileSizeLimit(rlim_t limit, const std::function<int()> &work)
{
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{limit, limit};
        if (setrlimit(RLIMIT_FSIZE, &lim) != 0)
            _exit(99);
        _exit(work());
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

TEST(SafeFileTest, ReplaceThatDoesNotFitLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("radur.ini");
    const QByteArray old = "[db]\r\nmode=fbembed\r\n";
    writeAll(path, old);
    const QByteArray big(8000, 'x'); // fits Qt's write buffer: only the flush finds out
    EXPECT_EQ(withFileSizeLimit(4096, [&] { return SafeFile::replace(path, big) ? 1 : 0; }), 0)
        << "the failure is reported";
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(leftovers(dir.path()), QStringList{"radur.ini"}) << "no temporary file is left";

    // The settings file through its own writer: refused with a reason, the file untouched.
    EXPECT_EQ(withFileSizeLimit(4096,
                                [&] {
                                    IniFile ini(path);
                                    ini.setValue("db", "path", QString(8000, QLatin1Char('p')));
                                    QString why;
                                    return !ini.save(&why) && why == "Не удалось записать файл " + path +
                                                                         ": файл превысил допустимый размер"
                                               ? 0
                                               : 1;
                                }),
              0);
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(leftovers(dir.path()), QStringList{"radur.ini"});

    EXPECT_TRUE(SafeFile::replace(path, big));
    EXPECT_EQ(readAll(path), big);
}

uint modeOf(const QString &path)
{
    struct stat st {
    };
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? uint(st.st_mode & 07777) : 0;
}

// Whichever step fails, from making the temporary file to renaming it over the old one: the old
// file stays byte for byte, nothing is left beside it, and the message names the file and the
// reason in Russian (the system's own text is kept for the log).
TEST(SafeFileWriterTest, AFailureAtAnyStepLeavesTheOldFile)
{
    struct Case {
        SafeFile::Step step;
        int error;
        const char *reason;
    };
    const Case cases[] = {
        {SafeFile::Step::Create, EACCES, "нет доступа"},
        {SafeFile::Step::Write, ENOSPC, "нет места на диске"},
        {SafeFile::Step::Sync, EIO, "ошибка ввода-вывода"},
        {SafeFile::Step::Close, EDQUOT, "превышена дисковая квота"},
        {SafeFile::Step::Rename, EROFS, "диск доступен только для чтения"},
    };
    for (const Case &c : cases) {
        QTemporaryDir dir;
        const QString path = dir.filePath("klient_bank.txt");
        const QByteArray old = "old\r\n";
        writeAll(path, old);
        bool ok;
        SafeFile::Writer file;
        {
            const SafeFile::ScopedFault fault([&c](SafeFile::Step step) { return step == c.step ? c.error : 0; });
            // More than the writer keeps in its buffer, so that the data reaches write() before commit().
            ok = file.open(path) && file.write(QByteArray(300000, 'a')) && file.write("tail") && file.commit();
        }
        EXPECT_FALSE(ok) << c.reason;
        EXPECT_EQ(file.error(), c.error);
        EXPECT_EQ(file.errorText(), "Не удалось записать файл " + path + ": " + QString::fromUtf8(c.reason));
        EXPECT_EQ(file.systemText(), QString::fromLocal8Bit(std::strerror(c.error)));
        EXPECT_EQ(readAll(path), old) << c.reason;
        EXPECT_EQ(leftovers(dir.path()), QStringList{"klient_bank.txt"}) << c.reason;
        EXPECT_FALSE(file.write("more")) << "a failed writer takes nothing more";
        EXPECT_FALSE(file.commit());
    }
}

// A real failed write: the file size limit stops the data part-way, as a full disk does.
TEST(SafeFileWriterTest, AWriteThatDoesNotFitLeavesTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("tovik.dbf");
    const QByteArray old(1000, 'o');
    writeAll(path, old);
    SafeFile::Writer file;
    bool ok = true;
    {
        const ScopedFileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.ok());
        ASSERT_TRUE(file.open(path));
        const QByteArray record(292, 'r');
        for (int i = 0; i < 2000 && ok; ++i)
            ok = file.write(record);
        ok = ok && file.commit();
    }
    EXPECT_FALSE(ok);
    EXPECT_EQ(file.errorText(), "Не удалось записать файл " + path + ": файл превысил допустимый размер");
    EXPECT_EQ(readAll(path), old);
    EXPECT_EQ(leftovers(dir.path()), QStringList{"tovik.dbf"});

    // The same writer again, without the limit: the whole file.
    ASSERT_TRUE(file.open(path));
    EXPECT_TRUE(file.write(QByteArray(600000, 'n')));
    EXPECT_TRUE(file.commit()) << file.errorText().toStdString();
    EXPECT_EQ(readAll(path), QByteArray(600000, 'n'));
    EXPECT_EQ(leftovers(dir.path()), QStringList{"tovik.dbf"});
}

// A new file follows the user's umask as any file the user makes; a replaced one keeps its mode.
TEST(SafeFileWriterTest, ModeOfANewAndOfAReplacedFile)
{
    QTemporaryDir dir;
    const mode_t previous = ::umask(027);
    EXPECT_TRUE(SafeFile::replace(dir.filePath("new.htm"), "<p>"));
    ::umask(0);
    EXPECT_TRUE(SafeFile::replace(dir.filePath("open.htm"), "<p>"));
    ::umask(previous);
    EXPECT_EQ(modeOf(dir.filePath("new.htm")), 0640u);
    EXPECT_EQ(modeOf(dir.filePath("open.htm")), 0666u);

    ASSERT_EQ(::chmod(QFile::encodeName(dir.filePath("new.htm")).constData(), 0604), 0);
    EXPECT_TRUE(SafeFile::replace(dir.filePath("new.htm"), "<p>2</p>"));
    EXPECT_EQ(modeOf(dir.filePath("new.htm")), 0604u);
    EXPECT_EQ(readAll(dir.filePath("new.htm")), "<p>2</p>");
}

// A link stays a link: the file it names gets the new content.
TEST(SafeFileWriterTest, ReplacingThroughALinkWritesTheFileItNames)
{
    QTemporaryDir dir;
    writeAll(dir.filePath("real.ini"), "old");
    ASSERT_TRUE(QFile::link(dir.filePath("real.ini"), dir.filePath("radur.ini")));
    EXPECT_TRUE(SafeFile::replace(dir.filePath("radur.ini"), "new"));
    EXPECT_TRUE(QFileInfo(dir.filePath("radur.ini")).isSymLink());
    EXPECT_EQ(readAll(dir.filePath("real.ini")), "new");
}

// Files that cannot be made at all: the reason in Russian, nothing made.
TEST(SafeFileWriterTest, AFileThatCannotBeMadeIsRefusedWithItsReason)
{
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("report.pdf"));
    struct Case {
        QString path;
        const char *reason;
    };
    const Case cases[] = {
        {dir.filePath("no/such/folder/report.pdf"), "нет такого файла или папки"},
        {dir.filePath("report.pdf"), "это папка, а не файл"},
        {QString(), "нет такого файла или папки"},
    };
    for (const Case &c : cases) {
        QString why;
        EXPECT_FALSE(SafeFile::replace(c.path, "x", &why)) << c.reason;
        EXPECT_EQ(why, "Не удалось записать файл " + c.path + ": " + QString::fromUtf8(c.reason));
    }
    if (::geteuid() != 0) { // the administrator is not stopped by a folder's mode
        const QString locked = dir.filePath("locked");
        ASSERT_TRUE(QDir(dir.path()).mkdir("locked"));
        writeAll(locked + "/radur.ini", "old");
        ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0555), 0);
        QString why;
        EXPECT_FALSE(SafeFile::replace(locked + "/radur.ini", "new", &why));
        EXPECT_EQ(why, "Не удалось записать файл " + locked + "/radur.ini: нет доступа");
        EXPECT_EQ(readAll(locked + "/radur.ini"), "old");
        ::chmod(QFile::encodeName(locked).constData(), 0755);
    }
    EXPECT_EQ(leftovers(dir.path()), QStringList{});
}

// Bytes written before are overwritten where they are, whether the system has them already or
// they still wait in the writer's buffer (a header of a zip member, filled in after the member):
// a piece inside the handed-over part, one inside the buffer and one across the border between.
// A piece beyond what was written is refused and the old file stays.
TEST(SafeFileWriterTest, OverwriteChangesBytesWrittenBefore)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("report.xlsx");
    writeAll(path, "old");
    SafeFile::Writer file;
    ASSERT_TRUE(file.open(path));
    // More than the writer's buffer, written in pieces, so that the first part is on the disk
    // and the last in the buffer.
    QByteArray want;
    for (int i = 0; i < 400; ++i) {
        const QByteArray piece = QByteArray(1000 + i, char('a' + i % 26));
        ASSERT_TRUE(file.write(piece));
        want += piece;
    }
    EXPECT_EQ(file.size(), want.size());
    struct Case {
        qint64 offset;
        QByteArray bytes;
    };
    const qint64 end = want.size();
    const Case cases[] = {
        {0, "PK\x03\x04"}, {14, "12345678ABCD"}, {end - 8, "tailtail"}, {end / 4, QByteArray(300000, 'M')}};
    for (const Case &c : cases) {
        ASSERT_TRUE(file.overwrite(c.offset, c.bytes.constData(), c.bytes.size())) << c.offset;
        want.replace(c.offset, c.bytes.size(), c.bytes);
    }
    ASSERT_TRUE(file.write("end"));
    want += "end";
    EXPECT_EQ(file.size(), want.size());
    ASSERT_TRUE(file.commit());
    EXPECT_EQ(readAll(path), want);

    SafeFile::Writer beyond;
    ASSERT_TRUE(beyond.open(path));
    ASSERT_TRUE(beyond.write("abc"));
    EXPECT_FALSE(beyond.overwrite(2, "xy", 2));
    EXPECT_FALSE(beyond.commit());
    EXPECT_EQ(readAll(path), want);
    EXPECT_EQ(leftovers(dir.path()), QStringList{"report.xlsx"});
}
TEST(SystemErrorTextTest, EveryReasonIsRussian)
{
    struct Case {
        int error;
        const char *text;
    };
    const Case cases[] = {
        {ENOSPC, "нет места на диске"},
        {EDQUOT, "превышена дисковая квота"},
        {EFBIG, "файл превысил допустимый размер"},
        {EACCES, "нет доступа"},
        {EPERM, "нет доступа"},
        {EROFS, "диск доступен только для чтения"},
        {ENOENT, "нет такого файла или папки"},
        {EISDIR, "это папка, а не файл"},
        {ENOTDIR, "часть пути не является папкой"},
        {EIO, "ошибка ввода-вывода"},
        {EEXIST, "файл уже существует"},
        {ENAMETOOLONG, "слишком длинное имя файла"},
        {EMFILE, "открыто слишком много файлов"},
        {EBUSY, "файл или устройство заняты"},
        {99999, "системная ошибка 99999"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(systemErrorText(c.error), QString::fromUtf8(c.text)) << c.error;
    // No number falls back to the system's English.
    for (int e = 1; e < 140; ++e)
        EXPECT_TRUE(russianOnly(systemErrorText(e), {})) << e << ": " << systemErrorText(e).toStdString();
    EXPECT_EQ(systemErrorOriginal(ENOSPC), QString::fromLocal8Bit(std::strerror(ENOSPC)));
}

TEST(SafeFileTest, AppendThatDoesNotFitIsTakenBack)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("radur.err");
    const QByteArray old(100, 'a');
    writeAll(path, old);
    // 50 bytes of the entry would fit: none of it stays.
    EXPECT_EQ(withFileSizeLimit(150, [&] { return SafeFile::append(path, QByteArray(100, 'b')) ? 1 : 0; }), 0);
    EXPECT_EQ(readAll(path), old);

    EXPECT_TRUE(SafeFile::append(path, "c\r\n"));
    EXPECT_TRUE(SafeFile::append(dir.filePath("new.err"), "d\r\n")) << "a missing file is made";
    EXPECT_EQ(readAll(path), old + "c\r\n");
    EXPECT_EQ(readAll(dir.filePath("new.err")), "d\r\n");
    QString why;
    EXPECT_FALSE(SafeFile::append(dir.filePath("no/such/folder/x.err"), "e", &why));
    EXPECT_FALSE(why.isEmpty());
}

// Two processes appending to one file at the same time: every entry of both is there, whole.
TEST(SafeFileTest, ConcurrentAppendersKeepEveryEntryWhole)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("shared.err");
    constexpr int kEntries = 300;
    const QByteArray padding(500, '.');
    pid_t children[2];
    for (int c = 0; c < 2; ++c) {
        children[c] = fork();
        if (children[c] == 0) {
            for (int i = 0; i < kEntries; ++i) {
                const QByteArray entry = QByteArray::number(c) + ":" + QByteArray::number(i) + padding + "\r\n";
                if (!SafeFile::append(path, entry))
                    _exit(1);
            }
            _exit(0);
        }
        ASSERT_GT(children[c], 0);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    const QList<QByteArray> lines = readAll(path).split('\n');
    ASSERT_EQ(lines.size(), 2 * kEntries + 1); // the last is empty
    int seen[2] = {0, 0};
    for (int i = 0; i < 2 * kEntries; ++i) {
        const QByteArray &line = lines[i];
        ASSERT_TRUE(line.endsWith(padding + "\r")) << "entry " << i << " is whole";
        const int writer = line.at(0) - '0';
        ASSERT_TRUE(writer == 0 || writer == 1);
        EXPECT_EQ(line.mid(2, line.indexOf('.') - 2).toInt(), seen[writer]++) << "each writer's order kept";
    }
    EXPECT_EQ(seen[0], kEntries);
    EXPECT_EQ(seen[1], kEntries);
}
