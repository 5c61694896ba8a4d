#include "ground/SafeFile.h"

#include "ground/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

// Data is handed to the system in pieces of this size: a report or a ledger file written a line
// at a time costs a system call per piece, not per line.
constexpr qsizetype kBufferSize = 256 * 1024;

void setError(QString *errorText, const QString &text)
{
    if (errorText)
        *errorText = text;
}

SafeFile::FaultHook &faultHook()
{
    static SafeFile::FaultHook hook;
    return hook;
}

int fault(SafeFile::Step step)
{
    const SafeFile::FaultHook &hook = faultHook();
    return hook ? hook(step) : 0;
}

// Writes all bytes; 0 or the error number. A write that takes nothing is a full disk.
int writeAll(int fd, const char *data, qint64 size)
{
    qint64 done = 0;
    while (done < size) {
        if (const int e = fault(SafeFile::Step::Write))
            return e;
        const ssize_t n = ::write(fd, data + done, size_t(size - done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        if (n == 0)
            return ENOSPC;
        done += n;
    }
    return 0;
}

int syncFile(int fd)
{
    if (const int e = fault(SafeFile::Step::Sync))
        return e;
    while (::fsync(fd) != 0) {
        if (errno != EINTR)
            return errno;
    }
    return 0;
}

void syncFolder(const QString &folder)
{
    // Makes the rename itself last. Some file systems do not flush folders; the new file is in
    // place by now either way, so nothing is taken back here.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return;
    while (::fsync(fd) != 0 && errno == EINTR) {
    }
    ::close(fd);
}

QString temporaryName(const QString &target)
{
    const QFileInfo info(target);
    static const char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    QString suffix;
    for (int i = 0; i < 6; ++i)
        suffix += QLatin1Char(kLetters[QRandomGenerator::global()->bounded(int(sizeof kLetters) - 1)]);
    // Hidden, and short enough for the file system's limit on a name.
    return info.absolutePath() + QStringLiteral("/.") + info.fileName().left(200) + QLatin1Char('.') + suffix;
}

} // namespace

namespace SafeFile
{

Writer::~Writer()
{
    cancel();
}

bool Writer::open(const QString &path)
{
    cancel();
    m_path = path;
    m_target = path;
    m_error = 0;
    m_buffer.clear();
    m_written = 0;
    m_modified = QDateTime();
    if (path.isEmpty())
        return fail(ENOENT);
    const QFileInfo info(path);
    if (info.isSymLink())
        m_target = info.symLinkTarget(); // the link stays, the file it names is replaced

    struct stat old {
    };
    const bool replacing = ::stat(QFile::encodeName(m_target).constData(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode))
        return fail(EISDIR);

    for (int attempt = 0; attempt < 100; ++attempt) {
        if (const int e = fault(Step::Create))
            return fail(e);
        m_temporary = temporaryName(m_target);
        // A new file only (never one that someone put there under that name); the system takes
        // the user's umask off 0666, as for any file the user makes.
        m_fd = ::open(QFile::encodeName(m_temporary).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0)
            break;
        const int e = errno;
        m_temporary.clear();
        if (e != EEXIST && e != EINTR)
            return fail(e);
    }
    if (m_fd < 0)
        return fail(EEXIST);

    if (replacing && S_ISREG(old.st_mode)) {
        // The new content takes the place of the old file with its mode, and its owner where
        // the system allows (the administrator writing a user's file).
        struct stat made {
        };
        if (::fstat(m_fd, &made) == 0 && (made.st_uid != old.st_uid || made.st_gid != old.st_gid))
            (void)::fchown(m_fd, old.st_uid, old.st_gid);
        if (::fchmod(m_fd, old.st_mode & 07777) != 0)
            return fail(errno);
    }
    return true;
}

bool Writer::setMode(uint mode)
{
    if (m_fd < 0)
        return fail(m_error ? m_error : EBADF);
    return ::fchmod(m_fd, mode_t(mode & 07777)) == 0 || fail(errno);
}

bool Writer::write(const char *data, qint64 size)
{
    if (m_fd < 0)
        return fail(m_error ? m_error : EBADF);
    if (size <= 0)
        return true;
    if (m_buffer.size() + size < kBufferSize) {
        m_buffer.append(data, size);
        return true;
    }
    if (!flushBuffer())
        return false;
    if (size >= kBufferSize) {
        if (const int e = writeAll(m_fd, data, size))
            return fail(e);
        m_written += size;
        return true;
    }
    m_buffer.append(data, size);
    return true;
}

bool Writer::flushBuffer()
{
    if (m_buffer.isEmpty())
        return true;
    const int e = writeAll(m_fd, m_buffer.constData(), m_buffer.size());
    m_written += m_buffer.size();
    m_buffer.clear();
    return e == 0 || fail(e);
}

bool Writer::overwrite(qint64 offset, const char *data, qint64 size)
{
    if (m_fd < 0)
        return fail(m_error ? m_error : EBADF);
    if (offset < 0 || size < 0 || offset + size > this->size())
        return fail(EINVAL);
    // The part the system has already, then the part still in the buffer.
    while (size > 0 && offset < m_written) {
        if (const int e = fault(Step::Write))
            return fail(e);
        const ssize_t n = ::pwrite(m_fd, data, size_t(std::min(size, m_written - offset)), off_t(offset));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return fail(n < 0 ? errno : ENOSPC);
        data += n;
        offset += n;
        size -= n;
    }
    if (size > 0)
        std::memcpy(m_buffer.data() + (offset - m_written), data, size_t(size));
    return true;
}

bool Writer::commit()
{
    if (m_fd < 0)
        return fail(m_error ? m_error : EBADF);
    if (!flushBuffer())
        return false;
    if (m_modified.isValid()) {
        const qint64 ms = m_modified.toMSecsSinceEpoch();
        const timespec times[2] = {{0, UTIME_OMIT}, {time_t(ms / 1000), long(ms % 1000) * 1000000}};
        if (::futimens(m_fd, times) != 0)
            return fail(errno);
    }
    if (const int e = syncFile(m_fd))
        return fail(e);
    // A file system on the network may report a failed write only now.
    const int fd = m_fd;
    m_fd = -1;
    int e = fault(Step::Close);
    if (::close(fd) != 0 && errno != EINTR && e == 0)
        e = errno;
    if (e != 0)
        return fail(e);
    e = fault(Step::Rename);
    if (e == 0 && ::rename(QFile::encodeName(m_temporary).constData(), QFile::encodeName(m_target).constData()) != 0)
        e = errno;
    if (e != 0)
        return fail(e);
    m_temporary.clear();
    syncFolder(QFileInfo(m_target).absolutePath());
    return true;
}

void Writer::cancel()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    m_buffer.clear();
    removeTemporary();
}

void Writer::removeTemporary()
{
    if (!m_temporary.isEmpty())
        ::unlink(QFile::encodeName(m_temporary).constData());
    m_temporary.clear();
}

bool Writer::fail(int error)
{
    m_error = error;
    cancel();
    return false;
}

QString Writer::reason() const
{
    return m_error ? systemErrorText(m_error) : QString();
}

QString Writer::errorText() const
{
    if (!m_error)
        return QString();
    return QStringLiteral("Не удалось записать файл %1: %2").arg(QDir::toNativeSeparators(m_path), reason());
}

QString Writer::systemText() const
{
    return m_error ? systemErrorOriginal(m_error) : QString();
}

bool replace(const QString &path, const QByteArray &bytes, QString *errorText)
{
    Writer file;
    if (file.open(path) && file.write(bytes) && file.commit())
        return true;
    setError(errorText, file.errorText());
    return false;
}

bool append(const QString &path, const QByteArray &bytes, QString *errorText)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        setError(errorText, systemErrorText(errno));
        return false;
    }
    // One writer at a time: an entry is never interleaved with another process's, and taking
    // back a failed one cannot cut into someone else's.
    while (flock(fd, LOCK_EX) != 0 && errno == EINTR) {
    }
    struct stat st {
    };
    const bool sized = fstat(fd, &st) == 0;
    const off_t before = st.st_size;
    qsizetype done = 0;
    int failure = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            failure = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    if (failure != 0 && done > 0 && sized) {
        // Part of the entry is there: take it back, so the file ends where it ended.
        while (ftruncate(fd, before) != 0 && errno == EINTR) {
        }
    }
    flock(fd, LOCK_UN);
    if (::close(fd) != 0 && failure == 0)
        failure = errno;
    if (failure != 0) {
        setError(errorText, systemErrorText(failure));
        return false;
    }
    return true;
}

} // namespace SafeFile

namespace SafeFile
{

ScopedFault::ScopedFault(FaultHook hook) : m_previous(std::move(faultHook()))
{
    faultHook() = std::move(hook);
}

ScopedFault::~ScopedFault()
{
    faultHook() = std::move(m_previous);
}

} // namespace SafeFile
