// What an update may take away from an installation, on real files and databases: nothing but the
// backup copies it has put into the archive copy. Copy folders that hold the program or its data
// are refused before anything is touched; report templates the user changed are kept; an archive
// copy left half made by a killed run is recognised and removed at the next one.

#include "SetupMedia.h"

#include "common/FileMessages.h"
#include "common/IniFile.h"
#include "common/PlatformFiles.h"
#include "service/ArchiveCopies.h"
#include "setup/PathAnalysis.h"
#include "setup/ReportTemplates.h"
#include "setup/SetupRuns.h"
#include "setup/Unattended.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <gtest/gtest.h>

using namespace SetupTestUtil;

namespace
{

QString joined(const ProgressLog &log)
{
    return log.lines().join(QLatin1Char('\n'));
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Every file and folder below `folder` (hidden ones too) with the files' checksums.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        entries.insert(QDir(folder).relativeFilePath(path), it.fileInfo().isDir() ? "<folder>" : fileHash(path));
    }
    return entries;
}

void setIni(const QString &install, const QString &section, const QString &key, const QString &value)
{
    IniFile ini(install + "/radur.ini");
    ini.setValue(section, key, value);
    QString error;
    ASSERT_TRUE(ini.save(&error)) << error.toStdString();
}

QString installed(const SetupMedia &media, const QString &name)
{
    const QString install = media.newFolder(name);
    ProgressLog log;
    if (!SetupRuns::RunInstall(media.context(), install, log))
        ADD_FAILURE() << joined(log).toStdString();
    return install;
}

} // namespace

// [backup] dir=\data once took the working database away with the backup copies, and dir=\ the
// whole installation, and the run still said "Готово". Such folders are refused before anything
// is touched, with the setting named; the run fails.
TEST(UpdateSafetyTest, CopyFoldersThatHoldTheProgramOrItsDataAreRefusedBeforeAnythingIsTouched)
{
    SetupMedia media;
    qputenv("XDG_CONFIG_HOME", media.newFolder("config").toLocal8Bit());
    qputenv("HOME", media.path().toLocal8Bit());
    const QString install = installed(media, "Radur");
    const QString data = install + "/data";
    ASSERT_TRUE(QFile::link(data, media.newFolder("link-to-data")));
    writeFile(install + "/backup/radur2015100510.fdb", "a backup copy\n");
    const QString tail = ". Укажите для копий отдельный каталог.";
    const struct {
        const char *section;
        QString value;
        QString message;
    } cases[] = {
        {"backup", "\\data",
         "Каталог резервных копий " + data + " (настройка [backup] dir) совпадает с каталогом базы данных" + tail},
        {"backup", "\\",
         "Каталог резервных копий " + install + " (настройка [backup] dir) совпадает с каталогом программы" + tail},
        {"backup", media.path(),
         "Каталог резервных копий " + media.path() + " (настройка [backup] dir) содержит каталог программы " + install +
             tail},
        {"backup", media.newFolder("link-to-data"),
         "Каталог резервных копий " + media.newFolder("link-to-data") +
             " (настройка [backup] dir) совпадает с каталогом базы данных" + tail},
        {"archive", "\\data",
         "Каталог архивных копий " + data + " (настройка [archive] dir) совпадает с каталогом базы данных" + tail},
        {"archive", "/",
         "Каталог архивных копий / (настройка [archive] dir) содержит каталог программы " + install + tail},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.section) + " " + c.value.toStdString());
        setIni(install, "backup", "dir", "\\backup");
        setIni(install, "archive", "dir", "\\archive");
        setIni(install, QLatin1String(c.section), "dir", c.value);
        const PathAnalysis a = AnalysePath(media.context(), install);
        ASSERT_TRUE(a.updatePossible);
        // Taken after the analysis, whose read of the version moves the engine's counters in the file.
        const QMap<QString, QByteArray> before = snapshot(install);
        ProgressLog log;
        EXPECT_FALSE(SetupRuns::RunUpdate(media.context(), install, a.installedVersion, log));
        EXPECT_EQ(log.lines(),
                  QStringList({"", " · Создание архивной копии программы ...", "", " · " + c.message, "",
                               " · Программа не обновлена, в каталоге " + install + " ничего не изменено"}));
        EXPECT_EQ(snapshot(install), before);
    }

    // The administrator's run says so and ends with a non-zero status.
    setIni(install, "backup", "dir", "\\data");
    QString out, err;
    QTextStream o(&out), e(&err);
    EXPECT_EQ(Unattended::run(media.path(), {"--update", install}, o, e), 1);
    o.flush();
    EXPECT_TRUE(out.contains(" · " + cases[0].message + "\n")) << out.toStdString();
    EXPECT_TRUE(out.endsWith(" · Не обновлено\n")) << out.toStdString();
    EXPECT_FALSE(out.contains("Готово")) << out.toStdString();
    EXPECT_TRUE(QFileInfo(data + "/radur.fdb").isFile());
    EXPECT_TRUE(QFileInfo(install + "/backup/radur2015100510.fdb").isFile());

    // Folders below the program or data folder are fine; the database stays where it is.
    setIni(install, "archive", "dir", "\\archive");
    setIni(install, "backup", "dir", "\\data\\copies");
    writeFile(install + "/data/copies/radur2015100511.fdb", "another backup copy\n");
    const PathAnalysis a = AnalysePath(media.context(), install);
    ASSERT_TRUE(a.updatePossible);
    ProgressLog log;
    ASSERT_TRUE(SetupRuns::RunUpdate(media.context(), install, a.installedVersion, log)) << joined(log).toStdString();
    EXPECT_TRUE(QFileInfo(install + "/data/radur.fdb").isFile());
    EXPECT_FALSE(QFileInfo::exists(install + "/data/copies/radur2015100511.fdb"));
    EXPECT_TRUE(QFileInfo::exists(install + "/backup/radur2015100510.fdb")); // not the backup folder now
    const QStringList copies = QDir(install + "/archive").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    ASSERT_EQ(copies.size(), 1);
    EXPECT_EQ(readFile(install + "/archive/" + copies.first() + "/backup/radur2015100511.fdb"),
              "another backup copy\n");
}

// After the archive copy the update deletes exactly the backup copies it copied there, and only
// while they are still what was copied: a backup that changed since, or one that came later, stays.
TEST(UpdateSafetyTest, OnlyTheBackupCopiesTakenIntoTheArchiveCopyAreDeleted)
{
    SetupMedia media;
    const QString install = installed(media, "Radur");
    writeFile(install + "/backup/a.fdb", "first\n");
    writeFile(install + "/backup/2015/b.fdb", "second\n");
    writeFile(install + "/backup/c.fdb", "third\n");

    ArchivePlan plan;
    plan.target = install + "/archive/Radur_20151006143005_upd";
    plan.programDir = install;
    plan.executable = install + "/radur";
    plan.backupDir = install + "/backup";
    plan.copyDatabase = false;
    plan.moveBackups = false;
    ScopedFileMessages messages;
    const ArchiveResult archived = MakeArchiveCopy(plan);
    ASSERT_TRUE(archived.ok());
    ASSERT_EQ(archived.backups.size(), 3);

    // Changed after the copy (same size, other content and time), and a new one.
    QFile changed(install + "/backup/c.fdb");
    ASSERT_TRUE(changed.open(QIODevice::WriteOnly | QIODevice::Truncate));
    changed.write("THIRD\n");
    changed.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    changed.close();
    writeFile(install + "/backup/d.fdb", "made after the copy\n");

    EXPECT_EQ(RemoveArchivedBackups(plan, archived), QStringList({"c.fdb"}));
    EXPECT_FALSE(QFileInfo::exists(install + "/backup/a.fdb"));
    EXPECT_FALSE(QFileInfo::exists(install + "/backup/2015/b.fdb"));
    EXPECT_TRUE(QFileInfo(install + "/backup/2015").isDir());
    EXPECT_EQ(readFile(install + "/backup/c.fdb"), "THIRD\n");
    EXPECT_EQ(readFile(install + "/backup/d.fdb"), "made after the copy\n");
    EXPECT_EQ(readFile(plan.target + "/backup/c.fdb"), "third\n");
}

// The files an older layout kept beside the program go only when the installation had that layout;
// in a current one a file of such a name is someone else's.
TEST(UpdateSafetyTest, FilesOfOlderLayoutsGoOnlyFromAnInstallationOfThatLayout)
{
    SetupMedia media;
    const SetupContext c = media.context();
    const QString install = installed(media, "Radur");
    writeFile(install + "/config.ini", "[notes]\r\nmine=1\r\n");
    writeFile(install + "/libfbclient.so.2", "the administrator's own client library");
    const PathAnalysis a = AnalysePath(c, install);
    ASSERT_TRUE(a.updatePossible);
    ProgressLog log;
    ASSERT_TRUE(SetupRuns::RunUpdate(c, install, a.installedVersion, log)) << joined(log).toStdString();
    EXPECT_EQ(readFile(install + "/config.ini"), "[notes]\r\nmine=1\r\n");
    EXPECT_EQ(readFile(install + "/libfbclient.so.2"), "the administrator's own client library");
}

// An archive copy is made under a hidden name with a locked marker and takes its name only when
// complete; the next update removes what a killed one left, and nothing else.
TEST(UpdateSafetyTest, AnArchiveCopyLeftUnfinishedIsRemovedAtTheNextUpdate)
{
    SetupMedia media;
    const SetupContext c = media.context();
    const QString install = installed(media, "Radur");
    const QString archive = install + "/archive";

    // While a copy is made it is not there under its name, and its marker is held.
    ArchivePlan plan;
    plan.target = archive + "/Radur_20151006143005_upd";
    plan.programDir = install;
    plan.executable = install + "/radur";
    plan.backupDir = install + "/backup";
    plan.copyDatabase = false;
    plan.moveBackups = false;
    bool called = false;
    plan.writeSettings = [&](const QString &folder, const QString &target) {
        called = true;
        EXPECT_EQ(folder, archive + "/.Radur_20151006143005_upd.unfinished");
        EXPECT_EQ(folder, UnfinishedArchiveFolder(target));
        EXPECT_EQ(target, plan.target);
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_TRUE(QFileInfo(folder + "/.unfinished").isFile());
        EXPECT_EQ(RemoveUnfinishedArchiveCopies(archive), QStringList()); // a run is making it
        return true;
    };
    ASSERT_TRUE(MakeArchiveCopy(plan).ok());
    EXPECT_TRUE(called);
    EXPECT_TRUE(QFileInfo(plan.target + "/radur").isFile());
    EXPECT_FALSE(QFileInfo::exists(plan.target + "/.unfinished"));
    EXPECT_FALSE(QFileInfo::exists(UnfinishedArchiveFolder(plan.target)));

    // What a killed update left, one that another run is making now, and folders not ours.
    const QString killed = archive + "/.Radur_20151001100000_upd.unfinished";
    writeFile(killed + "/.unfinished", "");
    writeFile(killed + "/data/radur.fdb", "half a database");
    const QString running = archive + "/.Radur_20151001110000_upd.unfinished";
    writeFile(running + "/.unfinished", "");
    writeFile(running + "/radur", "being copied");
    PlatformFiles::LockedFile held;
    ASSERT_EQ(held.open(running + "/.unfinished"), PlatformFiles::LockedFile::Locked);
    const QString empty = archive + "/.Radur_20151001120000_upd.unfinished";
    ASSERT_TRUE(QDir().mkpath(empty));
    const QString unmarked = archive + "/.notes.unfinished";
    writeFile(unmarked + "/notes.txt", "mine");
    writeFile(archive + "/.hidden/.unfinished", "");

    const PathAnalysis a = AnalysePath(c, install);
    ASSERT_TRUE(a.updatePossible);
    ProgressLog log;
    ASSERT_TRUE(SetupRuns::RunUpdate(c, install, a.installedVersion, log)) << joined(log).toStdString();
    EXPECT_TRUE(joined(log).contains(" · Удалена незавершенная архивная копия " + killed)) << joined(log).toStdString();
    EXPECT_FALSE(QFileInfo::exists(killed));
    EXPECT_FALSE(QFileInfo::exists(empty));
    EXPECT_EQ(readFile(running + "/radur"), "being copied");
    EXPECT_EQ(readFile(unmarked + "/notes.txt"), "mine");
    EXPECT_TRUE(QFileInfo(archive + "/.hidden/.unfinished").isFile());
    const QStringList visible = QDir(archive).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_EQ(visible.size(), 2); // the copy made above and this update's
    for (const QString &name : visible)
        EXPECT_FALSE(QFileInfo::exists(archive + "/" + name + "/.unfinished")) << name.toStdString();
}

// The update keeps every template the user changed: in place when this version ships the same
// one again, otherwise beside the new one as "<name>.изменен.fr3", each named in the log. Without
// the checksums of an older installation, every template that differs from the new one is kept.
TEST(UpdateSafetyTest, ChangedReportTemplatesAreKept)
{
    SetupMedia media;
    const SetupContext c = media.context();
    const QString install = installed(media, "Radur");
    const QString reports = install + "/reports";
    const QString shipped = media.tree() + "/reports";
    ASSERT_TRUE(readFile(reports + "/shipped.sha256").contains(fileHash(shipped + "/p_kp.fr3") + "  p_kp.fr3\n"));
    EXPECT_EQ(ReportTemplates::readManifest(reports), ReportTemplates::checksums(shipped));

    const QByteArray originalOpera = readFile(reports + "/pr_opera.fr3");
    const QByteArray userOpera = originalOpera + "<!-- мои поля -->\n";
    const QByteArray userOboro = readFile(reports + "/pr_oboro.fr3") + "<!-- моя подпись -->\n";
    writeFile(reports + "/pr_opera.fr3", userOpera);
    writeFile(reports + "/pr_oboro.fr3", userOboro);
    // The new version changes pr_opera (changed by the user too) and p_kp (not changed by the user).
    const QByteArray newOpera = originalOpera + "<!-- new version -->\n";
    const QByteArray newKp = readFile(shipped + "/p_kp.fr3") + "<!-- new version -->\n";
    writeFile(shipped + "/pr_opera.fr3", newOpera);
    writeFile(shipped + "/p_kp.fr3", newKp);

    PathAnalysis a = AnalysePath(c, install);
    ASSERT_TRUE(a.updatePossible);
    ProgressLog log;
    ASSERT_TRUE(SetupRuns::RunUpdate(c, install, a.installedVersion, log)) << joined(log).toStdString();
    const QString text = joined(log);
    EXPECT_TRUE(text.contains(" · Шаблон pr_opera.fr3 изменен пользователем: установлен новый, измененный сохранен "
                              "как pr_opera.изменен.fr3"))
        << text.toStdString();
    EXPECT_TRUE(text.contains(" · Шаблон pr_oboro.fr3 изменен пользователем и оставлен: новая версия его не меняет"))
        << text.toStdString();
    EXPECT_FALSE(text.contains("p_kp")) << text.toStdString();
    EXPECT_EQ(readFile(reports + "/pr_opera.fr3"), newOpera);
    EXPECT_EQ(readFile(reports + "/pr_opera.изменен.fr3"), userOpera);
    EXPECT_EQ(readFile(reports + "/pr_oboro.fr3"), userOboro);
    EXPECT_FALSE(QFileInfo::exists(reports + "/pr_oboro.изменен.fr3"));
    EXPECT_EQ(readFile(reports + "/p_kp.fr3"), newKp);
    EXPECT_FALSE(QFileInfo::exists(reports + "/p_kp.изменен.fr3"));
    EXPECT_EQ(ReportTemplates::readManifest(reports), ReportTemplates::checksums(shipped));

    // An installation from before the checksums: what differs from the new template is kept beside
    // it; a name already taken by another file gets a number.
    ASSERT_TRUE(QFile::remove(reports + "/shipped.sha256"));
    const QByteArray userDat = readFile(reports + "/pr_dat_d.fr3") + "<!-- ? -->\n";
    writeFile(reports + "/pr_dat_d.fr3", userDat);
    writeFile(reports + "/pr_dat_d.изменен.fr3", "an earlier change\n");
    a = AnalysePath(c, install);
    ProgressLog second;
    ASSERT_TRUE(SetupRuns::RunUpdate(c, install, a.installedVersion, second, QDateTime::currentDateTime().addSecs(5)))
        << joined(second).toStdString();
    const QString text2 = joined(second);
    EXPECT_TRUE(text2.contains(" · Шаблон pr_dat_d.fr3 отличается от нового (возможно, изменен пользователем): "
                               "установлен новый, прежний сохранен как pr_dat_d.изменен.2.fr3"))
        << text2.toStdString();
    EXPECT_TRUE(text2.contains(" · Шаблон pr_oboro.fr3 отличается от нового (возможно, изменен пользователем): "
                               "установлен новый, прежний сохранен как pr_oboro.изменен.fr3"))
        << text2.toStdString();
    EXPECT_EQ(readFile(reports + "/pr_dat_d.изменен.2.fr3"), userDat);
    EXPECT_EQ(readFile(reports + "/pr_dat_d.изменен.fr3"), "an earlier change\n");
    EXPECT_EQ(readFile(reports + "/pr_dat_d.fr3"), readFile(shipped + "/pr_dat_d.fr3"));
    EXPECT_EQ(readFile(reports + "/pr_oboro.изменен.fr3"), userOboro);
    EXPECT_EQ(readFile(reports + "/pr_oboro.fr3"), readFile(shipped + "/pr_oboro.fr3"));
    // pr_opera is the new one now: nothing more to keep.
    EXPECT_FALSE(text2.contains("pr_opera")) << text2.toStdString();
    EXPECT_FALSE(QFileInfo::exists(reports + "/pr_opera.изменен.2.fr3"));
    EXPECT_TRUE(QFileInfo(reports + "/shipped.sha256").isFile());
}
