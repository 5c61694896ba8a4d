/*
 * Runs the backup, restore and clear commands of the command-line program on a program folder made
 * for the test and checks exit status, output and the resulting data. The tests change the
 * database directly through SQL, run a command, then look at the files in the folder or count the
 * clients, so a success message alone does not pass. Status 0 stands for work done, 1 for a
 * refusal or failure, 2 for arguments that make no valid command.
 */
#include "fbapi/FbConnection.h"
#include "support/CliRun.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

// The connection is local to the call, so this helper keeps none open across the commands that
// follow: a database held through the embedded engine can be refused to another program.
int clients(const ProgramFolder &pf)
{
    FbConnection db;
    FbConnectParams p;
    p.database = pf.dbPath();
    db.open(p);
    return db.queryValue("select count(*) from S_KLIEN").toInt();
}

// The code goes into the SQL text as it stands, so it must not contain an apostrophe. The key
// comes from the generator, so repeated calls do not collide.
void addClient(const ProgramFolder &pf, const QString &code)
{
    pf.exec("insert into S_KLIEN (NMR, KLIEN, NAMEP) values (gen_id(entity_id, 1), '" + code + "', 'x')");
}

} // namespace

TEST(CliBackup, MakesListsAndRefusesToReplaceWithoutForce)
{
    ProgramFolder pf;
    CliResult r = runCli({"backups", "--dir", pf.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "");

    // The proposed name, in a backup folder made on the way.
    r = runCli({"--dir", pf.path(), "backup"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The digits are not known in advance, so the name is matched by pattern; the captured name
    // serves the file check and the expected list further down.
    const QRegularExpression proposed("^Резервная копия данных создана: (radur\\d{10}\\.fdb)\n$");
    const QRegularExpressionMatch m = proposed.match(r.out);
    ASSERT_TRUE(m.hasMatch()) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo(pf.filePath("backup/" + m.captured(1))).isFile());

    r = runCli({"backup", "--dir", pf.path(), "first"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Резервная копия данных создана: first.fdb\n");
    r = runCli({"backups", "--dir", pf.path()});
    // first.fdb stands ahead of the copy made before it, which fits both order by name and newest
    // first; this check does not tell the two apart.
    EXPECT_EQ(r.out, "first.fdb\n" + m.captured(1) + "\n");

    // An existing name needs --force.
    addClient(pf, "LATER");
    r = runCli({"backup", "--dir", pf.path(), "first"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("first.fdb уже существует")) << r.err.toStdString();
    r = runCli({"backup", "--dir", pf.path(), "first", "--force"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();

    // A copy's name may lead neither out of the backup folder nor into a folder below it.
    for (const char *bad : {"../outside", "sub/name", ".."}) {
        r = runCli({"backup", "--dir", pf.path(), bad});
        EXPECT_EQ(r.status, 1) << bad;
        EXPECT_TRUE(r.err.contains("Недопустимое имя")) << r.err.toStdString();
    }
    // From the backup folder, "../outside" would have landed here, in the program folder itself.
    EXPECT_FALSE(QFileInfo::exists(pf.filePath("outside.fdb")));
}

TEST(CliBackup, RestoreChecksTheCopyFirst)
{
    ProgramFolder pf;
    addClient(pf, "KEEP");
    ASSERT_EQ(runCli({"backup", "--dir", pf.path(), "copy"}).status, 0);
    // The copy holds one client and the live database now two, so a count of 1 after the restore
    // proves that the copy's data came back.
    addClient(pf, "LATER");

    CliResult r = runCli({"restore", "--dir", pf.path(), "copy"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // The former data are kept as a backup copy first, named in the output.
    const QRegularExpressionMatch restored =
        QRegularExpression("^База данных восстановлена из резервной копии copy\\.fdb\n"
                           "Прежние данные сохранены в резервной копии (radur\\d{10}_до_восстановления\\.fdb)\n$")
            .match(r.out);
    ASSERT_TRUE(restored.hasMatch()) << r.out.toStdString();
    EXPECT_TRUE(QFileInfo(pf.filePath("backup/" + restored.captured(1))).isFile());
    EXPECT_EQ(clients(pf), 1);

    // A copy of another program changes nothing.
    ASSERT_EQ(runCli({"backup", "--dir", pf.path(), "other"}).status, 0);
    {
        // Only the program id changes, so the file remains a readable database and the refusal has
        // to come from its content.
        FbConnection db;
        FbConnectParams p;
        p.database = pf.filePath("backup/other.fdb");
        db.open(p);
        db.execute("update S_OFFIC set PROGR = 'other'");
    }
    // The live database now has KEEP and NEW, the copy only KEEP: a restore that went ahead would
    // give 1 instead of 2.
    addClient(pf, "NEW");
    r = runCli({"restore", "--dir", pf.path(), "other.fdb"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "База данных другой программы\n");
    EXPECT_EQ(clients(pf), 2);

    r = runCli({"restore", "--dir", pf.path(), "missing"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "Резервная копия missing.fdb не найдена\n");
    r = runCli({"restore", "--dir", pf.path()});
    EXPECT_EQ(r.status, 2);
}

TEST(CliClear, DeletesWithoutAskingAndSaysWhat)
{
    ProgramFolder pf;
    addClient(pf, "K1");
    pf.exec("insert into RADUR (NMR, OPER, DAT_R, DATA, KLIEN, SUMMA) values (gen_id(entity_id, 1), 'kp', "
            "'2015-10-05', '2015-10-05', 'K1', 1)");
    // The word is taken in lower case here and as DOC in the last test.
    CliResult r = runCli({"clear", "--dir", pf.path(), "doc"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // First the data are kept as a backup copy (the backup folder is made for it).
    const QRegularExpressionMatch cleared =
        QRegularExpression(
            "^Прежние данные сохранены в резервной копии (radur\\d{10}_до_удаления)\\.fdb\n"
            "Документы \\(RADUR\\): 1\nЗагруженные документы банка \\(BANKB\\): 0\nВсе документы удалены\n$")
            .match(r.out);
    ASSERT_TRUE(cleared.hasMatch()) << r.out.toStdString();
    const QString safety = cleared.captured(1);
    EXPECT_TRUE(QFileInfo(pf.filePath("backup/" + safety + ".fdb")).isFile());
    EXPECT_EQ(clients(pf), 1);

    r = runCli({"--dir", pf.path(), "clear", "ALL"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    // A second one in the same hour does not replace the first.
    const QRegularExpressionMatch second =
        QRegularExpression("^Прежние данные сохранены в резервной копии (radur\\d{10}_до_удаления(_2)?\\.fdb)\n")
            .match(r.out);
    ASSERT_TRUE(second.hasMatch()) << r.out.toStdString();
    // The suffix _2 is optional in the pattern because the hour can turn between the two runs, and
    // then the digits already differ. The first capture leaves out the extension, so it is added
    // for the comparison.
    EXPECT_NE(second.captured(1), safety + ".fdb");
    EXPECT_TRUE(QFileInfo(pf.filePath("backup/" + second.captured(1))).isFile());
    EXPECT_TRUE(r.out.contains("Клиенты (S_KLIEN): 1\n")) << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith("Все документы и справочники удалены\n"));
    EXPECT_EQ(clients(pf), 0);

    r = runCli({"clear", "--dir", pf.path(), "everything"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.startsWith("Укажите DOC")) << r.err.toStdString();
}

// Without the safety copy nothing is deleted: a Russian message and the status 1.
TEST(CliClear, NothingDeletedWithoutTheSafetyCopy)
{
    ProgramFolder pf;
    addClient(pf, "K1");
    // The root is not accepted as a backup folder, which makes the copy fail before the deletion
    // starts.
    pf.writeIni({"[db]", "mode=fbembed", "[backup]", "dir=/"});
    const CliResult r = runCli({"clear", "--dir", pf.path(), "ALL"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    EXPECT_EQ(r.err, "Резервная копия текущих данных НЕ создана, данные не удалены: Неправильно указан каталог: /\n");
    EXPECT_EQ(clients(pf), 1);
}

TEST(CliService, WithoutSettingsFile)
{
    QTemporaryDir empty;
    // The missing settings file is reported ahead of anything else, even for a restore of a copy
    // that does not exist.
    for (const QStringList &args :
         {QStringList{"backups"}, QStringList{"backup"}, QStringList{"restore", "x"}, QStringList{"clear", "DOC"}}) {
        const CliResult r = runCli(QStringList{"--dir", empty.path()} + args);
        EXPECT_EQ(r.status, 1) << args.join(' ').toStdString();
        EXPECT_EQ(r.err, "radur.ini  не найден\n");
    }
}
