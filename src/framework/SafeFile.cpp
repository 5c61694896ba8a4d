#include "framework/SafeFile.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{

void setError(QString *errorText, const QString &text)
{
    if (errorText)
        *errorText = text;
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

namespace SafeFile
{

bool replace(const QString &path, const QByteArray &bytes, QString *errorText)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        setError(errorText, file.errorString());
        return false;
    }
    // The bytes sit in Qt's buffer until flushed: only a flush tells whether they reached the
    // disk, and commit() must not put a short file in place of a whole one.
    if (file.write(bytes) != bytes.size() || !file.flush() || file.error() != QFileDevice::NoError) {
        setError(errorText, file.errorString());
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        setError(errorText, file.errorString());
        return false;
    }
    return true;
}

bool append(const QString &path, const QByteArray &bytes, QString *errorText)
{
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        setError(errorText, systemError(errno));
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
        setError(errorText, systemError(failure));
        return false;
    }
    return true;
}

} // namespace SafeFile
