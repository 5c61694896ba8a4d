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

// Writes everything from the current position of `in` into the new temporary file `out` (in
// `folder`), gives it the mode and flushes it to the disk; 0 or errno. `out` stays under its
// temporary name.
int writeCopy(int in, QTemporaryFile &out, const QString &folder, const PlatformFiles::FileMode &mode, bool keepOwner)
{
    errno = 0;
    if (!out.open()) {
        const int saved = errno;
        const QFileInfo folderInfo(folder);
        return !folderInfo.isDir() ? ENOENT : (!folderInfo.isWritable() ? EACCES : (saved ? saved : EIO));
    }
    const int outFd = out.handle();
    qint64 written = 0;
    if (const int e = PlatformFiles::CopyContent(in, outFd, written, faultHook()))
        return e;
    if (written != PlatformFiles::FileSize(in))
        return EIO;
    if (const int e = PlatformFiles::ApplyFileMode(outFd, mode, keepOwner))
        return e;
    if (const int e = PlatformFiles::SyncFile(outFd))
        return e;
    out.close();
    return 0;
}

// Keeps the locked file `fd`, found at `path`, under the new name `keep`: a second name of the same
// file when the file system and the file's owner allow one (the replacement that follows leaves
// the old file to that name alone), otherwise a flushed copy. Either is on the disk when this
// returns Ok.
SafeCopyResult keepReplaced(int fd, const QString &path, const QString &keep, bool &linked)
{
    const QString keepFolder = QFileInfo(keep).absolutePath();
    const auto keepFailure = [&keep](int error) {
        return failure(SafeCopyResult::KeepFailed,
                       QStringLiteral("Не удалось записать файл ") + quoted(keep) + QStringLiteral(": ") +
                           PlatformFiles::ErrorText(error),
                       error);
    };
    if (QFileInfo::exists(keep))
        return keepFailure(EEXIST);
    // Only the user's own file: a second name of another user's file (a server's) would stay his.
    if (PlatformFiles::OwnedByProcessUser(fd) && PlatformFiles::HardLink(fd, path, keep) == 0) {
        if (const int e = PlatformFiles::SyncFolder(keepFolder)) {
            PlatformFiles::RemoveName(keep);
            return keepFailure(e);
        }
        linked = true;
        return SafeCopyResult{SafeCopyResult::Ok, QString(), 0};
    }
    PlatformFiles::FileMode mode;
    const int oldMode = PlatformFiles::OpenFileMode(fd);
    mode.mode = (oldMode >= 0 ? uint(oldMode) : 0600u) & ~PlatformFiles::CreationMask();
    QTemporaryFile out(keepFolder + QStringLiteral("/.") + QFileInfo(keep).fileName() + QStringLiteral(".XXXXXX"));
    if (const int e = writeCopy(fd, out, keepFolder, mode, false))
        return keepFailure(e);
    if (const int e = PlatformFiles::RenameOver(out.fileName(), keep))
        return keepFailure(e);
    out.setAutoRemove(false);
    if (const int e = PlatformFiles::SyncFolder(keepFolder)) {
        PlatformFiles::RemoveName(keep);
        return keepFailure(e);
    }
    return SafeCopyResult{SafeCopyResult::Ok, QString(), 0};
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
    if (const int e = writeCopy(in.fd(), out, folder, mode, keepOwner))
        return writeFailure(e);

    // The file being replaced is kept before anything replaces it; without it nothing is replaced.
    QString keep;
    bool linked = false;
    if (!options.keepReplacedAs.isEmpty()) {
        keep = FileRoutines::NativePath(options.keepReplacedAs);
        if (old.status() != PlatformFiles::LockedFile::Locked)
            return failure(SafeCopyResult::KeepFailed,
                           QStringLiteral("Не удалось открыть файл ") + quoted(target) + QStringLiteral(": ") +
                               ErrorText(ENOENT),
                           ENOENT);
        if (const int e = faultHook() ? faultHook()(-2) : 0)
            return failure(
                SafeCopyResult::KeepFailed,
                QStringLiteral("Не удалось записать файл ") + quoted(keep) + QStringLiteral(": ") + ErrorText(e), e);
        const SafeCopyResult kept = keepReplaced(old.fd(), target, keep, linked);
        if (!kept.ok())
            return kept;
    }

    int renamed = faultHook() ? faultHook()(-1) : 0;
    if (renamed == 0)
        renamed = PlatformFiles::RenameOver(out.fileName(), target);
    if (const int e = renamed) {
        // Nothing was replaced, so nothing is kept (a second name would still be the working file).
        if (!keep.isEmpty()) {
            PlatformFiles::RemoveName(keep);
            PlatformFiles::SyncFolder(QFileInfo(keep).absolutePath());
        }
        return failure(
            SafeCopyResult::Failed,
            QStringLiteral("Не удалось заменить файл ") + quoted(target) + QStringLiteral(": ") + ErrorText(e), e);
    }
    out.setAutoRemove(false);
    PlatformFiles::SyncFolder(folder);
    if (linked) {
        // The replaced file is now the kept copy alone: the user's file, as a copy made now would be.
        const int oldMode = PlatformFiles::OpenFileMode(old.fd());
        if (oldMode >= 0) {
            PlatformFiles::FileMode own;
            own.mode = uint(oldMode) & ~PlatformFiles::CreationMask();
            (void)PlatformFiles::ApplyFileMode(old.fd(), own, false);
        }
        (void)PlatformFiles::TouchFile(old.fd());
    }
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
