#include "framework/PlatformFiles.h"

#include "framework/SystemErrorText.h"

#include <QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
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

QString ErrorText(int error)
{
    return systemErrorText(error);
}

} // namespace PlatformFiles
