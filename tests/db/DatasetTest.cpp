// The dataset and the program's datasets on a real database made by the creation scripts.

#include "app/AppData.h"
#include "data/ProgramDatasets.h"
#include "fbapi/FbConnection.h"
#include "ground/Value.h"
#include "support/ProgramDbFixture.h"

#include <QDate>

#include <gtest/gtest.h>

namespace
{

// Tests work on data.qRADUR and the other program datasets, and use dm.db() or query() to change
// or read the tables past them. A difference between the two views is what many checks look for.
class Datasets : public ProgramDbFixture
{
protected:
    // Inserts a document through qRADUR as the list does: key, insert state, values, post.
    int addDoc(const QString &oper, const QDate &datR, const QString &doku, qint64 kopecks, const QString &klien = "",
               const QString &schet = "")
    {
        Dataset &q = data.qRADUR;
        // An open list is left as it is, so several documents can be added in a row without
        // reading the list again.
        if (!q.isOpen())
            q.open();
        const int key = dm.NewKey();
        q.append();
        // Comes after append and before the values, the order used for new rows throughout these
        // tests. Fields not set below, such as NAZNA and KBK, end up as empty texts.
        q.clearNewRecord();
        q.setValue("NMR", key);
        q.setValue("OPER", oper);
        q.setValue("DAT_R", datR);
        q.setValue("DATA", datR);
        q.setValue("DOKU", doku);
        // The amount is given in kopecks: 10000 is shown as "100-00 ".
        q.setValue("SUMMA", value::of(Money(kopecks)));
        q.setValue("KLIEN", klien);
        q.setValue("SCHET", schet);
        q.post();
        return key;
    }
};

// Shown as "05.10.15" in the expected texts below.
const QDate d1(2015, 10, 5);

} // namespace

TEST_F(Datasets, InsertComputesDisplayFieldsAndKeepsEmptyTexts)
{
    const int key = addDoc("kp", d1, "123", 10000);
    Dataset &q = data.qRADUR;
    EXPECT_EQ(q.state(), Dataset::State::Browse);
    EXPECT_EQ(q.value("NMR").toInt(), key);
    EXPECT_EQ(q.value("OPNAM_G").toString(), "п/п");
    // The number is set to the right in eight places after the comma: five blanks and "123".
    EXPECT_EQ(q.value("DOK_G").toString(), "05.10.15,     123");
    // A "kp" document has its amount on the KT side, so DT is NULL and its display text is a
    // single blank.
    EXPECT_EQ(q.value("DT_G").toString(), " ");
    EXPECT_EQ(q.value("KT_G").toString(), "100-00 ");
    EXPECT_TRUE(value::isNull(q.value("DT")));
    EXPECT_EQ(q.value("KT").value<Money>(), Money(10000));
    EXPECT_EQ(q.value("DAT_R_G").toString(), "05.10.15");

    // Texts the card left empty are stored as empty texts, not NULL.
    EXPECT_EQ(query(QString("select count(*) from RADUR where NMR = %1 and NAZNA = '' and KBK = ''").arg(key)).toInt(),
              1);
    EXPECT_FALSE(value::isNull(q.value("NAZNA")));
    EXPECT_EQ(q.value("STS").toInt(), 0);
}

TEST_F(Datasets, DisplayFieldsFollowEveryEditAndRefresh)
{
    const int key = addDoc("dt", d1, "", 150050);
    Dataset &q = data.qRADUR;
    EXPECT_EQ(q.value("DOK_G").toString(), "05.10.15,        ") << "no number: date, comma, eight blanks";
    // 150050 kopecks give 1500 roubles and 50 kopecks; a "dt" document shows them on the DT side.
    EXPECT_EQ(q.value("DT_G").toString(), "1500-50 ");
    EXPECT_EQ(q.value("OPNAM_G").toString(), "");

    q.edit();
    q.setValue("OPER", "dp");
    q.setValue("UIN", "123456789012");
    q.setValue("SCHET", "");
    q.post();
    EXPECT_EQ(q.value("OPNAM_G").toString(), "п/т");
    // The twelve digits are split for display: the first ten go to UIN1_G and the remaining two to
    // UIN2_G.
    EXPECT_EQ(q.value("UIN1_G").toString(), "1234567890");
    EXPECT_EQ(q.value("UIN2_G").toString(), "12");

    // Another user changes the row: re-reading by key brings the change and new display fields.
    dm.db().execute(QString("update RADUR set SUMMA = -12.3, DATA = null where NMR = %1").arg(key));
    // The update went past the dataset, so its row is stale until refresh. The new sum -12.3 is
    // shown as "-12-30 ", with kopecks filled up to two digits, and the missing date keeps its
    // dots between blanks.
    EXPECT_TRUE(q.refresh());
    EXPECT_EQ(q.value("DT_G").toString(), "-12-30 ");
    EXPECT_EQ(q.value("DOK_G").toString(), "    .   .    ,        ");
}

// Re-reading a row that another user deleted takes it out of the list; the cursor stays in place.
TEST_F(Datasets, RefreshOfADeletedRowTakesItOut)
{
    addDoc("kp", d1, "1", 100);
    const int gone = addDoc("kp", d1, "2", 200);
    const int kept = addDoc("kp", d1, "3", 300);
    Dataset &q = data.qRADUR;
    q.reopen();
    ASSERT_EQ(q.recordCount(), 3);
    // The row to be deleted is the middle one, so there are neighbours on both sides that must
    // survive.
    ASSERT_TRUE(q.locate("NMR", gone));
    const int row = q.recNo();
    // -1 is no row number, so the later comparison also fails if the signal doesn't come.
    int removed = -1;
    QObject::connect(&q, &Dataset::rowRemoved, [&](int r) { removed = r; });
    dm.db().execute(QString("delete from RADUR where NMR = %1").arg(gone));
    // False tells the caller that the row no longer exists; by then rowRemoved has already been
    // sent with the row's former number.
    EXPECT_FALSE(q.refresh());
    EXPECT_EQ(removed, row);
    EXPECT_EQ(q.recordCount(), 2);
    EXPECT_FALSE(q.locate("NMR", gone));
    EXPECT_TRUE(q.locate("NMR", kept));
}

TEST_F(Datasets, CancelAndDeleteAndCursor)
{
    const int a = addDoc("kp", d1, "1", 100);
    const int b = addDoc("kp", d1, "2", 200);
    Dataset &q = data.qRADUR;
    q.reopen();
    ASSERT_EQ(q.recordCount(), 2);
    EXPECT_EQ(q.value("NMR").toInt(), b) << "reopen stays on the row with the same key";

    // An edit stays in memory until post, so cancel brings back "2" in the list and the table has
    // kept it all along.
    q.edit();
    q.setValue("DOKU", "99");
    q.cancel();
    EXPECT_EQ(q.value("DOKU").toString(), "2");
    EXPECT_EQ(query(QString("select DOKU from RADUR where NMR = %1").arg(b)).toString(), "2");

    // The new row counts in the list at once, before any post, and cancel has to take it out
    // again.
    q.insert();
    EXPECT_EQ(q.recordCount(), 3);
    q.cancel();
    EXPECT_EQ(q.recordCount(), 2);

    EXPECT_TRUE(q.first());
    EXPECT_EQ(q.value("NMR").toInt(), a);
    // A move that can't be made returns false and sets bof or eof; the cursor stays on a valid
    // row, as the remove below relies on.
    EXPECT_FALSE(q.prior()) << "already on the first row";
    EXPECT_TRUE(q.bof());
    EXPECT_TRUE(q.next());
    EXPECT_FALSE(q.next());
    EXPECT_TRUE(q.eof());

    // The cursor is on the last row here, so after the removal it has to fall back to the previous
    // one, `a`.
    q.remove();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.value("NMR").toInt(), a);
    EXPECT_EQ(query("select count(*) from RADUR").toInt(), 1);
}

TEST_F(Datasets, ListFiltersAndOrderWithinADay)
{
    // The client has to exist first, because a document with a code that isn't in S_KLIEN is
    // refused by the database.
    dm.db().execute("insert into S_KLIEN (NMR, KLIEN, NAMEP) values (gen_id(entity_id, 1), 'K1', 'Client')");
    const int first = addDoc("kp", d1, "1", 100, "K1");
    const int second = addDoc("kt", d1, "2", 200);
    addDoc("dt", d1.addDays(1), "3", 300, "K1");
    dm.db().execute(QString("update RADUR set STS = 1 where NMR = %1").arg(second));

    Dataset &q = data.qRADUR;
    // Walks the list with the cursor and leaves it at the end, so a caller that needs a certain
    // row must move there again. The isEmpty test keeps an empty list from giving a key.
    auto keys = [&q] {
        QList<int> k;
        for (bool ok = q.first(); ok && !q.isEmpty(); ok = q.next())
            k << q.value("NMR").toInt();
        return k;
    };

    // Both bounds are inclusive: the same date in DF_ and DT_ selects that one day. The list is
    // already open from addDoc, and calling open() again applies the new parameters.
    q.setParam("DF_", d1);
    q.setParam("DT_", d1);
    q.open();
    EXPECT_EQ(keys(), (QList<int>{first, second})) << "one day, ordered by key";

    // A null parameter switches its condition off. With DF_ still set and no upper bound, the K1
    // documents of both days are found.
    q.setParam("DT_", QVariant());
    q.setParam("KLIEN_", "K1");
    q.open();
    EXPECT_EQ(q.recordCount(), 2);

    q.setParam("KLIEN_", QVariant());
    // Only the second document was given STS 1 above.
    q.setParam("STS_", 1);
    q.open();
    EXPECT_EQ(keys(), QList<int>{second});

    // Moving a document up within its day exchanges the two keys.
    dm.db().execute(QString("execute procedure RADUR_CHNMR(%1, %2)").arg(first).arg(second));
    q.setParam("STS_", QVariant());
    q.setParam("DT_", d1);
    q.open();
    // The key list looks the same as before because the documents traded keys and the order is by
    // key. DOKU and STS, checked next, show which document now has the lower key.
    ASSERT_EQ(keys(), (QList<int>{first, second}));
    q.first();
    EXPECT_EQ(q.value("DOKU").toString(), "2") << "the marked document now comes first";
    EXPECT_EQ(q.value("STS").toInt(), 1);
}

TEST_F(Datasets, OrganisationCardChangesTheOneRowButNotItsIdentity)
{
    Dataset &o = data.qS_OFFIC;
    o.open();
    ASSERT_EQ(o.recordCount(), 1);
    o.edit();
    o.setValue("NAMEP", "ООО \"Ромашка\"");
    // The trailing dot is kept out of the display field: "51." is shown as "51".
    o.setValue("SCHET", "51.");
    // Minus 1500 roubles; the balance may be negative.
    o.setValue("SALDO", value::of(Money(-150000)));
    o.post();
    EXPECT_EQ(o.value("SCHET_G").toString(), "51");
    EXPECT_EQ(query("select NAMEP from S_OFFIC").toString(), "ООО \"Ромашка\"");
    // PROGR and VER weren't touched by the edit, and saving the card must leave them as the
    // creation scripts set them.
    EXPECT_EQ(query("select PROGR from S_OFFIC").toString(), "radur");
    EXPECT_EQ(query("select VER from S_OFFIC").toDate(), QDate(2015, 10, 5));
    EXPECT_EQ(query("select count(*) from S_OFFIC").toInt(), 1);
}

TEST_F(Datasets, OneGeneratorForAllTablesAndBookStatusFilters)
{
    Dataset &k = data.qS_KLIEN;
    // Without a status condition the rows marked "-" and "#" stay visible while they are being
    // added.
    k.setParam("STS_", QVariant());
    k.open();
    const char *codes[] = {"A", "B", "C", "D"};
    const char *marks[] = {"", "+", "-", "#"};
    // A set drops duplicates, so five keys in it mean that the four client keys and the document
    // key all differ.
    QSet<int> keys;
    for (int i = 0; i < 4; ++i) {
        const int key = dm.NewKey();
        keys.insert(key);
        k.append();
        k.clearNewRecord();
        k.setValue("NMR", key);
        k.setValue("KLIEN", codes[i]);
        k.setValue("NAMEP", QString("Клиент ") + codes[i]);
        k.setValue("STS", marks[i]);
        k.post();
    }
    keys.insert(addDoc("kp", d1, "1", 100));
    EXPECT_EQ(keys.size(), 5) << "documents and books never share a key";

    // One client has each mark. "+" finds the marks "" and "+", "-" finds "" and "-", an empty
    // text finds all but "#", and NULL finds all four. An empty text and NULL are therefore
    // different filters.
    struct Case {
        QVariant sts;
        int rows;
    } cases[] = {{QVariant(), 4}, {"+", 2}, {"-", 2}, {"", 3}};
    for (const Case &c : cases) {
        k.setParam("STS_", c.sts);
        k.open();
        EXPECT_EQ(k.recordCount(), c.rows) << value::toText(c.sts).toStdString();
    }
}

TEST_F(Datasets, CodeListsAndReportDatasetsOpen)
{
    // S_STT holds several code lists in one table, and T_ picks the list.
    data.qS_STT.setParam("T_", "S");
    data.qS_STT.open();
    EXPECT_GT(data.qS_STT.recordCount(), 10);
    EXPECT_TRUE(data.qS_STT.locate("STT", "01"));

    addDoc("kp", d1, "7", 12345);
    data.qPR_REGIS.setParam("DF_", d1);
    data.qPR_REGIS.setParam("DT_", d1);
    data.qPR_REGIS.open();
    ASSERT_EQ(data.qPR_REGIS.recordCount(), 1);
    EXPECT_EQ(data.qPR_REGIS.value("SUMMA_G").toString(), "123-45 ");
    EXPECT_EQ(data.qPR_REGIS.value("DAT_R_G").toString(), "05.10.15");

    // "k" is the first letter of the operation code, so the "kp" document is included.
    data.qPR_RASH.setParam("OPER_", "k");
    data.qPR_RASH.setParam("DF_", d1);
    data.qPR_RASH.setParam("DT_", d1);
    data.qPR_RASH.open();
    ASSERT_EQ(data.qPR_RASH.recordCount(), 1);
    // The number is set to the right in eight places, as in the document list.
    EXPECT_EQ(data.qPR_RASH.value("DOKU_G").toString(), "       7");

    data.qCurrentTime.open();
    EXPECT_TRUE(data.qCurrentTime.value("CURRENTTIME").toDateTime().isValid());
}

// A row that another user deleted while it was on the screen: saving it fails with the Russian
// message and keeps what was typed; re-reading it takes it out of the list.
TEST_F(Datasets, RowDeletedByAnotherUser)
{
    const int gone = addDoc("kp", d1, "1", 100);
    const int stays = addDoc("kp", d1, "2", 200);
    Dataset &q = data.qRADUR;
    q.reopen();
    ASSERT_TRUE(q.locate("NMR", gone));
    q.edit();
    q.setValue("NAZNA", "правка");
    // Goes past the dataset, which still shows the row and is in the middle of an edit.
    pf.exec(QStringLiteral("delete from RADUR where NMR = %1").arg(gone)); // the other user

    try {
        q.post();
        FAIL() << "saving a deleted row reported success";
    } catch (const RecordDeletedError &e) {
        EXPECT_EQ(dm.DbErrorMessage(e), "Запись удалена другим пользователем");
    }
    // The failed post must not end the edit, or the typed text would be lost to the user.
    EXPECT_EQ(q.state(), Dataset::State::Edit);
    EXPECT_EQ(q.value("NAZNA").toString(), "правка");
    // The refused save must not have written the row back.
    EXPECT_EQ(query(QStringLiteral("select count(*) from RADUR where NMR = %1").arg(gone)).toInt(), 0);

    // Ends the edit first. The deleted row is still in the list after this, since cancel restores
    // the values read earlier; it takes refresh to find out that the row is gone.
    q.cancel();
    ASSERT_EQ(q.value("NMR").toInt(), gone);
    q.refresh();
    EXPECT_EQ(q.recordCount(), 1);
    EXPECT_EQ(q.value("NMR").toInt(), stays);
    EXPECT_FALSE(q.locate("NMR", gone));
}

// A date or time without a valid value (an emptied field) reaches the database as NULL, never
// as a date out of the engine's range.
TEST_F(Datasets, InvalidDatesAreSentAsNull)
{
    const int key = addDoc("kp", d1, "1", 100);
    // These variants have a type but no valid value inside, so value::isNull has to look at the
    // content and not just at whether a type is set.
    const struct {
        const char *what;
        QVariant value;
    } cases[] = {{"date", QVariant(QDate())}, {"timestamp", QVariant(QDateTime())}, {"time", QVariant(QTime())}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_TRUE(value::isNull(c.value));
        // The first way to the database: a named parameter of a plain statement.
        dm.db().execute("update RADUR set DATAP = :D where NMR = :N", {{"D", c.value}, {"N", key}});
        EXPECT_TRUE(query(QStringLiteral("select DATAP from RADUR where NMR = %1").arg(key)).isNull());
    }
    // The second way: the same empty date set in a dataset and posted.
    Dataset &q = data.qRADUR;
    ASSERT_TRUE(q.locate("NMR", key));
    q.edit();
    q.setValue("DATAP", QDate());
    q.post();
    EXPECT_TRUE(query(QStringLiteral("select DATAP from RADUR where NMR = %1").arg(key)).isNull());
}

// Display fields are kept only for the rows that were read; they stay with their row while rows
// are inserted before it and removed, and a row read for the first time after that gets its own.
TEST_F(Datasets, DisplayFieldsStayWithTheirRowWhenRowsComeAndGo)
{
    addDoc("kp", d1, "1", 100);
    addDoc("dt", d1.addDays(1), "2", 200);
    addDoc("kt", d1.addDays(2), "3", 300);
    addDoc("dp", d1.addDays(3), "4", 400);
    Dataset &q = data.qRADUR;
    // Closing and opening again starts with rows whose display fields haven't been read. The
    // documents are a day apart, so row 0 is document "1" and row 3 is document "4".
    q.close();
    q.open();
    ASSERT_EQ(q.recordCount(), 4);
    const int dokG = q.fieldIndex("DOK_G");
    const int opnam = q.fieldIndex("OPNAM_G");
    // Rows 3 and 1 are read (in that order), rows 0 and 2 not yet.
    EXPECT_EQ(q.valueAt(3, opnam).toString(), "п/т");
    EXPECT_EQ(q.valueAt(1, dokG).toString(), "06.10.15,       2");

    // A new row before the first, cancelled; then a new row before the third, saved.
    q.moveTo(0);
    // The unsaved row takes place 0 and pushes the others down by one: document "2" moves from 1
    // to 2, and back to 1 on cancel.
    q.insert();
    EXPECT_FALSE(value::isNull(q.valueAt(1, q.fieldIndex("NMR"))));
    EXPECT_EQ(q.valueAt(2, dokG).toString(), "06.10.15,       2");
    q.cancel();
    EXPECT_EQ(q.valueAt(1, dokG).toString(), "06.10.15,       2");
    q.moveTo(2);
    // Goes in before document "3", so "9" becomes row 2, "3" moves to row 3 and "4" to row 4.
    q.insert();
    q.clearNewRecord();
    q.setValue("NMR", dm.NewKey());
    q.setValue("OPER", "kp");
    q.setValue("DAT_R", d1.addDays(1));
    q.setValue("DATA", d1.addDays(1));
    q.setValue("DOKU", "9");
    q.post();
    EXPECT_EQ(q.valueAt(2, dokG).toString(), "06.10.15,       9");
    EXPECT_EQ(q.valueAt(1, dokG).toString(), "06.10.15,       2");
    EXPECT_EQ(q.valueAt(3, dokG).toString(), "07.10.15,       3");
    EXPECT_EQ(q.valueAt(4, opnam).toString(), "п/т");
    // Row 0 has its display fields read for the first time here, after rows have moved.
    EXPECT_EQ(q.valueAt(0, opnam).toString(), "п/п");

    // The one before the saved row goes; the others keep theirs.
    q.moveTo(1);
    // Document "2" leaves place 1, and "9", "3" and "4" each move up by one with their own texts.
    q.remove();
    EXPECT_EQ(q.valueAt(1, dokG).toString(), "06.10.15,       9");
    EXPECT_EQ(q.valueAt(2, dokG).toString(), "07.10.15,       3");
    EXPECT_EQ(q.valueAt(3, dokG).toString(), "08.10.15,       4");
    EXPECT_EQ(q.valueAt(3, opnam).toString(), "п/т");
    // Row 0 is still the first "kp" document: nothing in DT and 100 kopecks in KT.
    EXPECT_TRUE(value::isNull(q.valueAt(0, q.fieldIndex("DT"))));
    EXPECT_EQ(q.valueAt(0, q.fieldIndex("KT")).value<Money>(), Money(100));
}
