#include "setup/SetupRuns.h"

#include "fbapi/FbConnection.h"
#include "app/FolderRules.h"
#include "fbapi/FbError.h"
#include "common/FileRoutines.h"
#include "common/IniFile.h"
#include "common/PlatformFiles.h"
#include "ground/SafeFile.h"
#include "common/SafeFileCopy.h"
#include "service/ArchiveCopies.h"
#include "setup/DesktopLauncher.h"
#include "setup/InstalledProgramIni.h"
#include "setup/ReportTemplates.h"
#include "setup/SetupContext.h"
#include "setup/SetupIni.h"
#include "setup/UpdateScripts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace
{

QString join(const QString &folder, const QString &name)
{
    return folder + QLatin1Char('/') + name;
}

// Makes a folder with its parents; the file routines' own message is not wanted here, the run
// says it in its log.
bool makePath(const QString &path)
{
    return QDir().mkpath(path) && QFileInfo(path).isDir();
}

void failLine(ProgressLog &log, const QString &text)
{
    log.add(QString());
    log.step(text);
}

bool makeLauncher(const SetupContext &context, const QString &installPath, ProgressLog &log)
{
    QString error;
    const QString file = DesktopLauncher::CreateDesktopShortcut(
        context.desktopDir, join(installPath, context.programId), context.linkName, context.linkDesc, &error);
    if (file.isEmpty()) {
        failLine(log, QStringLiteral("Невозможно создать ярлык: ") + error);
        return false;
    }
    log.step(QStringLiteral("Готово"));
    log.add(QString());
    log.add(QStringLiteral("Ярлык для запуска Программы на Рабочем столе"));
    log.step(QFileInfo(file).fileName());
    return true;
}

// What the installation media lacks of what an installation copies: the program's folders (with
// the new database), the program and its settings, the engine's folder. Empty when it has all.
QString missingOnMedia(const SetupContext &context)
{
    const FamilyMember &m = context.member();
    const QString tree = context.programTree();
    QStringList folders;
    for (const QString &folder : m.folders)
        folders << join(tree, folder);
    folders << context.engineDir();
    for (const QString &folder : folders) {
        if (!QFileInfo(folder).isDir())
            return QStringLiteral("На носителе установки нет каталога ") + QDir::toNativeSeparators(folder);
    }
    QStringList files{join(tree, context.programId), join(tree, context.programId + QStringLiteral(".ini"))};
    if (m.folders.contains(QStringLiteral("data")))
        files << join(tree, QStringLiteral("data/") + context.programId + QStringLiteral(".fdb"));
    for (const QString &file : files) {
        if (!QFileInfo(file).isFile())
            return QStringLiteral("На носителе установки нет файла ") + QDir::toNativeSeparators(file);
    }
    return QString();
}

// The companion program travels beside the program when the media has it.
bool copyCompanion(const SetupContext &context, const QString &installPath)
{
    const QString name = context.programId + QStringLiteral("-cli");
    const QString from = join(context.programTree(), name);
    return !QFileInfo(from).isFile() || FileRoutines::CopyFile(from, join(installPath, name));
}

// The settings of the archive copy, pointed at the copy's own folders; mode, server and port stay.
// `folder`: where the copy is being made; `target`: the copy's folder that its settings name.
bool writeArchiveSettings(const SetupContext &context, const InstalledProgramIni &prog, const QString &folder,
                          const QString &target, QString &error)
{
    const QString id = context.programId;
    IniFile ini(join(folder, prog.baseName + QStringLiteral(".ini")));
    if (!ini.readError().isEmpty()) {
        error = ini.readError();
        return false;
    }
    if (prog.olderGeneration()) {
        ini.setValue(QStringLiteral("DB"), QStringLiteral("Path"), target + QStringLiteral("/data/") + id + ".fdb");
        ini.setValue(QStringLiteral("Backup"), QStringLiteral("Dir"), target + QStringLiteral("/backup"));
        ini.setValue(QStringLiteral("Backup"), QStringLiteral("Name"), QStringLiteral("yyyymmddhh"));
        ini.setValue(QStringLiteral("Archive"), QStringLiteral("Dir"), target + QStringLiteral("/archive"));
        ini.setValue(QStringLiteral("Archive"), QStringLiteral("Name"), QStringLiteral("yyyymmdd"));
    } else {
        ini.setValue(QStringLiteral("db"), QStringLiteral("path"),
                     prog.localDatabase() ? QStringLiteral("\\data\\") + id + QStringLiteral(".fdb")
                                          : prog.resolvedDbPath());
        ini.setValue(QStringLiteral("backup"), QStringLiteral("dir"), QStringLiteral("\\backup"));
        ini.setValue(QStringLiteral("backup"), QStringLiteral("name"), QStringLiteral("yyyymmddhh"));
        ini.setValue(QStringLiteral("archive"), QStringLiteral("dir"), QStringLiteral("\\archive"));
        ini.setValue(QStringLiteral("archive"), QStringLiteral("name"), QStringLiteral("yyyymmdd"));
        ini.setValue(QStringLiteral("buffer"), QStringLiteral("dir"), QStringLiteral("\\buffer"));
        if (context.member().extraIniSections) {
            ini.setValue(QStringLiteral("e-otch"), QStringLiteral("dir"), QStringLiteral("\\e-otch"));
            ini.setValue(QStringLiteral("sprav"), QStringLiteral("dir"), QStringLiteral("\\sprav"));
        }
    }
    return ini.save(&error);
}

// Runs the update scripts on a copy of the database beside it and puts the copy in its place
// only when all of them succeeded and the database was not touched meanwhile. On any failure the
// database file is left exactly as it was.
bool updateDatabase(const SetupContext &context, const QString &dbPath, const QDate &installedVersion, ProgressLog &log)
{
    const QFileInfo before(dbPath);
    const QDateTime modified = before.lastModified();
    const qint64 size = before.size();
    const QString work = dbPath + QStringLiteral(".update");
    QFile::remove(work);
    // The updated copy takes the database's place: it keeps the database's mode (a server's
    // group must still write it), whatever the installer's umask.
    SafeCopyOptions options;
    options.keepSourceMode = true;
    const SafeCopyResult copy = CopyFileLocked(dbPath, work, options);
    if (!copy.ok()) {
        failLine(log, copy.message);
        return false;
    }
    const bool ok = UpdateScripts::run(join(context.programTree(), QStringLiteral("update")), work,
                                       SetupDates::scriptForm(installedVersion), context.password, log);
    if (!ok) {
        QFile::remove(work);
        failLine(log, QStringLiteral("Обновление базы данных не выполнено: база данных ") + dbPath +
                          QStringLiteral(" оставлена без изменений"));
        return false;
    }
    // The working database must not be open anywhere (and unchanged since it was copied) while
    // its updated copy takes its place.
    PlatformFiles::LockedFile lock;
    const PlatformFiles::LockedFile::Status status = lock.open(dbPath);
    const QFileInfo now(dbPath);
    QString why;
    if (status != PlatformFiles::LockedFile::Locked)
        why = QStringLiteral("База данных ") + dbPath + QStringLiteral(" используется другой программой");
    else if (now.lastModified() != modified || now.size() != size)
        why = QStringLiteral("База данных ") + dbPath + QStringLiteral(" изменилась во время обновления");
    else if (const int e = PlatformFiles::RenameOver(work, dbPath); e != 0)
        why = QStringLiteral("Невозможно заменить файл ") + dbPath + QStringLiteral(": ") + PlatformFiles::ErrorText(e);
    if (!why.isEmpty()) {
        QFile::remove(work);
        failLine(log, why);
        failLine(log, QStringLiteral("База данных оставлена без изменений"));
        return false;
    }
    PlatformFiles::SyncFolder(QFileInfo(dbPath).absolutePath());
    return true;
}

// The backup and archive folders of the installation must lie apart from its program and data
// folders: the update copies the backup folder's tree into the archive copy and then deletes the
// backup copies from it. Empty when they do; otherwise why not.
QString copyFoldersError(const InstalledProgramIni &prog, const QString &installPath)
{
    FolderRules::KeptFolders kept;
    kept.program = installPath;
    kept.installation = prog.folder;
    if (prog.localDatabase())
        kept.data = QFileInfo(FileRoutines::NativePath(prog.resolvedDbPath())).absolutePath();
    QString why = FolderRules::copyFolderError(FolderRules::BackupFolder,
                                               FileRoutines::NativePath(prog.resolvedBackupDir()), kept);
    if (why.isEmpty())
        why = FolderRules::copyFolderError(FolderRules::ArchiveFolder,
                                           FileRoutines::NativePath(prog.resolvedArchiveDir()), kept);
    return why;
}

} // namespace

QString SetupRuns::UpdateArchiveName(const QString &programId, const QDateTime &now)
{
    return programId.left(1).toUpper() + programId.mid(1) + now.toString(QStringLiteral("_yyyyMMddHHmmss")) +
           QStringLiteral("_upd");
}

bool SetupRuns::RunInstall(const SetupContext &context, const QString &installPath, ProgressLog &log)
{
    const FamilyMember &m = context.member();
    log.clear();
    log.step(QStringLiteral("Установка программы ..."));
    // Checked before anything is made: media that lacks the program leaves no folder behind.
    if (const QString missing = missingOnMedia(context); !missing.isEmpty()) {
        failLine(log, missing);
        return false;
    }
    if (!makePath(installPath)) {
        failLine(log, QStringLiteral("Невозможно создать каталог ") + installPath);
        return false;
    }
    const QString tree = context.programTree();
    for (const QString &folder : m.folders) {
        if (!FileRoutines::CopyTree(join(tree, folder) + QLatin1Char('/'), join(installPath, folder), true))
            return false;
    }
    for (const QString &file : {context.programId, context.programId + QStringLiteral(".ini")}) {
        if (!FileRoutines::CopyFile(join(tree, file), join(installPath, file)))
            return false;
    }
    if (!copyCompanion(context, installPath))
        return false;
    if (!FileRoutines::CopyTree(context.engineDir() + QLatin1Char('/'), join(installPath, QStringLiteral("fb")), true))
        return false;
    const QString reports = join(installPath, QStringLiteral("reports"));
    if (QString why; !ReportTemplates::writeManifest(join(tree, QStringLiteral("reports")), reports, &why)) {
        failLine(log, QStringLiteral("Невозможно записать файл ") + ReportTemplates::manifestPath(reports) +
                          QStringLiteral(": ") + why);
        return false;
    }
    log.step(QStringLiteral("Готово"));
    log.add(QString());

    // The new database: the latest known version is the installed one, the version check starts
    // from today and makes its installation identifier itself.
    try {
        FbConnection db;
        FbConnectParams p;
        p.database = join(installPath, QStringLiteral("data/") + context.programId + QStringLiteral(".fdb"));
        p.embedded = true;
        p.password = context.password;
        db.open(p);
        db.execute(m.markInstalledStatement());
        db.close();
    } catch (const FbError &e) {
        failLine(log, e.text());
        return false;
    }

    log.step(QStringLiteral("Создание ярлыков ..."));
    return makeLauncher(context, installPath, log);
}

bool SetupRuns::RunUpdate(const SetupContext &context, const QString &installPath, const QDate &installedVersion,
                          ProgressLog &log, const QDateTime &now)
{
    const FamilyMember &m = context.member();
    const QString id = context.programId;
    InstalledProgramIni prog(id);
    log.clear();
    log.add(QString());
    log.step(QStringLiteral("Создание архивной копии программы ..."));
    if (!prog.read(installPath)) {
        failLine(log, QStringLiteral("Не найден файл настроек программы в каталоге ") + installPath);
        return false;
    }
    // Checked before anything is touched: such an update would take the database or the program
    // with the backup copies.
    if (const QString why = copyFoldersError(prog, installPath); !why.isEmpty()) {
        failLine(log, why);
        failLine(log, QStringLiteral("Программа не обновлена, в каталоге ") + installPath +
                          QStringLiteral(" ничего не изменено"));
        return false;
    }
    const bool local = prog.localDatabase();
    const bool legacyClient = m.rootClientBelow.isValid() && installedVersion < m.rootClientBelow;

    ArchivePlan plan;
    plan.target = join(FileRoutines::NativePath(prog.resolvedArchiveDir()), UpdateArchiveName(id, now));
    plan.programDir = installPath;
    plan.executable = join(installPath, id);
    plan.dbPath = FileRoutines::NativePath(prog.resolvedDbPath());
    plan.backupDir = FileRoutines::NativePath(prog.resolvedBackupDir());
    plan.programId = id;
    plan.copyDatabase = local;
    plan.moveBackups = false;
    plan.fbDir = context.engineDir();
    QString settingsError;
    plan.writeSettings = [&](const QString &folder, const QString &target) {
        return FileRoutines::CopyFile(prog.settingsFile(), join(folder, QFileInfo(prog.settingsFile()).fileName())) &&
               writeArchiveSettings(context, prog, folder, target, settingsError);
    };
    // An archive copy that an earlier update left half made (it was killed) goes first.
    for (const QString &unfinished : RemoveUnfinishedArchiveCopies(QFileInfo(plan.target).absolutePath())) {
        log.step(QStringLiteral("Удалена незавершенная архивная копия ") + unfinished);
    }
    const ArchiveResult archived = MakeArchiveCopy(plan);
    if (!archived.ok()) {
        if (archived.outcome == ArchiveResult::Exists || archived.outcome == ArchiveResult::FolderFailed)
            failLine(log, QStringLiteral("Невозможно создать каталог ") + plan.target);
        else if (!archived.error.isEmpty())
            failLine(log, archived.error);
        else if (!settingsError.isEmpty())
            failLine(log, settingsError);
        return false;
    }

    // An older version finds its client library beside itself instead of in fb/.
    if (legacyClient && m.id != QLatin1String("morka") && m.id != QLatin1String("kelsa")) {
        const QString client = join(context.engineDir(), QStringLiteral("libfbclient.so.2"));
        if (QFileInfo(client).isFile() &&
            !FileRoutines::CopyFile(client, join(plan.target, QStringLiteral("libfbclient.so.2"))))
            return false;
    }
    if (m.adminPwd) {
        // Empty marker files; one that cannot be made stops the update with the reason.
        QString why;
        const QString besideDb = join(QFileInfo(plan.dbPath).absolutePath(), QStringLiteral("admin.pwd"));
        if ((local && !SafeFile::replace(join(plan.target, QStringLiteral("data/admin.pwd")), QByteArray(), &why)) ||
            (!QFileInfo::exists(besideDb) && !SafeFile::replace(besideDb, QByteArray(), &why))) {
            failLine(log, why);
            return false;
        }
    }
    log.step(QStringLiteral("Готово"));
    log.add(QString());
    log.step(QStringLiteral("Обновление программы ..."));

    // A database on another computer gets no scripts: the analysis allows such an update only
    // at the same version.
    if (local && !updateDatabase(context, plan.dbPath, installedVersion, log))
        return false;

    // The database is up to date: from here on the program files are replaced.
    if (prog.olderGeneration() && m.configIniBelow.isValid() && installedVersion < m.configIniBelow) {
        // The settings of the older generation become the program's ini file.
        if (!FileRoutines::CopyFile(prog.settingsFile(), join(installPath, id + QStringLiteral(".ini"))))
            return false;
    }
    const QString tree = context.programTree();
    // The templates the user changed are kept (beside the new ones) before any is replaced.
    const QString shippedReports = join(tree, QStringLiteral("reports"));
    const QString reports = join(installPath, QStringLiteral("reports"));
    ReportTemplates::Plan templates;
    if (!ReportTemplates::prepare(shippedReports, reports, templates))
        return false;
    ReportTemplates::report(templates, log);
    if (!FileRoutines::CopyTree(context.engineDir() + QLatin1Char('/'), join(installPath, QStringLiteral("fb")), true))
        return false;
    if (!ReportTemplates::install(shippedReports, reports, templates))
        return false;
    if (QString why; !ReportTemplates::writeManifest(shippedReports, reports, &why)) {
        failLine(log, QStringLiteral("Невозможно записать файл ") + ReportTemplates::manifestPath(reports) +
                          QStringLiteral(": ") + why);
        return false;
    }
    FileRoutines::CopyTree(join(tree, QStringLiteral("sprav/")), join(installPath, QStringLiteral("sprav")), true);
    if (!FileRoutines::CopyFile(join(tree, id), join(installPath, id)))
        return false;
    if (!copyCompanion(context, installPath))
        return false;
    if (QFileInfo(join(tree, id + QStringLiteral(".chm"))).isFile())
        FileRoutines::CopyFile(join(tree, id + QStringLiteral(".chm")), join(installPath, id + QStringLiteral(".chm")));

    // The backups live on in the archive copy, where the old version can restore them; only the
    // files that were copied there go, and only while they are still what was copied.
    const QStringList stayed = RemoveArchivedBackups(plan, archived);
    for (const QString &file : stayed) {
        log.add(QString());
        log.step(QStringLiteral("Резервная копия ") + join(plan.backupDir, file) +
                 QStringLiteral(" оставлена: она изменилась после копирования или не удаляется"));
    }

    // Leftovers of the older layouts, only when the installation had that layout: then they are
    // the old program's own files (the engine beside the program, the settings now in <id>.ini and
    // in the archive copy). In a later layout a file of such a name is someone else's and stays.
    if (legacyClient) {
        for (const char *name : {"libfbclient.so.2", "fbclient.dll", "msvcp60.dll", "fbembed.dll", "firebird.conf",
                                 "ib_util.dll", "icudt30.dll", "icuin30.dll", "icuuc30.dll"})
            QFile::remove(join(installPath, QLatin1String(name)));
    }
    if (prog.olderGeneration() && QFileInfo(join(installPath, id + QStringLiteral(".ini"))).isFile())
        QFile::remove(prog.settingsFile());

    return makeLauncher(context, installPath, log);
}
