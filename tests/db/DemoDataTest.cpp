// The demo data script on a database made by the program's own creation scripts, and
// `radur-cli create-db --demo`.

#include "support/CliRun.h"
#include "data/DatabaseCreator.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "fbapi/FbStatement.h"
#include "ground/Value.h"
#include "refbooks/Checksums.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextStream>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// One demo database for the whole suite: making it takes seconds, and no test changes it.
class DemoData : public ::testing::Test
{
protected:
    // Creates the empty database over one connection, closes it, and then loads the demo rows by
    // the same parameters. The path is kept in `params` for the connection that each test opens.
    static void SetUpTestSuite()
    {
        dir = std::make_unique<QTemporaryDir>();
        ASSERT_TRUE(dir->isValid());
        params.database = dir->filePath(QStringLiteral("demo.fdb"));
        params.embedded = true;
        FbConnection creator;
        DatabaseCreator::create(creator, params);
        creator.close();
        DatabaseCreator::loadDemo(params);
    }
    // Destroying the QTemporaryDir also deletes the database file.
    static void TearDownTestSuite() { dir.reset(); }

    // A new connection for each test, to the one shared file.
    void SetUp() override { db.open(params); }

    int count(const QString &sql) { return db.queryValue(sql).toInt(); }

    // Every row of a query as column name -> value.
    QList<QVariantMap> rows(const QString &sql)
    {
        QList<QVariantMap> result;
        FbStatement st(db, sql);
        st.execute();
        while (st.next()) {
            QVariantMap row;
            for (int i = 0; i < st.columnCount(); ++i)
                row.insert(st.columnName(i), st.value(i));
            result << row;
        }
        return result;
    }

    // Static because the suite makes it once for all tests; a pointer so that it can be created
    // and destroyed at the suite's start and end.
    static inline std::unique_ptr<QTemporaryDir> dir;
    static inline FbConnectParams params;
    FbConnection db;
};

TEST_F(DemoData, FillsEveryBookAndEveryKindOfDocument)
{
    EXPECT_EQ(count("select count(*) from S_KLIEN"), 8);
    EXPECT_EQ(count("select count(*) from S_SCHET"), 5);
    EXPECT_EQ(count("select count(*) from S_NAZNA"), 6);
    EXPECT_GE(count("select count(*) from S_KBK"), 3);
    EXPECT_GE(count("select count(*) from S_OKATO"), 2);
    EXPECT_EQ(count("select count(*) from BANKB"), 0) << "the register of loaded documents starts empty";

    for (const char *oper : {"kp", "dp", "kt", "dt"})
        EXPECT_GE(count(QStringLiteral("select count(*) from RADUR where OPER = '%1'").arg(oper)), 3) << oper;
    const int documents = count("select count(*) from RADUR");
    EXPECT_GE(documents, 25);
    // Equal to the total, so there is no document with any other operation code.
    EXPECT_EQ(count("select count(*) from RADUR where OPER in ('kp', 'dp', 'kt', 'dt')"), documents);
    EXPECT_EQ(count("select count(*) from RADUR where extract(year from DAT_R) = 2015 and "
                    "extract(year from DATA) = 2015"),
              documents);
    // The documents fall into two different months.
    EXPECT_EQ(count("select count(distinct extract(month from DAT_R)) from RADUR"), 2);

    // Keys all come from the one generator, so none repeats across the tables.
    const int keys = count("select count(distinct NMR) from (select NMR from RADUR union all select NMR from S_KLIEN "
                           "union all select NMR from S_SCHET union all select NMR from S_NAZNA "
                           "union all select NMR from S_KBK union all select NMR from S_OKATO)");
    // "union all" keeps repeated keys while "distinct" drops them, so the two sides agree only if
    // no key occurs twice. 8, 5 and 6 are the clients, accounts and purposes counted above.
    EXPECT_EQ(keys,
              documents + 8 + 5 + 6 + count("select count(*) from S_KBK") + count("select count(*) from S_OKATO"));
    // A step of 0 reads the generator without moving it. If it stood below the number of keys, the
    // next new rows could get keys already in use.
    EXPECT_GE(count("select gen_id(entity_id, 0) from rdb$database"), keys);
}

TEST_F(DemoData, OrganisationCardIsCompleteAndKeepsTheProgramIdentity)
{
    const QVariantMap o = db.queryRow("select * from S_OFFIC");
    EXPECT_EQ(count("select count(*) from S_OFFIC"), 1);
    EXPECT_EQ(o.value("PROGR").toString(), "radur");
    EXPECT_EQ(o.value("VER").toDate(), QDate(2015, 10, 5));
    // Two digits, a dot and two digits, as in "51.01".
    EXPECT_TRUE(QRegularExpression("^\\d\\d\\.\\d\\d$").match(o.value("SCHET").toString()).hasMatch());
    for (const char *col :
         {"NAMEP", "PLATE", "INN", "KPP", "R_SCH", "RADUR", "BIK", "K_SCH", "RUK_DOL", "RUK_FIO", "GLB_FIO", "BUH_FIO"})
        EXPECT_FALSE(o.value(col).toString().trimmed().isEmpty()) << col;
    EXPECT_GT(o.value("SALDO").value<Money>().kopecks, 0);
    EXPECT_EQ(o.value("KORSC").toInt(), 0);
    // The balance stays positive over the whole period.
    const QVariantMap saldo = db.queryRow("select * from PR_SALDO(null, null)");
    EXPECT_GT(saldo.value("SALDO_T").value<Money>().kopecks, 0);
}

TEST_F(DemoData, RequisitesPassTheChecksums)
{
    // Nine characters: four digits, two digits or capital letters, three digits.
    const QRegularExpression kpp("^\\d{4}[0-9A-Z]{2}\\d{3}$");
    QList<QVariantMap> parties = rows("select KLIEN, INN, KPP, R_SCH, BIK, K_SCH from S_KLIEN");
    ASSERT_FALSE(parties.isEmpty());
    // The organisation's own row is added with the same column names, so the loop checks it by the
    // same rules as the clients.
    parties << db.queryRow("select 'S_OFFIC' as KLIEN, INN, KPP, R_SCH, BIK, K_SCH from S_OFFIC");
    for (const QVariantMap &p : parties) {
        const std::string who = p.value("KLIEN").toString().toStdString();
        const QString inn = p.value("INN").toString();
        const QString bik = p.value("BIK").toString();
        const QString corr = p.value("K_SCH").toString();
        EXPECT_TRUE(InnValid(inn)) << who;
        EXPECT_TRUE(BikValid(bik)) << who;
        // The check digit of an account depends on the bank's BIK, so the two can be checked only
        // together.
        EXPECT_TRUE(AccountMatchesBik(p.value("R_SCH").toString(), bik)) << who;
        // An empty correspondent account is accepted for a BIK ending in 000 or 001 and for no
        // other.
        if (corr.isEmpty()) {
            EXPECT_TRUE(bik.endsWith("000") || bik.endsWith("001")) << who << ": only the Bank of Russia has none";
        } else {
            // A correspondent account is held at the central bank, and its check digit is worked
            // out differently from that of a client's account.
            EXPECT_TRUE(AccountMatchesBik(corr, bik, AccountPlace::CentralBank)) << who;
        }
        // The combined check that gives warnings has to agree with the single checks above.
        EXPECT_TRUE(RequisiteWarnings(inn, bik, p.value("R_SCH").toString(), corr).isEmpty()) << who;
        // a person (12-digit INN) has no KPP; an organisation has one
        if (inn.size() == 12) {
            EXPECT_TRUE(p.value("KPP").toString().isEmpty()) << who;
        } else {
            EXPECT_TRUE(kpp.match(p.value("KPP").toString()).hasMatch()) << who;
        }
    }
    // Makes sure that the branch for a 12-digit INN was really taken, and the next line does the
    // same for the empty correspondent account.
    EXPECT_GE(count("select count(*) from S_KLIEN where char_length(INN) = 12"), 1) << "a person among the clients";
    EXPECT_GE(count("select count(*) from S_KLIEN where K_SCH = ''"), 1) << "a client at the treasury";
}

TEST_F(DemoData, DocumentsReferToTheBooksOnTheirSide)
{
    // A client is required in each document, while the sub-account checked next may be empty.
    EXPECT_EQ(count("select count(*) from RADUR R where not exists (select 1 from S_KLIEN K where K.KLIEN = R.KLIEN)"),
              0);
    EXPECT_EQ(count("select count(*) from RADUR R where R.SCHET <> '' and "
                    "not exists (select 1 from S_SCHET S where S.SCHET = R.SCHET)"),
              0);
    // A document uses book entries that the pick lists of its side offer: debit documents ("d")
    // entries marked "" or "+", credit documents ("k") "" or "-", never a switched-off one.
    EXPECT_EQ(count("select count(*) from RADUR R join S_KLIEN K on K.KLIEN = R.KLIEN where K.STS = '#' or "
                    "(R.OPER starting with 'd' and K.STS = '-') or (R.OPER starting with 'k' and K.STS = '+')"),
              0);
    // The same rule for the sub-accounts; documents without one drop out of the join.
    EXPECT_EQ(count("select count(*) from RADUR R join S_SCHET S on S.SCHET = R.SCHET where S.STS = '#' or "
                    "(R.OPER starting with 'd' and S.STS = '-') or (R.OPER starting with 'k' and S.STS = '+')"),
              0);

    // Payments to the budget carry their fields, with codes from the books and code lists.
    const QList<QVariantMap> budget = rows("select * from RADUR where KBK <> ''");
    // Guards the loop below, which would pass without checking anything if no document had a KBK.
    EXPECT_GE(budget.size(), 3);
    for (const QVariantMap &d : budget) {
        const std::string doc = d.value("DOKU").toString().toStdString();
        EXPECT_EQ(d.value("OPER").toString(), "kp") << doc;
        for (const char *col : {"STT", "OKATO", "OSNPL", "NPER", "NDOK", "TYPPL", "UIN"})
            EXPECT_FALSE(d.value(col).toString().isEmpty()) << doc << " " << col;
        // Counts the book rows that match one field of the current document. The value goes in as
        // parameter :V, and the expected 1 means that the code exists and isn't repeated.
        const auto found = [&](const QString &sql, const char *column) {
            return db.queryValue(sql, {{"V", d.value(column)}}).toInt();
        };
        EXPECT_EQ(found("select count(*) from S_KBK where KBK = :V", "KBK"), 1) << doc;
        // The document's OKATO field is looked up in the OKTMO column of the book, not in one of
        // its own name.
        EXPECT_EQ(found("select count(*) from S_OKATO where OKTMO = :V", "OKATO"), 1) << doc;
        // T picks the code list within S_STT: "S" for STT, "O" for OSNPL and "T" for TYPPL.
        EXPECT_EQ(found("select count(*) from S_STT where T = 'S' and STT = :V", "STT"), 1) << doc;
        EXPECT_EQ(found("select count(*) from S_STT where T = 'O' and STT = :V", "OSNPL"), 1) << doc;
        EXPECT_EQ(found("select count(*) from S_STT where T = 'T' and STT = :V", "TYPPL"), 1) << doc;
    }
    // The reverse of the loop: documents of the other kinds must have these budget fields empty.
    EXPECT_EQ(count("select count(*) from RADUR where OPER <> 'kp' and (KBK <> '' or STT <> '' or OSNPL <> '')"), 0);
}

TEST_F(DemoData, LoadingItAgainIsRefusedAndChangesNothing)
{
    const int documents = count("select count(*) from RADUR");
    const QString name = db.queryValue("select NAMEP from S_OFFIC").toString();
    // A mark that shows whether the refused script left anything behind: if its change of the name
    // were kept, "changed" would be gone.
    db.execute("update S_OFFIC set NAMEP = 'changed'");
    EXPECT_THROW(DatabaseCreator::loadDemo(params), FbError);
    // Reconnects so that the checks read what is stored in the database after the failed load.
    db.close();
    db.open(params);
    EXPECT_EQ(count("select count(*) from RADUR"), documents);
    EXPECT_EQ(db.queryValue("select NAMEP from S_OFFIC").toString(), "changed") << "the whole script was rolled back";
    // Puts the name back, because the other tests of the suite use the same database.
    db.execute("update S_OFFIC set NAMEP = :N", {{"N", name}});
}

// Sets just the path; the other parameters keep their defaults.
FbConnectParams embedded(const QString &path)
{
    FbConnectParams p;
    p.database = path;
    return p;
}

TEST(CliCreateDb, DemoFlagFillsTheNewDatabaseAndAnExistingFileIsRefused)
{
    // Has its own folder, apart from the suite's database, since the command must create the file
    // itself.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("radur.fdb");

    CliResult r = runCli({"create-db", "--demo", path});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(path)) << r.out.toStdString();
    int documents = 0;
    {
        // The block closes this connection before the command runs again on the same file.
        FbConnection db;
        db.open(embedded(path));
        documents = db.queryValue("select count(*) from RADUR").toInt();
        EXPECT_GE(documents, 25);
        EXPECT_EQ(db.queryValue("select count(*) from S_KLIEN").toInt(), 8);
    }

    // The same command again, now with the file in place: it must fail, leave the file there and
    // add no second set of documents.
    r = runCli({"create-db", "--demo", path});
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.err.contains(QStringLiteral("Файл уже существует"))) << r.err.toStdString();
    ASSERT_TRUE(QFileInfo::exists(path)) << "a refused run must not remove the existing database";
    {
        FbConnection db;
        db.open(embedded(path));
        // Compared with the count from the first run, so both an emptied and a doubly filled
        // database would be noticed.
        EXPECT_EQ(db.queryValue("select count(*) from RADUR").toInt(), documents);
    }

    // Without the flag the database stays empty; an unknown option is a usage error.
    const QString empty = dir.filePath("empty.fdb");
    r = runCli({"create-db", empty});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    {
        FbConnection db;
        db.open(embedded(empty));
        EXPECT_EQ(db.queryValue("select count(*) from RADUR").toInt(), 0);
        EXPECT_EQ(db.queryValue("select count(*) from S_KLIEN").toInt(), 0);
    }
    // One letter more than the real option. It has to be rejected before any work is done, so
    // status 2 comes with no x.fdb on disk.
    r = runCli({"create-db", "--demos", dir.filePath("x.fdb")});
    EXPECT_EQ(r.status, 2);
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("x.fdb")));
}

} // namespace
