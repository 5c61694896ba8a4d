// The document rules on a real database: copy and numbering, moves within a book date, the mark,
// the totals, the lock that keeps two users from writing over each other, and radur-cli
// documents against rows inserted with SQL.

#include "app/AppData.h"
#include "data/ProgramDatasets.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentList.h"
#include "documents/DocumentLock.h"
#include "documents/DocumentTotals.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "fbapi/FbStatement.h"
#include "ground/Value.h"
#include "support/CliRun.h"
#include "support/ProgramDbFixture.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

namespace
{

// Two consecutive book dates and a later working date, all in 2015. New and copied documents take
// the working date, so the tests can tell it from the source row's dates, while the yearly
// numbering still looks at the same year.
const QDate kDay1(2015, 10, 5);
const QDate kDay2(2015, 10, 6);
const QDate kWorkDate(2015, 10, 20);

// The tests share one dataset, data.qRADUR. Rows go straight into the database with add(), then
// list() opens the dataset over them, and column() reads what it holds. A row added after list()
// is not in the dataset until list() runs again.
class Documents : public ProgramDbFixture
{
protected:
    // A reference to the fixture's own dm, not a second program object: both names work on the
    // same connection.
    AppData &vdm = dm;

    // A document inserted directly with SQL; returns its key.
    int add(const QString &oper, const QDate &datR, const QString &doku, qint64 kopecks, const QVariantMap &more = {})
    {
        // The key is taken before the insert, so it can be returned to the caller without reading
        // the row back.
        const int key = vdm.NewKey();
        // DATA starts out equal to DAT_R. A test that needs them to differ, or needs DATA null,
        // passes its own DATA in the extra columns.
        QVariantMap p{{"NMR", key},   {"OPER", oper}, {"DAT_R", datR},
                      {"DATA", datR}, {"DOKU", doku}, {"SUMMA", value::of(Money(kopecks))}};
        // QVariantMap::insert replaces the value of an existing key, so the extra columns can
        // override the defaults above as well as add to them.
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            p.insert(it.key(), it.value());
        // Each parameter carries its column's name, and both lists are built from the same sorted
        // keys, so names and values stay paired. Without extras the statement reads "insert into
        // RADUR (DATA, DAT_R, DOKU, NMR, OPER, SUMMA) values (:DATA, :DAT_R, ...)".
        const QStringList cols = p.keys();
        QStringList params;
        for (const QString &c : cols)
            params << ":" + c;
        vdm.db().execute("insert into RADUR (" + cols.join(", ") + ") values (" + params.join(", ") + ")", p);
        return key;
    }
    void addClient(const QString &code)
    {
        // One parameter fills two columns, so the client's NAMEP equals its code.
        vdm.db().execute("insert into S_KLIEN (NMR, KLIEN, NAMEP) values (gen_id(entity_id, 1), :K, :K)",
                         {{"K", code}});
    }
    QVariant db(const QString &sql, const QVariantMap &p = {}) { return vdm.db().queryValue(sql, p); }

    // Opens the list again on the same dataset object. A reference taken from an earlier call
    // therefore stays usable and shows the new rows, which the tests rely on when they call list()
    // without taking its result. The default filter restricts nothing.
    Dataset &list(const DocumentFilter &f = DocumentFilter())
    {
        OpenDocumentList(data.qRADUR, f);
        return data.qRADUR;
    }
    QStringList column(const QString &field)
    {
        // Rows are read by index, not by moving the cursor, so a test can check the order first
        // and the current row after it. A null value comes out as an empty string.
        QStringList out;
        Dataset &q = data.qRADUR;
        for (int i = 0; i < q.recordCount(); ++i)
            out << q.valueAt(i, q.fieldIndex(field)).toString();
        return out;
    }
};

TEST_F(Documents, ListOpensOnTheLastRowInBookOrder)
{
    EXPECT_EQ(list().recordCount(), 0);
    // With no rows there is no current row, which the dataset reports as -1.
    EXPECT_EQ(data.qRADUR.recNo(), -1);
    // The later day goes in first, so insertion order and book order differ. Within kDay1, "kt" is
    // entered before "dt" and stays before it: rows of one day are not sorted by the OPER code.
    add("kp", kDay2, "3", 100);
    add("kt", kDay1, "1", 100);
    add("dt", kDay1, "2", 100);
    Dataset &q = list();
    EXPECT_EQ(column("DOKU"), (QStringList{"1", "2", "3"}));
    EXPECT_EQ(q.recNo(), 2);
}

// The list copies numbers and dates from the engine's buffer as integers and computes the display
// fields of a row only when it is read: every value must still come out exact, in any order.
TEST_F(Documents, ListValuesAreExactAndDisplayFieldsFollowTheRowsWhenRead)
{
    // 9999999999 kopecks does not fit in 32 bits, so a narrowed copy of the amount would show up
    // below as something other than 99999999-99.
    add("dt", QDate(1850, 3, 1), "1", 9999999999, {{"DATA", QVariant()}, {"STS", 1}});
    add("kp", QDate(2015, 10, 5), "2", 1, {{"SCHET", QVariant()}, {"DDOK", QDate(2015, 1, 31)}});
    add("kt", QDate(2015, 10, 6), "3", 0, {{"UIN", "123456789012"}});
    Dataset &q = list();
    // Read from the last row up, the display fields computed as each row is read.
    const auto text = [&q](int row, const char *field) { return q.valueAt(row, q.fieldIndex(field)).toString(); };
    // A zero amount shows as a single space, not as "0-00".
    EXPECT_EQ(text(2, "KT_G"), " ");
    EXPECT_EQ(text(2, "UIN2_G"), "12");
    EXPECT_EQ(text(0, "DAT_R_G"), "01.03.50");
    EXPECT_EQ(q.valueAt(0, q.fieldIndex("DAT_R")).toDate(), QDate(1850, 3, 1)) << "a day before the engine's day 0";
    // A null DATA leaves a blank date pattern before the comma. The number is right-aligned to 8
    // characters: "1" gets seven spaces in front.
    EXPECT_EQ(text(0, "DOK_G"), "    .   .    ,       1");
    EXPECT_EQ(text(0, "DT_G"), "99999999-99 ");
    EXPECT_EQ(q.valueAt(0, q.fieldIndex("SUMMA")).value<Money>(), Money(9999999999));
    EXPECT_EQ(q.valueAt(0, q.fieldIndex("STS")).toInt(), 1);
    EXPECT_TRUE(q.valueAt(0, q.fieldIndex("DATA")).isNull());
    EXPECT_EQ(q.valueAt(1, q.fieldIndex("DDOK")).toDate(), QDate(2015, 1, 31));
    EXPECT_TRUE(q.valueAt(1, q.fieldIndex("DATAP")).isNull());
    // While one row is edited, the others still show theirs; the edited one shows its own after
    // the post.
    q.moveTo(1);
    // Editing gives row 1 a pending amount of 150000 kopecks. Display fields computed from the
    // edit buffer would show 1500-00 too early, or would leak into row 2, which is read while the
    // edit is still open.
    q.edit();
    q.setValue("SUMMA", value::of(Money(150000)));
    EXPECT_EQ(text(1, "KT_G"), "0-01 ") << "the stored row until the post";
    EXPECT_EQ(text(2, "OPNAM_G"), "");
    q.post();
    EXPECT_EQ(text(1, "KT_G"), "1500-00 ");
    EXPECT_EQ(text(1, "OPNAM_G"), "п/п");
}

TEST_F(Documents, NewDocumentStartsWithWorkingDatesAndClearedColumns)
{
    Dataset &q = list();
    // The new row exists in the dataset alone until post(), so the cancel() below has nothing to
    // delete from the table.
    InsertNewDocument(q, vdm.NewKey(), "kt", kWorkDate);
    EXPECT_EQ(q.value("OPER").toString(), "kt");
    EXPECT_EQ(q.value("DAT_R").toDate(), kWorkDate);
    EXPECT_EQ(q.value("DATA").toDate(), kWorkDate);
    EXPECT_TRUE(value::isNull(q.value("SCHET")));
    EXPECT_EQ(q.value("DOKU").toString(), "");
    EXPECT_EQ(q.value("STS").toInt(), 0);
    q.cancel();
    EXPECT_EQ(db("select count(*) from RADUR").toInt(), 0) << "a cancelled new document leaves no row";
}

TEST_F(Documents, CopyTakesWorkingDatesNextNumberAndTheUinRule)
{
    addClient("K1");
    // The source row fills the columns that a copy treats differently: STS and UIN are reset, the
    // dates and DOKU are replaced, and KLIEN, OCHER, KBK, NAZNA and SUMMA are carried over.
    add("kp", kDay1, "7", 150000,
        {{"KLIEN", "K1"},
         {"STT", "01"},
         {"UIN", "18210102010011000110"},
         {"STS", 1},
         {"NAZNA", "Налог"},
         {"OCHER", "3"},
         {"KBK", "18210102010011000110"}});
    // The highest plain "kp" number of the year, and its DATA lies in March while the working date
    // is in October: numbering runs over the whole year, not the day or month. From 7, 12 and
    // "41-1" the next number is 12 + 1 = 13.
    add("kp", kDay1, "12", 100, {{"DATA", QDate(2015, 3, 1)}});
    add("kt", kDay1, "5", 100);
    add("kp", kDay2, "41-1", 100); // not a number: passed over
    Dataset &q = list();
    // The copy is made from the dataset's current row, so the source has to be located first.
    ASSERT_TRUE(q.locate("DOKU", "7"));

    const int key = vdm.NewKey();
    ASSERT_TRUE(InsertDocumentCopy(q, vdm.db(), key, kWorkDate));
    EXPECT_EQ(q.state(), Dataset::State::Insert);
    EXPECT_EQ(q.value("NMR").toInt(), key);
    EXPECT_EQ(q.value("DATA").toDate(), kWorkDate);
    EXPECT_EQ(q.value("DAT_R").toDate(), kWorkDate);
    EXPECT_EQ(q.value("DOKU").toString(), "13") << "the next kp number of 2015";
    EXPECT_EQ(q.value("UIN").toString(), "0") << "a copy with a payer status gets UIN 0";
    // The source is marked with STS 1; the mark is not carried into the copy.
    EXPECT_EQ(q.value("STS").toInt(), 0);
    EXPECT_EQ(q.value("KLIEN").toString(), "K1");
    EXPECT_EQ(q.value("OCHER").toString(), "3");
    EXPECT_EQ(q.value("KBK").toString(), "18210102010011000110");
    EXPECT_EQ(q.value("NAZNA").toString(), "Налог");
    EXPECT_EQ(q.value("SUMMA").value<Money>(), Money(150000));
    q.post();
    EXPECT_EQ(db("select DOKU from RADUR where NMR = :K", {{"K", key}}).toString(), "13");

    // Without a payer status the UIN is emptied; cancelling the copy leaves no row.
    ASSERT_TRUE(q.locate("DOKU", "5"));
    // This source has no STT, which selects the other branch of the UIN rule. The "kt" numbers are
    // counted apart from "kp": 5 gives 6 even though 13 was just saved.
    ASSERT_TRUE(InsertDocumentCopy(q, vdm.db(), vdm.NewKey(), kWorkDate));
    EXPECT_EQ(q.value("UIN").toString(), "");
    EXPECT_EQ(q.value("DOKU").toString(), "6") << "the next kt number of 2015";
    // Counted while the second copy is still pending. The count already includes the first copy,
    // which was posted, so the comparison concerns the cancelled one alone.
    const int before = db("select count(*) from RADUR").toInt();
    q.cancel();
    EXPECT_EQ(db("select count(*) from RADUR").toInt(), before);
}

TEST_F(Documents, CopyKeepsTheNumberWhenNumberingFails)
{
    add("kp", kDay1, "7", 100);
    // Dropping the numbering procedure makes the number lookup fail. The copy must absorb that and
    // keep the source's "7", while a direct call to NextDocumentNumber still passes the error on,
    // as the last check shows.
    vdm.db().executeImmediate("drop procedure RADUR_NXT");
    Dataset &q = list();
    ASSERT_TRUE(InsertDocumentCopy(q, vdm.db(), vdm.NewKey(), kWorkDate));
    EXPECT_EQ(q.value("DOKU").toString(), "7");
    q.cancel();
    EXPECT_THROW(NextDocumentNumber(vdm.db(), "kp", kWorkDate), FbError);
}

TEST_F(Documents, MovesStayWithinTheBookDate)
{
    add("kp", kDay1, "a", 100);
    add("kt", kDay1, "b", 100);
    add("dt", kDay1, "c", 100);
    add("kp", kDay2, "d", 100);
    add("dp", kDay2, "e", 100);
    Dataset &q = list();
    const auto order = [&] { return column("DOKU"); };

    // A refused move returns false and changes nothing. The refusals cover both ends of the list
    // and both sides of the day boundary between "c" and "d"; the order check after them shows
    // that no row was touched.
    q.first();
    EXPECT_FALSE(MoveDocument(q, vdm.db(), DocumentMove::Up)) << "first row";
    q.last();
    EXPECT_FALSE(MoveDocument(q, vdm.db(), DocumentMove::Down)) << "last row";
    ASSERT_TRUE(q.locate("DOKU", "d"));
    EXPECT_FALSE(MoveDocument(q, vdm.db(), DocumentMove::Up)) << "the row above belongs to an earlier day";
    EXPECT_EQ(q.value("DOKU").toString(), "d") << "the cursor stays";
    ASSERT_TRUE(q.locate("DOKU", "c"));
    EXPECT_FALSE(MoveDocument(q, vdm.db(), DocumentMove::Down));
    EXPECT_EQ(order(), (QStringList{"a", "b", "c", "d", "e"}));

    ASSERT_TRUE(q.locate("DOKU", "b"));
    // The keys are noted by place before any move. A move exchanges the contents of two
    // neighbouring rows and leaves NMR where it is, so the key column has to read the same
    // afterwards.
    const QList<int> keysBefore = [&] {
        QList<int> k;
        for (const QString &s : column("NMR"))
            k << s.toInt();
        return k;
    }();
    ASSERT_TRUE(MoveDocument(q, vdm.db(), DocumentMove::Up));
    EXPECT_EQ(order(), (QStringList{"b", "a", "c", "d", "e"}));
    EXPECT_EQ(q.recNo(), 0);
    EXPECT_EQ(q.value("DOKU").toString(), "b") << "the cursor follows the moved document";
    EXPECT_EQ(q.value("OPER").toString(), "kt") << "every column moved with it";
    // The cursor follows "b", so repeated calls keep moving the same document: b a c, then a b c,
    // then a c b.
    ASSERT_TRUE(MoveDocument(q, vdm.db(), DocumentMove::Down));
    ASSERT_TRUE(MoveDocument(q, vdm.db(), DocumentMove::Down));
    EXPECT_EQ(order(), (QStringList{"a", "c", "b", "d", "e"}));
    EXPECT_EQ(q.value("DOKU").toString(), "b");
    EXPECT_EQ(column("NMR").first().toInt(), keysBefore.first()) << "places keep their keys";

    // The database agrees with what the list shows.
    list();
    EXPECT_EQ(order(), (QStringList{"a", "c", "b", "d", "e"}));
    // Reopening puts the cursor on the last of the five rows, so it no longer stands on the moved
    // document.
    EXPECT_EQ(q.recNo(), 4);
}

TEST_F(Documents, MarkTogglesAndKeepsWhatAnotherUserSaved)
{
    const int key = add("kp", kDay1, "1", 100, {{"NAZNA", "old"}});
    Dataset &q = list();
    // Another user changes the purpose after the list was read.
    vdm.db().execute("update RADUR set NAZNA = 'new' where NMR = :K", {{"K", key}});
    // The dataset still holds the stale "old" purpose here. Toggling must write the mark without
    // sending the other loaded columns back, otherwise "new" would be overwritten.
    ASSERT_TRUE(ToggleDocumentMark(q));
    // No key is needed in these queries because the table holds a single document.
    EXPECT_EQ(db("select STS from RADUR").toInt(), 1);
    EXPECT_EQ(db("select NAZNA from RADUR").toString(), "new");
    ASSERT_TRUE(ToggleDocumentMark(q));
    EXPECT_EQ(db("select STS from RADUR").toInt(), 0);
    EXPECT_EQ(q.value("STS").toInt(), 0);

    // The filter's values are given in the order DF_, DT_, KLIEN_, SCHET_, STS_; a null QVariant
    // leaves that condition out. No document has this client, so the list is empty.
    list(DocumentFilter{QVariant(), QVariant(), "nobody", QVariant(), QVariant()});
    EXPECT_FALSE(ToggleDocumentMark(q)) << "an empty list has no current document";
}

TEST_F(Documents, SavedDocumentFitsInPlaceOnlyInBookOrderAndWithinTheFilter)
{
    addClient("K1");
    add("kp", kDay1, "a", 100);
    add("kt", kDay2, "b", 100, {{"KLIEN", "K1"}});
    add("dt", kDay2, "c", 100);
    Dataset &q = list();
    for (int row = 0; row < 3; ++row)
        EXPECT_TRUE(DocumentFitsInPlace(q, row)) << row;
    // Three rows have indexes 0 to 2. An index past the end answers false instead of failing.
    EXPECT_FALSE(DocumentFitsInPlace(q, 3));

    // "c" moved to an earlier book date by its card: out of order.
    ASSERT_TRUE(q.locate("DOKU", "c"));
    // post() saves the row but does not sort the list again: "c" stays at index 2 with 1 October
    // behind "b" with 6 October. This is the state in which the caller has to learn that the list
    // needs reopening.
    q.edit();
    q.setValue("DAT_R", QDate(2015, 10, 1));
    q.post();
    EXPECT_FALSE(DocumentFitsInPlace(q, 2));
    // The last document of the list on a later date stays the last one.
    q.edit();
    // The cursor is still on row 2. Any date from 6 October on keeps the order here, as no row
    // follows to be compared with.
    q.setValue("DAT_R", QDate(2015, 12, 31));
    q.post();
    EXPECT_TRUE(DocumentFitsInPlace(q, 2));

    // Filtered by the client: a document of another client no longer belongs to the list.
    list(DocumentFilter{QVariant(), QVariant(), "K1", QVariant(), QVariant()});
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_TRUE(DocumentFitsInPlace(q, 0));
    q.edit();
    // A single row cannot be out of order, so the answer now depends on the filter the list was
    // opened with.
    q.setValue("KLIEN", "");
    q.post();
    EXPECT_FALSE(DocumentFitsInPlace(q, 0));
    // Filtered by mark and period alike.
    list(DocumentFilter{kDay2, kDay2, QVariant(), QVariant(), 0});
    ASSERT_EQ(q.recordCount(), 1);
    EXPECT_TRUE(DocumentFitsInPlace(q, 0));
    ASSERT_TRUE(ToggleDocumentMark(q));
    EXPECT_FALSE(DocumentFitsInPlace(q, 0));
}

TEST_F(Documents, FilterRestrictsTheListAndIsReadBackFromTheDataset)
{
    addClient("K1");
    vdm.db().execute("insert into S_SCHET (NMR, SCHET, NAMEV) values (gen_id(entity_id, 1), '51.01', 'Счет')");
    add("kp", kDay1, "1", 100, {{"KLIEN", "K1"}, {"STS", 1}});
    add("kt", kDay1, "2", 100, {{"SCHET", "51.01"}});
    add("dt", kDay2, "3", 100);
    const DocumentFilter f{kDay1, kDay1, QVariant(), QVariant(), 1};
    list(f);
    EXPECT_EQ(column("DOKU"), QStringList{"1"});
    // The filter is recovered from the open dataset itself and must equal the one passed in,
    // including the conditions left null.
    EXPECT_EQ(DocumentFilter::fromDataset(data.qRADUR), f);
    list(DocumentFilter{QVariant(), QVariant(), QVariant(), "51.01", QVariant()});
    EXPECT_EQ(column("DOKU"), QStringList{"2"});
    // Documents 2 and 3 were added without STS and are still found by mark 0.
    list(DocumentFilter{QVariant(), QVariant(), QVariant(), QVariant(), 0});
    EXPECT_EQ(column("DOKU"), (QStringList{"2", "3"}));
    // With the end left null the period is open: everything from kDay2 on is listed.
    list(DocumentFilter{kDay2, QVariant(), QVariant(), QVariant(), QVariant()});
    EXPECT_EQ(column("DOKU"), QStringList{"3"});
}

TEST_F(Documents, TotalsOfTheListedDocuments)
{
    // The office's starting balance, in roubles, while the documents below are in kopecks: 100
    // here is Money(10000).
    vdm.db().execute("update S_OFFIC set SALDO = 100");
    add("dt", kDay1, "1", 50000);
    add("kp", kDay1, "2", 30000, {{"STS", 1}});
    add("kt", kDay2, "3", 100000);
    DocumentTotals t =
        ComputeDocumentTotals(vdm.db(), DocumentFilter{kDay2, kDay2, QVariant(), QVariant(), QVariant()});
    // "dt" adds to the balance and "kp" and "kt" take from it. In kopecks: 10000 + 50000 - 30000 =
    // 30000 before kDay2, then 30000 - 100000 = -70000 at the end.
    EXPECT_EQ(t.SALDO_F, Money(30000)) << "100 + 500 - 300 before the period";
    EXPECT_EQ(t.SUM_D, Money(0));
    EXPECT_EQ(t.SUM_K, Money(100000));
    EXPECT_EQ(t.OBORO_D, Money(0));
    EXPECT_EQ(t.OBORO_K, Money(100000));
    EXPECT_EQ(t.SALDO_T, Money(-70000));

    // The mark filter leaves out document 2, so its 30000 is missing from the credit sum: debit
    // 50000 from "dt", credit 100000 from "kt".
    t = ComputeDocumentTotals(vdm.db(), DocumentFilter{QVariant(), QVariant(), QVariant(), QVariant(), 0});
    EXPECT_EQ(t.SUM_D, Money(50000));
    EXPECT_EQ(t.SUM_K, Money(100000));
}

// Two users on one database: while one has a document open, the other gets the lock message
// and cannot open it; nothing either of them saved is lost.
void twoUsers(FbConnection &a, FbConnection &b, AppData &messages)
{
    // Needs at least one document in the table; both users then compete for this same row.
    const int key = a.queryValue("select min(NMR) from RADUR").toInt();
    DocumentLock lockA(a);
    ASSERT_TRUE(lockA.acquire(key));
    DocumentLock lockB(b);
    // A try block instead of EXPECT_THROW, because the error itself is examined: it must be
    // recognised as a lock conflict and be translated into the message for the user. Returning
    // without an error, even with false, counts as a failure.
    try {
        lockB.acquire(key);
        ADD_FAILURE() << "the second user got the lock";
    } catch (const FbError &e) {
        EXPECT_TRUE(e.isLockConflict()) << e.text().toStdString();
        EXPECT_EQ(messages.DbErrorMessage(e), "Редактируемая запись заблокирована другим пользователем");
    }
    // A failed attempt must leave the lock object unheld, since the same object is used again once
    // the first user lets go.
    EXPECT_FALSE(lockB.held());
    // The second user's direct write is refused as well while the first holds the row.
    EXPECT_THROW(b.execute("update RADUR set NAZNA = 'B' where NMR = :K", {{"K", key}}), FbError);

    // The order matters: the first user releases and saves before the second acquires, so the
    // second must read the saved text and not a state from before its failed attempt.
    lockA.release();
    a.execute("update RADUR set NAZNA = 'A' where NMR = :K", {{"K", key}});
    ASSERT_TRUE(lockB.acquire(key));
    EXPECT_EQ(b.queryValue("select NAZNA from RADUR where NMR = :K", {{"K", key}}).toString(), "A")
        << "the second user sees what the first saved";
    lockB.release();
    // The second user writes SUMMA alone. Reading both columns through the first connection shows
    // that neither save undid the other: "A" from the first, 5.00 from the second.
    b.execute("update RADUR set SUMMA = 5 where NMR = :K", {{"K", key}});
    EXPECT_EQ(a.queryValue("select NAZNA || '/' || SUMMA from RADUR where NMR = :K", {{"K", key}}).toString(),
              "A/5.00");
    // No document has key -1. A missing row is reported with false, unlike a row held by someone
    // else, which raises an error.
    EXPECT_FALSE(lockA.acquire(-1)) << "a document that is gone locks nothing";
}

TEST_F(Documents, SecondAttachmentGetsTheLockMessage)
{
    add("kp", kDay1, "1", 100);
    FbConnection other;
    // The second connection uses the parameters of the first, so both are attached to the same
    // database file.
    FbConnectParams p = vdm.db().params();
    other.open(p);
    twoUsers(vdm.db(), other, vdm);
}

TEST(DocumentsOnServer, SecondUserGetsTheLockMessage)
{
    const QString server = testServer();
    if (server.isEmpty())
        GTEST_SKIP() << "RADUR_TEST_SERVER is not set";
    ProgramFolder pf;
    // The server may run under another account: let it into the folder.
    QFile::setPermissions(pf.path(), QFileDevice::Permissions(0x7777));
    QFile::setPermissions(pf.path() + "/data", QFileDevice::Permissions(0x7777));
    // Each hex digit of these Qt flags is one class (owner, current user, group, others), with 4
    // for read, 2 for write and 1 for execute. The folders get 7 so that they can be entered; the
    // database file needs 6, read and write.
    QFile::setPermissions(pf.dbPath(), QFileDevice::Permissions(0x6666));
    // twoUsers() takes the smallest key in the table, so one document has to exist before the two
    // programs connect.
    pf.exec("insert into RADUR (NMR, OPER, DAT_R, DATA, DOKU, SUMMA) values (gen_id(entity_id, 1), 'kp', "
            "'2015-10-05', '2015-10-05', '1', 1)");
    // The variable holds a host and optionally a port after a slash: "host/3051" gives port 3051,
    // and "host" alone gives 3050.
    const QStringList parts = server.split('/');
    pf.writeIni(
        {"[db]", "mode=server", "server=" + parts.value(0), "port=" + parts.value(1, "3050"), "path=" + pf.dbPath()});
    // Both programs read the same folder and so the same server settings. The password is handed
    // to each separately and has to be set before ConnectDb().
    AppData first(pf.path()), second(pf.path());
    first.setDbPassword(testPassword());
    second.setDbPassword(testPassword());
    const auto r1 = first.ConnectDb();
    ASSERT_TRUE(r1.ok()) << r1.message.toStdString();
    ASSERT_TRUE(second.ConnectDb().ok());
    // Makes sure the settings took effect; an embedded connection would not exercise the server's
    // locking.
    EXPECT_FALSE(first.db().params().embedded);
    twoUsers(first.db(), second.db(), first);
}

// radur-cli makes the shown columns from the row's own columns: for every kind of row they must
// read as the list's display fields show them.
// radur-cli reads the list with a plain statement of its own: for every combination of the
// filters it gives the rows of the list's procedure in the procedure's order.
TEST_F(Documents, PlainListStatementGivesTheProcedureRowsInItsOrder)
{
    const QString clients[] = {"K1", "K2", "K3"};
    const QString accounts[] = {"51", "62.01", ""};
    for (const QString &c : clients)
        addClient(c);
    for (const char *a : {"51", "62.01"})
        vdm.db().execute("insert into S_SCHET (NMR, SCHET, NAMEV) values (gen_id(entity_id, 1), :S, 'Счет')",
                         {{"S", a}});
    for (int i = 0; i < 30; ++i) {
        // Book dates out of order, some missing; marks 0, 1 and none.
        const QVariant date = i % 7 == 6 ? QVariant() : QVariant(QDate(2015, 3, 1 + (i * 5) % 9));
        // The client changes with every row and the account with every third, so nine rows in a
        // row cover all nine pairs. DAT_R given here overrides the fixed date passed to add(),
        // which remains as DATA.
        QVariantMap more{{"KLIEN", clients[i % 3]}, {"SCHET", accounts[(i / 3) % 3]}, {"DAT_R", date}};
        more.insert("STS", i % 5 == 4 ? QVariant() : QVariant((i / 2) % 2));
        add(i % 2 ? "kp" : "dt", QDate(2015, 3, 2), QString::number(i), 100 + i, more);
    }
    // No limits, an open end, an open start, a closed period, and a crossed one that must give an
    // empty list from both statements.
    const std::pair<QVariant, QVariant> periods[] = {{QVariant(), QVariant()},
                                                     {QDate(2015, 3, 4), QVariant()},
                                                     {QVariant(), QDate(2015, 3, 5)},
                                                     {QDate(2015, 3, 3), QDate(2015, 3, 6)},
                                                     {QDate(2015, 3, 6), QDate(2015, 3, 3)}};
    // Besides existing clients these include a code with trailing spaces, an unknown one and a
    // blank, so both statements must agree on padded and empty input too.
    const QVariant clientFilters[] = {QVariant(), "K1", "K2  ", "K9", " "};
    const QVariant accountFilters[] = {QVariant(), "51", "62.01"};
    const QVariant marks[] = {QVariant(), 0, 1};
    // Runs a statement and collects its first column in the order the rows arrive. Comparing two
    // such lists therefore checks order as well as content. Parameters are set before execute().
    const auto keys = [this](const QString &sql, const QVariantMap &params) {
        QStringList out;
        FbStatement st(vdm.db(), sql);
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            st.setParam(it.key(), it.value());
        st.execute();
        while (st.next())
            out << st.value(0).toString();
        return out;
    };
    int shown = 0;
    for (const auto &[from, to] : periods)
        for (const QVariant &client : clientFilters)
            for (const QVariant &account : accountFilters)
                for (const QVariant &mark : marks) {
                    DocumentFilter f;
                    f.DF_ = from;
                    f.DT_ = to;
                    f.KLIEN_ = client;
                    f.SCHET_ = account;
                    f.STS_ = mark;
                    // The procedure gets normalized values, while DocumentListSelect below is
                    // given the filter as it was entered. Equal results mean both treat padding
                    // and blanks alike.
                    const DocumentFilter n = f.normalized();
                    const QStringList expected = keys(
                        "select NMR from RADUR_SEL(:DF_, :DT_, :KLIEN_, :SCHET_, :STS_)",
                        {{"DF_", n.DF_}, {"DT_", n.DT_}, {"KLIEN_", n.KLIEN_}, {"SCHET_", n.SCHET_}, {"STS_", n.STS_}});
                    // NMR must be the first requested column, because keys() reads column 0.
                    const DocumentListQuery q = DocumentListSelect(f, {"NMR", "OPER"});
                    EXPECT_EQ(keys(q.sql, q.params), expected)
                        << f.caption().toStdString() << " " << q.sql.toStdString();
                    shown += expected.isEmpty() ? 0 : 1;
                }
    // Two empty lists are equal as well. Of the 225 combinations more than 100 must return rows,
    // so that the comparison cannot pass on empty results.
    EXPECT_GT(shown, 100) << "most combinations list something";
}

TEST_F(Documents, RowReaderGivesTheTextsOfTheDisplayFields)
{
    // Between them the rows have a null in each of the date, number, account, mark and DVYG
    // columns, amounts that are zero, negative and below one rouble, a tab in the text, and OPER
    // codes that are unknown or empty.
    const struct {
        const char *oper;
        QVariant datR, data, doku, schet, sts, dvyg;
        qint64 kopecks;
        const char *nazna;
    } rows[] = {
        {"kp", kDay1, kDay1, "123", "51.", 1, QDateTime(QDate(2026, 12, 19), QTime(9, 5, 59)), 10000, "Оплата"},
        {"dp", kDay1, QDate(2015, 10, 4), "", "", 0, QVariant(), 150050, "Налог\tза октябрь"},
        {"kt", kDay2, QVariant(), "7", "52.01", QVariant(), QVariant(), 0, ""},
        {"dt", QVariant(), kDay2, QVariant(), QVariant(), 0, QVariant(), -2501, "Возврат"},
        {"zz", kDay2, kDay2, "12345678", "5", 1, QDateTime(QDate(2026, 1, 1), QTime(0, 0)), 99, "Прочее"},
        {"", kDay2, kDay2, "1", "", 0, QVariant(), 1, ""},
    };
    for (const char *code : {"51.", "52.01", "5"})
        vdm.db().execute("insert into S_SCHET (NMR, SCHET, NAMEV) values (gen_id(entity_id, 1), :S, 'Счет')",
                         {{"S", QString::fromLatin1(code)}});
    for (const auto &r : rows) {
        const int key =
            add(QString::fromLatin1(r.oper), r.datR.toDate(), r.doku.toString(), r.kopecks,
                {{"SCHET", r.schet}, {"STS", r.sts}, {"DVYG", r.dvyg}, {"NAZNA", QString::fromUtf8(r.nazna)}});
        // add() takes a plain QDate and QString and gives DATA the same value as DAT_R. This
        // second statement writes the original variants, so nulls reach the table as nulls and the
        // two dates can differ.
        vdm.db().execute("update RADUR set DAT_R = :D, DATA = :A, DOKU = :N where NMR = :K",
                         {{"D", r.datR}, {"A", r.data}, {"N", r.doku}, {"K", key}});
    }
    Dataset &q = list();
    ASSERT_EQ(q.recordCount(), int(std::size(rows)));
    // The reader is made once for the open list and then asked row by row. DocumentRowTexts goes
    // through the display fields, so the two ways of forming the texts are checked against each
    // other.
    const DocumentRowReader reader(q);
    for (int row = 0; row < q.recordCount(); ++row)
        EXPECT_EQ(reader.texts(row), DocumentRowTexts(q, row)) << row;
    // One row spelled out: what both give.
    q.locate(QStringLiteral("DOKU"), QStringLiteral("123"));
    // The seconds are cut, not rounded (09:05:59 gives 09:05), the account loses its trailing dot
    // ("51." gives "51"), and the amount of a "kp" stands in the credit column with a single space
    // in the debit one.
    EXPECT_EQ(reader.texts(q.recNo()), (QStringList{"05.10.15", "п/п", "05.10.15,     123", "", " ", "100-00 ", "51",
                                                    "1", "Оплата", "19.12.2026 09:05"}));
}

// ------------------------------------------------------------------ radur-cli documents

class CliDocuments : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The client and the account are entered ahead of the documents that name them. The three
        // documents differ in date, mark, side and filled columns, so that each filter option can
        // pick out its own subset.
        pf.exec("insert into S_KLIEN (NMR, KLIEN, NAMEP) values (gen_id(entity_id, 1), 'ООО Ромашка', 'Ромашка')");
        pf.exec("insert into S_SCHET (NMR, SCHET, NAMEV) values (gen_id(entity_id, 1), '51.', 'Счет')");
        insert("kp", "2015-10-05", "2015-10-05", "123", "100.00", "ООО Ромашка", "51.", 1, "Оплата\tпо счету");
        insert("dt", "2015-10-05", "2015-10-04", "", "1500.50", "", "", 0, "Поступление");
        insert("zz", "2015-10-06", NULL, "7", "0", "", "", 0, "");
    }
    void insert(const char *oper, const char *datR, const char *data, const char *doku, const char *sum,
                const QString &klien, const char *schet, int sts, const QString &nazna)
    {
        // The seven-argument arg() fills %1 to %7 in one pass; the next two calls fill the lowest
        // markers left, %8 and then %9. %3 has no quotes in the text because the date comes either
        // already quoted or as the bare word null.
        pf.exec(QString("insert into RADUR (NMR, OPER, DAT_R, DATA, DOKU, SUMMA, KLIEN, SCHET, STS, NAZNA) values "
                        "(gen_id(entity_id, 1), '%1', '%2', %3, '%4', %5, '%6', '%7', %8, '%9')")
                    .arg(oper, datR, data ? QString("'%1'").arg(data) : QString("null"), doku, sum, klien, schet)
                    .arg(sts)
                    .arg(nazna));
    }
    ProgramFolder pf;
};

TEST_F(CliDocuments, PrintsTheGridAsItShowsIt)
{
    // The order was sent: the last column tells when, to the minute; the others were not.
    pf.exec("update RADUR set DVYG = '2026-12-19 09:05:59' where DOKU = '123'");
    const CliResult r = runCli({"--dir", pf.path(), "documents"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n');
    ASSERT_EQ(lines.size(), 5) << r.out.toStdString(); // header, three rows, the final newline
    EXPECT_EQ(lines[0], "Дата\t\tДокумент\tКлиент\tДебет\tКредит\tк.сч\t\tНазначение\tВыгружен");
    // The purpose was stored with a tab, which would add a column to this tab-separated output; it
    // is printed as a space.
    EXPECT_EQ(lines[1],
              "05.10.15\tп/п\t05.10.15,     123\tООО Ромашка\t \t100-00 \t51\t1\tОплата по счету\t19.12.2026 09:05");
    // A document without a number keeps the eight blanks after the comma, so the column width does
    // not change.
    EXPECT_EQ(lines[2], "05.10.15\t\t04.10.15,        \t\t1500-50 \t \t\t0\tПоступление\t");
    // An unknown OPER code has no name to show, and with a zero amount both the debit and the
    // credit column are a single space.
    EXPECT_EQ(lines[3], "06.10.15\t\t    .   .    ,       7\t\t \t \t\t0\t\t");
    EXPECT_EQ(lines[4], "");
}

TEST_F(CliDocuments, FilterOptionsAndTheDirAfterTheCommand)
{
    const auto rows = [this](const QStringList &options) {
        const CliResult r = runCli(QStringList{"documents", "--dir", pf.path()} + options);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        QStringList docs;
        // The first line is the header, and the final newline leaves an empty last piece, which is
        // skipped.
        for (const QString &l : r.out.split('\n').mid(1, -1)) {
            if (!l.isEmpty())
                docs << l.section('\t', 2, 2).trimmed();
        }
        return docs;
    };
    EXPECT_EQ(rows({"--marked", "1"}), QStringList{"05.10.15,     123"});
    // Conditions are combined: the "dt" document has mark 0 too but falls before the start date.
    EXPECT_EQ(rows({"--marked", "0", "--from", "06.10.2015"}), QStringList{".   .    ,       7"});
    EXPECT_EQ(rows({"--client", "ООО Ромашка"}), QStringList{"05.10.15,     123"});
    EXPECT_EQ(rows({"--account", "51."}), QStringList{"05.10.15,     123"});
    // Both ends belong to the period, and the order of the two options does not matter.
    EXPECT_EQ(rows({"--to", "05.10.2015", "--from", "05.10.2015"}).size(), 2);
    EXPECT_TRUE(rows({"--from", "07.10.2015"}).isEmpty());
}

TEST_F(CliDocuments, TotalsAsTheCardShowsThem)
{
    pf.exec("update S_OFFIC set SALDO = -2000");
    CliResult r = runCli({"--dir", pf.path(), "documents", "--totals"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // A negative balance is printed without its sign in the credit column. Here -2000.00 + 1500.50
    // - 100.00 = -599.50, and the turnover 1500.50 - 100.00 = 1400.50 stands on the debit side.
    EXPECT_EQ(r.out, "\tДебет\tКредит\n"
                     "Сальдо на начало\t\t2000-00\n"
                     "Операции за период\t1500-50\t100-00\n"
                     "Оборот за период\t1400-50\t\n"
                     "Сальдо на конец\t\t599-50\n");
    r = runCli({"--dir", pf.path(), "documents", "--totals", "--marked", "1"});
    // With a mark filter the two balance lines stay blank, as the sums then cover just some of the
    // documents. The marked "kp" alone gives 100-00 for both operations and turnover.
    EXPECT_EQ(r.out, "\tДебет\tКредит\n"
                     "Сальдо на начало\t\t\n"
                     "Операции за период\t0-00\t100-00\n"
                     "Оборот за период\t\t100-00\n"
                     "Сальдо на конец\t\t\n");
}

TEST_F(CliDocuments, RefusesBadOptionsWithItsUsage)
{
    const struct {
        QStringList args;
        const char *message;
    } cases[] = {
        {{"--from", "2015-10-05"}, "Неверная дата --from"},       {{"--to", "31.02.2015"}, "Неверная дата --to"},
        {{"--marked", "2"}, "Неверное значение --marked"},        {{"--bogus"}, "Неизвестный параметр --bogus"},
        {{"--client"}, "Не указано значение параметра --client"}, {{"extra"}, "Лишние аргументы"},
    };
    for (const auto &c : cases) {
        const CliResult r = runCli(QStringList{"--dir", pf.path(), "documents"} + c.args);
        // Status 2 stands for a usage error and comes with the usage text; the missing radur.ini
        // at the end gives status 1 and its message alone.
        EXPECT_EQ(r.status, 2) << c.message;
        EXPECT_TRUE(r.err.startsWith(QString::fromUtf8(c.message))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("Использование: radur-cli")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    QTemporaryDir empty;
    const CliResult r = runCli({"--dir", empty.path(), "documents"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "radur.ini  не найден\n");
}

// A period whose start lies after its end would list nothing without a word: every command that
// takes a period refuses it as a usage error and writes nothing.
TEST_F(CliDocuments, ACrossedPeriodIsRefusedByEveryCommandThatTakesOne)
{
    // The "out" folder does not exist yet. Checking for the folder instead of the file also
    // catches a command that creates the directory before it refuses the period.
    const QString out = pf.filePath(QStringLiteral("out/file"));
    const QList<QStringList> commands = {
        {"documents"},
        {"documents", "--totals"},
        {"report", "pr_opera", "--out", out + ".pdf"},
        {"report", "pr_klien_d", "--out", out + ".xlsx"},
        {"export-clientbank", out + ".txt"},
        {"export-ledger", "--out", out + ".dbf"},
    };
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.join(' ').toStdString());
        // The crossed dates are appended to each command in the same way, one day apart: the start
        // is 06.10.2015 and the end 05.10.2015.
        const CliResult r = runCli(QStringList{"--dir", pf.path()} + command +
                                   QStringList{"--from", "06.10.2015", "--to", "05.10.2015"});
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.startsWith("Начало периода (06.10.2015) позже его конца (05.10.2015)\n"))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains("Использование: radur-cli")) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
        EXPECT_FALSE(QFileInfo::exists(pf.filePath(QStringLiteral("out"))));
    }
    // One day is a period.
    EXPECT_EQ(runCli({"--dir", pf.path(), "documents", "--from", "05.10.2015", "--to", "05.10.2015"}).status, 0);

    // The report's open end is the latest document's date (05.10.2015 here): a start after it
    // crosses it just the same.
    const CliResult r =
        runCli({"--dir", pf.path(), "report", "pr_opera", "--from", "07.10.2015", "--out", out + ".pdf"});
    EXPECT_EQ(r.status, 2);
    // The "zz" document has DAT_R 06.10.2015 but no DATA; the latest DATA is 05.10.2015, the end
    // named here. This end comes from the database and not from the options, and the message is
    // printed without the usage text, though the status is still 2.
    EXPECT_EQ(r.err, "Начало периода (07.10.2015) позже его конца (05.10.2015)\n");
    EXPECT_FALSE(QFileInfo::exists(pf.filePath(QStringLiteral("out"))));
}

} // namespace
