// The register of loaded documents on a real database: the re-check against the book, the
// marks, the client made from a row and the acceptance of the marked rows into the book.

#include "exchange/BankRegister.h"
#include "fbapi/FbStatement.h"
#include "support/ProgramDbFixture.h"
#include "support/StatementFiles.h"

#include <gtest/gtest.h>

using namespace TestStatement;

namespace
{

// Gives the tests an organisation, one client and one sub-account, the book data that the register
// rows refer to by default. Rows are put straight into BANKB by addRow, without an import, and
// read back with row(), so a test sees what the tested function left in the database.
class BankRegisterDb : public ProgramDbFixture
{
protected:
    void SetUp() override
    {
        // The base part comes first, because the lines after it already write to the database.
        ProgramDbFixture::SetUp();
        setOrganisation(db());
        // The same INN and account are the defaults of addRow, so a row made without them belongs
        // to this client.
        addCounterparty(db(), "ВЕКТОР", "6671045297", "40702810816540001234");
        addSchet(db(), "62.01");
    }

    FbConnection &db() { return dm.db(); }

    // A register row as the import writes it; returns its key.
    int addRow(const QString &oper, const QDate &datR, const QVariant &klien, const QDate &date, const QString &doku,
               Money summa, const QVariant &schet = QVariant(), const QString &sts = "*",
               const QString &simp = QString(), const QString &inn = "6671045297",
               const QString &rSch = "40702810816540001234")
    {
        // rdb$database has exactly one row, so the generator steps once per call. Later calls get
        // larger keys, which the listing test relies on.
        const int nmr = db().queryValue("select gen_id(entity_id, 1) from rdb$database").toInt();
        // Columns that no test varies, such as PLATE and BANK, are fixed texts. An invalid QDate
        // is bound as NULL, which is how a test makes a row without a document date.
        db().execute("insert into BANKB (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, NAZNA, STS, SIMP, PLATE, "
                     "INN, R_SCH, BANK, KPP, BIK, K_SCH) values (:NMR, :O, :DR, :K, :D, :N, :S, :SCH, 'Оплата', "
                     ":STS, :SIMP, 'ООО \"ВЕКТОР ПЛЮС\"', :INN, :R, 'ОАО \"УРАЛЬСКИЙ БАНК\" г. Екатеринбург', "
                     "'667101001', '046577321', '30101810400000000321')",
                     {{"NMR", nmr},
                      {"O", oper},
                      {"DR", datR.isValid() ? QVariant(datR) : QVariant()},
                      {"K", klien},
                      {"D", date.isValid() ? QVariant(date) : QVariant()},
                      {"N", doku},
                      {"S", QVariant::fromValue(summa)},
                      {"SCH", schet},
                      {"STS", sts},
                      {"SIMP", simp},
                      {"INN", inn},
                      {"R", rSch}});
        return nmr;
    }

    // The map is empty when the row is gone; the acceptance tests use this to tell accepted rows
    // from kept ones.
    QVariantMap row(int nmr) { return db().queryRow("select * from BANKB where NMR = :N", {{"N", nmr}}); }
    // The table name is joined into the text because SQL takes no parameter in its place.
    int count(const QString &table) { return db().queryValue("select count(*) from " + table).toInt(); }
};

} // namespace

TEST_F(BankRegisterDb, RecheckFollowsTheBook)
{
    // The order is entered as "kp", while the register row that has to find it is a "kt".
    const int entry =
        addBookEntry(db(), "kp", QDate(2015, 3, 14), "ВЕКТОР", QDate(2015, 3, 14), "12", Money(150000), "62.01");
    // The blank before 12 must not prevent the match.
    const int matching = addRow("kt", QDate(2015, 3, 16), "ВЕКТОР", QDate(2015, 3, 14), " 12", Money(150000));
    // Claims a match through "dat", but the book has no document 99, so the re-check has to clear
    // it.
    const int stale =
        addRow("kt", QDate(2015, 3, 16), "ВЕКТОР", QDate(2015, 3, 15), "99", Money(1), "62.01", "", "dat");
    // Date, number and amount agree with the book entry; the missing client alone keeps it
    // unmatched.
    const int noClient = addRow("kt", QDate(2015, 3, 16), QVariant(), QDate(2015, 3, 14), "12", Money(150000));
    // Changed rows are counted, not rows looked at: one gains "dat", one loses it, and the row
    // without client stays as it was.
    EXPECT_EQ(RecheckRegister(db()), 2);
    EXPECT_EQ(row(matching).value("SIMP"), "dat");
    EXPECT_EQ(row(matching).value("DAT_B"), QDate(2015, 3, 14));
    EXPECT_EQ(row(matching).value("STS"), "*"); // the mark and the sub-account are left alone
    EXPECT_FALSE(row(matching).value("SCHET").isValid());
    EXPECT_EQ(row(stale).value("SIMP"), "");
    EXPECT_FALSE(row(stale).value("DAT_B").isValid());
    EXPECT_EQ(row(stale).value("SCHET"), "62.01");
    EXPECT_EQ(row(noClient).value("SIMP"), "");
    EXPECT_EQ(RecheckRegister(db()), 0); // nothing changed, nothing written

    // The book entry goes: the row no longer matches.
    db().execute("delete from RADUR where NMR = :N", {{"N", entry}});
    // Checks the single row by its key, after the entry it matched has been deleted.
    RecheckRow(db(), matching);
    EXPECT_EQ(row(matching).value("SIMP"), "");
}

TEST_F(BankRegisterDb, ListingInTheRegistersOrder)
{
    EXPECT_TRUE(RegisterListing(db()).isEmpty());
    // Made first but dated a day later, so its smaller key must not bring it to the front.
    const int later =
        addRow("kt", QDate(2015, 3, 17), "ВЕКТОР", QDate(2015, 3, 14), "12", Money(150000), QVariant(), "*", "dat");
    const int first = addRow("dt", QDate(2015, 3, 16), QVariant(), QDate(2015, 3, 13), "7", Money(2550), QVariant(),
                             "*", QString(), "", "");
    const int second = addRow("dt", QDate(2015, 3, 16), "ВЕКТОР", QDate(2015, 3, 13), "8", Money(1));
    ASSERT_LT(later, first); // the book date orders before the key
    ASSERT_LT(first, second);
    const QList<QVariantList> rows = RegisterListing(db());
    // ASSERT, because the loop below indexes three rows.
    ASSERT_EQ(rows.size(), 3);
    // OPER, DAT_R, DOKU, SUMMA, INN, R_SCH, KLIEN, SIMP; the book date first, then the key.
    const QStringList expected[] = {
        {"dt", "16.03.2015", "7", "25.50", "", "", "", ""},
        {"dt", "16.03.2015", "8", "0.01", "6671045297", "40702810816540001234", "ВЕКТОР", ""},
        {"kt", "17.03.2015", "12", "1500.00", "6671045297", "40702810816540001234", "ВЕКТОР", "dat"},
    };
    for (int i = 0; i < 3; ++i) {
        // Comparing as text also fixes the formats: Money(2550) reads 25.50 and Money(1) reads
        // 0.01. A NULL client turns into an empty text here as well, so NULL needs its own check
        // after the loop.
        QStringList texts;
        for (const QVariant &v : rows[i])
            texts << value::toText(v);
        EXPECT_EQ(texts, expected[i]) << i;
    }
    EXPECT_FALSE(rows[0][6].isValid()); // a row without client gives NULL, not an empty text
}

TEST_F(BankRegisterDb, Marks)
{
    EXPECT_EQ(ToggledMark(""), "*");
    EXPECT_EQ(ToggledMark("*"), "");
    // Whatever is not empty counts as marked, so "x" is cleared and not turned into "*".
    EXPECT_EQ(ToggledMark("x"), "");
    // One row starts with a foreign mark and one with none; setting all marks must bring both to
    // "*".
    const int a = addRow("dt", QDate(2015, 3, 16), QVariant(), QDate(2015, 3, 13), "1", Money(100), QVariant(), "x");
    const int b = addRow("dt", QDate(2015, 3, 16), QVariant(), QDate(2015, 3, 13), "2", Money(100), QVariant(), "");
    SetAllMarks(db(), true);
    EXPECT_EQ(row(a).value("STS"), "*");
    EXPECT_EQ(row(b).value("STS"), "*");
    SetAllMarks(db(), false);
    EXPECT_EQ(row(a).value("STS"), "");

    // Opened after the marks were cleared, so the dataset starts from an empty mark: the first
    // toggle sets it, the second clears it.
    Dataset &ds = data.qBANKB;
    ds.open();
    // ToggleMark works on the dataset's current row, so the right row has to be found first.
    // row(b) then reads with a query of its own and shows that the change reached the table.
    ASSERT_TRUE(ds.locate("NMR", b));
    ToggleMark(ds);
    EXPECT_EQ(row(b).value("STS"), "*");
    ToggleMark(ds);
    EXPECT_EQ(row(b).value("STS"), "");
}

TEST_F(BankRegisterDb, ProposedClientCodes)
{
    // A code has at most 20 characters. "Северный ветер и компания" would be cut inside its last
    // word, so that word is dropped whole, while a single word of 24 letters is cut hard at 20. A
    // cut that ends on a blank loses the blank, which leaves 19 digits of "1234567890123456789 0".
    // A name that is nothing but a legal form keeps it, and a closing full stop is dropped.
    const struct {
        const char *name;
        const char *code;
    } cases[] = {
        // Without the legal form and the quotes, never cut inside a quoted name.
        {"ООО \"ВЕКТОР ПЛЮС\"", "ВЕКТОР ПЛЮС"},
        {"ООО \"Северный ветер и компания\"", "Северный ветер и"},
        {"Общество с ограниченной ответственностью \"Луч\"", "Луч"},
        {"общество с ограниченной ответственностью «Заря»", "Заря"},
        {"Акционерное общество \"Уралэнерго\"", "Уралэнерго"},
        {"ПАО «Сбережения»", "Сбережения"},
        {"ЗАО \"Альфа\"", "Альфа"},
        {"АО \"Бета\"", "Бета"},
        {"ОАО \"УРАЛЬСКИЙ БАНК\"", "УРАЛЬСКИЙ БАНК"},
        {"\"Рога и копыта\" ООО", "Рога и копыта"},
        {"Рога и копыта (ООО)", "Рога и копыта"},
        {"ИП Иванов Иван Иванович", "Иванов Иван Иванович"},
        {"Индивидуальный предприниматель Петров П.П.", "Петров П.П"},
        // A form is a word of its own: a name that only begins with its letters keeps them.
        {"АОРТА", "АОРТА"},
        {"Ипподром \"Уральский\"", "Ипподром Уральский"},
        {"ООО", "ООО"},
        {"АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦ", "АБВГДЕЁЖЗИЙКЛМНОПРСТ"},
        {"  ООО\r\n\"Ромашка\"  ", "Ромашка"},
        {"12345678901234567890", "12345678901234567890"},
        {"1234567890123456789 0", "1234567890123456789"},
        {"", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProposedClientCode(QString::fromUtf8(c.name)), QString::fromUtf8(c.code)) << c.name;
}

TEST_F(BankRegisterDb, NewClientFromARowAndItsSiblings)
{
    // The client is NULL here and an empty text in the next row. Both count as having no client,
    // and both rows share INN and account.
    const int r1 = addRow("dt", QDate(2015, 3, 16), QVariant(), QDate(2015, 3, 13), "1", Money(100), QVariant(), "*",
                          "", "6658123457", "40702810900000000777");
    const int r2 = addRow("dt", QDate(2015, 3, 17), "", QDate(2015, 3, 14), "2", Money(100), QVariant(), "*", "",
                          "6658123457", "40702810900000000777");
    // Same INN but another account, so it must not receive the client.
    const int otherAccount = addRow("dt", QDate(2015, 3, 17), QVariant(), QDate(2015, 3, 14), "3", Money(100),
                                    QVariant(), "*", "", "6658123457", "40702810900000000888");
    // INN and account agree, but a client already entered must not be overwritten.
    const int hasClient = addRow("dt", QDate(2015, 3, 17), "ВЕКТОР", QDate(2015, 3, 14), "4", Money(100), QVariant(),
                                 "*", "", "6658123457", "40702810900000000777");

    Dataset &bankb = data.qBANKB;
    bankb.open();
    ASSERT_TRUE(bankb.locate("NMR", r1));
    Dataset &clients = data.qS_KLIEN;
    // The parameter has to be set before open() runs the query.
    clients.setParam("STS_", QVariant());
    clients.open();
    // Fills a new client record from the register's current row, found by locate above, and leaves
    // it unposted, so the proposed code can still be changed.
    InsertClientFromRow(clients, bankb, dm.NewKey());
    EXPECT_EQ(clients.value("KLIEN"), "ВЕКТОР ПЛЮС");
    EXPECT_EQ(clients.value("PLATE"), "ООО \"ВЕКТОР ПЛЮС\"");
    EXPECT_EQ(clients.value("INN"), "6658123457");
    EXPECT_EQ(clients.value("RADUR"), "ОАО \"УРАЛЬСКИЙ БАНК\" г. Екатеринбург");
    EXPECT_EQ(clients.value("K_SCH"), "30101810400000000321");
    // The proposal "ВЕКТОР ПЛЮС" is replaced before posting. The rows must then get the code that
    // was stored, so it is passed to AssignClient explicitly.
    clients.setValue("KLIEN", "ЛУЧ");
    clients.post();

    // Both r1 and r2 end up with the client, yet the result is 1: it tells how many further rows
    // were filled besides the one named.
    EXPECT_EQ(AssignClient(db(), r1, "ЛУЧ", "6658123457", "40702810900000000777"), 1);
    EXPECT_EQ(row(r1).value("KLIEN"), "ЛУЧ");
    EXPECT_EQ(row(r2).value("KLIEN"), "ЛУЧ");
    EXPECT_FALSE(row(otherAccount).value("KLIEN").isValid());
    EXPECT_EQ(row(hasClient).value("KLIEN"), "ВЕКТОР");
}

TEST_F(BankRegisterDb, AcceptanceCreatesMovesAndRefuses)
{
    // The payment order that the row "moved" must find: same client, document date, number and
    // amount, but booked two days before the statement date.
    const int booked =
        addBookEntry(db(), "kp", QDate(2015, 3, 14), "ВЕКТОР", QDate(2015, 3, 14), "12", Money(150000), "62.01");
    const int created = addRow("dt", QDate(2015, 3, 16), "ВЕКТОР", QDate(2015, 3, 13), "417", Money(11800000), "62.01");
    const int moved =
        addRow("kt", QDate(2015, 3, 16), "ВЕКТОР", QDate(2015, 3, 14), "12", Money(150000), QVariant(), "*", "dat");
    const int noClient = addRow("dt", QDate(2015, 3, 16), QVariant(), QDate(2015, 3, 13), "5", Money(100));
    const int noDate = addRow("dt", QDate(2015, 3, 16), "ВЕКТОР", QDate(), "6", Money(100));
    // Lacks both client and date, so it would be refused if it were examined; its empty mark keeps
    // it out.
    const int unmarked = addRow("dt", QDate(2015, 3, 16), QVariant(), QDate(), "7", Money(100), QVariant(), "");
    // Marked as matched by "dat", but the book has no such document. It has to be refused and not
    // entered as new.
    const int gone =
        addRow("kt", QDate(2015, 3, 16), "ВЕКТОР", QDate(2015, 3, 1), "8", Money(1), QVariant(), "*", "dat");
    const int radurBefore = count("RADUR");

    const AcceptResult r = AcceptMarked(db());
    EXPECT_EQ(r.created, 1);
    EXPECT_EQ(r.matched, 1);
    // Together 1 created, 1 matched and 3 refused make the five marked rows.
    EXPECT_EQ(r.refused, 3);
    ASSERT_EQ(r.rows.size(), 5); // the unmarked row is not even looked at
    // The matched row changes an existing entry, so the book grows by the created one alone.
    EXPECT_EQ(count("RADUR"), radurBefore + 1);
    // Six rows were made; the created and the matched one leave the register, while the refused
    // and the unmarked stay.
    EXPECT_EQ(count("BANKB"), 4);
    EXPECT_TRUE(row(created).isEmpty());
    EXPECT_TRUE(row(moved).isEmpty());
    for (int kept : {noClient, noDate, unmarked, gone})
        EXPECT_FALSE(row(kept).isEmpty()) << kept;

    // The new entry: the row's columns, the book's mark 0.
    const AcceptedRow &a =
        *std::find_if(r.rows.begin(), r.rows.end(), [&](const AcceptedRow &x) { return x.bankbNmr == created; });
    EXPECT_EQ(a.outcome, AcceptedRow::Created);
    // radurNmr is the key of the book entry, as bankbNmr is the key of the register row it came
    // from.
    const QVariantMap entry = db().queryRow("select * from RADUR where NMR = :N", {{"N", a.radurNmr}});
    EXPECT_EQ(entry.value("OPER"), "dt");
    EXPECT_EQ(entry.value("DAT_R"), QDate(2015, 3, 16));
    EXPECT_EQ(entry.value("KLIEN"), "ВЕКТОР");
    EXPECT_EQ(entry.value("DATA"), QDate(2015, 3, 13));
    EXPECT_EQ(entry.value("DOKU"), "417");
    EXPECT_EQ(value::toMoney(entry.value("SUMMA")), Money(11800000));
    EXPECT_EQ(entry.value("SCHET"), "62.01");
    EXPECT_EQ(entry.value("NAZNA"), "Оплата");
    EXPECT_EQ(entry.value("STS"), 0);

    // The payment order moved to the statement date; no second entry.
    const QVariantMap order = db().queryRow("select * from RADUR where NMR = :N", {{"N", booked}});
    EXPECT_EQ(order.value("DAT_R"), QDate(2015, 3, 16));
    // The order takes over the row's sub-account along with its date. The row had none, so the
    // earlier 62.01 gives way to an empty text.
    EXPECT_EQ(order.value("SCHET"), "");

    // Compared as a list, so the order of the refused rows is checked along with the texts.
    QStringList reasons;
    for (const AcceptedRow &x : r.rows)
        if (x.outcome == AcceptedRow::Refused)
            reasons << x.DOKU + ": " + x.reason;
    EXPECT_EQ(reasons,
              QStringList({"5: не заполнен клиент", "6: нет даты документа", "8: документ в книге не найден"}));
}

TEST_F(BankRegisterDb, TheSubAccountIsRequiredWhenTheOrganisationSaysSo)
{
    // The row is complete except for the sub-account, which addRow leaves NULL by default.
    addRow("dt", QDate(2015, 3, 16), "ВЕКТОР", QDate(2015, 3, 13), "1", Money(100));
    // The 1 makes the sub-account required; the 0 further down lifts the demand again.
    setOrganisation(db(), 1);
    AcceptResult r = AcceptMarked(db());
    EXPECT_EQ(r.refused, 1);
    // value(0) gives a default row when the list is empty, so the test then fails on the text and
    // does not read past the end.
    EXPECT_EQ(r.rows.value(0).reason, "не заполнен корр.счет");
    setOrganisation(db(), 0);
    // The refusal left the row in the register still marked, so the same row is accepted now
    // without being touched.
    r = AcceptMarked(db());
    EXPECT_EQ(r.created, 1);
    EXPECT_EQ(count("BANKB"), 0);
}

TEST_F(BankRegisterDb, ARowTheBookRefusesStaysWithTheReason)
{
    // A client code that is not in the book: the book's foreign key refuses the entry, and the
    // row stays in the register (the insert and the delete are one transaction).
    const int bad = addRow("dt", QDate(2015, 3, 16), "НЕТ ТАКОГО", QDate(2015, 3, 13), "1", Money(100));
    // Dated a day after the bad row, so it also shows that a refusal by the database does not stop
    // the rows that follow.
    const int good = addRow("dt", QDate(2015, 3, 17), "ВЕКТОР", QDate(2015, 3, 13), "2", Money(100));
    const int radurBefore = count("RADUR");
    const AcceptResult r = AcceptMarked(db());
    EXPECT_EQ(r.refused, 1);
    EXPECT_EQ(r.created, 1);
    EXPECT_FALSE(row(bad).isEmpty());
    EXPECT_TRUE(row(good).isEmpty());
    EXPECT_EQ(count("RADUR"), radurBefore + 1);
    // The first result is the bad row, which has the earlier date. Its exact reason is left open;
    // it just has to be there.
    EXPECT_FALSE(r.rows.value(0).reason.isEmpty());
}
