#include "FbLockFolder.h"

#include <QFile>

#include <cerrno>
#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

// A folder of this user, no link; true also for an absolute path only.
bool ownFolder(const QByteArray &path, bool privateOnly)
{
    struct stat st {
    };
    if (path.isEmpty() || path[0] != '/' || lstat(path.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode) || st.st_uid != getuid())
        return false;
    if (privateOnly && (st.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return false;
    return true;
}

// Makes `path` (mode 0700) unless it exists; then insists that it is this user's own folder.
bool makeOwnFolder(const QByteArray &path)
{
    if (mkdir(path.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    if (!ownFolder(path, false))
        return false;
    // A folder of ours made earlier with a wider mode is narrowed; nobody else may put files there.
    if (chmod(path.constData(), 0700) != 0)
        return false;
    return ownFolder(path, true);
}

} // namespace

namespace FbLockFolder
{

QString preparedFolder(const QString &runtimeDir, const QString &tmpDir)
{
    const QByteArray runtime = QFile::encodeName(runtimeDir);
    if (ownFolder(runtime, true)) {
        const QByteArray path = runtime + "/radur-firebird";
        if (makeOwnFolder(path))
            return QFile::decodeName(path);
    }
    const QByteArray tmp = QFile::encodeName(tmpDir.isEmpty() ? QStringLiteral("/tmp") : tmpDir);
    const QByteArray path = tmp + "/radur-firebird-" + QByteArray::number(qulonglong(getuid()));
    if (makeOwnFolder(path))
        return QFile::decodeName(path);
    return QString();
}

QString ensure()
{
    const char *set = std::getenv("FIREBIRD_LOCK");
    if (set && *set)
        return QFile::decodeName(set);
    // Not $TMPDIR: every process of the user should find the same folder. (Two engines that
    // still differ in it cannot share a database file: the engine locks the file itself.)
    const char *runtime = std::getenv("XDG_RUNTIME_DIR");
    const QString folder = preparedFolder(runtime ? QFile::decodeName(runtime) : QString(), QStringLiteral("/tmp"));
    if (!folder.isEmpty())
        setenv("FIREBIRD_LOCK", QFile::encodeName(folder).constData(), 1);
    return folder;
}

} // namespace FbLockFolder
