// The lookup of documents an order about to be saved repeats, on a real database: what makes a
// twin (client, amount, purpose as compared, side, the document dates 30 days either way), the
// document itself and deleted documents left out, the nearest named first, and when a save needs
// the lookup at all.

#include "app/AppData.h"
#include "data/ProgramDatasets.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentList.h"
#include "documents/SimilarDocuments.h"
#include "fbapi/FbConnection.h"
#include "ground/Value.h"
#include "support/ProgramDbFixture.h"

#include <QDate>

#include <gtest/gtest.h>

namespace
{

const QDate kDay(2015, 10, 20);
const QString kPurpose = "Оплата по счету № 12 за услуги связи";

class SimilarDocuments : public ProgramDbFixture
{
protected:
    void SetUp() override
    {
        ProgramDbFixture::SetUp();
        addClient("K1");
        addClient("K2");
    }

    // A document inserted with SQL: an order of K1 for 1000.00 with kPurpose dated kDay (book date
    // too) unless `more` says otherwise; returns its key.
    int add(const QString &doku, const QVariantMap &more = {})
    {
        const int key = dm.NewKey();
        QVariantMap p{{"NMR", key},    {"OPER", "kp"},     {"DAT_R", kDay},
                      {"DATA", kDay},  {"DOKU", doku},     {"SUMMA", value::of(Money(100000))},
                      {"KLIEN", "K1"}, {"NAZNA", kPurpose}};
        for (auto it = more.cbegin(); it != more.cend(); ++it)
            p.insert(it.key(), it.value());
        const QStringList cols = p.keys();
        QStringList params;
        for (const QString &c : cols)
            params << ":" + c;
        dm.db().execute("insert into RADUR (" + cols.join(", ") + ") values (" + params.join(", ") + ")", p);
        return key;
    }

    // The order being saved: stored already under `key` (an edited one), or not at all.
    SimilarDocumentQuery order(const QVariant &key = QVariant())
    {
        SimilarDocumentQuery q;
        q.nmr = key;
        q.oper = "kp";
        q.klien = "K1";
        q.data = kDay;
        q.summa = value::of(Money(100000));
        q.nazna = kPurpose;
        return q;
    }

    QStringList numbersFound(const SimilarDocumentQuery &q)
    {
        QStringList out;
        for (const SimilarDocument &d : FindSimilarDocuments(dm.db(), q))
            out << d.doku;
        return out;
    }
};

TEST_F(SimilarDocuments, WhatMakesATwin)
{
    // The order itself is in the book: an edited order never finds itself.
    const int self = add("1");
    const struct {
        const char *what;
        QVariantMap other;
        bool found;
    } cases[] = {
        {"the same on the same day", {}, true},
        {"another client", {{"KLIEN", "K2"}}, false},
        {"a kopeck more", {{"SUMMA", value::of(Money(100001))}}, false},
        {"a kopeck less", {{"SUMMA", value::of(Money(99999))}}, false},
        {"the purpose with other blanks and case", {{"NAZNA", "  оплата   ПО счету №\t12 за  Услуги связи "}}, true},
        {"the purpose with a line break", {{"NAZNA", "Оплата по счету № 12\nза услуги связи"}}, true},
        {"another purpose", {{"NAZNA", "Оплата по счету № 13 за услуги связи"}}, false},
        {"a purpose with words run together", {{"NAZNA", "Оплата по счету №12 за услуги связи"}}, false},
        // In the book the same day as the order, dated 30 or 31 days apart.
        {"dated 30 days before", {{"DATA", kDay.addDays(-30)}}, true},
        {"dated 31 days before", {{"DATA", kDay.addDays(-31)}}, false},
        {"dated 30 days after", {{"DATA", kDay.addDays(30)}}, true},
        {"dated 31 days after", {{"DATA", kDay.addDays(31)}}, false},
        {"without a document date", {{"DATA", QVariant()}}, false},
        // The book date is not the document date: only the latter counts.
        {"in the book a year later, dated within", {{"DAT_R", kDay.addYears(1)}, {"DATA", kDay.addDays(-5)}}, true},
        {"a debit entry of the statement", {{"OPER", "kt"}}, true},
        {"a payment request", {{"OPER", "dp"}}, false},
        {"a credit entry of the statement", {{"OPER", "dt"}}, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        dm.db().execute("delete from RADUR where NMR <> :SELF", {{"SELF", self}});
        add("2", c.other);
        EXPECT_EQ(numbersFound(order(self)), c.found ? QStringList{"2"} : QStringList{});
    }

    // A new order (no key stored yet) finds the one in the book, and nothing once it is deleted.
    dm.db().execute("delete from RADUR where NMR <> :SELF", {{"SELF", self}});
    EXPECT_EQ(numbersFound(order()), QStringList{"1"});
    dm.db().execute("delete from RADUR where NMR = :SELF", {{"SELF", self}});
    EXPECT_EQ(numbersFound(order()), QStringList{});
}

// A request looks among requests and credit entries; its own side works the same way.
TEST_F(SimilarDocuments, ARequestLooksOnItsOwnSide)
{
    add("1", {{"OPER", "dp"}});
    add("2", {{"OPER", "dt"}, {"DATA", kDay.addDays(1)}});
    add("3", {{"OPER", "kp"}});
    add("4", {{"OPER", "kt"}});
    SimilarDocumentQuery q = order();
    q.oper = "dp";
    EXPECT_EQ(numbersFound(q), (QStringList{"1", "2"}));
    EXPECT_EQ(SimilarDocumentQuestion(FindSimilarDocuments(dm.db(), q)),
              (QStringList{"Похожий документ: п/т № 1 от 20.10.2015", "на 1000-00 и еще 1.", "Сохранить?"}));
}

// The nearest in date comes first (equally near: the earlier); the question names it and counts
// the rest.
TEST_F(SimilarDocuments, TheNearestIsNamedAndTheRestCounted)
{
    add("far", {{"DATA", kDay.addDays(-20)}});
    add("after", {{"DATA", kDay.addDays(3)}});
    add("before", {{"DATA", kDay.addDays(-3)}});
    add("week", {{"DATA", kDay.addDays(7)}});
    const QList<SimilarDocument> found = FindSimilarDocuments(dm.db(), order());
    QStringList numbers;
    for (const SimilarDocument &d : found)
        numbers << d.doku;
    EXPECT_EQ(numbers, (QStringList{"before", "after", "week", "far"}));
    EXPECT_EQ(found.first().data, kDay.addDays(-3));
    EXPECT_EQ(found.first().summa, Money(100000));
    EXPECT_EQ(SimilarDocumentQuestion(found),
              (QStringList{"Похожий документ: п/п № before от 17.10.2015", "на 1000-00 и еще 3.", "Сохранить?"}));
}

TEST(SimilarDocumentQuestionText, NamesTheDocument)
{
    const struct {
        SimilarDocument doc;
        QStringList question;
    } cases[] = {
        {{1, "kp", "  125", QDate(2015, 10, 5), Money(12345678)},
         {"Похожий документ: п/п № 125 от 05.10.2015", "на 123456-78.", "Сохранить?"}},
        {{1, "kt", "", QDate(2016, 1, 31), Money(5)},
         {"Похожий документ: п/п б/н от 31.01.2016", "на 0-05.", "Сохранить?"}},
        {{1, "dp", "7", QDate(2015, 12, 1), Money(0)},
         {"Похожий документ: п/т № 7 от 01.12.2015", "на 0-00.", "Сохранить?"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(SimilarDocumentQuestion({c.doc}), c.question);
    EXPECT_EQ(SimilarDocumentQuestion({}), QStringList{});
}

// A save needs the lookup for a new row, and for an edited one only when what makes a twin
// changed: the purpose's blanks or case, the number or the VAT wording do not count.
TEST_F(SimilarDocuments, ASaveLooksWhenTheDocumentIsNewOrWhatMakesATwinChanged)
{
    add("1");
    add("2", {{"SUMMA", value::of(Money(200000))}});
    Dataset &q = data.qRADUR;
    OpenDocumentList(q, DocumentFilter());
    ASSERT_TRUE(q.locate("DOKU", "2"));
    EXPECT_FALSE(NeedsSimilarDocumentCheck(q)) << "nothing edited";

    const struct {
        const char *field;
        QVariant value;
        bool looks;
    } cases[] = {
        {"DOKU", "22", false},
        {"NDS", "без налога (НДС)", false},
        {"DAT_R", kDay.addDays(1), false},
        {"NAZNA", "  оплата ПО   счету № 12 за услуги связи", false},
        {"NAZNA", "Оплата по счету № 14 за услуги связи", true},
        {"SUMMA", value::of(Money(100000)), true},
        {"KLIEN", "K2", true},
        {"DATA", kDay.addDays(1), true},
        {"OPER", "kt", true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " = " + c.value.toString().toStdString());
        q.edit();
        q.setValue(c.field, c.value);
        EXPECT_EQ(NeedsSimilarDocumentCheck(q), c.looks);
        q.cancel();
    }

    // The amount made that of order 1: the question names it; unchanged, nothing is asked.
    q.edit();
    q.setValue("SUMMA", value::of(Money(100000)));
    EXPECT_EQ(SimilarDocumentSaveQuestion(q, dm.db()),
              (QStringList{"Похожий документ: п/п № 1 от 20.10.2015", "на 1000-00.", "Сохранить?"}));
    q.post();
    q.edit();
    q.setValue("NDS", "без налога (НДС)");
    EXPECT_EQ(SimilarDocumentSaveQuestion(q, dm.db()), QStringList{});
    q.cancel();

    // A new row always looks.
    InsertNewDocument(q, dm.NewKey(), "kp", kDay);
    q.setValue("KLIEN", "K1");
    q.setValue("SUMMA", value::of(Money(100000)));
    q.setValue("NAZNA", kPurpose);
    EXPECT_TRUE(NeedsSimilarDocumentCheck(q));
    EXPECT_EQ(SimilarDocumentSaveQuestion(q, dm.db()),
              (QStringList{"Похожий документ: п/п № 1 от 20.10.2015", "на 1000-00 и еще 1.", "Сохранить?"}));
    q.cancel();
}

} // namespace
