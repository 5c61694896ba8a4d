#include "common/PlatformFiles.h"

#include "ground/SystemErrorText.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

#include <vector>

#include <fcntl.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PlatformFiles
{

namespace
{

QByteArray encoded(const QString &path)
{
    return QFile::encodeName(path);
}

int retryClose(int fd)
{
    return ::close(fd) == 0 ? 0 : errno;
}

// Plain reads and writes, for file systems where the kernel cannot copy between files.
// Starts writing a copied range to the disk while the copy goes on, so that the flush that
// ends every copy (SyncFile) finds most of the file written already instead of writing all of
// it then. Only a hint: the flush still decides, and reports, whether the data reached the disk.
void startWriteback(int out, qint64 from, qint64 count)
{
#ifdef __linux__
    (void)::sync_file_range(out, off64_t(from), off64_t(count), SYNC_FILE_RANGE_WRITE);
#else
    (void)out;
    (void)from;
    (void)count;
#endif
}

int copyByReading(int in, int out, qint64 &written, const CopyFaultHook &fault)
{
    constexpr size_t kBlock = 1 << 20;
    QByteArray buffer(int(kBlock), Qt::Uninitialized);
    for (;;) {
        if (fault) {
            if (const int e = fault(written))
                return e;
        }
        const ssize_t got = ::read(in, buffer.data(), kBlock);
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (got == 0)
            return 0;
        ssize_t done = 0;
        while (done < got) {
            const ssize_t put = ::write(out, buffer.constData() + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += put;
            written += put;
        }
        startWriteback(out, written - got, got);
    }
}

} // namespace

LockedFile::~LockedFile()
{
    close();
}

LockedFile::Status LockedFile::open(const QString &path)
{
    close();
    m_fd = ::open(encoded(path).constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        m_error = errno;
        return m_status = Failed;
    }
    while (::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR)
            continue;
        m_error = errno;
        ::close(m_fd);
        m_fd = -1;
        return m_status = (m_error == EWOULDBLOCK ? Busy : Failed);
    }
    m_error = 0;
    return m_status = Locked;
}

void LockedFile::close()
{
    if (m_fd >= 0)
        ::close(m_fd); // releases the lock
    m_fd = -1;
    m_status = Closed;
}

int CopyContent(int in, int out, qint64 &written, const CopyFaultHook &fault)
{
#ifdef __linux__
    // The kernel copies between the files without passing the data through the program (and
    // shares the blocks where the file system can).
    constexpr size_t kBlock = size_t(8) << 20;
    for (;;) {
        if (fault) {
            if (const int e = fault(written))
                return e;
        }
        const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, kBlock, 0);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            if (written == 0 && (errno == EXDEV || errno == ENOSYS || errno == EINVAL || errno == EOPNOTSUPP ||
                                 errno == EPERM || errno == EBADF))
                return copyByReading(in, out, written, fault);
            return errno;
        }
        if (n == 0)
            return 0;
        startWriteback(out, written, n);
        written += n;
    }
#else
    return copyByReading(in, out, written, fault);
#endif
}

qint64 FileSize(int fd)
{
    struct stat st {
    };
    if (::fstat(fd, &st) != 0)
        return -1;
    return qint64(st.st_size);
}

bool ReadFileMode(const QString &path, FileMode &mode)
{
    struct stat st {
    };
    if (::stat(encoded(path).constData(), &st) != 0)
        return false;
    mode.owner = st.st_uid;
    mode.group = st.st_gid;
    mode.mode = st.st_mode & 07777;
    return true;
}

uint CreationMask()
{
    // umask() can only be read by setting it; /proc tells it without a moment in which another
    // thread would create files with a wrong mask.
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mask & 0777;
            }
        }
    }
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return uint(mask) & 0777;
}

int ApplyCreationMask(const QString &path)
{
    struct stat st {
    };
    const QByteArray name = QFile::encodeName(path);
    if (::stat(name.constData(), &st) != 0)
        return errno;
    const mode_t wanted = st.st_mode & 07777 & ~mode_t(CreationMask());
    if (wanted == (st.st_mode & 07777))
        return 0;
    return ::chmod(name.constData(), wanted) == 0 ? 0 : errno;
}

int ApplyFileMode(int fd, const FileMode &mode, bool owner)
{
    if (owner) {
        // Allowed to the owner's own files and to the administrator; a database server that
        // runs under its own user must still be able to open the file afterwards.
        if (::fchown(fd, uid_t(mode.owner), gid_t(mode.group)) != 0 && errno != EPERM)
            return errno;
    }
    return ::fchmod(fd, mode_t(mode.mode)) == 0 ? 0 : errno;
}

int SyncFile(int fd)
{
    return ::fsync(fd) == 0 ? 0 : errno;
}

int SyncFolder(const QString &folder)
{
    const int fd = ::open(encoded(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    const int e = ::fsync(fd) == 0 ? 0 : errno;
    retryClose(fd);
    // Some file systems do not flush folders; the rename itself is done all the same.
    return e == EINVAL ? 0 : e;
}

int RenameOver(const QString &from, const QString &to)
{
    return ::rename(encoded(from).constData(), encoded(to).constData()) == 0 ? 0 : errno;
}

int HardLink(int fd, const QString &path, const QString &link)
{
    const QByteArray name = encoded(link);
    if (::link(encoded(path).constData(), name.constData()) != 0)
        return errno;
    // The name must stand for the very file that is open (and locked) here.
    struct stat open {
    };
    struct stat linked {
    };
    if (::fstat(fd, &open) != 0 || ::stat(name.constData(), &linked) != 0 || open.st_dev != linked.st_dev ||
        open.st_ino != linked.st_ino) {
        (void)::unlink(name.constData());
        return EXDEV;
    }
    return 0;
}

int RemoveName(const QString &path)
{
    return ::unlink(encoded(path).constData()) == 0 ? 0 : errno;
}

bool OwnedByProcessUser(int fd)
{
    struct stat st {
    };
    return ::fstat(fd, &st) == 0 && st.st_uid == ::geteuid();
}

int OpenFileMode(int fd)
{
    struct stat st {
    };
    return ::fstat(fd, &st) == 0 ? int(st.st_mode & 07777) : -1;
}

int TouchFile(int fd)
{
    return ::futimens(fd, nullptr) == 0 ? 0 : errno;
}

QString ErrorText(int error)
{
    return systemErrorText(error);
}

namespace
{

// Closes every descriptor from `from` on (below `maxFd` where the kernel cannot close ranges),
// `keep` excepted. Runs between fork and exec, so only system calls: no allocation, no locks.
void closeFrom(int from, int keep, long maxFd)
{
#if defined(__linux__) && defined(SYS_close_range)
    bool closed = false;
    if (keep >= from) {
        closed = (keep == from || ::syscall(SYS_close_range, unsigned(from), unsigned(keep - 1), 0u) == 0) &&
                 ::syscall(SYS_close_range, unsigned(keep + 1), ~0u, 0u) == 0;
    } else {
        closed = ::syscall(SYS_close_range, unsigned(from), ~0u, 0u) == 0;
    }
    if (closed)
        return;
#endif
    for (long fd = from; fd < maxFd; ++fd) {
        if (fd != keep)
            (void)::close(int(fd));
    }
}

void writeError(int fd, int error)
{
    while (::write(fd, &error, sizeof error) < 0 && errno == EINTR) {
    }
}

} // namespace

int StartDetached(const QString &program, const QStringList &args, const QString &workingDir, qint64 *pid)
{
    // Everything the child needs is prepared before the fork: after it only system calls run.
    const QByteArray path = encoded(program);
    const QByteArray dir = encoded(workingDir);
    std::vector<QByteArray> argBytes;
    argBytes.push_back(path);
    for (const QString &a : args)
        argBytes.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &a : argBytes)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const long openMax = ::sysconf(_SC_OPEN_MAX);
    const long maxFd = openMax > 0 ? openMax : 65536;

    // The grandchild reports its process id, or the errno of a failed chdir or exec, through the
    // pipe; a successful exec closes the pipe (close-on-exec) without a word.
    int report[2];
    if (::pipe2(report, O_CLOEXEC) != 0)
        return errno;
    const pid_t child = ::fork();
    if (child < 0) {
        const int e = errno;
        ::close(report[0]);
        ::close(report[1]);
        return e;
    }
    if (child == 0) {
        ::close(report[0]);
        // A session of its own, and a second fork so that the program is nobody's child here.
        ::setsid();
        const pid_t grandchild = ::fork();
        if (grandchild < 0) {
            writeError(report[1], errno);
            ::_exit(1);
        }
        if (grandchild > 0) {
            const int id = -int(grandchild); // negative: a process id, not an errno
            writeError(report[1], id);
            ::_exit(0);
        }
        closeFrom(3, report[1], maxFd);
        // Signals blocked or ignored here would stay so in the started program.
        sigset_t none;
        sigemptyset(&none);
        ::sigprocmask(SIG_SETMASK, &none, nullptr);
        ::signal(SIGPIPE, SIG_DFL);
        if (!dir.isEmpty() && ::chdir(dir.constData()) != 0) {
            writeError(report[1], errno);
            ::_exit(127);
        }
        ::execv(path.constData(), argv.data());
        writeError(report[1], errno);
        ::_exit(127);
    }
    ::close(report[1]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    int result = 0;
    qint64 started = 0;
    int word = 0;
    for (;;) {
        const ssize_t got = ::read(report[0], &word, sizeof word);
        if (got < 0 && errno == EINTR)
            continue;
        if (got != ssize_t(sizeof word))
            break;
        if (word < 0)
            started = -qint64(word);
        else
            result = word;
    }
    ::close(report[0]);
    if (result == 0 && started == 0)
        result = ECHILD;
    if (result == 0 && pid)
        *pid = started;
    return result;
}

} // namespace PlatformFiles
