// The installer on real files and real embedded databases: what a folder analysis says, the
// installation, the update of an older installation that keeps every document, a failing update
// script that leaves the installation as it was, the settings of the older generation, and the
// unattended runs (in-process, and the real media's setup as a process).

#include "SetupMedia.h"

#include "common/FileMessages.h"
#include "setup/DesktopLauncher.h"
#include "setup/PathAnalysis.h"
#include "setup/SetupIni.h"
#include "setup/SetupRuns.h"
#include "setup/Unattended.h"
#include "support/CliRun.h"
#include "support/DatabaseHolder.h"
#include "support/ProgramFolder.h"
#include "fbapi/FbConnection.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

using namespace SetupTestUtil;

namespace
{

// Flattens the log so that a failed run can print its whole course and a test can look for a
// fragment whatever line it stands on. Where the exact lines and their order matter, the tests
// compare lines() instead.
QString joined(const ProgressLog &log)
{
    return log.lines().join(QLatin1Char('\n'));
}

// Changes the database through isql-fb and not through the installer's own code. The statement
// comes without a closing semicolon, because the helper adds it together with the commit.
// ASSERT_FALSE leaves only this helper: after a failed statement the test is marked as failed, but
// the caller goes on.
void exec(const QString &db, const QString &sql)
{
    const QString out = isql(db, sql + QStringLiteral(";\ncommit;"));
    ASSERT_FALSE(out.contains("Statement failed")) << out.toStdString();
}

// Gives an empty string unless the archive folder holds exactly one subfolder, so no copy and two
// copies look the same to the caller. A test that runs several updates must therefore ask for the
// path after the first one and keep it.
QString archiveCopy(const QString &install)
{
    // Without NoDotAndDotDot the entries "." and ".." would be counted as well and the size could
    // not be 1.
    const QStringList copies = QDir(install + "/archive").entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    return copies.size() == 1 ? install + "/archive/" + copies.first() : QString();
}

} // namespace

// Folders that hold no program have three outcomes here: a path that cannot be used, a path that
// is free, and a folder with foreign content. Each is checked by its two lines of text and by the
// state of the button.
TEST(PathAnalysisTest, FoldersThatCanOnlyBeInstalledIntoOrNothing)
{
    SetupMedia media;
    const SetupContext c = media.context();

    // A path without a leading slash is not completed from the current folder; it is answered with
    // a question and a disabled button.
    PathAnalysis a = AnalysePath(c, "Programs/Radur");
    EXPECT_EQ(a.line1, "Каталог установки Программы ... ?");
    EXPECT_EQ(a.line2, "Установка невозможна");
    EXPECT_FALSE(a.buttonEnabled());

    // Neither "new" nor "new/Radur" exists, and the missing parent is no obstacle. The slash added
    // at the end must be gone from installPath, since later paths are built as install +
    // "/data/...".
    a = AnalysePath(c, media.newFolder("new/Radur") + "/");
    EXPECT_TRUE(a.installPossible);
    EXPECT_EQ(a.installPath, media.newFolder("new/Radur"));
    EXPECT_EQ(a.line1 + a.line2, "");
    EXPECT_EQ(a.buttonCaption(), "Установить");

    const QString unrelated = media.newFolder("unrelated");
    QDir().mkpath(unrelated);
    // The temporary QFile closes itself at the end of the statement and leaves an empty file. A
    // listing without hidden entries would take this folder for an empty one, so the dot in the
    // name is the point of the case.
    QFile(unrelated + "/.hidden").open(QIODevice::WriteOnly);
    a = AnalysePath(c, unrelated);
    EXPECT_EQ(a.line1, "Каталог установки Программы не пуст");
    EXPECT_EQ(a.line2, "Установка невозможна");
    EXPECT_FALSE(a.buttonEnabled());
    // The caption stays the same when the button is disabled; only buttonEnabled() tells whether
    // the action may run.
    EXPECT_EQ(a.buttonCaption(), "Установить");
}

// One installation is led through a series of states. Each step undoes the one before it, so that
// every answer has a single cause; overwriting the database and removing the program file cannot
// be undone and therefore come last.
TEST(PathAnalysisTest, AnInstalledProgramByItsDatabase)
{
    SetupMedia media;
    const SetupContext c = media.context();
    const QString install = media.newFolder("Radur");
    ProgressLog log;
    ASSERT_TRUE(SetupRuns::RunInstall(c, install, log)) << joined(log).toStdString();
    const QString db = install + "/data/radur.fdb";

    // The installed database has the same version as the media, 05.10.2015, and the update is
    // still offered: an equal version may be updated again, only a later one is refused.
    PathAnalysis a = AnalysePath(c, install);
    EXPECT_EQ(a.line1, "содержит программу версии от 05.10.2015");
    EXPECT_EQ(a.line2, "");
    EXPECT_TRUE(a.updatePossible);
    EXPECT_EQ(a.buttonCaption(), "Обновить");

    // 01.01.2016 lies after the media's 05.10.2015, so the version is still shown but the button
    // is disabled.
    exec(db, "update S_OFFIC set VER = DATE '2016-01-01'");
    a = AnalysePath(c, install);
    EXPECT_EQ(a.line1, "содержит программу версии от 01.01.2016");
    EXPECT_EQ(a.line2, "Обновление не требуется");
    EXPECT_FALSE(a.buttonEnabled());

    // The date is set back in the same statement, so the refusal can only come from the program id
    // in PROGR and not from the later version of the step before.
    exec(db, "update S_OFFIC set VER = DATE '2015-10-05', PROGR = 'tovik'");
    a = AnalysePath(c, install);
    EXPECT_EQ(a.line1, "содержит данные от другой программы");
    EXPECT_EQ(a.line2, "Обновление невозможно");

    // Settings of the older generation on a database without its column.
    exec(db, "update S_OFFIC set PROGR = 'radur'");
    // With config.ini as the only settings file the folder counts as the older generation, whose
    // version query for radur reads the column DELIT. This database has no such column, so it is
    // taken for a foreign one although PROGR is right again.
    QFile::rename(install + "/radur.ini", install + "/config.ini");
    a = AnalysePath(c, install);
    EXPECT_EQ(a.line1, "содержит данные от другой программы");
    QFile::rename(install + "/config.ini", install + "/radur.ini");

    // The settings still name the database, but the file is away. This message gives the full
    // path, so that the user sees where it was looked for; the messages about an unreadable file
    // below give only the file name.
    QFile::rename(db, db + ".away");
    a = AnalysePath(c, install);
    EXPECT_EQ(a.line1, "содержит программу, база данных которой не найдена: " + db);
    EXPECT_EQ(a.line2, "Обновление невозможно. Настройте программу");
    QFile::rename(db + ".away", db);

    // The file is there and has content, but nothing in it can be read as a database. That must be
    // told apart both from a missing file and from the database of another program.
    QFile garbage(db);
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
    garbage.write(QByteArray(8192, 'x'));
    garbage.close();
    a = AnalysePath(c, install);
    EXPECT_EQ(a.line1, "содержит файл " + QFileInfo(db).fileName() + ", который не является базой данных программы");
    EXPECT_EQ(a.line2, "Обновление невозможно. Настройте программу");
    // Opening with Truncate and closing at once leaves a file of zero length, which has to give
    // the same answer as one full of nonsense.
    ASSERT_TRUE(garbage.open(QIODevice::WriteOnly | QIODevice::Truncate));
    garbage.close();
    a = AnalysePath(c, install);
    EXPECT_EQ(a.line1, "содержит файл " + QFileInfo(db).fileName() + ", который не является базой данных программы");

    // Without the program file it is just a folder that is not empty.
    QFile::remove(install + "/radur");
    // radur.ini and the data folder are still in place here, so it is the program file that makes
    // a folder count as an installation.
    a = AnalysePath(c, install);
    EXPECT_EQ(a.line1, "Каталог установки Программы не пуст");
    EXPECT_EQ(a.line2, "Установка невозможна");
}

// A database in use is neither a damaged nor a foreign one, so it has its own message. The second
// analysis, after the release, shows that the refusal lasts only as long as the database is held.
TEST(SetupRunsTest, AFolderWhoseProgramIsRunningSaysToCloseItFirst)
{
    SetupMedia media;
    const SetupContext c = media.context();
    const QString install = media.newFolder("Radur");
    ProgressLog log;
    ASSERT_TRUE(SetupRuns::RunInstall(c, install, log)) << joined(log).toStdString();
    const QString db = install + "/data/radur.fdb";

    DatabaseHolder running(db);
    // The holder needs a moment to open the database. Without this wait the analysis could come
    // first, find the file free and offer the update.
    ASSERT_TRUE(running.waitUntilHeld(db));
    PathAnalysis a = AnalysePath(c, install);
    EXPECT_EQ(a.line1, "содержит программу, которая сейчас работает с базой данных");
    EXPECT_EQ(a.line2, "Обновление невозможно. Сначала закройте программу");
    EXPECT_FALSE(a.updatePossible);
    running.release();

    a = AnalysePath(c, install);
    EXPECT_EQ(a.line1, "содержит программу версии от 05.10.2015");
}

// Takes one piece away from fresh media in each round, so that a gap from an earlier round cannot
// cause the refusal. The log must name exactly the path that was removed, and the target must not
// have been begun.
TEST(SetupRunsTest, MediaWithoutTheProgramsFilesNamesWhatIsMissingAndMakesNoFolder)
{
    // The flag folder chooses both the way of removing the entry and the word in the expected
    // message: "data/radur.fdb" with false gives "файла" and its path, "data" with true gives
    // "каталога" and its path.
    const struct {
        const char *missing; // under the media's program tree
        bool folder;
    } cases[] = {{"radur", false}, {"radur.ini", false}, {"data/radur.fdb", false}, {"data", true}, {"reports", true}};
    for (const auto &m : cases) {
        // The checks below are the same for each case; the trace adds the removed name to a
        // failure, which would otherwise not tell the rounds apart.
        SCOPED_TRACE(m.missing);
        SetupMedia media;
        const QString gone = media.tree() + "/" + m.missing;
        // QFile::remove does not delete a folder, and removeRecursively is a method of QDir, hence
        // the two branches.
        ASSERT_TRUE(m.folder ? QDir(gone).removeRecursively() : QFile::remove(gone));
        const QString install = media.newFolder("Programs/Radur");
        ProgressLog log;
        EXPECT_FALSE(SetupRuns::RunInstall(media.context(), install, log));
        EXPECT_TRUE(log.lines().contains(
            QStringLiteral(" · На носителе установки нет %1 %2").arg(m.folder ? "каталога" : "файла", gone)))
            << joined(log).toStdString();
        // The target is two levels deep and neither level existed before. Looking at the upper
        // one, "Programs", catches a leftover of either.
        EXPECT_FALSE(QFileInfo::exists(media.newFolder("Programs"))) << "no folder is left behind";
    }
}

// Checks one installation from several sides: the log, the files on disk, the program's own check
// of the folder, the marks in the database and the launcher on the desktop.
TEST(SetupRunsTest, InstallationIntoAnEmptyFolderGivesAWorkingProgram)
{
    SetupMedia media;
    const QString install = media.newFolder("Programs/Radur");
    ProgressLog log;
    ASSERT_TRUE(SetupRuns::RunInstall(media.context(), install, log)) << joined(log).toStdString();
    // The whole list is compared, so the order of the stages and the empty lines between them are
    // part of what is expected. The last line is the launcher's file name, with the usual bullet
    // before it.
    EXPECT_EQ(log.lines(),
              QStringList({" · Установка программы ...", " · Готово", "", " · Создание ярлыков ...", " · Готово", "",
                           "Ярлык для запуска Программы на Рабочем столе", " · Vesk · Банк.desktop"}));
    // archive, backup, buffer and temp hold no file that could bring them along, so the
    // installation has to create them as folders in their own right.
    for (const char *folder : {"archive", "backup", "buffer", "data", "reports", "temp", "fb"})
        EXPECT_TRUE(QFileInfo(install + "/" + folder).isDir()) << folder;
    EXPECT_TRUE(QFileInfo(install + "/radur").isExecutable());
    EXPECT_TRUE(QFileInfo(install + "/reports/p_kp.fr3").isFile());
    EXPECT_TRUE(QFileInfo(install + "/fb/README").isFile());
    EXPECT_FALSE(QFileInfo(install + "/update").exists()); // the scripts stay on the media

    const CliResult check = runCli({"check", "--dir", install});
    EXPECT_EQ(check.status, 0) << check.err.toStdString();
    EXPECT_EQ(check.out, "OK\n");
    // Marked as installed: the latest known version is this one, the version check starts today.
    const QString marks = isql(install + "/data/radur.fdb",
                               "select iif(UVER = VER and DAUT = current_date and DINS is null, 'marked', 'not') "
                               "from S_OFFIC;");
    EXPECT_TRUE(marks.contains("marked")) << marks.toStdString();

    const QString launcher = media.desktop() + "/Vesk · Банк.desktop";
    // Reads the target back out of the launcher file, which shows that it starts the program just
    // installed and that the path is a full one.
    EXPECT_EQ(DesktopLauncher::ReadShortcutTarget(launcher), install + "/radur");
}

// Compares the documents before and after by their digest, not by the file, because the update
// changes the database itself. The same installation is then updated twice more: once at the same
// version and once with its archive name already taken.
TEST(SetupRunsTest, UpdateOfAnOlderInstallationKeepsEveryDocument)
{
    SetupMedia media;
    const SetupContext c = media.context();
    const QString install = media.newFolder("Radur");
    makeOlderInstallation(media, install);
    const QString db = install + "/data/radur.fdb";
    const QString before = documentsDigest(db);
    // Makes sure that the fixture holds documents at all; two digests of empty tables would also
    // be equal and prove nothing.
    ASSERT_TRUE(before.contains("RADUR 27")) << before.toStdString();
    const PathAnalysis a = AnalysePath(c, install);
    ASSERT_TRUE(a.updatePossible) << a.line1.toStdString() << " / " << a.line2.toStdString();
    // Taken after the digest and the analysis, since both open the database and a read can change
    // bytes in the file. From here to the update nothing else opens it, so the archived copy can
    // be compared byte for byte.
    const QByteArray oldDb = fileHash(db);
    EXPECT_EQ(a.line1, "содержит программу версии от 01.09.2014");
    EXPECT_EQ(a.installedVersion, QDate(2014, 9, 1));

    ProgressLog log;
    // A fixed time makes the name of the archive folder predictable: 06.10.2015 14:30:05 becomes
    // Radur_20151006143005_upd.
    const QDateTime now(QDate(2015, 10, 6), QTime(14, 30, 5));
    ASSERT_TRUE(SetupRuns::RunUpdate(c, install, a.installedVersion, log, now)) << joined(log).toStdString();
    // The first seven lines show that the archive copy is finished before the update begins. What
    // follows them is left open here.
    EXPECT_EQ(log.lines().mid(0, 7), QStringList({"", " · Создание архивной копии программы ...", " · Готово", "",
                                                  " · Обновление программы ...", " · Готово", ""}));

    // The database is of the current version and holds what it held.
    EXPECT_EQ(documentsDigest(db), before);
    const CliResult check = runCli({"check", "--dir", install});
    EXPECT_EQ(check.status, 0) << check.err.toStdString();
    // The bar proves two things at once. If the column did not exist, isql-fb would print an error
    // without a bar; if its value were null, null joined with the bar would be null too.
    EXPECT_TRUE(isql(db, "select UAUT || '|' from S_OFFIC;").contains("|")); // the column came back
    EXPECT_FALSE(QFileInfo::exists(db + ".update"));

    // The archive copy: the old database byte for byte, the backups moved into it, its settings
    // pointing at itself.
    const QString archive = archiveCopy(install);
    EXPECT_EQ(QFileInfo(archive).fileName(), "Radur_20151006143005_upd");
    EXPECT_EQ(fileHash(archive + "/data/radur.fdb"), oldDb);
    EXPECT_TRUE(QFileInfo(archive + "/backup/radur2014090110.fdb").isFile());
    EXPECT_FALSE(QFileInfo::exists(install + "/backup/radur2014090110.fdb"));
    EXPECT_TRUE(QFileInfo(archive + "/radur").isFile());
    EXPECT_TRUE(QFileInfo(archive + "/fb/README").isFile());
    // 01.09.2014 is after the layout with the client library beside the program.
    EXPECT_FALSE(QFileInfo::exists(archive + "/libfbclient.so.2"));
    const CliResult archived = runCli({"check", "--dir", archive});
    EXPECT_NE(archived.status, 0); // the old version: the new program refuses it ...
    EXPECT_TRUE(archived.err.contains("версии")) << archived.err.toStdString();
    // ... but the copy names its own database.
    QFile ini(archive + "/radur.ini");
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    const QByteArray settings = ini.readAll();
    // The leading backslash means a path below the program's own folder, so in the copy the same
    // text leads to the copied database and not to the live one.
    EXPECT_TRUE(settings.contains("path=\\data\\radur.fdb\r\n")) << settings.constData();
    EXPECT_TRUE(settings.contains("mode=fbembed\r\n"));

    // Same version now: an update runs no script and keeps the data.
    const PathAnalysis again = AnalysePath(c, install);
    EXPECT_EQ(again.line1, "содержит программу версии от 05.10.2015");
    ProgressLog second;
    // One second later the archive folder gets the name ending in 143006, beside the first one
    // ending in 143005. With an unchanged time this run would be stopped like the third one below.
    ASSERT_TRUE(SetupRuns::RunUpdate(c, install, again.installedVersion, second, now.addSecs(1)));
    EXPECT_EQ(documentsDigest(db), before);

    // A second update in the same second finds its archive folder taken and stops.
    ProgressLog third;
    EXPECT_FALSE(SetupRuns::RunUpdate(c, install, again.installedVersion, third, now.addSecs(1)));
    EXPECT_TRUE(joined(third).contains(" · Невозможно создать каталог ")) << joined(third).toStdString();
}

// An update that fails halfway must be invisible afterwards. Database, program file and settings
// are compared by hash, and the old program is started once more to show that it still runs.
TEST(SetupRunsTest, AFailingUpdateScriptLeavesTheInstallationAsItWas)
{
    SetupMedia media;
    // The date in the name, 20150501, lies after the installed version 20140901, so the script is
    // chosen. Its first statement succeeds and changes document rows and only the second one
    // fails, so a change made to the live database before the error would show in the hash.
    media.addScript("20150501_broken.sql", "UPDATE RADUR SET DOKU = 'x';\nUPDATE NO_SUCH_TABLE SET X = 1;\nCOMMIT;\n");
    const SetupContext c = media.context();
    const QString install = media.newFolder("Radur");
    makeOlderInstallation(media, install);
    const QString db = install + "/data/radur.fdb";
    // The program of the older installation, told apart from the media's.
    QFile program(install + "/radur");
    // Truncating the existing file keeps its permissions, so the new script can still be started
    // at the end of the test. It is closed before that, which also writes out the buffered text.
    ASSERT_TRUE(program.open(QIODevice::WriteOnly | QIODevice::Truncate));
    program.write("#!/bin/sh\necho radur 01.09.2014\n");
    program.close();
    const PathAnalysis a = AnalysePath(c, install);
    ASSERT_TRUE(a.updatePossible);
    // Taken after the analysis, whose read of the version moves the engine's counters in the file.
    const QByteArray dbBefore = fileHash(db), programBefore = fileHash(install + "/radur"),
                     iniBefore = fileHash(install + "/radur.ini");
    ProgressLog log;
    ScopedFileMessages messages;
    EXPECT_FALSE(SetupRuns::RunUpdate(c, install, a.installedVersion, log));
    const QString text = joined(log);
    // The log has to carry the name from the failed statement, so that the user learns what went
    // wrong and not only that something did.
    EXPECT_TRUE(text.contains("NO_SUCH_TABLE")) << text.toStdString();
    EXPECT_TRUE(text.contains("оставлена без изменений")) << text.toStdString();
    // A launcher belongs to a finished update only.
    EXPECT_FALSE(text.contains("Ярлык"));

    // The hashes come before the isql call below, because that call opens the database and could
    // change the file by itself.
    EXPECT_EQ(fileHash(db), dbBefore);
    EXPECT_EQ(fileHash(install + "/radur"), programBefore);
    EXPECT_EQ(fileHash(install + "/radur.ini"), iniBefore);
    EXPECT_FALSE(QFileInfo::exists(db + ".update"));
    EXPECT_TRUE(QFileInfo::exists(install + "/backup/radur2014090110.fdb")); // backups stay too
    EXPECT_TRUE(isql(db, "select VER from S_OFFIC;").contains("2014-09-01"));
    // The old program still starts.
    QProcess old;
    old.start(install + "/radur", {});
    ASSERT_TRUE(old.waitForFinished(10000));
    EXPECT_EQ(old.exitCode(), 0);
    EXPECT_EQ(old.readAllStandardOutput(), "radur 01.09.2014\n");
    // The archive copy made before is still there for the user.
    EXPECT_EQ(fileHash(archiveCopy(install) + "/data/radur.fdb"), dbBefore);
}

// Covers the program being started between the analysis and the update: the analysis has already
// allowed the update, so the run itself has to notice that the database is in use.
TEST(SetupRunsTest, AnUpdateWhileTheProgramHoldsItsDatabaseChangesNothing)
{
    SetupMedia media;
    const SetupContext c = media.context();
    const QString install = media.newFolder("Radur");
    makeOlderInstallation(media, install);
    const QString db = install + "/data/radur.fdb";
    // Done before the holder starts; with the database held the analysis would refuse and there
    // would be nothing to run.
    const PathAnalysis a = AnalysePath(c, install);
    ASSERT_TRUE(a.updatePossible);
    const QByteArray programBefore = fileHash(install + "/radur");

    DatabaseHolder running(db);
    ASSERT_TRUE(running.waitUntilHeld(db));
    ProgressLog log;
    EXPECT_FALSE(SetupRuns::RunUpdate(c, install, a.installedVersion, log));
    EXPECT_TRUE(joined(log).contains(db)) << joined(log).toStdString();
    // The heading of the update stage is absent, so the run ended while it was still making the
    // archive copy and did not get as far as replacing files.
    EXPECT_FALSE(joined(log).contains("Обновление программы"));
    // The database has to be free again before isql reads the version from it.
    running.release();

    EXPECT_EQ(fileHash(install + "/radur"), programBefore);
    EXPECT_TRUE(isql(db, "select VER from S_OFFIC;").contains("2014-09-01"));
    // A finished archive copy takes the backups with it, so this file also shows that nothing was
    // moved out of the installation for good.
    EXPECT_TRUE(QFileInfo::exists(install + "/backup/radur2014090110.fdb"));
    EXPECT_EQ(archiveCopy(install), QString()); // the unfinished copy is not left behind
}

// Builds an older generation from the usual fixture: its database gets the column by which that
// generation is known, and config.ini takes the place of radur.ini. After the update the program
// must run on its own ini file, while the archive copy stays in the old form.
TEST(SetupRunsTest, AnInstallationOfTheOlderGenerationGetsItsSettingsAsTheProgramsIni)
{
    SetupMedia media;
    const SetupContext c = media.context();
    const QString install = media.newFolder("Radur");
    makeOlderInstallation(media, install);
    const QString db = install + "/data/radur.fdb";
    // The version query of the older generation reads this column; without it the analysis would
    // report the data of another program.
    exec(db, "alter table S_OFFIC add DELIT integer");
    QFile::remove(install + "/radur.ini");
    QFile cfg(install + "/config.ini");
    ASSERT_TRUE(cfg.open(QIODevice::WriteOnly));
    // The keys are capitalised and the lines end in CR LF; both must be read, and the archive copy
    // is checked for the same spelling below.
    cfg.write("[DB]\r\nMode=fbembed\r\nPath=\\data\\radur.fdb\r\n[Backup]\r\nDir=\\backup\r\nName=yyyymmdd\r\n"
              "[Archive]\r\nDir=\\archive\r\nName=yyyymmdd\r\n");
    cfg.close();
    const QString before = documentsDigest(db);

    const PathAnalysis a = AnalysePath(c, install);
    ASSERT_TRUE(a.updatePossible) << a.line1.toStdString() << " / " << a.line2.toStdString();
    // VER in this database still says 01.09.2014, but the older generation's query reads only
    // DELIT, so the analysis reports 01.04.2009 in its place. That date also decides about the
    // client library: it lies before 18.07.2014, the limit for radur, so the library goes beside
    // the program in the archive copy.
    EXPECT_EQ(a.installedVersion, QDate(2009, 4, 1));
    ProgressLog log;
    // An empty file is enough, as the test only looks for its copy in the archive folder.
    QFile client(media.path() + "/fb/libfbclient.so.2");
    ASSERT_TRUE(client.open(QIODevice::WriteOnly));
    client.close();
    ASSERT_TRUE(SetupRuns::RunUpdate(c, install, a.installedVersion, log)) << joined(log).toStdString();

    // The program's ini file is the old settings; config.ini is gone from the program folder.
    EXPECT_FALSE(QFileInfo::exists(install + "/config.ini"));
    const CliResult check = runCli({"check", "--dir", install});
    EXPECT_EQ(check.status, 0) << check.err.toStdString();
    EXPECT_EQ(documentsDigest(db), before);

    // The archive copy keeps config.ini, pointed at itself, and the client library beside the program.
    const QString archive = archiveCopy(install);
    QFile old(archive + "/config.ini");
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    const QByteArray settings = old.readAll();
    // Here the copy gets the full path of the archive folder, whereas the current generation's ini
    // keeps "\data\radur.fdb", which is resolved from the folder it lies in.
    EXPECT_TRUE(settings.contains("Path=" + archive.toUtf8() + "/data/radur.fdb\r\n")) << settings.constData();
    EXPECT_TRUE(settings.contains("Dir=" + archive.toUtf8() + "/backup\r\n"));
    EXPECT_TRUE(QFileInfo(archive + "/libfbclient.so.2").isFile());
    EXPECT_TRUE(QFileInfo(archive + "/data/radur.fdb").isFile());
}

// Leads the unattended mode through its exit codes: 0 for a finished run, 1 for a refusal with the
// reason of the analysis on the error stream, 2 for an option it does not know.
TEST(UnattendedTest, RefusesWhatTheAnalysisRefusesAndExitsZeroOnlyOnSuccess)
{
    SetupMedia media;
    // The runs below look up the desktop through the environment. Both variables point into the
    // temporary folder, so that the launcher does not land on the desktop of whoever runs the
    // tests.
    qputenv("XDG_CONFIG_HOME", media.newFolder("config").toLocal8Bit());
    qputenv("HOME", media.path().toLocal8Bit());
    // Text streams hold their output back until they are flushed, so both are flushed before the
    // strings are looked at.
    auto run = [&](const QStringList &args, QString &out, QString &err) {
        QTextStream o(&out), e(&err);
        const int status = Unattended::run(media.path(), args, o, e);
        o.flush();
        e.flush();
        return status;
    };
    QString out, err;
    const QString unrelated = media.newFolder("unrelated");
    QDir().mkpath(unrelated);
    QFile(unrelated + "/notes.txt").open(QIODevice::WriteOnly);
    EXPECT_EQ(run({"--install", unrelated}, out, err), 1);
    EXPECT_TRUE(err.contains("Каталог установки Программы не пуст")) << err.toStdString();
    EXPECT_TRUE(QFileInfo(unrelated + "/notes.txt").isFile());
    // Still exactly one entry: the refused installation added nothing beside the user's file.
    EXPECT_EQ(QDir(unrelated).entryList(QDir::NoDotAndDotDot | QDir::AllEntries).size(), 1);

    // The streams add to what the strings already hold, so old text would satisfy the checks of
    // later runs.
    out.clear();
    err.clear();
    const QString install = media.newFolder("Radur");
    EXPECT_EQ(run({"--update", install}, out, err), 1); // nothing to update yet
    EXPECT_EQ(run({"--install", install}, out, err), 0) << err.toStdString();
    EXPECT_TRUE(out.contains(" · Установка программы ...\n · Готово\n")) << out.toStdString();
    EXPECT_EQ(run({"--install", install}, out, err), 1); // no longer empty

    exec(install + "/data/radur.fdb", "update S_OFFIC set VER = DATE '2016-01-01'");
    err.clear();
    EXPECT_EQ(run({"--update", install}, out, err), 1);
    EXPECT_TRUE(err.contains("Обновление не требуется")) << err.toStdString();
    // A wrong option is a mistake in the call and not a refusal, so it has a status of its own.
    EXPECT_EQ(run({"--bogus", install}, out, err), 2);
}

// Works on the media made by the build and starts its programs as separate processes, so that
// their own libraries and engine are used and not those linked into the test.
TEST(MediaTest, TheBuildsMediaInstallsAProgramThatRunsOnItsOwnEngine)
{
    const QString media = QStringLiteral(RADUR_MEDIA);
    ASSERT_TRUE(QFileInfo(media + "/setup").isExecutable()) << "build the media target first";
    for (const char *file : {"setup.ini", "radur/radur", "radur/radur-cli", "radur/radur.ini", "radur/data/radur.fdb",
                             "radur/reports/p_kp.fr3", "radur/update/20151005_version.sql", "fb/libfbclient.so.2",
                             "fb/plugins/libEngine12.so", "fb/firebird.conf", "fb/plugins.conf"})
        EXPECT_TRUE(QFileInfo::exists(media + "/" + file)) << file;
    // These folders are empty, so the list of files above would not notice if the build left them
    // out.
    for (const char *folder : {"archive", "backup", "buffer", "temp"})
        EXPECT_TRUE(QFileInfo(media + "/radur/" + folder).isDir()) << folder;

    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("HOME", dir.path());
    env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
    // FIREBIRD would point the client library to an engine elsewhere on the computer, and the test
    // could then pass without the one on the media.
    env.remove("FIREBIRD");
    const QString install = dir.filePath("Radur");
    QProcess setup;
    setup.setProcessEnvironment(env);
    setup.start(media + "/setup", {"--install", install});
    ASSERT_TRUE(setup.waitForFinished(120000));
    const QString out = QString::fromUtf8(setup.readAllStandardOutput());
    EXPECT_EQ(setup.exitCode(), 0) << out.toStdString() << setup.readAllStandardError().constData();
    EXPECT_TRUE(out.endsWith("Ярлык для запуска Программы на Рабочем столе\n · Vesk · Банк.desktop\n"))
        << out.toStdString();
    // The desktop was found below the HOME given to the process, so the real desktop stays
    // untouched.
    EXPECT_TRUE(QFileInfo(dir.filePath("Desktop/Vesk · Банк.desktop")).isFile());

    // The installed companion checks the installed database through the installed engine.
    QProcess check;
    check.setProcessEnvironment(env);
    check.start(install + "/radur-cli", {"check", "--dir", install});
    ASSERT_TRUE(check.waitForFinished(60000));
    EXPECT_EQ(check.readAllStandardOutput(), "OK\n") << check.readAllStandardError().constData();
    EXPECT_EQ(check.exitCode(), 0);

    // And the program itself starts on it.
    QProcess radur;
    // setProcessEnvironment takes a copy, so this entry affects only the program started next. The
    // offscreen platform lets it run on a computer without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    radur.setProcessEnvironment(env);
    radur.start(install + "/radur", {"--dir", install});
    ASSERT_TRUE(radur.waitForStarted(10000));
    // False is the good result: the program is still running after three seconds and did not quit
    // with an error at start. It is then ended and waited for, so that it no longer uses the
    // temporary folder when that is deleted.
    EXPECT_FALSE(radur.waitForFinished(3000)) << radur.readAllStandardError().constData();
    radur.terminate();
    radur.waitForFinished(10000);
}

// An installation whose database lives on another computer: the server's address is written so
// that it does not read as this computer ("127.1" still reaches the test server).
TEST(SetupRunsTest, ADatabaseOnAnotherComputerIsUpdatedOnlyAtTheSameVersion)
{
    if (testServer().isEmpty())
        GTEST_SKIP() << "no test server (RADUR_TEST_SERVER)";
    SetupMedia media;
    SetupContext c = media.context();
    c.password = testPassword();
    const QString install = media.newFolder("Radur");
    ProgressLog installLog;
    ASSERT_TRUE(SetupRuns::RunInstall(c, install, installLog));
    const QString db = install + "/data/radur.fdb";
    // The server may run under another account than the test, and it has to read and write this
    // file itself.
    QFile::setPermissions(db, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup |
                                  QFile::ReadOther | QFile::WriteOther);
    // The server is given as host/port; the part after the slash is the port, as "3051" would be
    // in "srv1/3051".
    const QString port = testServer().section(QLatin1Char('/'), 1);
    QFile ini(install + "/radur.ini");
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The empty mode keeps the database from counting as an embedded one. The path is a full one,
    // because it is the server that opens it and not the program in its folder.
    ini.write(("[db]\r\nmode=\r\nserver=127.1/" + port + "\r\npath=" + db + "\r\n").toUtf8());
    ini.close();

    PathAnalysis a = AnalysePath(c, install);
    EXPECT_EQ(a.line1, "содержит программу версии от 05.10.2015");
    ASSERT_TRUE(a.updatePossible) << a.line2.toStdString();
    ProgressLog log;
    ASSERT_TRUE(SetupRuns::RunUpdate(c, install, a.installedVersion, log)) << joined(log).toStdString();
    // The archive copy keeps working on the same network database; it holds no copy of it.
    const QString archive = archiveCopy(install);
    // The other tests expect the database in the archive copy; for a network database the copy
    // keeps the server and path as they were.
    EXPECT_FALSE(QFileInfo::exists(archive + "/data/radur.fdb"));
    QFile copied(archive + "/radur.ini");
    ASSERT_TRUE(copied.open(QIODevice::ReadOnly));
    const QByteArray settings = copied.readAll();
    EXPECT_TRUE(settings.contains("path=" + db.toUtf8() + "\r\n")) << settings.constData();
    EXPECT_TRUE(settings.contains("server=127.1/" + port.toUtf8() + "\r\n"));

    FbConnection server;
    FbConnectParams p;
    p.database = "127.1/" + port + ":" + db;
    p.embedded = false;
    p.password = testPassword();
    server.open(p);
    // Sets the version back through the server, as the settings say, and closes the connection
    // before the next analysis. The installation is now older than the media, and the update that
    // was allowed at the same version must be refused.
    server.execute("update S_OFFIC set VER = DATE '2014-09-01'");
    server.close();
    a = AnalysePath(c, install);
    EXPECT_EQ(a.line1, "содержит программу версии от 01.09.2014 с базой данных на сетевом компьютере");
    EXPECT_EQ(a.line2, "Обновление запрещено");
    EXPECT_FALSE(a.buttonEnabled());
}
