// The updates of 18.12.2026 and 19.12.2026 on a database made before them: the document list's
// indexes and procedures, the directory of banks and the sent mark of the documents arrive through
// the update scripts as setup runs them (the schema then equals a new database's), and the updated
// database lists the same rows in the same order as before the update and as a new database does,
// for every combination of the filters, each row with the sent mark last and empty.

#include "SetupMedia.h"

#include "app/AppData.h"
#include "data/DatabaseCreator.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbStatement.h"
#include "setup/SetupContext.h"
#include "setup/UpdateScripts.h"

#include <QDate>
#include <QDateTime>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace SetupTestUtil;

namespace
{

FbConnectParams paramsOf(const QString &path)
{
    FbConnectParams p;
    p.database = path;
    p.embedded = true;
    p.password = AppData::DefaultDbPassword;
    return p;
}

// Clients, sub-accounts and documents that show the order and every filter: documents inserted
// out of date order, several on one date (their keys decide), some without a book date, texts
// with trailing blanks in the code, empty sub-accounts, both marks.
void fill(const QString &path)
{
    FbConnection db;
    db.open(paramsOf(path));
    for (const char *code : {"K1", "K2", "K10"})
        db.execute(QStringLiteral("insert into S_KLIEN (NMR, KLIEN, NAMEP) values (gen_id(entity_id, 1), :K, :N)"),
                   {{QStringLiteral("K"), QString::fromLatin1(code)},
                    {QStringLiteral("N"), QStringLiteral("Клиент ") + QString::fromLatin1(code)}});
    for (const char *code : {"51", "52"})
        db.execute(QStringLiteral("insert into S_SCHET (NMR, SCHET, NAMEV) values (gen_id(entity_id, 1), :S, :N)"),
                   {{QStringLiteral("S"), QString::fromLatin1(code)}, {QStringLiteral("N"), QStringLiteral("Счет")}});
    const QString clients[] = {QStringLiteral("K1"), QStringLiteral("K2"), QStringLiteral("K10"), QString()};
    const QString accounts[] = {QStringLiteral("51"), QString(), QStringLiteral("52")};
    const char *opers[] = {"kp", "dt", "kt", "dp"};
    for (int i = 0; i < 60; ++i) {
        // Days 0..9 of March 2015 in a scattered order; every seventh document has no book date.
        const QVariant date = i % 7 == 6 ? QVariant() : QVariant(QDate(2015, 3, 1).addDays((i * 7) % 10));
        db.execute(QStringLiteral("insert into RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, NAZNA, STS) "
                                  "values (gen_id(entity_id, 1), :OPER, :DAT_R, :KLIEN, :DAT_R, :DOKU, :SUMMA, "
                                  ":SCHET, :NAZNA, :STS)"),
                   {{QStringLiteral("OPER"), QString::fromLatin1(opers[i % 4])},
                    {QStringLiteral("DAT_R"), date},
                    {QStringLiteral("KLIEN"), clients[i % 4]},
                    {QStringLiteral("DOKU"), QString::number(i + 1)},
                    {QStringLiteral("SUMMA"), 100 + i},
                    {QStringLiteral("SCHET"), accounts[i % 3]},
                    {QStringLiteral("NAZNA"), QStringLiteral("Оплата %1").arg(i)},
                    {QStringLiteral("STS"), (i / 2) % 2}});
    }
    db.close();
}

struct Filter {
    QVariant from, to, client, account, mark;
};

// Every combination: no period, from a date, up to a date, both, a period ending before it
// begins; no client, one, a client padded with blanks, one without documents; no sub-account or
// one; both marks or either.
std::vector<Filter> filters()
{
    const std::pair<QVariant, QVariant> periods[] = {{QVariant(), QVariant()},
                                                     {QDate(2015, 3, 4), QVariant()},
                                                     {QVariant(), QDate(2015, 3, 5)},
                                                     {QDate(2015, 3, 3), QDate(2015, 3, 6)},
                                                     {QDate(2015, 3, 6), QDate(2015, 3, 3)}};
    const QVariant clients[] = {QVariant(), QStringLiteral("K1"), QStringLiteral("K2  "), QStringLiteral("K9")};
    const QVariant accounts[] = {QVariant(), QStringLiteral("51")};
    const QVariant marks[] = {QVariant(), 0, 1};
    std::vector<Filter> all;
    for (const auto &period : periods)
        for (const QVariant &client : clients)
            for (const QVariant &account : accounts)
                for (const QVariant &mark : marks)
                    all.push_back({period.first, period.second, client, account, mark});
    return all;
}

std::string describe(const Filter &f)
{
    return QStringLiteral("[%1 %2 %3 %4 %5]")
        .arg(f.from.toString(), f.to.toString(), f.client.toString(), f.account.toString(), f.mark.toString())
        .toStdString();
}

// Every row of the list for each filter, every column as text.
std::vector<QStringList> listed(const QString &path)
{
    FbConnection db;
    db.open(paramsOf(path));
    std::vector<QStringList> result;
    for (const Filter &f : filters()) {
        FbStatement st(db, QStringLiteral("select * from RADUR_SEL(:DF_, :DT_, :KLIEN_, :SCHET_, :STS_)"));
        st.setParam(QStringLiteral("DF_"), f.from);
        st.setParam(QStringLiteral("DT_"), f.to);
        st.setParam(QStringLiteral("KLIEN_"), f.client);
        st.setParam(QStringLiteral("SCHET_"), f.account);
        st.setParam(QStringLiteral("STS_"), f.mark);
        st.execute();
        QStringList rows;
        while (st.next()) {
            QStringList cells;
            for (int c = 0; c < st.columnCount(); ++c)
                cells << (st.isNull(c) ? QStringLiteral("<null>") : st.value(c).toString());
            rows << cells.join(QLatin1Char('|'));
        }
        result.push_back(rows);
    }
    db.close();
    return result;
}

// The indexes of the documents with their columns, the list's procedure as the database keeps it
// (line ends aside), the columns of the directory of banks and the version mark.
QString schemaOf(const QString &path)
{
    FbConnection db;
    db.open(paramsOf(path));
    QString text;
    FbStatement st(db, QStringLiteral("select trim(I.RDB$INDEX_NAME), trim(S.RDB$FIELD_NAME) from RDB$INDICES I "
                                      "join RDB$INDEX_SEGMENTS S on S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                                      "where I.RDB$RELATION_NAME = 'RADUR' and I.RDB$INDEX_NAME not starting 'RDB$' "
                                      "order by 1, S.RDB$FIELD_POSITION"));
    st.execute();
    while (st.next())
        text += st.value(0).toString() + QLatin1Char(' ') + st.value(1).toString() + QLatin1Char('\n');
    for (const char *procedure : {"RADUR_SEL", "RADUR_REF"}) {
        text += db.queryValue(QStringLiteral("select RDB$PROCEDURE_SOURCE from RDB$PROCEDURES "
                                             "where RDB$PROCEDURE_NAME = :P"),
                              {{QStringLiteral("P"), QString::fromLatin1(procedure)}})
                    .toString()
                    .trimmed()
                    .replace(QStringLiteral("\r\n"), QStringLiteral("\n")); // the update's runner sends CR LF
        text += QLatin1Char('\n');
    }
    // The sent mark of the documents: its place, type and NOT NULL flag.
    FbStatement sent(db, QStringLiteral("select R.RDB$FIELD_POSITION, F.RDB$FIELD_TYPE, R.RDB$NULL_FLAG "
                                        "from RDB$RELATION_FIELDS R "
                                        "join RDB$FIELDS F on F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                        "where R.RDB$RELATION_NAME = 'RADUR' and R.RDB$FIELD_NAME = 'DVYG'"));
    sent.execute();
    while (sent.next()) {
        text += QStringLiteral("RADUR DVYG");
        for (int c = 0; c < 3; ++c)
            text += QLatin1Char(' ') + (sent.isNull(c) ? QStringLiteral("-") : sent.value(c).toString());
    }
    // The directory of banks: its columns with their types, lengths, NOT NULL and defaults.
    FbStatement bank(db,
                     QStringLiteral("select trim(R.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, F.RDB$CHARACTER_LENGTH, "
                                    "R.RDB$NULL_FLAG, coalesce(R.RDB$DEFAULT_SOURCE, '') from RDB$RELATION_FIELDS R "
                                    "join RDB$FIELDS F on F.RDB$FIELD_NAME = R.RDB$FIELD_SOURCE "
                                    "where R.RDB$RELATION_NAME = 'S_BANK' order by R.RDB$FIELD_POSITION"));
    bank.execute();
    while (bank.next()) {
        text += QStringLiteral("\nS_BANK");
        for (int c = 0; c < 5; ++c)
            text += QLatin1Char(' ') + (bank.isNull(c) ? QStringLiteral("-") : bank.value(c).toString());
    }
    text += QStringLiteral("\nVER ") +
            db.queryValue(QStringLiteral("select VER from S_OFFIC")).toDate().toString(Qt::ISODate);
    db.close();
    return text;
}

bool update(const QString &path, QString &log)
{
    ProgressLog progress;
    const bool ok = UpdateScripts::run(sourceDir() + QStringLiteral("/database/update"), path,
                                       QStringLiteral("20151005"), AppData::DefaultDbPassword, progress);
    log = progress.lines().join(QLatin1Char('\n'));
    return ok;
}

// The rows as an updated database lists them: each with the sent mark last, empty.
std::vector<QStringList> withEmptySentMark(std::vector<QStringList> lists)
{
    for (QStringList &rows : lists)
        for (QString &row : rows)
            row += QStringLiteral("|<null>");
    return lists;
}

} // namespace

TEST(DocumentListUpdateTest, AnUpdatedDatabaseListsWhatItListedBeforeAndWhatANewOneLists)
{
    QTemporaryDir dir;
    const QString fresh = dir.filePath(QStringLiteral("fresh.fdb"));
    const QString older = dir.filePath(QStringLiteral("older.fdb"));
    {
        FbConnection db;
        DatabaseCreator::createFile(db, fresh);
    }
    {
        FbConnection db;
        DatabaseCreator::createFile(db, older);
    }
    runScriptFile(older, sourceDir() + QStringLiteral("/tests/data/radur_before_20261218.sql"));
    ASSERT_NE(schemaOf(older), schemaOf(fresh));
    fill(fresh);
    fill(older);

    // The rows as the database listed them before the update.
    const std::vector<QStringList> before = listed(older);
    const std::vector<Filter> all = filters();
    ASSERT_EQ(before.size(), all.size());
    // The fixture shows something in most combinations, and nothing where nothing fits.
    EXPECT_EQ(before[0].size(), 60);
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].client == QVariant(QStringLiteral("K2  ")) && all[i].from.isNull() && all[i].to.isNull() &&
            all[i].account.isNull() && all[i].mark.isNull()) {
            EXPECT_EQ(before[i].size(), 15) << describe(all[i]);
        }
    }
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].client == QVariant(QStringLiteral("K9")) || all[i].from == QVariant(QDate(2015, 3, 6))) {
            EXPECT_TRUE(before[i].isEmpty()) << describe(all[i]);
        }
    }

    QString log;
    ASSERT_TRUE(update(older, log)) << log.toStdString();
    EXPECT_EQ(schemaOf(older).toStdString(), schemaOf(fresh).toStdString());
    EXPECT_TRUE(
        schemaOf(older).contains(QStringLiteral("IX_RADUR_KLIEN KLIEN\nIX_RADUR_KLIEN DAT_R\nIX_RADUR_KLIEN NMR")));
    EXPECT_TRUE(schemaOf(older).contains(QStringLiteral("\nS_BANK BIK 14 9 1 ")));
    // A timestamp (type 35) that may be NULL, after the shadow columns as in a new database.
    EXPECT_TRUE(schemaOf(older).contains(QStringLiteral("RADUR DVYG 29 35 -"))) << schemaOf(older).toStdString();
    EXPECT_TRUE(schemaOf(older).endsWith(QStringLiteral("VER 2015-10-05")));
    const std::vector<QStringList> expected = withEmptySentMark(before);
    const std::vector<QStringList> after = listed(older);
    const std::vector<QStringList> made = listed(fresh);
    for (size_t i = 0; i < all.size(); ++i) {
        EXPECT_EQ(after[i], expected[i]) << describe(all[i]);
        EXPECT_EQ(made[i], expected[i]) << describe(all[i]);
    }

    // Run again (an update of an installation that has it), the scripts change nothing: a sent
    // mark written meanwhile stays.
    {
        FbConnection db;
        db.open(paramsOf(older));
        db.execute(QStringLiteral("update RADUR set DVYG = :T where DOKU = '1'"),
                   {{QStringLiteral("T"), QDateTime(QDate(2026, 12, 19), QTime(9, 30))}});
        db.close();
    }
    ASSERT_TRUE(update(older, log)) << log.toStdString();
    EXPECT_EQ(schemaOf(older).toStdString(), schemaOf(fresh).toStdString());
    const std::vector<QStringList> again = listed(older);
    EXPECT_EQ(again[0].filter(QStringLiteral("|2026-12-19T09:30:00")).size(), 1);
    for (size_t i = 0; i < all.size(); ++i) {
        QStringList rows = again[i];
        for (QString &row : rows)
            row.replace(QStringLiteral("|2026-12-19T09:30:00.000"), QStringLiteral("|<null>"))
                .replace(QStringLiteral("|2026-12-19T09:30:00"), QStringLiteral("|<null>"));
        EXPECT_EQ(rows, expected[i]) << describe(all[i]);
    }
}
