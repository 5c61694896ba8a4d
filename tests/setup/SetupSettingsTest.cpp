// The installer's settings: setup.ini, the installed program's settings of both generations for
// every member of the family, the choice of update scripts and the desktop launcher's names.

#include "ground/CodePages.h"
#include "setup/DesktopLauncher.h"
#include "setup/FamilyTable.h"
#include "setup/InstalledProgramIni.h"
#include "setup/SetupIni.h"
#include "setup/UpdateScripts.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// Lets the tests write plain "\n" and still get files as the programs have them, in Windows-1251
// with CR LF. The text must not contain "\r\n" already, or the CR would be doubled. The file is
// closed when the function returns, so it can be read at once.
void write(const QString &path, const QString &text)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(CodePages::ToWindows1251(QString(text).replace(QLatin1Char('\n'), QStringLiteral("\r\n"))));
}

} // namespace

// Each part writes setup.ini anew and reads it with a fresh SetupIni, so an error from one text
// cannot carry over to the next.
TEST(SetupIniTest, ReadsItsSixKeysAndRefusesABadDateOrAnUnknownProgram)
{
    QTemporaryDir dir;
    // Section and keys are written in mixed case on purpose and must be found all the same. Of the
    // values only name is put into lower case, "Radur" to "radur"; proj and link keep their
    // capitals. desc is left out.
    write(dir.filePath("setup.ini"), "[vesk]\nROOT=/opt\nname=Radur\nvers=05.10.2015\nproj=Vesk · Банк\nlink=Банк\n");
    const SetupIni ini(dir.path());
    EXPECT_TRUE(ini.error().isEmpty()) << ini.error().toStdString();
    EXPECT_EQ(ini.root, "/opt");
    EXPECT_EQ(ini.name, "radur");
    EXPECT_EQ(ini.vers, QDate(2015, 10, 5));
    EXPECT_EQ(ini.proj, "Vesk · Банк");
    EXPECT_EQ(ini.link, "Банк");
    EXPECT_EQ(ini.desc, ""); // a missing key reads as empty

    // The date needs two digits for the day and the month: 5.10.2015 lacks one, 31.02.2015 names a
    // day that does not exist, and 2015-10-05 has another order.
    for (const char *bad : {"5.10.2015", "31.02.2015", "2015-10-05", ""}) {
        write(dir.filePath("setup.ini"), QStringLiteral("[Vesk]\nname=radur\nvers=") + QLatin1String(bad) + "\n");
        const SetupIni wrong(dir.path());
        EXPECT_TRUE(wrong.error().contains(QLatin1String(bad))) << bad << ": " << wrong.error().toStdString();
    }
    // The date is valid here, so the error can only come from the name, which is not one of the
    // family's ids.
    write(dir.filePath("setup.ini"), "[Vesk]\nname=other\nvers=05.10.2015\n");
    EXPECT_TRUE(SetupIni(dir.path()).error().contains("other"));

    // Media without the file: it is named as missing, not as a wrong date.
    QFile::remove(dir.filePath("setup.ini"));
    EXPECT_EQ(SetupIni(dir.path()).error(), "Не найден файл " + dir.filePath("setup.ini"));
}

// Spot checks of the places where the members differ: the folders, the name of the table with the
// version, its columns, and the dates that divide older layouts from newer ones.
TEST(FamilyTableTest, EveryMemberHasItsFoldersTableAndQueries)
{
    EXPECT_EQ(FamilyTable::ids(), QStringList({"radur", "tovik", "pelor", "dravo", "vinto", "morka", "kelsa"}));
    EXPECT_FALSE(FamilyTable::find("morka")->folders.contains("buffer"));
    EXPECT_TRUE(FamilyTable::find("vinto")->folders.contains("e-otch"));
    EXPECT_TRUE(FamilyTable::find("vinto")->folders.contains("sprav"));
    // kelsa and morka keep the version in S_OFF with the column PRG, radur in S_OFFIC with PROGR;
    // the statements have to follow the member's table.
    EXPECT_EQ(FamilyTable::find("kelsa")->versionQuery(), "select PRG, VER from S_OFF");
    EXPECT_EQ(FamilyTable::find("morka")->markInstalledStatement(),
              "update s_off set uver = ver, daut = current_date, dins = null");
    EXPECT_EQ(FamilyTable::find("radur")->markInstalledStatement(),
              "update s_offic set uver = ver, daut = current_date, dins = null");
    // Versions before this date get the client library beside the program in their archive copy,
    // so 01.04.2009 does and 01.09.2014 does not.
    EXPECT_EQ(FamilyTable::find("radur")->rootClientBelow, QDate(2014, 7, 18));
    EXPECT_EQ(FamilyTable::find("dravo")->configIniBelow, QDate(2009, 11, 22));
    // An invalid date means that no such limit is set for this member.
    EXPECT_FALSE(FamilyTable::find("tovik")->configIniBelow.isValid());
}

// One settings file and what must be read from it. The port is text, as in the ini file, and query
// is the version query expected after reading, empty where there is none.
struct ProgIniCase {
    const char *id;
    const char *file; // radur.ini or config.ini (the id's own name for "<id>.ini")
    const char *text;
    const char *mode, *server, *port;
    bool local, older;
    const char *query;
};

class ProgIniTest : public ::testing::TestWithParam<ProgIniCase>
{
};

// Each case has a folder of its own with just one settings file, so the name of that file alone
// decides the generation. The query is asked for after read(), because it depends on the
// generation found there.
TEST_P(ProgIniTest, ReadsAsTheInstallerMust)
{
    const ProgIniCase &c = GetParam();
    QTemporaryDir dir;
    write(dir.filePath(QLatin1String(c.file)), QLatin1String(c.text));
    InstalledProgramIni prog(QLatin1String(c.id));
    ASSERT_TRUE(prog.read(dir.path()));
    EXPECT_EQ(prog.mode, QLatin1String(c.mode));
    EXPECT_EQ(prog.server, QLatin1String(c.server));
    EXPECT_EQ(prog.port, QLatin1String(c.port));
    EXPECT_EQ(prog.localDatabase(), c.local);
    EXPECT_EQ(prog.olderGeneration(), c.older);
    EXPECT_EQ(prog.versionQuery(), QLatin1String(c.query));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgIniTest,
    ::testing::Values(ProgIniCase{"radur", "radur.ini", "[db]\nserver=srv1/3051\n", "", "srv1", "3051", false, false,
                                  "select PROGR, VER from S_OFFIC"},
                      ProgIniCase{"radur", "radur.ini", "[db]\nserver=srv1/3051\nport=3055\n", "", "srv1", "3055",
                                  false, false, "select PROGR, VER from S_OFFIC"},
                      ProgIniCase{"radur", "radur.ini", "[db]\nserver=srv1/3051\nport=abc\n", "", "srv1", "3050", false,
                                  false, "select PROGR, VER from S_OFFIC"},
                      ProgIniCase{"radur", "radur.ini", "[db]\nmode=fbclient\nserver=localhost\n", "", "localhost",
                                  "3050", true, false, "select PROGR, VER from S_OFFIC"},
                      ProgIniCase{"radur", "radur.ini", "[db]\nmode=fbembed\nserver=srv1\n", "fbembed", "srv1", "3050",
                                  true, false, "select PROGR, VER from S_OFFIC"},
                      ProgIniCase{"morka", "morka.ini", "[db]\nmode=fbclient\nserver=srv1\n", "fbclient", "srv1",
                                  "3050", false, false, "select PRG, VER from S_OFF"},
                      ProgIniCase{"morka", "morka.ini", "[db]\nserver=srv1\n", "fbembed", "srv1", "3050", true, false,
                                  "select PRG, VER from S_OFF"},
                      ProgIniCase{"radur", "config.ini", "[DB]\nPath=\\data\\radur.fdb\n", "", "127.0.0.1", "3050",
                                  true, true, "select DELIT from S_OFFIC"},
                      ProgIniCase{"dravo", "config.ini", "[DB]\nMode=fbembed\n", "fbembed", "127.0.0.1", "3050", true,
                                  true, "select L_CEN_S from S_OFFIC"},
                      ProgIniCase{"tovik", "config.ini", "[DB]\n", "", "127.0.0.1", "3050", true, true, ""},
                      ProgIniCase{"kelsa", "config.ini", "[DB]\n", "fbembed", "127.0.0.1", "3050", true, true, ""}));

// Reads three states with the same object: config.ini alone, both files, and a folder with
// neither. This also shows what a new read resets and what a failed one keeps.
TEST(ProgIniReadTest, TheCurrentGenerationWinsAndCapitalisedNamesReadTheSame)
{
    QTemporaryDir dir;
    write(dir.filePath("config.ini"), "[DB]\nPath=\\old\\radur.fdb\n[Backup]\nDir=\\old_backup\nName=yyyy\n");
    InstalledProgramIni prog("radur");
    ASSERT_TRUE(prog.read(dir.path()));
    EXPECT_TRUE(prog.olderGeneration());
    EXPECT_EQ(prog.dbPath, "\\old\\radur.fdb");
    // A leading backslash means below the program's folder, so "\old\radur.fdb" becomes the folder
    // followed by "/old/radur.fdb".
    EXPECT_EQ(prog.resolvedDbPath(), dir.path() + "/old/radur.fdb");
    EXPECT_EQ(prog.resolvedBackupDir(), dir.path() + "/old_backup");
    EXPECT_EQ(prog.backupName, "yyyy");
    EXPECT_EQ(prog.archiveDir, "\\archive"); // default
    EXPECT_EQ(prog.settingsFile(), dir.path() + "/config.ini");

    // config.ini still lies beside the new file, yet only radur.ini is read.
    write(dir.filePath("radur.ini"), "[db]\npath=/srv/radur.fdb\n[archive]\ndir=\\\\share\\arch\n");
    ASSERT_TRUE(prog.read(dir.path()));
    EXPECT_FALSE(prog.olderGeneration());
    EXPECT_EQ(prog.resolvedDbPath(), "/srv/radur.fdb");
    // The new file has no backup section, and the result is the default folder, not "\old_backup"
    // from the read before: values are not mixed between the two files.
    EXPECT_EQ(prog.resolvedBackupDir(), dir.path() + "/backup");
    EXPECT_EQ(prog.resolvedArchiveDir(), "//share/arch"); // a share is not below the folder

    QTemporaryDir empty;
    // After a failed read only folder is new. The other fields still describe the previous
    // program, so the result has to be checked before they are used.
    EXPECT_FALSE(prog.read(empty.path()));
    EXPECT_EQ(prog.folder, empty.path());
    EXPECT_EQ(prog.dbPath, "/srv/radur.fdb"); // the previous values stay
}

// Mixes valid scripts with names that differ in one respect each: too old, hidden, another
// extension, no date, a folder.
TEST(UpdateScriptsTest, ChoosesTheScriptsLaterThanTheInstalledVersionInNameOrder)
{
    QTemporaryDir dir;
    for (const char *name : {"20150110_b.sql", "20140901.sql", "20140718_a.sql", "20150110_A.sql", ".20160101.sql",
                             "20160101.txt", "notes.SQL"})
        write(dir.filePath(QLatin1String(name)), "COMMIT;\n");
    QDir(dir.path()).mkpath("20170101.sql"); // a folder is no script
    // Only the date at the start counts: "20140718_a.sql" is longer than "20140718" and would be
    // later as a plain string, but it has the same date and is left out. The extension is matched
    // in either case, so notes.SQL is taken, and its letters put it after the dates.
    EXPECT_EQ(UpdateScripts::select(dir.path(), "20140718"),
              QStringList({"20140901.sql", "20150110_A.sql", "20150110_b.sql", "notes.SQL"}));
    // Both scripts of 10.01.2015 drop out, whatever follows the date in their names.
    EXPECT_EQ(UpdateScripts::select(dir.path(), "20150110"), QStringList({"notes.SQL"}));
    // A name that does not begin with a date is not later than one.
    EXPECT_FALSE(UpdateScripts::select(dir.path(), "20100101").contains(".20160101.sql"));
}

// The launcher is looked for by the program it starts and not by its name; only when there is none
// is a new name chosen, and files of others are not overwritten.
TEST(DesktopLauncherTest, ReusesTheLauncherOfTheProgramOrTakesTheFirstFreeName)
{
    QTemporaryDir dir;
    const QString desktop = dir.filePath("Desktop");
    const QString program = dir.filePath("Radur dir/radur");
    // The space in the folder name makes the quotes in the Exec line necessary.
    QDir().mkpath(dir.filePath("Radur dir"));
    QFile(program).open(QIODevice::WriteOnly);

    QDir().mkpath(desktop);
    // This name is taken by a launcher of another program and the next one by a file that is no
    // launcher at all. Both count as taken, so the new one becomes "Банк (3).desktop".
    write(desktop + "/Банк.desktop", "[Desktop Entry]\nType=Application\nExec=/usr/bin/other\n");
    write(desktop + "/Банк (2).desktop", "unrelated text\n");
    QString error;
    const QString made = DesktopLauncher::CreateDesktopShortcut(desktop, program, "Банк", "Документы", &error);
    EXPECT_EQ(made, desktop + "/Банк (3).desktop") << error.toStdString();
    EXPECT_EQ(DesktopLauncher::ReadShortcutTarget(made), program);
    EXPECT_TRUE(QFileInfo(made).isExecutable());
    QFile f(made);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(text.contains("Exec=\"" + program + "\"\n")) << text.toStdString();
    EXPECT_TRUE(text.contains("Path=" + dir.filePath("Radur dir") + "\n"));
    EXPECT_TRUE(text.contains("Comment=Документы\n"));

    // A second run finds it, whatever its name; a hidden launcher counts as well.
    EXPECT_EQ(DesktopLauncher::CreateDesktopShortcut(desktop, program, "Банк", "Документы"), made);
    QFile::rename(made, desktop + "/.hidden.desktop");
    EXPECT_EQ(DesktopLauncher::CreateDesktopShortcut(desktop, program, "Банк", "Документы"),
              desktop + "/.hidden.desktop");
    // The two foreign files and the one launcher: the repeated calls created no fourth.
    EXPECT_EQ(QDir(desktop).entryList(QDir::Files | QDir::Hidden).size(), 3);
}

// Quotes, dollar signs, backticks and backslashes have to be escaped in an Exec line, and a
// percent sign begins a field code there. Writing and reading back must give the same path. The
// program itself need not exist, and the second round replaces the launcher file of the first.
TEST(DesktopLauncherTest, ProgramPathsWithSpecialCharactersSurviveTheExecLine)
{
    QTemporaryDir dir;
    for (const QString &name : {QStringLiteral("a \"q\" $x `y` 100% \\z"), QStringLiteral("plain")}) {
        const QString program = dir.filePath(name);
        const QString file = dir.filePath("l.desktop");
        ASSERT_TRUE(DesktopLauncher::CreateShortcut(program, file, "d", QString()));
        EXPECT_EQ(DesktopLauncher::ReadShortcutTarget(file), program);
    }
}
