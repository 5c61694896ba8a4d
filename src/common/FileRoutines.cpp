#include "common/FileRoutines.h"

#include "common/FileMessages.h"
#include "ground/SafeFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

#include <sys/stat.h>

namespace FileRoutines
{

namespace
{

// Tree copies run on the user-interface thread; letting the event loop run between files keeps
// the calling window painted during a long copy.
void letMessagesRun()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

QString joinPath(const QString &folder, const QString &name)
{
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

// The path without trailing separators, but the root stays "/".
QString withoutTrailingSeparators(QString path)
{
    while (path.size() > 1 && path.endsWith(u'/'))
        path.chop(1);
    return path;
}

std::filesystem::path toFsPath(const QString &path)
{
    return std::filesystem::path(path.toStdU16String());
}

bool isRootFolder(const QString &path)
{
    return withoutTrailingSeparators(path) == QLatin1String("/") ||
           QFileInfo(path).canonicalFilePath() == QLatin1String("/");
}

bool deleteTreeEntries(const QString &folder, bool removeFolders)
{
    QDir dir(folder);
    // An unreadable folder lists as empty; that must not count as "everything deleted".
    if (!dir.isReadable())
        return false;

    bool ok = true;
    const QFileInfoList entries =
        dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        const QString path = entry.filePath();
        if (entry.isDir() && !entry.isSymLink()) {
            if (!deleteTreeEntries(path, removeFolders))
                ok = false;
            else if (removeFolders && !QDir().rmdir(path))
                ok = false;
            continue;
        }
        // A read-only file is deleted as well. A link is removed as it is: its mode belongs to
        // what it points to, which is not ours to change.
        if (!entry.isSymLink() && entry.isFile() && !entry.isWritable())
            QFile::setPermissions(path, entry.permissions() | QFileDevice::WriteOwner | QFileDevice::WriteUser);
        std::error_code ec;
        if (!std::filesystem::remove(toFsPath(path), ec) || ec)
            ok = false;
    }
    return ok;
}

} // namespace

QString NativePath(const QString &path)
{
    QString result = path;
    result.replace(u'\\', u'/');
    return result;
}

void ListFolders(const QString &folder, QStringList &target, const QString &parentEntry)
{
    const QDir dir(NativePath(folder));
    const QFileInfoList entries =
        dir.entryInfoList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo &entry : entries) {
        // The System filter brings dangling links along even when only folders are asked for.
        if (!entry.isDir() || entry.isSymLink())
            continue;
        target.append(parentEntry.isEmpty() ? entry.fileName() : parentEntry + u'/' + entry.fileName());
    }
}

void ListFiles(const QString &path, QStringList &target)
{
    target.clear();
    const QString native = NativePath(path);
    if (native.isEmpty())
        return;

    QString folder;
    QString pattern;
    if (native.endsWith(u'/')) {
        folder = native;
        pattern = QStringLiteral("*");
    } else {
        const qsizetype slash = native.lastIndexOf(u'/');
        folder = slash < 0 ? QStringLiteral(".") : (slash == 0 ? QStringLiteral("/") : native.left(slash));
        pattern = native.mid(slash + 1);
        if (pattern.isEmpty())
            return;
        // Windows patterns: "*.*" means every file, also one without an extension, and "[" is an
        // ordinary character, not the start of a character class.
        if (pattern == QLatin1String("*.*"))
            pattern = QStringLiteral("*");
        pattern.replace(u'[', QLatin1String("[[]"));
    }

    QDir dir(folder);
    dir.setNameFilters({pattern});
    dir.setFilter(QDir::Files | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name);
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo &entry : entries) {
        // FIFOs, sockets and devices are no files to copy (opening a FIFO would block); a dangling
        // link stays in the list, so that a copy reports it instead of skipping it silently.
        if (entry.exists() && !entry.isFile())
            continue;
        target.append(entry.fileName());
    }
}

bool EnsureFolder(QString &path)
{
    if (path.size() > 1 && (path.endsWith(u'/') || path.endsWith(u'\\')))
        path.chop(1);
    const QString native = NativePath(path);
    if (!native.isEmpty() && QDir().mkpath(native) && QFileInfo(native).isDir())
        return true;
    FileMessages::show(QStringLiteral("Невозможно создать каталог '") + path + u'\'');
    return false;
}

bool CopyFile(const QString &source, const QString &target)
{
    const QString from = NativePath(source);
    const QString to = NativePath(target);
    if (from.isEmpty() || to.isEmpty() || to.endsWith(u'/'))
        return false;

    const QFileInfo fromInfo(from);
    const QFileInfo toInfo(to);
    if (!fromInfo.isFile() || toInfo.isDir())
        return false;

    QFile in(from);
    if (!in.open(QIODevice::ReadOnly))
        return false;

    // Written under a temporary name in the target's folder, then renamed over the target, which
    // replaces it in one step and keeps the old target when anything fails on the way.
    SafeFile::Writer out;
    if (!out.open(to))
        return false;
    constexpr qint64 chunkSize = 1 << 20;
    for (;;) {
        const QByteArray buffer = in.read(chunkSize);
        if (buffer.isEmpty()) {
            if (in.error() != QFileDevice::NoError)
                return false;
            break;
        }
        if (!out.write(buffer))
            return false;
    }
    // The copy takes the source's mode; the copy of a read-only file (from installation media,
    // say) must be writable by its owner later on.
    struct stat st {
    };
    if (::fstat(in.handle(), &st) != 0 || !out.setMode(uint(st.st_mode & 07777) | S_IWUSR))
        return false;
    out.setModificationTime(fromInfo.lastModified());
    return out.commit();
}

bool CopyTree(const QString &source, const QString &target, bool showErrors)
{
    if (target.isEmpty() || source.isEmpty())
        return false;
    letMessagesRun();

    const QString from = AddTrailingSeparator(NativePath(source));
    QStringList folders;
    QStringList files;
    ListFolders(from, folders);
    ListFiles(from, files);

    QString to = NativePath(target);
    if (!EnsureFolder(to))
        return false; // the folder's own message said why; no file can go there
    to = withoutTrailingSeparators(to);

    bool ok = true;
    auto copyOne = [&](const QString &fromPath, const QString &toPath, const QString &name) {
        if (!CopyFile(fromPath, toPath)) {
            ok = false;
            if (showErrors)
                FileMessages::show(QStringLiteral("Ошибка при копировании файла ") + name + u'.');
        }
        letMessagesRun();
    };

    for (const QString &name : std::as_const(files))
        copyOne(from + name, joinPath(to, name), name);

    // Breadth-first: the list grows while it is walked, each folder adding its own sub-folders.
    // A target inside the source is left out, or the copy would copy itself.
    const QString targetCanonical = QFileInfo(to).canonicalFilePath();
    for (qsizetype i = 0; i < folders.size(); ++i) {
        if (QFileInfo(from + folders[i]).canonicalFilePath() == targetCanonical) {
            folders.removeAt(i--);
            continue;
        }
        ListFolders(from + folders[i] + u'/', folders, folders[i]);
    }

    for (const QString &relative : std::as_const(folders)) {
        QString folder = joinPath(to, relative);
        if (!EnsureFolder(folder)) {
            ok = false;
            continue;
        }
        ListFiles(from + relative + u'/', files);
        for (const QString &name : std::as_const(files))
            copyOne(from + relative + u'/' + name, joinPath(folder, name), name);
    }
    return ok;
}

QString AddTrailingSeparator(const QString &path)
{
    if (path.isEmpty() || path.endsWith(u'/') || path.endsWith(u'\\'))
        return path;
    return path + u'/';
}

bool DeleteTree(const QString &folder, bool removeFolders)
{
    const QString path = withoutTrailingSeparators(NativePath(folder));
    if (path.isEmpty() || isRootFolder(path))
        return false;
    const QFileInfo info(path);
    if (!info.isDir())
        return false;

    // A folder that is a link: removing it means removing the link; clearing it clears what it
    // leads to (a backup folder may well live on another disk behind a link).
    if (info.isSymLink() && removeFolders)
        return QFile::remove(path);

    if (!deleteTreeEntries(path, removeFolders))
        return false;
    if (removeFolders && !info.isSymLink())
        return QDir().rmdir(path);
    return true;
}

bool DeleteFolder(const QString &folder)
{
    return DeleteTree(folder, true);
}

} // namespace FileRoutines
