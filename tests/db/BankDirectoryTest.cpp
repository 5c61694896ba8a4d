/*
 * Loads made bank directory files into a real database and checks what is stored, looked up and
 * printed. Files are written to a temporary folder, then loaded either by a direct call of
 * LoadBankDirectory or by running the command line program on the same database. The results are
 * read back through FindBank, plain queries and the program's output. The tests build on the same
 * four banks, so a count of four after a later step means that the directory kept its size.
 */
#include "refbooks/BankDirectory.h"

#include "support/BankDirectoryFiles.h"
#include "support/CliRun.h"
#include "support/ProgramDbFixture.h"

#include <QTemporaryDir>

namespace
{

// The order here is not the BIK order, so the sorted listing in the first test cannot simply be
// the order of loading. The states differ too: one entry has a closing date, one a restriction,
// and the one made with 52 is found as treasury.
const QList<MadeBank> Banks = {
    Made("044525225", "ПАО Банк Заречье", "Москва", "30101810400000000225"),
    Made("044525000", "Отделение Заречье", "Москва", "40102810545370000003", 52),
    Made("045004001", "АО Закрытый", "Новосибирск", "30101810900000000001", 20, "", "", "2026-11-30"),
    Made("040702615", "Ставропольское отделение", "Ставрополь", "30101810907020000615", 30, "", "URRS"),
};

class BankDirectoryTest : public ProgramDbFixture
{
protected:
    // GoogleTest makes a new fixture object for each test, so two tests can both write full.xml
    // without meeting each other's file.
    QTemporaryDir tmp;

    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = tmp.filePath(name);
        // EXPECT and not ASSERT: the ASSERT macros return without a value, which does not compile
        // in a function returning QString.
        EXPECT_TRUE(WriteBytes(path, bytes));
        return path;
    }
    CliResult cli(QStringList args)
    {
        dm.db().close(); // the command opens the database itself, as a second process would
        args << "--dir" << pf.path();
        CliResult r = runCli(args);
        // The tests query dm.db() right after a command, so the connection has to be open again
        // before the result is handed back.
        dm.db().reconnect();
        return r;
    }
};

TEST_F(BankDirectoryTest, LoadsTheFullDirectoryAndListsItFromTheCommandLine)
{
    CliResult r = cli({"import-banks", file("full.xml", MadeDirectory(Banks))});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Загружено банков: 4\n");

    r = cli({"banks"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Rows come by ascending BIK under one header line. The town gains its "г. " and the closing
    // date 2026-11-30 is printed as 30.11.2026.
    EXPECT_EQ(r.out, "БИК\tНаименование\tНаселенный пункт\tКорр.счет\tСостояние\n"
                     "040702615\tСтавропольское отделение\tг. Ставрополь\t30101810907020000615\t"
                     "ограничения: URRS (ограничение участия)\n"
                     "044525000\tОтделение Заречье\tг. Москва\t40102810545370000003\tдействует\n"
                     "044525225\tПАО Банк Заречье\tг. Москва\t30101810400000000225\tдействует\n"
                     "045004001\tАО Закрытый\tг. Новосибирск\t30101810900000000001\tзакрыт с 30.11.2026\n");

    // By the beginning of the BIK, and by a part of the name in any case.
    EXPECT_EQ(cli({"banks", "0445"}).out.count('\n'), 3);
    // Two line ends are the header and one bank. "Отделение Заречье" stays out because the text
    // has to match as a whole, blank included.
    r = cli({"banks", "банк зар"});
    EXPECT_EQ(r.out.count('\n'), 2) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("044525225"));

    const std::optional<BankInfo> treasury = FindBank(dm.db(), "044525000");
    ASSERT_TRUE(treasury);
    EXPECT_TRUE(treasury->treasury);
    EXPECT_FALSE(treasury->closed());
    EXPECT_FALSE(FindBank(dm.db(), "999999999"));
    EXPECT_TRUE(BankDirectoryLoaded(dm.db()));
}

TEST_F(BankDirectoryTest, AChangeFileAddsChangesAndDeletesAndAFullOneReplacesAll)
{
    ASSERT_TRUE(LoadBankDirectory(dm.db(), file("full.xml", MadeDirectory(Banks))).ok);

    // The deletion carries nothing but its BIK; the other fields are empty.
    QList<MadeBank> changes = {
        Made("044525974", "АО Новый Банк", "Москва", "30101810145250000974", 20, "ADDD"),
        Made("044525225", "ПАО Банк Заречье", "Москва", "30101810400000000225", 20, "CHGD", "LWRS"),
        Made("045004001", "", "", "", 20, "DLTD"),
    };
    BankLoadResult r = LoadBankDirectory(dm.db(), file("changes.xml", MadeDirectory(changes, true)));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_TRUE(r.changesOnly);
    // Added and changed entries are counted together as loaded, the deletion separately. The table
    // goes 4 + 1 - 1 = 4, as the change replaces its row.
    EXPECT_EQ(r.loaded, 2);
    EXPECT_EQ(r.deleted, 1);
    EXPECT_EQ(query("select count(*) from S_BANK").toInt(), 4);
    EXPECT_EQ(FindBank(dm.db(), "044525225")->stateText(), "ограничения: LWRS (отзыв лицензии)");
    EXPECT_FALSE(FindBank(dm.db(), "045004001"));

    // The full file holds one bank, so the other three rows go, among them 044525974 from the
    // change file. The LWRS restriction goes as well, since this file does not repeat it.
    r = LoadBankDirectory(dm.db(), file("full2.xml", MadeDirectory({Banks[0]})));
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(query("select count(*) from S_BANK").toInt(), 1);
    EXPECT_EQ(FindBank(dm.db(), "044525225")->stateText(), "действует");
}

// A file that fails anywhere, even after many good entries, leaves the directory as it was.
TEST_F(BankDirectoryTest, ABadFileChangesNothingAndSaysWhy)
{
    ASSERT_TRUE(LoadBankDirectory(dm.db(), file("full.xml", MadeDirectory(Banks))).ok);

    // The codes run from 044500000 to 044500499 and leave out 044525225, so finding that bank
    // afterwards proves that the old rows survived.
    QList<MadeBank> many;
    for (int i = 0; i < 500; ++i)
        many << Made(QStringLiteral("0445%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Банк %1").arg(i));
    const QByteArray full = MadeDirectory(many);
    const QString cut = file("cut.xml", full.left(full.size() * 2 / 3));

    CliResult r = cli({"import-banks", cut});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.out.isEmpty());
    EXPECT_TRUE(r.err.startsWith("Справочник БИК не загружен: файл " + cut + ", строка ")) << r.err.toStdString();
    EXPECT_TRUE(r.err.contains("файл обрывается")) << r.err.toStdString();
    EXPECT_EQ(query("select count(*) from S_BANK").toInt(), 4);
    EXPECT_TRUE(FindBank(dm.db(), "044525225"));

    r = cli({"import-banks", tmp.filePath("none.xml")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("none.xml")) << r.err.toStdString();

    // A missing argument gives status 2, a failed load status 1. cli() still appends --dir and its
    // path, which must not be taken for the file name.
    r = cli({"import-banks"});
    EXPECT_EQ(r.status, 2);
    EXPECT_TRUE(r.err.contains("Не указан файл справочника")) << r.err.toStdString();
    EXPECT_EQ(query("select count(*) from S_BANK").toInt(), 4);
}

// A database the update has not reached lacks the table: said in Russian, naming it.
TEST_F(BankDirectoryTest, ADatabaseWithoutTheDirectorySaysItIsNotUpdated)
{
    // The drop goes through the test's own connection, which cli() closes before the command opens
    // the database.
    dm.db().executeImmediate(QStringLiteral("drop table S_BANK"));
    const CliResult r = cli({"banks"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "База данных не обновлена для этой версии программы (обновите ее программой установки)\n");
}

} // namespace
