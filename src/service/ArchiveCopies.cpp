#include "service/ArchiveCopies.h"

#include "framework/DateTimePattern.h"
#include "framework/FileMessages.h"
#include "framework/FileUtilsVesk.h"
#include "framework/IniFile.h"
#include "framework/PlatformFiles.h"
#include "framework/SafeFileCopy.h"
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
    return FileUtilsVesk::EnsureFolder(p);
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
    const QString from = FileUtilsVesk::AddTrailingSeparator(root);
    const QString excludedCanonical = QFileInfo(excluded).canonicalFilePath();
    QStringList names;
    FileUtilsVesk::ListFiles(from, names);
    tree.files = names;
    FileUtilsVesk::ListFolders(from, tree.folders);
    for (qsizetype i = 0; i < tree.folders.size(); ++i) {
        const QString canonical = QFileInfo(from + tree.folders[i]).canonicalFilePath();
        if (isInside(canonical, excludedCanonical)) {
            tree.folders.removeAt(i--);
            continue;
        }
        FileUtilsVesk::ListFolders(from + tree.folders[i] + QLatin1Char('/'), tree.folders, tree.folders[i]);
    }
    for (const QString &folder : std::as_const(tree.folders)) {
        FileUtilsVesk::ListFiles(from + folder + QLatin1Char('/'), names);
        for (const QString &name : std::as_const(names))
            tree.files << folder + QLatin1Char('/') + name;
    }
    return tree;
}

bool copyBackupTree(const QString &root, const BackupTree &tree, const QString &target)
{
    bool ok = makeFolder(target);
    for (const QString &folder : tree.folders)
        ok = makeFolder(target + QLatin1Char('/') + folder) && ok;
    for (const QString &file : tree.files) {
        if (!FileUtilsVesk::CopyFile(root + QLatin1Char('/') + file, target + QLatin1Char('/') + file)) {
            copyFailed(QFileInfo(file).fileName());
            ok = false;
        }
        if (QCoreApplication::instance())
            QCoreApplication::processEvents();
    }
    return ok;
}

// Deletes the backup files that are now in the archive copy; only a file whose copy is there
// with the same size goes.
void removeMovedBackups(const QString &root, const BackupTree &tree, const QString &target)
{
    for (const QString &file : tree.files) {
        const QFileInfo original(root + QLatin1Char('/') + file);
        const QFileInfo copy(target + QLatin1Char('/') + file);
        if (copy.isFile() && copy.size() == original.size())
            QFile::remove(original.filePath());
    }
}

bool writeArchiveIni(const ArchivePlan &plan)
{
    IniFile ini(plan.target + QLatin1Char('/') + plan.programId + QStringLiteral(".ini"));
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
    FileMessages::show(QStringLiteral("Ошибка при записи файла ") + ini.fileName() + QStringLiteral(": ") + error);
    return false;
}

} // namespace

ArchiveResult MakeArchiveCopy(const ArchivePlan &plan)
{
    ArchiveResult r;
    const QString target = FileUtilsVesk::NativePath(plan.target);
    if (target.isEmpty() || QFileInfo::exists(target)) {
        r.outcome = target.isEmpty() ? ArchiveResult::FolderFailed : ArchiveResult::Exists;
        return r;
    }
    if (!makeFolder(target)) {
        r.outcome = ArchiveResult::FolderFailed;
        return r;
    }

    bool ok = !plan.copyDatabase || makeFolder(target + QStringLiteral("/data"));
    if (ok && plan.copyDatabase) {
        if (plan.beforeDbCopy)
            plan.beforeDbCopy();
        const SafeCopyResult copy =
            CopyFileLocked(plan.dbPath, target + QStringLiteral("/data/") + plan.programId + QStringLiteral(".fdb"));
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
            ok = ok && makeFolder(target + QLatin1Char('/') + QLatin1String(folder));
    }

    const QString programDir = FileUtilsVesk::NativePath(plan.programDir);
    const QString backupDir = FileUtilsVesk::NativePath(plan.backupDir);
    BackupTree backups;
    if (ok)
        ok = FileUtilsVesk::CopyTree(plan.fbDir.isEmpty() ? programDir + QStringLiteral("/fb/")
                                                          : FileUtilsVesk::AddTrailingSeparator(plan.fbDir),
                                     target + QStringLiteral("/fb"), true);
    if (ok)
        ok = FileUtilsVesk::CopyTree(programDir + QStringLiteral("/reports/"), target + QStringLiteral("/reports"),
                                     true);
    if (ok) {
        const QFileInfo exe(plan.executable);
        ok = exe.isFile() && FileUtilsVesk::CopyFile(exe.filePath(), target + QLatin1Char('/') + exe.fileName());
        if (!ok)
            copyFailed(exe.fileName().isEmpty() ? plan.programId : exe.fileName());
    }
    if (ok) {
        backups = listBackupTree(backupDir, QFileInfo(target).absolutePath());
        ok = copyBackupTree(backupDir, backups, target + QStringLiteral("/backup"));
    }
    // The settings are written in any case; on a failure they go with the rest of the copy.
    ok = (plan.writeSettings ? plan.writeSettings(target) : writeArchiveIni(plan)) && ok;

    if (!ok) {
        FileUtilsVesk::DeleteFolder(target);
        r.outcome = ArchiveResult::Failed;
        return r;
    }
    if (plan.moveBackups)
        removeMovedBackups(backupDir, backups, target + QStringLiteral("/backup"));
    r.outcome = ArchiveResult::Done;
    return r;
}

void RemoveArchivedBackups(const ArchivePlan &plan)
{
    const QString target = FileUtilsVesk::NativePath(plan.target);
    const QString backupDir = FileUtilsVesk::NativePath(plan.backupDir);
    const BackupTree backups = listBackupTree(backupDir, QFileInfo(target).absolutePath());
    removeMovedBackups(backupDir, backups, target + QStringLiteral("/backup"));
}

QString ProgramExecutable(const QString &programDir, const QString &programId)
{
    const QFileInfo installed(FileUtilsVesk::NativePath(programDir) + QLatin1Char('/') + programId);
    if (installed.isFile() && installed.isExecutable())
        return installed.filePath();
    if (QCoreApplication::instance()) {
        const QFileInfo running(QCoreApplication::applicationFilePath());
        if (running.fileName() == programId)
            return running.filePath();
    }
    return QString();
}

ArchiveCopies::ArchiveCopies(Tvesk_dm &dm, TDm *data) : m_dm(dm), m_data(data) {}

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
    return Tvesk_dm::ProgramId + QLatin1Char('_') + FormatDateTimePattern(m_dm.config().ArchiveName, now);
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
    const VeskConfig &cfg = m_dm.config();
    ArchivePlan plan;
    plan.target = FolderOf(name);
    plan.programDir = cfg.programDir();
    plan.executable = ProgramExecutable(cfg.programDir(), Tvesk_dm::ProgramId);
    plan.dbPath = cfg.GetDbPath();
    plan.backupDir = cfg.GetBackupDir();
    plan.programId = Tvesk_dm::ProgramId;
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
    out.reconnect.outcome = Tvesk_dm::ConnectResult::Connected;
    if (const QString wrong = CopyNameError(name); !wrong.isEmpty()) {
        out.result.outcome = ArchiveResult::Failed;
        out.result.error = wrong;
        return out;
    }
    ArchivePlan plan = Plan(name);
    std::optional<ConnectionPause> pause;
    plan.beforeDbCopy = [&] { pause.emplace(m_dm, m_data); };
    plan.afterDbCopy = [&] {
        if (pause)
            out.reconnect = pause->Resume();
    };
    const VeskConfig config = m_dm.config();
    plan.busyMessage = [config](const QString &path) { return DatabaseBusyMessage(config, path); };
    out.result = MakeArchiveCopy(plan);
    return out;
}

bool ArchiveCopies::Remove(const QString &name)
{
    return CopyNameError(name).isEmpty() && FileUtilsVesk::DeleteFolder(FolderOf(name));
}

QString ArchiveCopies::Start(const QString &name) const
{
    if (const QString wrong = CopyNameError(name); !wrong.isEmpty())
        return wrong;
    const QString folder = FolderOf(name);
    const QString program = folder + QLatin1Char('/') + Tvesk_dm::ProgramId;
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
