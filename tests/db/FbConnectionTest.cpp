// Attaching, creating and closing real embedded databases; parameters and value round trips.

#include "FbDbFixture.h"

#include "fbapi/FbClient.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "fbapi/FbStatement.h"
#include "fbapi/FbTransaction.h"
#include "ground/Value.h"

#include <QDate>
#include <QDateTime>

#include <gtest/gtest.h>

// Runs the connection wrapper against a real embedded Firebird database, which the fixture creates
// anew for each test and holds open as db. The tests create their own tables through db, push
// values in as named parameters and compare what the engine hands back. Where visibility or stored
// bytes matter, a second attachment opened with the same params() looks at the data independently.
// Changes made through db.execute are committed at once, so that attachment can read them, while
// work under an explicit transaction stays hidden from it until commit.
TEST_F(FbDbFixture, CreateAttachClose)
{
    EXPECT_TRUE(db.isOpen());
    EXPECT_EQ(db.databaseName(), path);
    // The system column is a padded CHAR, hence the trim before comparing.
    EXPECT_EQ(db.queryValue("select rdb$character_set_name from rdb$database").toString().trimmed(), "WIN1251");
    EXPECT_EQ(db.queryValue("select mon$sql_dialect from mon$database").toInt(), 3);
    db.close();
    EXPECT_FALSE(db.isOpen());
    db.close(); // twice is harmless
    EXPECT_THROW(db.queryValue("select 1 from rdb$database"), FbError);
    db.open(params());
    EXPECT_EQ(db.queryValue("select 1 from rdb$database").toInt(), 1);
    EXPECT_FALSE(FbClient::libraryPath().isEmpty());
    EXPECT_TRUE(FbClient::bundledLibraryPath().endsWith("/fb/libfbclient.so.2"));
}

TEST_F(FbDbFixture, NamedParametersRepeatedCaseInsensitiveAndNotInLiterals)
{
    // The colon names inside the string literal, the quoted alias and both comments must not count
    // as parameters. The \n ends the -- comment, so the text after it is live SQL again. With A =
    // 10 and B = 1 the first column is 10 + 1 + 10 = 21, and the where clause reuses B.
    FbStatement st(db, "select cast(:a as integer) + cast(:B as integer) + cast(:A as integer), ':X' as \":Y\" from "
                       "rdb$database where :b = 1 -- :C\n"
                       " /* :D */ and 1 = 1");
    // Names come back upper-cased, without repeats, in order of first appearance.
    EXPECT_EQ(st.paramNames(), QStringList({"A", "B"}));
    EXPECT_FALSE(st.hasParam("X"));
    EXPECT_FALSE(st.hasParam("C"));
    EXPECT_FALSE(st.hasParam("D"));
    st.setParam("a", 10);
    st.setParam("b", 1);
    EXPECT_THROW(st.setParam("X", 1), FbError);
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value(0).toLongLong(), 21);
    // The alias itself starts with a colon, so the lookup name does too.
    EXPECT_EQ(st.value(":Y").toString(), ":X");
    EXPECT_FALSE(st.next());
}

TEST_F(FbDbFixture, ValuesRoundTrip)
{
    db.executeImmediate("create table T (ID integer not null primary key, S smallint, I integer, B bigint, "
                        "M numeric(15,2), M4 numeric(18,4), N1 decimal(9,1), F float, D double precision, "
                        "DT date, TM time, TS timestamp, BO boolean, C char(5), V varchar(50), "
                        "TB blob sub_type text, BB blob sub_type binary, O varchar(10) character set octets)");
    // The milliseconds are there to show that fractions of a second survive the trip.
    const QDateTime ts(QDate(2015, 10, 5), QTime(23, 59, 58, 987));
    // The explicit length is needed because the first byte is zero: without it the array would end
    // before it began.
    const QByteArray bin("\x00\x01\xff\x80", 4);
    const QString longText = QString(40000, QChar(0x0416)); // longer than any VARCHAR
    db.execute("insert into T values (1, :S, :I, :B, :M, :M4, :N1, :F, :D, :DT, :TM, :TS, :BO, :C, :V, :TB, :BB, :O)",
               {{"S", -32768},
                {"I", 2147483647},
                {"B", Q_INT64_C(-9223372036854775807)},
                {"M", value::of(Money(9999999999999))},
                {"M4", 1.2345},
                {"N1", value::of(Money(-150))},
                {"F", 1.5},
                {"D", 0.1},
                {"DT", QDate(1858, 11, 17)},
                {"TM", QTime(12, 34, 56, 789)},
                {"TS", ts},
                {"BO", true},
                {"C", "ab"},
                {"V", "Проверка ёЁ №"},
                {"TB", longText},
                {"BB", bin},
                {"O", bin}});
    db.execute("insert into T (ID) values (2)");

    FbStatement st(db, "select * from T order by ID");
    st.execute();
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value("S"), QVariant(-32768));
    EXPECT_EQ(st.value("I"), QVariant(2147483647));
    EXPECT_EQ(st.value("B"), QVariant(qlonglong(Q_INT64_C(-9223372036854775807))));
    EXPECT_EQ(st.value("M").value<Money>(), Money(9999999999999));
    // M4 is held as a scaled integer, 12345 with four decimals, so converting back to double is
    // compared with a small tolerance.
    EXPECT_DOUBLE_EQ(st.value("M4").toDouble(), 1.2345);
    EXPECT_EQ(st.value("N1").value<Money>(), Money(-150));
    EXPECT_EQ(st.value("F").toDouble(), 1.5);
    EXPECT_EQ(st.value("D").toDouble(), 0.1);
    EXPECT_EQ(st.value("DT").toDate(), QDate(1858, 11, 17));
    EXPECT_EQ(st.value("TM").toTime(), QTime(12, 34, 56, 789));
    EXPECT_EQ(st.value("TS").toDateTime(), ts);
    EXPECT_EQ(st.value("BO"), QVariant(true));
    EXPECT_EQ(st.value("C").toString(), "ab   "); // CHAR keeps its padding
    EXPECT_EQ(st.value("V").toString(), "Проверка ёЁ №");
    EXPECT_EQ(st.value("TB").toString(), longText);
    EXPECT_EQ(st.value("BB").toByteArray(), bin);
    EXPECT_EQ(st.value("O").toByteArray(), bin);
    EXPECT_EQ(st.column(st.columnIndex("M")).type, FbColumn::Numeric);
    // The scale is a power of ten: -2 means two digits after the point.
    EXPECT_EQ(st.column(st.columnIndex("M")).scale, -2);
    EXPECT_EQ(st.column(st.columnIndex("TB")).type, FbColumn::TextBlob);
    EXPECT_EQ(st.columnName(0), "ID");

    ASSERT_TRUE(st.next());
    // Starts at 1 because ID is the one column row 2 was given; the rest are null and must come
    // back as invalid variants.
    for (int i = 1; i < st.columnCount(); ++i)
        EXPECT_FALSE(st.value(i).isValid()) << st.columnName(i).toStdString();
    EXPECT_FALSE(st.next());
    EXPECT_FALSE(st.value(0).isValid()); // no current row
}

TEST_F(FbDbFixture, MoneyIsExact)
{
    db.executeImmediate("create table M (K integer, A numeric(15,2))");
    // Amounts in kopecks, from zero and single units up to 15 digits, the declared precision of
    // the column. Their sum is 1000000039, as the two huge values nearly cancel out.
    const qint64 cases[] = {999999999, -1, 29, 0, 1, 10, 100000000000000, -99999999999999};
    int k = 0;
    for (qint64 kop : cases)
        db.execute("insert into M values (:K, :A)", {{"K", ++k}, {"A", value::of(Money(kop))}});
    // The window sum repeats the grand total on each row, and ordering by K returns rows in the
    // order of the array, which the loop below relies on.
    FbStatement st(db, "select A, A + cast(:X as numeric(15,2)) as B, sum(A) over () as S from M order by K");
    st.setParam("X", value::of(Money(1)));
    st.execute();
    qint64 sum = 0;
    for (qint64 kop : cases)
        sum += kop;
    for (qint64 kop : cases) {
        ASSERT_TRUE(st.next());
        EXPECT_EQ(st.value("A").value<Money>().kopecks, kop);
        EXPECT_EQ(st.value("B").value<Money>().kopecks, kop + 1);
        EXPECT_EQ(st.value("S").value<Money>().kopecks, sum);
    }
    // Money into a NUMERIC parameter, compared in the engine: no rounding on the way.
    EXPECT_EQ(db.queryValue("select count(*) from M where A = :A", {{"A", value::of(Money(29))}}).toInt(), 1);
    // The inner cast gives the parameter its type, and the engine then writes the text, so the
    // check doesn't depend on the client's own conversion back to Money.
    EXPECT_EQ(db.queryValue("select cast(cast(:A as numeric(15,2)) as varchar(30)) from rdb$database",
                            {{"A", value::of(Money(-1))}})
                  .toString(),
              "-0.01");
}

TEST_F(FbDbFixture, Win1251TextAndEmptyString)
{
    db.executeImmediate("create table X (K integer, V varchar(20))");
    db.execute("insert into X values (1, :V)", {{"V", "Ёжик"}});
    // An empty but non-null string, as opposed to the invalid variant in the next row, which is
    // stored as NULL.
    db.execute("insert into X values (2, :V)", {{"V", QString("")}});
    db.execute("insert into X values (3, :V)", {{"V", QVariant()}});

    // A second attachment reads the stored bytes: one byte per letter in Windows-1251.
    FbConnection other;
    other.open(params());
    // Four letters take four bytes; in UTF-8 the same word would take eight.
    EXPECT_EQ(other.queryValue("select octet_length(V) from X where K = 1").toInt(), 4);
    EXPECT_EQ(other.queryValue("select V from X where K = 1").toString(), "Ёжик");
    // Differs from the stored word in the case of its first letter, so the comparison finds
    // nothing.
    EXPECT_EQ(other.queryValue("select count(*) from X where V = :V", {{"V", "ёжик"}}).toInt(), 0);
    EXPECT_EQ(other.queryValue("select V from X where K = 2"), QVariant(QString("")));
    EXPECT_FALSE(other.queryValue("select V from X where K = 2").isNull());
    EXPECT_FALSE(other.queryValue("select V from X where K = 3").isValid());
    // Matches row 2 alone, since comparing NULL with '' is never true.
    EXPECT_EQ(other.queryValue("select count(*) from X where V = ''").toInt(), 1);
}

TEST_F(FbDbFixture, StatementsSurviveReconnectAndConnectionEnd)
{
    db.executeImmediate("create table R (K integer)");
    db.execute("insert into R values (1)");
    FbStatement st(db, "select K from R where K = :K");
    st.setParam("K", 1);
    // The statement was prepared on the attachment that ends here, so its handle can't be carried
    // over; its text and parameter value can.
    db.reconnect();
    EXPECT_TRUE(db.isOpen());
    EXPECT_FALSE(st.isPrepared());
    st.execute(); // prepares again, the parameter value kept
    ASSERT_TRUE(st.next());
    EXPECT_EQ(st.value("K").toInt(), 1);
    EXPECT_FALSE(st.isNull(0));
    db.close();
    EXPECT_THROW(st.execute(), FbError);
}

TEST_F(FbDbFixture, ManualTransactionAndAutoCommit)
{
    db.executeImmediate("create table A (K integer)");
    FbConnection other;
    other.open(params());

    FbTransaction tr(db, FbTransaction::Write);
    FbStatement ins(db);
    // Set before prepare, so the statement belongs to tr and not to the connection's own
    // transactions.
    ins.setTransaction(&tr);
    ins.prepare("insert into A values (:K)");
    for (int k = 1; k <= 3; ++k) {
        ins.setParam("K", k);
        ins.execute();
        EXPECT_EQ(ins.rowsAffected(), 1);
    }
    EXPECT_EQ(other.queryValue("select count(*) from A").toInt(), 0); // not yet committed
    tr.commit();
    EXPECT_EQ(other.queryValue("select count(*) from A").toInt(), 3);
    tr.start();
    // The statement is reused after the commit without another prepare.
    ins.setParam("K", 4);
    ins.execute();
    tr.rollback();
    // Still 3: the row with K = 4 went with the rollback.
    EXPECT_EQ(other.queryValue("select count(*) from A").toInt(), 3);

    // The connection's own statements commit each change at once.
    EXPECT_EQ(db.execute("delete from A where K > :K", {{"K", 1}}), 2);
    // The delete above has already ended its transaction. It removed 2 and 3, leaving the single
    // row K = 1 for the checks below.
    EXPECT_FALSE(db.writeTransaction().isActive());
    EXPECT_EQ(other.queryValue("select count(*) from A").toInt(), 1);
    EXPECT_TRUE(db.queryRow("select K from A").value("K") == 1);
    // A query that finds no row yields an empty result instead of an error.
    EXPECT_TRUE(db.queryRow("select K from A where K = 99").isEmpty());
}
