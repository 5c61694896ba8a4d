// The reference books on a fresh database: rows written and read back through the data
// module's datasets, the refusals the windows turn into "Повтор" and "Запрет", the status
// filters of the callers and the positioning of a list when it opens.

#include "app/AppData.h"
#include "data/ProgramDatasets.h"
#include "fbapi/FbError.h"
#include "refbooks/RefBookInfo.h"
#include "support/ProgramDbFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace
{

class RefBooks : public ProgramDbFixture
{
protected:
    Dataset &ds(RefBook book) { return refBookDataset(data, book); }

    // Adds a row with the given columns through the book's dataset (as the card does).
    void add(RefBook book, const QVariantMap &values)
    {
        Dataset &d = ds(book);
        if (!d.isOpen())
            OpenRefBook(d, QVariant());
        InsertRefBookRow(d, dm.NewKey());
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            d.setValue(it.key(), it.value());
        d.post();
    }

    QStringList column(RefBook book, const QString &field)
    {
        QStringList out;
        Dataset &d = ds(book);
        for (int i = 0; i < d.recordCount(); ++i)
            out << d.valueAt(i, d.fieldIndex(field)).toString();
        return out;
    }
};

// Every book: insert, re-read by the list, edit, status, delete.
TEST_F(RefBooks, RoundTripThroughEachDataset)
{
    struct Case {
        RefBook book;
        QVariantMap values;
        QString changedField, changedValue;
    } cases[] = {
        {RefBook::Schet, {{"SCHET", "51.01"}, {"NAMEV", "Расчетный счет"}}, "NAMEV", "Касса"},
        {RefBook::Kbk, {{"KBK", "18210102010011000110"}, {"NAMEV", "НДФЛ"}}, "NAMEV", "НДФЛ агента"},
        {RefBook::Okato, {{"OKTMO", "45382000"}, {"OKATO", "45286575000"}, {"NAMEV", "Москва"}}, "OKATO", ""},
        {RefBook::Klien,
         {{"KLIEN", "Ромашка"},
          {"NAMEP", "ООО \"Ромашка\""},
          {"PLATE", "ООО \"Ромашка\""},
          {"INN", "7721538648"},
          {"KPP", "772101001"},
          {"R_SCH", "40702810500000012345"},
          {"RADUR", "Банк"},
          {"BIK", "044525987"},
          {"K_SCH", "30101810400000000987"}},
         "PLATE",
         "Общество \"Ромашка\""},
        {RefBook::Nazna, {{"NAZNA", "аренда"}, {"NAMEP", "Оплата аренды за месяц"}}, "NAMEP", ""},
    };
    for (const Case &c : cases) {
        const RefBookInfo &info = refBookInfo(c.book);
        SCOPED_TRACE(info.table.toStdString());
        Dataset &d = ds(c.book);
        OpenRefBook(d, QVariant());
        EXPECT_TRUE(d.isEmpty());
        add(c.book, c.values);
        const QVariant key = d.value("NMR");

        OpenRefBook(d, QVariant());
        ASSERT_EQ(d.recordCount(), 1);
        for (auto it = c.values.cbegin(); it != c.values.cend(); ++it)
            EXPECT_EQ(d.value(it.key()).toString(), it.value().toString()) << it.key().toStdString();
        EXPECT_EQ(d.value("STS").toString(), ""); // a new entry is usable on both sides
        EXPECT_FALSE(d.value("STS").isNull());

        d.edit();
        d.setValue(c.changedField, c.changedValue);
        if (c.changedValue.isEmpty() && (c.changedField == "NAMEP")) {
            // The purpose text is required: the database refuses, the typed value stays.
            EXPECT_THROW(d.post(), FbError);
            EXPECT_EQ(d.state(), Dataset::State::Edit);
            d.cancel();
        } else {
            d.post();
            OpenRefBook(d, QVariant());
            EXPECT_EQ(d.value(c.changedField).toString(), c.changedValue);
            EXPECT_FALSE(d.value(c.changedField).isNull());
        }

        CycleStatus(d, info.statusFamily);
        OpenRefBook(d, QVariant());
        EXPECT_EQ(d.value("STS").toString(), NextStatus(info.statusFamily, ""));
        EXPECT_EQ(d.value("NMR"), key);

        d.remove();
        OpenRefBook(d, QVariant());
        EXPECT_TRUE(d.isEmpty());
    }
}

// A second entry with a code already in the book is refused with the book's own unique
// constraint, which is what the card answers with "Повтор"; the typed row stays in insert.
TEST_F(RefBooks, DuplicateCodeIsRecognisedAsTheBooksConstraint)
{
    struct Case {
        RefBook book;
        QVariantMap values;
    } cases[] = {
        {RefBook::Schet, {{"SCHET", "60.01"}, {"NAMEV", "Поставщики"}}},
        {RefBook::Kbk, {{"KBK", "18210102010011000110"}, {"NAMEV", "НДФЛ"}}},
        {RefBook::Okato, {{"OKTMO", "45382000"}, {"OKATO", "45286575000"}, {"NAMEV", "Москва"}}},
        {RefBook::Klien, {{"KLIEN", "Ромашка"}, {"NAMEP", "ООО Ромашка"}}},
        {RefBook::Nazna, {{"NAZNA", "аренда"}, {"NAMEP", "Оплата аренды"}}},
    };
    for (const Case &c : cases) {
        const RefBookInfo &info = refBookInfo(c.book);
        SCOPED_TRACE(info.table.toStdString());
        add(c.book, c.values);
        try {
            add(c.book, c.values);
            ADD_FAILURE() << "duplicate accepted";
        } catch (const FbError &e) {
            EXPECT_TRUE(IsDuplicateKey(info, e)) << e.text().toStdString();
            for (RefBook other : allRefBooks()) {
                if (other != c.book) {
                    EXPECT_FALSE(IsDuplicateKey(refBookInfo(other), e));
                }
            }
            EXPECT_EQ(ds(c.book).state(), Dataset::State::Insert);
            EXPECT_EQ(ds(c.book).value(info.keyField).toString(), c.values.value(info.keyField).toString());
            ds(c.book).cancel();
        }
        OpenRefBook(ds(c.book), QVariant());
        EXPECT_EQ(ds(c.book).recordCount(), 1);
    }

    // Any other refusal is no duplicate: an empty name breaks a check constraint.
    try {
        add(RefBook::Schet, {{"SCHET", "62.01"}, {"NAMEV", ""}});
        ADD_FAILURE() << "empty name accepted";
    } catch (const FbError &e) {
        EXPECT_FALSE(IsDuplicateKey(refBookInfo(RefBook::Schet), e));
        ds(RefBook::Schet).cancel();
    }
}

// OKTMO entries are unique by the pair of codes: two entries without an OKATO code are fine.
TEST_F(RefBooks, OktmoEntriesWithoutOkatoAreNoDuplicates)
{
    add(RefBook::Okato, {{"OKTMO", "45382000"}, {"OKATO", ""}, {"NAMEV", "Москва"}});
    add(RefBook::Okato, {{"OKTMO", "46000000"}, {"OKATO", ""}, {"NAMEV", "Область"}});
    OpenRefBook(ds(RefBook::Okato), QVariant());
    EXPECT_EQ(ds(RefBook::Okato).recordCount(), 2);
}

// A client or sub-account used by a document cannot be deleted ("Запрет"); an unused one can.
TEST_F(RefBooks, DeleteOfAnEntryUsedByADocumentIsRefused)
{
    add(RefBook::Klien, {{"KLIEN", "Ромашка"}, {"NAMEP", "ООО Ромашка"}});
    add(RefBook::Klien, {{"KLIEN", "Лютик"}, {"NAMEP", "ООО Лютик"}});
    add(RefBook::Schet, {{"SCHET", "60.01"}, {"NAMEV", "Поставщики"}});
    pf.exec(QStringLiteral("insert into RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, STS) values "
                           "(gen_id(entity_id, 1), 'kp', '2015-10-05', 'Ромашка', '2015-10-05', '1', 100, "
                           "'60.01', 0)"));

    Dataset &k = ds(RefBook::Klien);
    OpenRefBook(k, QVariant());
    ASSERT_TRUE(k.locate("KLIEN", "Ромашка"));
    try {
        k.remove();
        ADD_FAILURE() << "used client deleted";
    } catch (const FbError &e) {
        EXPECT_TRUE(IsRowInUse(e)) << e.code();
        EXPECT_EQ(dm.DbErrorMessage(e), "Нельзя удалить запись,т.к. на нее ссылаются другие записи");
    }
    EXPECT_EQ(k.recordCount(), 2);
    ASSERT_TRUE(k.locate("KLIEN", "Лютик"));
    k.remove();
    EXPECT_EQ(k.recordCount(), 1);

    Dataset &s = ds(RefBook::Schet);
    OpenRefBook(s, QVariant());
    ASSERT_EQ(s.recordCount(), 1);
    try {
        s.remove();
        ADD_FAILURE() << "used sub-account deleted";
    } catch (const FbError &e) {
        EXPECT_TRUE(IsRowInUse(e)) << e.code();
    }
}

// What each caller's filter lists: every row from the menu, the usable rows of one side from a
// document card, the rows not switched off for KBK and OKTMO.
TEST_F(RefBooks, StatusFiltersOfTheCallers)
{
    for (const char *sts : {"", "+", "-", "#"}) {
        add(RefBook::Klien, {{"KLIEN", QString("k") + sts}, {"NAMEP", "x"}, {"STS", QString(sts)}});
    }
    add(RefBook::Kbk, {{"KBK", "1"}, {"NAMEV", "x"}, {"STS", ""}});
    add(RefBook::Kbk, {{"KBK", "2"}, {"NAMEV", "x"}, {"STS", "#"}});

    struct Case {
        RefBookCaller caller;
        RefBook book;
        QString oper;
        QStringList codes;
    } cases[] = {
        {RefBookCaller::MainMenu, RefBook::Klien, "", {"k", "k#", "k+", "k-"}},
        {RefBookCaller::FilterCard, RefBook::Klien, "", {"k", "k#", "k+", "k-"}},
        {RefBookCaller::ReportCard, RefBook::Klien, "", {"k", "k#", "k+", "k-"}},
        {RefBookCaller::DocumentCard, RefBook::Klien, "dt", {"k", "k+"}},
        {RefBookCaller::DocumentCard, RefBook::Klien, "dp", {"k", "k+"}},
        {RefBookCaller::DocumentCard, RefBook::Klien, "kp", {"k", "k-"}},
        {RefBookCaller::DocumentCard, RefBook::Klien, "kt", {"k", "k-"}},
        {RefBookCaller::MainMenu, RefBook::Kbk, "", {"1", "2"}},
        {RefBookCaller::DocumentCard, RefBook::Kbk, "kp", {"1"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.caller) * 100 + int(c.book) * 10 + c.oper.size());
        const RefBookInfo &info = refBookInfo(c.book);
        OpenRefBook(ds(c.book), StatusFilter(c.caller, c.book, c.oper));
        QStringList got = column(c.book, info.keyField);
        got.sort();
        EXPECT_EQ(got, c.codes);
    }
}

TEST_F(RefBooks, PositioningOnOpen)
{
    add(RefBook::Okato, {{"OKTMO", "11111111"}, {"OKATO", "22222222222"}, {"NAMEV", "A"}});
    add(RefBook::Okato, {{"OKTMO", "33333333"}, {"OKATO", "44444444444"}, {"NAMEV", "B"}});
    add(RefBook::Okato, {{"OKTMO", "55555555"}, {"OKATO", "66666666666"}, {"NAMEV", "C"}});
    add(RefBook::Kbk, {{"KBK", "18210102010011000110"}, {"NAMEV", "A"}});
    add(RefBook::Kbk, {{"KBK", "39210202010061000160"}, {"NAMEV", "B"}});
    add(RefBook::Klien, {{"KLIEN", "Альфа"}, {"NAMEP", "A"}});
    add(RefBook::Klien, {{"KLIEN", "Ромашка"}, {"NAMEP", "B"}});
    add(RefBook::Schet, {{"SCHET", "51.01"}, {"NAMEV", "A"}});
    add(RefBook::Schet, {{"SCHET", "60.01"}, {"NAMEV", "B"}});
    add(RefBook::Nazna, {{"NAZNA", "a"}, {"NAMEP", "Аванс"}});
    add(RefBook::Nazna, {{"NAZNA", "b"}, {"NAMEP", "Оплата аренды"}});

    struct Case {
        RefBook book;
        QVariantMap current;
        bool found;
        QString field, expected; // the row the cursor is on afterwards
    } cases[] = {
        // OKTMO wins over OKATO even when both are given and point at different rows.
        {RefBook::Okato, {{"OKTMO", "55555555"}, {"OKATO", "44444444444"}}, true, "OKTMO", "55555555"},
        {RefBook::Okato, {{"OKTMO", ""}, {"OKATO", "44444444444"}}, true, "OKTMO", "33333333"},
        {RefBook::Okato, {{"OKATO", "44444444444"}}, true, "OKTMO", "33333333"},
        {RefBook::Okato, {{"OKTMO", "99999999"}, {"OKATO", "44444444444"}}, false, "OKTMO", "11111111"},
        {RefBook::Kbk, {{"KBK", " 39210202010061000160  "}}, true, "KBK", "39210202010061000160"},
        {RefBook::Klien, {{"KLIEN", "РОМАШКА"}}, true, "KLIEN", "Ромашка"},
        {RefBook::Klien, {{"KLIEN", "Ромаш"}}, false, "KLIEN", "Альфа"},
        {RefBook::Schet, {{"SCHET", "60.01"}}, true, "SCHET", "60.01"},
        {RefBook::Schet, {{"SCHET", "60.01 "}}, false, "SCHET", "51.01"}, // exact
        {RefBook::Nazna, {{"NAMEP", "оплата АРЕНДЫ"}}, true, "NAZNA", "b"},
        {RefBook::Nazna, {}, false, "NAZNA", "a"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(
            refBookInfo(c.book).table.toStdString() + " " +
            QStringList(c.current.values().isEmpty() ? QStringList() : c.current.keys()).join(",").toStdString());
        Dataset &d = ds(c.book);
        OpenRefBook(d, QVariant());
        EXPECT_EQ(PositionOnOpen(d, refBookInfo(c.book), c.current), c.found);
        EXPECT_EQ(d.value(c.field).toString(), c.expected);
    }
}

} // namespace
