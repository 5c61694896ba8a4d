#include "common/SafeFileCopy.h"

#include "common/FileRoutines.h"

#include <QFileInfo>
#include <QTemporaryFile>

#include <cerrno>

namespace
{

PlatformFiles::CopyFaultHook &faultHook()
{
    static PlatformFiles::CopyFaultHook hook;
    return hook;
}

SafeCopyResult failure(SafeCopyResult::Status status, const QString &message, int error = 0)
{
    SafeCopyResult r;
    r.status = status;
    r.message = message;
    r.error = error;
    return r;
}

QString quoted(const QString &path)
{
    return QStringLiteral("'") + path + QStringLiteral("'");
}

} // namespace

SafeCopyResult CopyFileLocked(const QString &sourcePath, const QString &targetPath, const SafeCopyOptions &options)
{
    using PlatformFiles::ErrorText;
    const QString source = FileRoutines::NativePath(sourcePath);
    const QString target = FileRoutines::NativePath(targetPath);
    const QFileInfo sourceInfo(source);
    const QFileInfo targetInfo(target);

    if (!sourceInfo.isFile())
        return failure(SafeCopyResult::Failed,
                       QStringLiteral("Не удалось открыть файл ") + quoted(source) + QStringLiteral(": ") +
                           ErrorText(sourceInfo.exists() ? EISDIR : ENOENT),
                       sourceInfo.exists() ? EISDIR : ENOENT);
    if (targetInfo.exists() && targetInfo.canonicalFilePath() == sourceInfo.canonicalFilePath())
        return failure(SafeCopyResult::SameFile,
                       QStringLiteral("Файл ") + quoted(source) + QStringLiteral(" нельзя скопировать сам в себя"));
    if (targetInfo.isDir())
        return failure(SafeCopyResult::Failed,
                       QStringLiteral("Не удалось записать файл ") + quoted(target) + QStringLiteral(": ") +
                           ErrorText(EISDIR),
                       EISDIR);

    PlatformFiles::LockedFile in;
    switch (in.open(source)) {
    case PlatformFiles::LockedFile::Busy:
        return failure(SafeCopyResult::SourceBusy,
                       QStringLiteral("Файл ") + quoted(source) + QStringLiteral(" открыт другой программой"),
                       in.error());
    case PlatformFiles::LockedFile::Locked:
        break;
    default:
        return failure(SafeCopyResult::Failed,
                       QStringLiteral("Не удалось открыть файл ") + quoted(source) + QStringLiteral(": ") +
                           ErrorText(in.error()),
                       in.error());
    }

    // The file being replaced stays locked until the new one has taken its name, so that no
    // engine opens it in between.
    PlatformFiles::LockedFile old;
    if (options.lockTarget && targetInfo.exists()) {
        const auto status = old.open(target);
        if (status == PlatformFiles::LockedFile::Busy)
            return failure(SafeCopyResult::TargetBusy,
                           QStringLiteral("Файл ") + quoted(target) + QStringLiteral(" открыт другой программой"),
                           old.error());
        if (status != PlatformFiles::LockedFile::Locked)
            return failure(SafeCopyResult::Failed,
                           QStringLiteral("Не удалось открыть файл ") + quoted(target) + QStringLiteral(": ") +
                               ErrorText(old.error()),
                           old.error());
    }

    PlatformFiles::FileMode mode;
    bool keepOwner = false;
    if (options.keepTargetMode && targetInfo.exists() && PlatformFiles::ReadFileMode(target, mode))
        keepOwner = true;
    else if (!PlatformFiles::ReadFileMode(source, mode))
        mode.mode = 0600;
    // A new copy is a file the user makes: the umask takes its bits off the source's mode (a
    // user who keeps his files private gets private copies of the database).
    if (!keepOwner && !options.keepSourceMode)
        mode.mode &= ~PlatformFiles::CreationMask();

    const QString folder = targetInfo.absolutePath();
    const auto writeFailure = [&](int error) {
        return failure(SafeCopyResult::Failed,
                       QStringLiteral("Не удалось записать файл ") + quoted(target) + QStringLiteral(": ") +
                           ErrorText(error),
                       error);
    };

    // Removed by its destructor unless it took the target's name.
    QTemporaryFile out(folder + QStringLiteral("/.") + targetInfo.fileName() + QStringLiteral(".XXXXXX"));
    errno = 0;
    if (!out.open()) {
        const int saved = errno;
        const QFileInfo folderInfo(folder);
        const int e = !folderInfo.isDir() ? ENOENT : (!folderInfo.isWritable() ? EACCES : (saved ? saved : EIO));
        return writeFailure(e);
    }
    const int outFd = out.handle();

    qint64 written = 0;
    if (const int e = PlatformFiles::CopyContent(in.fd(), outFd, written, faultHook()))
        return writeFailure(e);
    if (written != PlatformFiles::FileSize(in.fd()))
        return writeFailure(EIO);
    if (const int e = PlatformFiles::ApplyFileMode(outFd, mode, keepOwner))
        return writeFailure(e);
    if (const int e = PlatformFiles::SyncFile(outFd))
        return writeFailure(e);
    out.close();

    if (const int e = PlatformFiles::RenameOver(out.fileName(), target))
        return failure(
            SafeCopyResult::Failed,
            QStringLiteral("Не удалось заменить файл ") + quoted(target) + QStringLiteral(": ") + ErrorText(e), e);
    out.setAutoRemove(false);
    PlatformFiles::SyncFolder(folder);
    return SafeCopyResult{SafeCopyResult::Ok, QString(), 0};
}

ScopedCopyFault::ScopedCopyFault(PlatformFiles::CopyFaultHook hook) : m_previous(std::move(faultHook()))
{
    faultHook() = std::move(hook);
}

ScopedCopyFault::~ScopedCopyFault()
{
    faultHook() = std::move(m_previous);
}
