#include "common/PlatformFiles.h"
#include "common/SafeFileCopy.h"
#include "service/CopyNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>

#include <csignal>

#include <fcntl.h>
#include <sys/stat.h>

namespace
{

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(content);
}

// Content large enough for several blocks of the copy, different in every block.
QByteArray bigContent(char seed)
{
    QByteArray data(20 * 1024 * 1024 + 123, Qt::Uninitialized);
    for (qsizetype i = 0; i < data.size(); ++i)
        data[i] = char(seed + (i / 4096) * 7 + i % 251);
    return data;
}

class SafeFileCopyTest : public ::testing::Test
{
protected:
    QString path(const QString &name) const { return dir.filePath(name); }
    // The names in the folder, hidden ones included (a left-over temporary file would show).
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    QTemporaryDir dir;
};

} // namespace

TEST_F(SafeFileCopyTest, CopyIsByteIdenticalAndReplacesTheTarget)
{
    const QByteArray data = bigContent(1);
    writeFile(path("a.fdb"), data);
    writeFile(path("b.fdb"), "old copy");
    const SafeCopyResult r = CopyFileLocked(path("a.fdb"), path("b.fdb"));
    ASSERT_TRUE(r.ok()) << r.message.toStdString();
    EXPECT_TRUE(readFile(path("b.fdb")) == data);
    EXPECT_EQ(entries(), QStringList({"a.fdb", "b.fdb"}));
}

TEST_F(SafeFileCopyTest, FullDiskLeavesTargetUnchangedAndNoPartialFile)
{
    writeFile(path("a.fdb"), bigContent(2));
    writeFile(path("b.fdb"), "the working file");
    // The third block finds the disk full.
    ScopedCopyFault fault([](qint64 written) { return written >= 16 * 1024 * 1024 ? ENOSPC : 0; });
    const SafeCopyResult r = CopyFileLocked(path("a.fdb"), path("b.fdb"));
    EXPECT_EQ(r.status, SafeCopyResult::Failed);
    EXPECT_EQ(r.error, ENOSPC);
    EXPECT_TRUE(r.message.contains("нет места на диске")) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(path("b.fdb"))) << r.message.toStdString();
    EXPECT_EQ(readFile(path("b.fdb")), QByteArray("the working file"));
    EXPECT_EQ(entries(), QStringList({"a.fdb", "b.fdb"}));

    // A new copy that fails leaves nothing behind.
    EXPECT_FALSE(CopyFileLocked(path("a.fdb"), path("c.fdb")).ok());
    EXPECT_EQ(entries(), QStringList({"a.fdb", "b.fdb"}));
}

TEST_F(SafeFileCopyTest, FileHeldByAnotherProcessIsNotRead)
{
    writeFile(path("a.fdb"), "database");
    writeFile(path("b.fdb"), "working");
    // A process of its own holds the lock the way a database engine does (-o: flock itself holds
    // it, so ending flock releases it).
    QProcess holder;
    holder.start("flock", {"-o", path("a.fdb"), "sleep", "30"});
    ASSERT_TRUE(holder.waitForStarted());
    PlatformFiles::LockedFile probe;
    for (int i = 0; i < 100 && probe.open(path("a.fdb")) == PlatformFiles::LockedFile::Locked; ++i) {
        probe.close();
        QThread::msleep(50);
    }
    ASSERT_EQ(probe.status(), PlatformFiles::LockedFile::Busy);

    const SafeCopyResult source = CopyFileLocked(path("a.fdb"), path("c.fdb"));
    EXPECT_EQ(source.status, SafeCopyResult::SourceBusy);
    EXPECT_FALSE(QFileInfo::exists(path("c.fdb")));

    // Replacing a file that another process has open is refused as well.
    SafeCopyOptions replace;
    replace.lockTarget = true;
    const SafeCopyResult target = CopyFileLocked(path("b.fdb"), path("a.fdb"), replace);
    EXPECT_EQ(target.status, SafeCopyResult::TargetBusy);
    EXPECT_EQ(readFile(path("a.fdb")), QByteArray("database"));

    holder.kill();
    holder.waitForFinished();
    EXPECT_TRUE(CopyFileLocked(path("a.fdb"), path("c.fdb")).ok());
}

TEST_F(SafeFileCopyTest, RefusalsWithoutTouchingAnything)
{
    writeFile(path("a.fdb"), "database");
    EXPECT_EQ(CopyFileLocked(path("a.fdb"), path("a.fdb")).status, SafeCopyResult::SameFile);
    EXPECT_EQ(readFile(path("a.fdb")), QByteArray("database"));

    const SafeCopyResult missing = CopyFileLocked(path("none.fdb"), path("b.fdb"));
    EXPECT_EQ(missing.status, SafeCopyResult::Failed);
    EXPECT_EQ(missing.error, ENOENT);

    const SafeCopyResult noFolder = CopyFileLocked(path("a.fdb"), path("no/such/folder/b.fdb"));
    EXPECT_EQ(noFolder.status, SafeCopyResult::Failed);
    EXPECT_TRUE(noFolder.message.contains("нет такого файла или папки")) << noFolder.message.toStdString();
    EXPECT_EQ(entries(), QStringList({"a.fdb"}));
}

TEST_F(SafeFileCopyTest, ReplacedFileKeepsItsModeWhenAsked)
{
    writeFile(path("a.fdb"), "copy");
    writeFile(path("b.fdb"), "working");
    ::chmod(QFile::encodeName(path("a.fdb")).constData(), 0600);
    ::chmod(QFile::encodeName(path("b.fdb")).constData(), 0664);
    SafeCopyOptions options;
    options.keepTargetMode = true;
    ASSERT_TRUE(CopyFileLocked(path("a.fdb"), path("b.fdb"), options).ok());
    struct stat st {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path("b.fdb")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
    EXPECT_EQ(readFile(path("b.fdb")), QByteArray("copy"));
}

// A new copy is the user's file: the umask takes its bits off the source's mode. A file that is
// replaced with keepTargetMode keeps its own mode whatever the umask.
TEST_F(SafeFileCopyTest, NewCopiesFollowTheUmask)
{
    struct Case {
        mode_t umask;
        uint expected;
    };
    const Case cases[] = {{077, 0600}, {027, 0640}, {022, 0644}, {002, 0664}};
    writeFile(path("a.fdb"), "data");
    ::chmod(QFile::encodeName(path("a.fdb")).constData(), 0664);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.umask);
        const mode_t before = ::umask(c.umask);
        EXPECT_EQ(PlatformFiles::CreationMask(), uint(c.umask));
        QFile::remove(path("b.fdb"));
        const bool copied = CopyFileLocked(path("a.fdb"), path("b.fdb")).ok();
        ::umask(before);
        ASSERT_TRUE(copied);
        struct stat st {
        };
        ASSERT_EQ(::stat(QFile::encodeName(path("b.fdb")).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, c.expected);
    }

    SafeCopyOptions options;
    options.keepTargetMode = true;
    ::chmod(QFile::encodeName(path("b.fdb")).constData(), 0664);
    const mode_t before = ::umask(077);
    const bool copied = CopyFileLocked(path("a.fdb"), path("b.fdb"), options).ok();
    ::umask(before);
    ASSERT_TRUE(copied);
    struct stat st {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path("b.fdb")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u);

    // A working copy that takes the source's place keeps the source's mode.
    SafeCopyOptions working;
    working.keepSourceMode = true;
    QFile::remove(path("c.fdb"));
    const mode_t saved = ::umask(077);
    const bool made = CopyFileLocked(path("a.fdb"), path("c.fdb"), working).ok();
    ::umask(saved);
    ASSERT_TRUE(made);
    ASSERT_EQ(::stat(QFile::encodeName(path("c.fdb")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0664u);
}

// The replaced file is kept under a second name: the user's own file as that very file (no
// copy), another user's file as a copy of its own, so that the kept file is the user's.
TEST_F(SafeFileCopyTest, ReplacedFileIsKeptAsItselfOrAsACopy)
{
    const auto statOf = [](const QString &file) {
        struct stat st {
        };
        if (::stat(QFile::encodeName(file).constData(), &st) != 0)
            st.st_ino = 0;
        return st;
    };
    const QByteArray working = bigContent(3);
    writeFile(path("a.fdb"), bigContent(4));
    writeFile(path("b.fdb"), working);
    SafeCopyOptions options;
    options.lockTarget = true;
    options.keepTargetMode = true;
    options.keepReplacedAs = path("kept.fdb");
    const ino_t inode = statOf(path("b.fdb")).st_ino;
    ASSERT_TRUE(CopyFileLocked(path("a.fdb"), path("b.fdb"), options).ok());
    EXPECT_EQ(statOf(path("kept.fdb")).st_ino, inode);
    EXPECT_EQ(statOf(path("kept.fdb")).st_nlink, 1u);
    EXPECT_TRUE(readFile(path("kept.fdb")) == working);
    EXPECT_TRUE(readFile(path("b.fdb")) == bigContent(4));

    // A name that exists already is never replaced: nothing is.
    const SafeCopyResult taken = CopyFileLocked(path("a.fdb"), path("b.fdb"), options);
    EXPECT_EQ(taken.status, SafeCopyResult::KeepFailed);
    EXPECT_TRUE(readFile(path("kept.fdb")) == working);

    // Another user's file (only the administrator can give one away here).
    writeFile(path("c.fdb"), working);
    if (::chown(QFile::encodeName(path("c.fdb")).constData(), 4242, 4242) != 0)
        GTEST_SKIP() << "cannot give a file to another user here";
    options.keepReplacedAs = path("copy.fdb");
    const ino_t other = statOf(path("c.fdb")).st_ino;
    ASSERT_TRUE(CopyFileLocked(path("a.fdb"), path("c.fdb"), options).ok());
    EXPECT_NE(statOf(path("copy.fdb")).st_ino, other);
    EXPECT_EQ(statOf(path("copy.fdb")).st_uid, ::geteuid());
    EXPECT_TRUE(readFile(path("copy.fdb")) == working);
    EXPECT_EQ(statOf(path("c.fdb")).st_uid, 4242u);
    EXPECT_EQ(entries(), QStringList({"a.fdb", "b.fdb", "c.fdb", "copy.fdb", "kept.fdb"}));
}

TEST(CopyNames, NamesThatLeadElsewhereAreRefused)
{
    for (const char *good : {"radur2015100517", "radur_20151005", "копия 1", "a.b"})
        EXPECT_TRUE(CopyNameError(QString::fromUtf8(good)).isEmpty()) << good;
    for (const char *bad :
         {"", "  ", "../radur", "..", "a/b", "a\\b", "/etc/passwd", ".hidden", "x..y", "radur.", "a\tb"})
        EXPECT_FALSE(CopyNameError(QString::fromUtf8(bad)).isEmpty()) << bad;
}

namespace
{

// The files a running process holds open, by the paths /proc shows for them.
QStringList openFilesOf(qint64 pid)
{
    QStringList out;
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo &fd : fds.entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        out << fd.symLinkTarget();
    return out;
}

} // namespace

// A started program inherits none of the open files of this one (a locked database above all:
// while the program held it, this one could neither copy its database nor open it again).
TEST(StartDetached, StartedProgramInheritsNoOpenFile)
{
    if (!QFileInfo(QStringLiteral("/proc/self/fd")).isDir() || !QFileInfo(QStringLiteral("/bin/sleep")).isExecutable())
        GTEST_SKIP() << "needs /proc and /bin/sleep";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString held = dir.filePath(QStringLiteral("held.fdb"));
    writeFile(held, "database");
    PlatformFiles::LockedFile lock;
    ASSERT_EQ(lock.open(held), PlatformFiles::LockedFile::Locked);
    // A descriptor opened without close-on-exec, as a database engine may open its files.
    QFile plain(held);
    ASSERT_TRUE(plain.open(QIODevice::ReadOnly));
    ASSERT_EQ(::fcntl(plain.handle(), F_SETFD, 0), 0);
    ASSERT_EQ(::fcntl(lock.fd(), F_SETFD, 0), 0);
    ASSERT_TRUE(openFilesOf(QCoreApplication::applicationPid()).contains(held));

    qint64 pid = 0;
    ASSERT_EQ(PlatformFiles::StartDetached(QStringLiteral("/bin/sleep"), {QStringLiteral("30")}, dir.path(), &pid), 0);
    ASSERT_GT(pid, 0);
    struct Stop {
        qint64 pid;
        ~Stop() { ::kill(pid_t(pid), SIGKILL); }
    } stop{pid};
    // Once it runs the sleeping program (its working folder the one given), its files are final.
    QString cwd;
    for (int i = 0; i < 200; ++i) {
        cwd = QFileInfo(QStringLiteral("/proc/%1/cwd").arg(pid)).symLinkTarget();
        if (QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget().endsWith(QStringLiteral("sleep")))
            break;
        QThread::msleep(10);
    }
    EXPECT_EQ(cwd, QFileInfo(dir.path()).canonicalFilePath());
    // The program itself may hold a file for a moment as it starts (its locale data); what it
    // inherited stays open for its whole life.
    QStringList files;
    for (int i = 0; i < 200; ++i) {
        files = openFilesOf(pid);
        if (files.size() <= 3)
            break;
        QThread::msleep(10);
    }
    EXPECT_FALSE(files.contains(held)) << files.join(' ').toStdString();
    EXPECT_LE(files.size(), 3) << files.join(' ').toStdString();

    // The lock is this program's alone: closed here, another open file may take it.
    lock.close();
    plain.close();
    PlatformFiles::LockedFile again;
    EXPECT_EQ(again.open(held), PlatformFiles::LockedFile::Locked);
}

TEST(StartDetached, ProgramThatCannotRunGivesItsError)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    EXPECT_EQ(PlatformFiles::StartDetached(dir.filePath(QStringLiteral("missing")), {}, dir.path()), ENOENT);
    const QString text = dir.filePath(QStringLiteral("text"));
    writeFile(text, "not a program");
    EXPECT_EQ(PlatformFiles::StartDetached(text, {}, dir.path()), EACCES);
    EXPECT_EQ(PlatformFiles::StartDetached(QStringLiteral("/bin/sleep"), {QStringLiteral("0")},
                                           dir.filePath(QStringLiteral("no-such-folder"))),
              ENOENT);
}
