#include "service/ArchiveCopies.h"

#include "app/FolderRules.h"
#include "common/DateTimePattern.h"
#include "common/FileMessages.h"
#include "common/FileRoutines.h"
#include "common/IniFile.h"
#include "common/PlatformFiles.h"
#include "common/SafeFileCopy.h"
#include "service/ConnectionPause.h"
#include "service/CopyNames.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <optional>

namespace
{

void copyFailed(const QString &name)
{
    FileMessages::show(QStringLiteral("Ошибка при копировании файла ") + name + QLatin1Char('.'));
}

bool makeFolder(const QString &path)
{
    QString p = path;
    return FileRoutines::EnsureFolder(p);
}

// Whether `path` is `folder` or lies below it (both canonical, existing).
bool isInside(const QString &path, const QString &folder)
{
    if (path.isEmpty() || folder.isEmpty())
        return false;
    return path == folder || path.startsWith(folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/'));
}

// The backup copies moving into the archive copy: every file below the backup folder, by its path
// relative to it, and the folders, so that empty ones are made too. An archive folder that lies
// inside the backup folder is left out, so no archive copy is copied into another or deleted.
struct BackupTree {
    QStringList folders;
    QStringList files;
};

BackupTree listBackupTree(const QString &root, const QString &excluded)
{
    BackupTree tree;
    const QString from = FileRoutines::AddTrailingSeparator(root);
    const QString excludedCanonical = QFileInfo(excluded).canonicalFilePath();
    QStringList names;
    FileRoutines::ListFiles(from, names);
    tree.files = names;
    FileRoutines::ListFolders(from, tree.folders);
    for (qsizetype i = 0; i < tree.folders.size(); ++i) {
        const QString canonical = QFileInfo(from + tree.folders[i]).canonicalFilePath();
        if (isInside(canonical, excludedCanonical)) {
            tree.folders.removeAt(i--);
            continue;
        }
        FileRoutines::ListFolders(from + tree.folders[i] + QLatin1Char('/'), tree.folders, tree.folders[i]);
    }
    for (const QString &folder : std::as_const(tree.folders)) {
        FileRoutines::ListFiles(from + folder + QLatin1Char('/'), names);
        for (const QString &name : std::as_const(names))
            tree.files << folder + QLatin1Char('/') + name;
    }
    return tree;
}

// Copies the backup tree into `target` and says which files the copy holds as they were: a file
// that changed while it was copied is not among them, so it is never deleted as "archived".
bool copyBackupTree(const QString &root, const BackupTree &tree, const QString &target, QList<ArchivedFile> &copied)
{
    bool ok = makeFolder(target);
    for (const QString &folder : tree.folders)
        ok = makeFolder(target + QLatin1Char('/') + folder) && ok;
    for (const QString &file : tree.files) {
        const QString original = root + QLatin1Char('/') + file;
        const QString copy = target + QLatin1Char('/') + file;
        const QFileInfo before(original);
        if (!FileRoutines::CopyFile(original, copy)) {
            copyFailed(QFileInfo(file).fileName());
            ok = false;
        } else if (const QFileInfo after(original); !before.isSymLink() && after.size() == before.size() &&
                                                    after.lastModified() == before.lastModified() &&
                                                    QFileInfo(copy).size() == before.size()) {
            copied.append({file, before.size(), before.lastModified()});
        }
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    return ok;
}

// Deletes the backup files that are now in the archive copy: exactly the files that were copied,
// each only while it is still the file that was copied and its copy is there with its size.
QStringList removeMovedBackups(const QString &root, const QList<ArchivedFile> &files, const QString &target)
{
    QStringList kept;
    for (const ArchivedFile &file : files) {
        const QFileInfo original(root + QLatin1Char('/') + file.relativePath);
        const QFileInfo copy(target + QLatin1Char('/') + file.relativePath);
        const bool same = original.isFile() && !original.isSymLink() && original.size() == file.size &&
                          original.lastModified() == file.modified && copy.isFile() && copy.size() == file.size;
        if (!same || !QFile::remove(original.filePath()))
            kept << file.relativePath;
    }
    return kept;
}

// The marker of an archive copy being made: present (and locked by the run making it) from the
// moment the folder is made until the copy has its name.
const QString kUnfinishedMarker = QStringLiteral(".unfinished");
const QString kUnfinishedSuffix = QStringLiteral(".unfinished");

bool isUnfinishedName(const QString &name)
{
    return name.size() > 1 + kUnfinishedSuffix.size() && name.startsWith(QLatin1Char('.')) &&
           name.endsWith(kUnfinishedSuffix);
}

// Removes one unfinished copy: with its marker when no run holds the marker any more, without
// one only while the folder is still empty (the run was killed right after making it).
bool removeUnfinished(const QString &folder)
{
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink() || !isUnfinishedName(info.fileName()))
        return false;
    const QString marker = folder + QLatin1Char('/') + kUnfinishedMarker;
    if (QFileInfo(marker).isFile() && !QFileInfo(marker).isSymLink()) {
        PlatformFiles::LockedFile lock;
        if (lock.open(marker) != PlatformFiles::LockedFile::Locked)
            return false; // another run is making it now
        return FileRoutines::DeleteFolder(folder);
    }
    return QDir(folder).isEmpty() && QDir().rmdir(folder);
}

bool writeArchiveIni(const ArchivePlan &plan, const QString &folder)
{
    IniFile ini(folder + QLatin1Char('/') + plan.programId + QStringLiteral(".ini"));
    ini.setValue(QStringLiteral("db"), QStringLiteral("mode"), plan.DbMode);
    ini.setValue(QStringLiteral("db"), QStringLiteral("server"), plan.DbServer);
    ini.setValue(QStringLiteral("db"), QStringLiteral("port"), plan.DbPort);
    ini.setValue(QStringLiteral("db"), QStringLiteral("path"), QStringLiteral("\\data\\") + plan.programId + ".fdb");
    ini.setValue(QStringLiteral("backup"), QStringLiteral("dir"), QStringLiteral("\\backup"));
    ini.setValue(QStringLiteral("backup"), QStringLiteral("name"), plan.BackupName);
    ini.setValue(QStringLiteral("archive"), QStringLiteral("dir"), QStringLiteral("\\archive"));
    ini.setValue(QStringLiteral("archive"), QStringLiteral("name"), plan.ArchiveName);
    ini.setValue(QStringLiteral("buffer"), QStringLiteral("dir"), QStringLiteral("\\buffer"));
    QString error;
    if (ini.save(&error))
        return true;
    FileMessages::show(error); // names the file and the reason
    return false;
}

} // namespace

QString UnfinishedArchiveFolder(const QString &target)
{
    const QFileInfo info(FileRoutines::NativePath(target));
    return info.path() + QStringLiteral("/.") + info.fileName() + kUnfinishedSuffix;
}

QStringList RemoveUnfinishedArchiveCopies(const QString &archiveDir)
{
    QStringList removed;
    const QString dir = FileRoutines::NativePath(archiveDir);
    if (dir.isEmpty())
        return removed;
    const QFileInfoList entries = QDir(dir).entryInfoList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (isUnfinishedName(entry.fileName()) && removeUnfinished(entry.filePath()))
            removed << entry.filePath();
    }
    return removed;
}

ArchiveResult MakeArchiveCopy(const ArchivePlan &plan)
{
    ArchiveResult r;
    const QString target = FileRoutines::NativePath(plan.target);
    if (target.isEmpty() || QFileInfo::exists(target)) {
        r.outcome = target.isEmpty() ? ArchiveResult::FolderFailed : ArchiveResult::Exists;
        return r;
    }
    // The copy is made in a hidden folder of its own and takes its name when complete.
    const QString work = UnfinishedArchiveFolder(target);
    if (QFileInfo::exists(work) && !removeUnfinished(work)) {
        r.outcome = ArchiveResult::Exists;
        return r;
    }
    if (!makeFolder(work)) {
        r.outcome = ArchiveResult::FolderFailed;
        return r;
    }
    PlatformFiles::LockedFile marker;
    {
        QFile file(work + QLatin1Char('/') + kUnfinishedMarker);
        file.open(QIODevice::WriteOnly);
    }
    if (marker.open(work + QLatin1Char('/') + kUnfinishedMarker) != PlatformFiles::LockedFile::Locked) {
        QDir(work).removeRecursively();
        r.outcome = ArchiveResult::FolderFailed;
        return r;
    }

    bool ok = !plan.copyDatabase || makeFolder(work + QStringLiteral("/data"));
    if (ok && plan.copyDatabase) {
        if (plan.beforeDbCopy)
            plan.beforeDbCopy();
        const SafeCopyResult copy =
            CopyFileLocked(plan.dbPath, work + QStringLiteral("/data/") + plan.programId + QStringLiteral(".fdb"));
        if (plan.afterDbCopy)
            plan.afterDbCopy();
        if (!copy.ok()) {
            ok = false;
            r.error = copy.status == SafeCopyResult::SourceBusy && plan.busyMessage ? plan.busyMessage(plan.dbPath)
                                                                                    : copy.message;
        }
    }
    if (ok) {
        for (const char *folder : {"archive", "backup", "buffer"})
            ok = ok && makeFolder(work + QLatin1Char('/') + QLatin1String(folder));
    }

    const QString programDir = FileRoutines::NativePath(plan.programDir);
    const QString backupDir = FileRoutines::NativePath(plan.backupDir);
    QList<ArchivedFile> backups;
    if (ok)
        ok = FileRoutines::CopyTree(plan.fbDir.isEmpty() ? programDir + QStringLiteral("/fb/")
                                                         : FileRoutines::AddTrailingSeparator(plan.fbDir),
                                    work + QStringLiteral("/fb"), true);
    if (ok)
        ok = FileRoutines::CopyTree(programDir + QStringLiteral("/reports/"), work + QStringLiteral("/reports"), true);
    if (ok) {
        const QFileInfo exe(plan.executable);
        ok = exe.isFile() && FileRoutines::CopyFile(exe.filePath(), work + QLatin1Char('/') + exe.fileName());
        if (!ok)
            copyFailed(exe.fileName().isEmpty() ? plan.programId : exe.fileName());
    }
    if (ok) {
        const BackupTree tree = listBackupTree(backupDir, QFileInfo(target).absolutePath());
        ok = copyBackupTree(backupDir, tree, work + QStringLiteral("/backup"), backups);
    }
    // The settings are written in any case; on a failure they go with the rest of the copy.
    ok = (plan.writeSettings ? plan.writeSettings(work, target) : writeArchiveIni(plan, work)) && ok;

    // Never over a folder that appeared meanwhile (Qt renames without replacing).
    if (ok && !QDir().rename(work, target))
        ok = false;
    if (!ok) {
        FileRoutines::DeleteFolder(work);
        r.outcome = ArchiveResult::Failed;
        return r;
    }
    PlatformFiles::SyncFolder(QFileInfo(target).absolutePath());
    marker.close();
    QFile::remove(target + QLatin1Char('/') + kUnfinishedMarker);
    if (plan.moveBackups)
        removeMovedBackups(backupDir, backups, target + QStringLiteral("/backup"));
    r.backups = backups;
    r.outcome = ArchiveResult::Done;
    return r;
}

QStringList RemoveArchivedBackups(const ArchivePlan &plan, const ArchiveResult &archived)
{
    if (!archived.ok())
        return {};
    const QString target = FileRoutines::NativePath(plan.target);
    const QString backupDir = FileRoutines::NativePath(plan.backupDir);
    return removeMovedBackups(backupDir, archived.backups, target + QStringLiteral("/backup"));
}

QString ProgramExecutable(const QString &programDir, const QString &programId)
{
    const QFileInfo installed(FileRoutines::NativePath(programDir) + QLatin1Char('/') + programId);
    if (installed.isFile() && installed.isExecutable())
        return installed.filePath();
    if (QCoreApplication::instance()) {
        const QFileInfo running(QCoreApplication::applicationFilePath());
        if (running.fileName() == programId)
            return running.filePath();
    }
    return QString();
}

ArchiveCopies::ArchiveCopies(AppData &dm, ProgramDatasets *data) : m_dm(dm), m_data(data) {}

QString ArchiveCopies::Folder() const
{
    return m_dm.config().GetArchiveDir();
}

QStringList ArchiveCopies::List() const
{
    QStringList names;
    const QFileInfoList entries = QDir(Folder()).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &entry : entries) {
        if (entry.isDir() && !entry.isSymLink())
            names << entry.fileName();
    }
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString ArchiveCopies::ProposedName(const QDateTime &now) const
{
    return AppData::ProgramId + QLatin1Char('_') + FormatDateTimePattern(m_dm.config().ArchiveName, now);
}

QString ArchiveCopies::FolderOf(const QString &name) const
{
    return Folder() + QLatin1Char('/') + name;
}

bool ArchiveCopies::Exists(const QString &name) const
{
    return CopyNameError(name).isEmpty() && QFileInfo::exists(FolderOf(name));
}

ArchivePlan ArchiveCopies::Plan(const QString &name) const
{
    const RadurIni &cfg = m_dm.config();
    ArchivePlan plan;
    plan.target = FolderOf(name);
    plan.programDir = cfg.programDir();
    plan.executable = ProgramExecutable(cfg.programDir(), AppData::ProgramId);
    plan.dbPath = cfg.GetDbPath();
    plan.backupDir = cfg.GetBackupDir();
    plan.programId = AppData::ProgramId;
    plan.DbMode = cfg.DbMode;
    plan.DbServer = cfg.DbServer;
    plan.DbPort = cfg.DbPort;
    plan.BackupName = cfg.BackupName;
    plan.ArchiveName = cfg.ArchiveName;
    return plan;
}

ArchiveCopies::Outcome ArchiveCopies::Create(const QString &name)
{
    Outcome out;
    out.reconnect.outcome = AppData::ConnectResult::Connected;
    if (const QString wrong = CopyNameError(name); !wrong.isEmpty()) {
        out.result.outcome = ArchiveResult::Failed;
        out.result.error = wrong;
        return out;
    }
    // The backup copies leave the backup folder once they are in the copy: a backup folder that
    // holds the database or the program would take them along.
    if (const QString why = FolderRules::copyFoldersError(m_dm.config()); !why.isEmpty()) {
        out.result.outcome = ArchiveResult::Failed;
        out.result.error = why;
        return out;
    }
    RemoveUnfinishedArchiveCopies(Folder());
    ArchivePlan plan = Plan(name);
    std::optional<ConnectionPause> pause;
    plan.beforeDbCopy = [&] { pause.emplace(m_dm, m_data); };
    plan.afterDbCopy = [&] {
        if (pause)
            out.reconnect = pause->Resume();
    };
    const RadurIni config = m_dm.config();
    plan.busyMessage = [config](const QString &path) { return DatabaseBusyMessage(config, path); };
    out.result = MakeArchiveCopy(plan);
    return out;
}

bool ArchiveCopies::Remove(const QString &name)
{
    return CopyNameError(name).isEmpty() && FileRoutines::DeleteFolder(FolderOf(name));
}

QString ArchiveCopies::Start(const QString &name) const
{
    if (const QString wrong = CopyNameError(name); !wrong.isEmpty())
        return wrong;
    const QString folder = FolderOf(name);
    const QString program = folder + QLatin1Char('/') + AppData::ProgramId;
    if (!QFileInfo(program).isFile())
        return QStringLiteral("Не найдена программа ") + program;
    // The archived program finds its settings and data beside itself. It must not inherit this
    // program's open files: holding the database file, it would keep this program from copying
    // its database and from opening it again until it ended.
    if (const int error = PlatformFiles::StartDetached(program, {}, folder); error != 0)
        return QStringLiteral("Не удалось запустить программу ") + program + QStringLiteral(": ") +
               PlatformFiles::ErrorText(error);
    return QString();
}
