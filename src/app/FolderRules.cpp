/*
 * Decides whether a folder may hold backup or archive copies, and supplies the texts the dialogs
 * show. copyFoldersError collects the kept folders from the configuration and runs copyFolderError
 * for each copy folder; that compares resolved paths, so links and relative forms do not hide an
 * overlap. state, make and the text functions serve a separate step, checking and creating a
 * folder before it is used.
 */
#include "app/FolderRules.h"

#include "app/RadurIni.h"

#include <QDir>
#include <QFileInfo>

namespace FolderRules
{

namespace
{

// The absolute, clean path with links resolved in its longest existing part (the rest may not
// exist yet: a backup folder is made when it is first used).
QString realPath(const QString &path)
{
    // Walks up until something exists, moving each missing name into rest. For
    // "/srv/app/copies/new" where only "/srv/app" exists, rest becomes "new", then "copies/new",
    // and is joined to the resolved "/srv/app".
    QString rest;
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    while (!QFileInfo::exists(existing)) {
        const QString parent = QFileInfo(existing).path();
        // A root is its own parent; without this exit a missing root would loop forever.
        if (parent == existing)
            return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
        rest = QFileInfo(existing).fileName() + (rest.isEmpty() ? QString() : QLatin1Char('/') + rest);
        existing = parent;
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    const QString base = canonical.isEmpty() ? existing : canonical;
    return rest.isEmpty() ? base : QDir::cleanPath(base + QLatin1Char('/') + rest);
}

// Whether `outer` is `inner` or one of its parents (both real paths).
bool holds(const QString &outer, const QString &inner)
{
    // The added "/" keeps "/srv/data" from holding "/srv/data2". The root needs its own test, as
    // "//" would match nothing.
    return inner == outer || outer == QLatin1String("/") || inner.startsWith(outer + QLatin1Char('/'));
}

} // namespace

QString copyFolderError(CopyFolder which, const QString &folder, const KeptFolders &kept)
{
    if (folder.trimmed().isEmpty())
        return QString();
    const QString copies = realPath(folder);
    const QString shown = QDir::cleanPath(folder);
    struct Kept {
        QString path;
        const char *same;     // "совпадает с ..."
        const char *contains; // "содержит ..."
    };
    // The most telling name first: the program folder is usually the installation folder too.
    const Kept list[] = {{kept.program, "каталогом программы", "каталог программы"},
                         {kept.installation, "каталогом установки", "каталог установки"},
                         {kept.data, "каталогом базы данных", "каталог базы данных"}};
    const QString what =
        which == BackupFolder
            ? QStringLiteral("Каталог резервных копий ") + shown + QStringLiteral(" (настройка [backup] dir)")
            : QStringLiteral("Каталог архивных копий ") + shown + QStringLiteral(" (настройка [archive] dir)");
    const QString advice = QStringLiteral(". Укажите для копий отдельный каталог.");
    // Equality is tested against all kept folders before containment, so a copy folder that is the
    // data folder and also contains the program folder is reported as the data folder.
    for (const Kept &k : list) {
        if (!k.path.isEmpty() && realPath(k.path) == copies)
            return what + QStringLiteral(" совпадает с ") + QString::fromUtf8(k.same) + advice;
    }
    for (const Kept &k : list) {
        if (!k.path.isEmpty() && holds(copies, realPath(k.path)))
            return what + QStringLiteral(" содержит ") + QString::fromUtf8(k.contains) + QLatin1Char(' ') +
                   QDir::cleanPath(k.path) + advice;
    }
    return QString();
}

KeptFolders keptFolders(const RadurIni &config)
{
    KeptFolders kept;
    kept.program = config.programDir();
    // A remote database's path means nothing on this computer, so data stays empty and is skipped.
    // installation is not filled here either.
    if (config.IsLocal() && !config.DbPath.trimmed().isEmpty())
        kept.data = QFileInfo(config.GetDbPath()).absolutePath();
    return kept;
}

QString copyFoldersError(const RadurIni &config)
{
    const KeptFolders kept = keptFolders(config);
    QString why = copyFolderError(BackupFolder, config.GetBackupDir(), kept);
    if (why.isEmpty())
        why = copyFolderError(ArchiveFolder, config.GetArchiveDir(), kept);
    return why;
}

State state(const QString &folder)
{
    // Length alone decides, before the disk is looked at: "/ab" is refused even if it exists.
    if (folder.size() <= 3)
        return Refused;
    // A plain file of that name also counts as Missing; make then returns false for it.
    return QFileInfo(folder).isDir() ? Exists : Missing;
}

bool make(const QString &folder)
{
    return QDir().mkpath(folder) && QFileInfo(folder).isDir();
}

QString refusedText()
{
    return QStringLiteral("Неправильно указан каталог");
}

QString missingText(const QString &folder)
{
    return QStringLiteral("Каталог ") + folder + QStringLiteral(" не существует");
}

QString createQuestion(bool backup)
{
    return backup ? QStringLiteral("Создать") : QStringLiteral("Создать?");
}

QString madeText(bool made)
{
    return made ? QStringLiteral("Каталог создан") : QStringLiteral("Каталог НЕ создан");
}

} // namespace FolderRules
