#include "cli/CliApp.h"
#include "support/ProgramFolder.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct CliRun {
    int rc;
    QString out, err;
};

CliRun cli(const QStringList &args)
{
    CliRun r;
    QTextStream out(&r.out), err(&r.err);
    r.rc = CliApp().run(args, out, err);
    return r;
}

} // namespace

TEST(CliCheck, ReportsOkOrTheProgramsMessage)
{
    ProgramFolder good;
    CliRun r = cli({"check", "--dir", good.path()});
    EXPECT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "OK\n");

    good.exec("update S_OFFIC set VER = '2015-10-06'");
    r = cli({"check", "--dir", good.path()});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "База данных другой версии программы\n");

    QTemporaryDir empty;
    r = cli({"check", "--dir", empty.path()});
    EXPECT_EQ(r.rc, 1);
    EXPECT_EQ(r.err, "radur.ini  не найден\n");

    r = cli({"check", "--bogus"});
    EXPECT_EQ(r.rc, 2);
    EXPECT_TRUE(r.err.contains("--bogus"));
}

TEST(CliCreateDb, MakesADatabaseTheProgramAcceptsAndRefusesAnExistingFile)
{
    ProgramFolder pf(false);
    QDir(pf.path()).mkpath("data");
    CliRun r = cli({"create-db", pf.dbPath()});
    ASSERT_EQ(r.rc, 0) << r.err.toStdString();
    EXPECT_EQ(cli({"check", "--dir", pf.path()}).rc, 0);

    r = cli({"create-db", pf.dbPath()});
    EXPECT_EQ(r.rc, 1);
    EXPECT_TRUE(r.err.startsWith("Файл уже существует")) << r.err.toStdString();
    EXPECT_EQ(cli({"check", "--dir", pf.path()}).rc, 0) << "the refused run left the database alone";
}
