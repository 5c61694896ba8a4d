// Files are never cut short: a write that fails part-way (here a file size limit, as a full disk
// would) leaves the file as it was and says so; appending writers never lose each other's lines.

#include "framework/IniFile.h"
#include "framework/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>

#include <csignal>
#include <sys/resource.h>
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
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"radur.ini"}) << "no temporary file is left";

    // The settings file through its own writer: refused with a reason, the file untouched.
    EXPECT_EQ(withFileSizeLimit(4096,
                                [&] {
                                    IniFile ini(path);
                                    ini.setValue("db", "path", QString(8000, QLatin1Char('p')));
                                    QString why;
                                    return !ini.save(&why) && !why.isEmpty() ? 0 : 1;
                                }),
              0);
    EXPECT_EQ(readAll(path), old);

    EXPECT_TRUE(SafeFile::replace(path, big));
    EXPECT_EQ(readAll(path), big);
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
