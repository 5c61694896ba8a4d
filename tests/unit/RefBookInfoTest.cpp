/*
 * Checks the descriptions of the reference books and the rules built on them: status marks,
 * filters, result and positioning columns, card fields, column sets and the reading of database
 * errors. Most tests compare refBookInfo of a book with a table of cases. MissingCodeField,
 * MissingCodeMessage and IsDuplicateKey take that same description as an argument, so a wrong name
 * in it can change their answers too. The last test covers the separate list of operation types,
 * where heading rows carry an empty code.
 */
#include "refbooks/OperChoice.h"
#include "refbooks/RefBookInfo.h"

#include "fbapi/FbError.h"

#include <QMap>

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

// The status action walks the whole cycle and comes back; values outside it go to "".
TEST(RefBookStatus, CycleAndCaptionsPerFamily)
{
    // Debit/credit marks go from "" to +, -, # and back to ""; on/off marks switch between "" and
    // #. The caption belongs to `from`, not to `next`. A mark outside the family has an empty
    // caption, as + has in the on/off family.
    struct Case {
        StatusFamily family;
        QString from, next, caption;
    } cases[] = {
        {StatusFamily::DebitCredit, "", "+", "дебет/кредит"},
        {StatusFamily::DebitCredit, "+", "-", "дебет"},
        {StatusFamily::DebitCredit, "-", "#", "кредит"},
        {StatusFamily::DebitCredit, "#", "", "отключен"},
        {StatusFamily::DebitCredit, "x", "", ""},
        {StatusFamily::DebitCredit, " ", "+", "дебет/кредит"}, // a blank is an empty mark
        {StatusFamily::OnOff, "", "#", "кредит"},
        {StatusFamily::OnOff, "#", "", "отключен"},
        {StatusFamily::OnOff, "+", "", ""},
        {StatusFamily::OnOff, "-", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from.toStdString() + (c.family == StatusFamily::OnOff ? " on/off" : " debit/credit"));
        EXPECT_EQ(NextStatus(c.family, c.from), c.next);
        EXPECT_EQ(StatusCaption(c.family, c.from), c.caption);
    }
    // Four presses bring a client back to where it started, two a KBK.
    QString s;
    QStringList seen;
    // s is assigned inside the call, so each caption is that of the mark just reached: +, -, # and
    // then the empty one.
    for (int i = 0; i < 4; ++i)
        seen << StatusCaption(StatusFamily::DebitCredit, s = NextStatus(StatusFamily::DebitCredit, s));
    EXPECT_EQ(s, "");
    EXPECT_EQ(seen, (QStringList{"дебет", "кредит", "отключен", "дебет/кредит"}));
    EXPECT_EQ(NextStatus(StatusFamily::OnOff, NextStatus(StatusFamily::OnOff, "")), "");
}

TEST(RefBookStatus, FamilyPerBook)
{
    // The debit/credit books get + or - as their filter on a document card, the on/off books an
    // empty mark, as the next test shows.
    EXPECT_EQ(refBookInfo(RefBook::Schet).statusFamily, StatusFamily::DebitCredit);
    EXPECT_EQ(refBookInfo(RefBook::Klien).statusFamily, StatusFamily::DebitCredit);
    EXPECT_EQ(refBookInfo(RefBook::Nazna).statusFamily, StatusFamily::DebitCredit);
    EXPECT_EQ(refBookInfo(RefBook::Kbk).statusFamily, StatusFamily::OnOff);
    EXPECT_EQ(refBookInfo(RefBook::Okato).statusFamily, StatusFamily::OnOff);
}

TEST(RefBookCallers, ModeAndStatusFilter)
{
    // The mode is 0 from the main menu, 1 from the filter and report cards and 2 from a document
    // card, and in these rows only mode 2 filters by status. There dt and dp ask for +, kp and kt
    // for -, while the Kbk and Okato books get the empty mark whatever the sign of the operation
    // would be elsewhere.
    struct Case {
        RefBookCaller caller;
        RefBook book;
        QString oper;
        int mode;
        QVariant filter; // invalid: NULL
    } cases[] = {
        {RefBookCaller::MainMenu, RefBook::Klien, "", 0, QVariant()},
        {RefBookCaller::MainMenu, RefBook::Kbk, "kp", 0, QVariant()},
        {RefBookCaller::DocumentCard, RefBook::Klien, "dt", 2, QString("+")},
        {RefBookCaller::DocumentCard, RefBook::Klien, "dp", 2, QString("+")},
        {RefBookCaller::DocumentCard, RefBook::Schet, "kp", 2, QString("-")},
        {RefBookCaller::DocumentCard, RefBook::Nazna, "kt", 2, QString("-")},
        {RefBookCaller::DocumentCard, RefBook::Kbk, "kp", 2, QString("")},
        {RefBookCaller::DocumentCard, RefBook::Okato, "kp", 2, QString("")},
        {RefBookCaller::FilterCard, RefBook::Klien, "dt", 1, QVariant()},
        {RefBookCaller::ReportCard, RefBook::Schet, "", 1, QVariant()},
    };
    for (const Case &c : cases) {
        // Packs caller and book into one number, which tells the failing row apart.
        SCOPED_TRACE(int(c.caller) * 10 + int(c.book));
        EXPECT_EQ(RefBookMode(c.caller), c.mode);
        const QVariant f = StatusFilter(c.caller, c.book, c.oper);
        // An empty string is a filter value of its own and must stay distinct from NULL, so
        // presence is compared first and the text only where a filter is expected.
        EXPECT_EQ(f.isValid() && !f.isNull(), c.filter.isValid());
        if (c.filter.isValid()) {
            EXPECT_EQ(f.toString(), c.filter.toString());
        }
    }
}

// The choice of a purpose is its full text; the OKTMO list returns both codes.
TEST(RefBookTable, ResultColumnsAndPositioning)
{
    // For Nazna the result and the positioning use NAMEP, although the field checked for a missing
    // code further down is NAZNA. Only Kbk trims the value it looks for, and Schet and Okato
    // respect letter case.
    struct Case {
        RefBook book;
        QStringList result, position;
        bool ignoreCase, trim;
    } cases[] = {
        {RefBook::Schet, {"SCHET"}, {"SCHET"}, false, false},
        {RefBook::Kbk, {"KBK"}, {"KBK"}, true, true},
        {RefBook::Okato, {"OKTMO", "OKATO"}, {"OKTMO", "OKATO"}, false, false},
        {RefBook::Klien, {"KLIEN"}, {"KLIEN"}, true, false},
        {RefBook::Nazna, {"NAMEP"}, {"NAMEP"}, true, false},
    };
    for (const Case &c : cases) {
        const RefBookInfo &info = refBookInfo(c.book);
        SCOPED_TRACE(info.table.toStdString());
        EXPECT_EQ(info.book, c.book);
        EXPECT_EQ(info.resultFields, c.result);
        EXPECT_EQ(info.positionFields, c.position);
        EXPECT_EQ(info.positionIgnoresCase, c.ignoreCase);
        EXPECT_EQ(info.positionTrimsValue, c.trim);
        // Table S_SCHET with key field SCHET gives UNQ$S_SCHET_SCHET, the name that IsDuplicateKey
        // looks for in the error. A constraint renamed in the database alone would no longer be
        // recognised.
        EXPECT_EQ(info.uniqueConstraint, "UNQ$" + info.table + "_" + info.keyField);
        EXPECT_EQ(info.datasetName, "q" + info.table);
        // The field focused on a duplicate is a field of the card.
        bool found = false;
        // Renaming a card field but not the focus field that refers to it fails here.
        for (const RefBookCardField &f : info.cardFields)
            found = found || f.field == info.duplicateFocusField;
        EXPECT_TRUE(found);
    }
    EXPECT_EQ(refBookInfo(RefBook::Okato).duplicateFocusField, "OKATO");
}

TEST(RefBookTable, CardMasksAreDigitPlaces)
{
    // Most of the masks are plain runs of digit places, such as 20 for a KBK. The sub-account's
    // mask also has a separator, which matters when an entry is checked for a missing code. KLIEN
    // and NAZNA have no mask and take free text.
    struct Case {
        RefBook book;
        QString field, mask;
    } cases[] = {
        {RefBook::Schet, "SCHET", "99.99"},
        {RefBook::Kbk, "KBK", QString(20, '9')},
        {RefBook::Okato, "OKTMO", QString(11, '9')},
        {RefBook::Okato, "OKATO", QString(11, '9')},
        {RefBook::Klien, "INN", QString(12, '9')},
        {RefBook::Klien, "KPP", QString(9, '9')},
        {RefBook::Klien, "R_SCH", QString(20, '9')},
        {RefBook::Klien, "BIK", QString(9, '9')},
        {RefBook::Klien, "K_SCH", QString(20, '9')},
        {RefBook::Klien, "KLIEN", ""},
        {RefBook::Nazna, "NAZNA", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field.toStdString());
        // hit points into the list and is used after the loop, so refBookInfo has to return a
        // lasting object and not a temporary.
        const RefBookCardField *hit = nullptr;
        for (const RefBookCardField &f : refBookInfo(c.book).cardFields) {
            if (f.field == c.field)
                hit = &f;
        }
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->mask, c.mask);
        // The control's name follows from the field: eINN for INN.
        EXPECT_EQ(hit->control, "e" + c.field);
    }
}

// Only the book's own constraint, in any letter case, makes a refusal a "Повтор".
TEST(RefBookErrors, DuplicateIsTheBooksOwnConstraint)
{
    // %1 takes the constraint and %2 the table. klienDup and pkDup carry the same codes as
    // schetDup, so the codes cannot tell them apart and the constraint name has to.
    const QString fbText = "violation of PRIMARY or UNIQUE KEY constraint \"%1\" on table \"%2\"\n"
                           "Problematic key value is (\"SCHET\" = '51.01')";
    const FbError schetDup({335544665}, {}, fbText.arg("UNQ$S_SCHET_SCHET", "S_SCHET"), -803, "23000");
    const FbError lowerDup({335544665}, {}, fbText.arg("unq$s_schet_schet", "S_SCHET"), -803, "23000");
    const FbError klienDup({335544665}, {}, fbText.arg("UNQ$S_KLIEN_KLIEN", "S_KLIEN"), -803, "23000");
    const FbError pkDup({335544665}, {}, fbText.arg("PK_S_SCHET", "S_SCHET"), -803, "23000");
    const FbError check({335544558}, {}, "Operation violates CHECK constraint CHK_S_SCHET_NAMEV", -297, "23000");

    const RefBookInfo &schet = refBookInfo(RefBook::Schet);
    EXPECT_TRUE(IsDuplicateKey(schet, schetDup));
    EXPECT_TRUE(IsDuplicateKey(schet, lowerDup));
    EXPECT_FALSE(IsDuplicateKey(schet, klienDup));
    EXPECT_FALSE(IsDuplicateKey(schet, pkDup));
    EXPECT_FALSE(IsDuplicateKey(schet, check));
    EXPECT_TRUE(IsDuplicateKey(refBookInfo(RefBook::Klien), klienDup));
    // The constraint name in the text is enough, even without an FbError. IsRowInUse below is
    // stricter: the digits of its code in a plain exception's text do not count.
    EXPECT_TRUE(IsDuplicateKey(schet, std::runtime_error("... UNQ$S_SCHET_SCHET ...")));

    // 335544466 means a row in use, alone or together with 335544839; 335544838 beside it turns
    // the answer to false.
    EXPECT_TRUE(IsRowInUse(FbError({335544466}, {}, "violation of FOREIGN KEY constraint", -530, "23000")));
    EXPECT_TRUE(IsRowInUse(FbError({335544466, 335544839}, {}, "violation of FOREIGN KEY constraint", -530, "23000")));
    // A missing parent refuses an insert or a change, never a delete.
    EXPECT_FALSE(IsRowInUse(FbError({335544466, 335544838}, {}, "violation of FOREIGN KEY constraint", -530, "23000")));
    EXPECT_FALSE(IsRowInUse(schetDup));
    EXPECT_FALSE(IsRowInUse(std::runtime_error("335544466")));
}

// An empty code is the documents' "none": every book names the field it is missing from. Blanks
// and the separators the mask puts in ("  ." of the sub-account's "99.99") are no code.
TEST(RefBookTable, EntryWithoutACodeIsNamed)
{
    // The result is the field to name, or an empty string if the entry has a code. A separator is
    // ignored only where the mask puts it in, so "  ." is empty for SCHET while "." is a code for
    // KLIEN. In the Okato book one of the two codes is enough, and OKTMO is named if both are
    // empty.
    struct Case {
        RefBook book;
        QVariantMap values;
        QString missing;
    } cases[] = {
        {RefBook::Klien, {{"KLIEN", ""}}, "KLIEN"},
        {RefBook::Klien, {{"KLIEN", QVariant()}}, "KLIEN"},
        {RefBook::Klien, {{"KLIEN", "   "}}, "KLIEN"},
        {RefBook::Klien, {{"KLIEN", "K1"}}, ""},
        {RefBook::Klien, {{"KLIEN", "."}}, ""}, // a client's code has no mask: a dot is a code
        {RefBook::Schet, {{"SCHET", "  ."}}, "SCHET"},
        {RefBook::Schet, {{"SCHET", "51."}}, ""},
        {RefBook::Kbk, {{"KBK", ""}}, "KBK"},
        {RefBook::Nazna, {{"NAZNA", " "}}, "NAZNA"},
        {RefBook::Nazna, {{"NAZNA", "аренда"}}, ""},
        {RefBook::Okato, {{"OKTMO", ""}, {"OKATO", ""}}, "OKTMO"},
        {RefBook::Okato, {{"OKTMO", ""}, {"OKATO", "45286575000"}}, ""}, // an entry from before 2014
        {RefBook::Okato, {{"OKTMO", "45382000"}, {"OKATO", ""}}, ""},
    };
    for (const Case &c : cases) {
        const RefBookInfo &info = refBookInfo(c.book);
        // Values are fetched by field name through a callback. A field that the map lacks comes
        // back as an invalid QVariant, which counts as no code just like an empty string.
        EXPECT_EQ(MissingCodeField(info, [&](const QString &f) { return c.values.value(f); }), c.missing)
            << info.table.toStdString() << " " << QStringList(c.values.keys()).join(",").toStdString();
    }
    EXPECT_EQ(MissingCodeMessage(refBookInfo(RefBook::Klien)), "Не заполнено поле «Клиент»");
    EXPECT_EQ(MissingCodeMessage(refBookInfo(RefBook::Schet)), "Не заполнено поле «Корр.счет»");
    // Either code would do here, so the message names both fields, although MissingCodeField
    // returns just OKTMO.
    EXPECT_EQ(MissingCodeMessage(refBookInfo(RefBook::Okato)), "Не заполнено ни поле «ОКТМО», ни поле «ОКАТО»");
}

TEST(RefBookTable, OnlyTheOktmoListHasColumnSets)
{
    // Set 0 (the OKTMO code) always shows; set 1 name and status, set 2 name, OKATO and status.
    QMap<int, QStringList> sets;
    // The fields are collected in column order, so the comparisons below fix the order as well as
    // the content. NAMEV and STS are listed once for each of the sets 1 and 2.
    for (const RefBookColumn &c : refBookInfo(RefBook::Okato).columns)
        sets[c.columnSet] << c.field;
    EXPECT_EQ(sets.value(0), (QStringList{"OKTMO"}));
    EXPECT_EQ(sets.value(1), (QStringList{"NAMEV", "STS"}));
    EXPECT_EQ(sets.value(2), (QStringList{"NAMEV", "OKATO", "STS"}));
    for (RefBook b : allRefBooks()) {
        // A book without column sets keeps all its columns in set 1, so a column added there with
        // set 0 or 2 fails this test.
        EXPECT_EQ(refBookInfo(b).hasColumnSets, b == RefBook::Okato);
        if (b != RefBook::Okato) {
            for (const RefBookColumn &c : refBookInfo(b).columns)
                EXPECT_EQ(c.columnSet, 1);
        }
    }
}

TEST(OperChoice, HeadingsCannotBeChosen)
{
    const QList<OperChoiceRow> rows = OperChoice::rows("RADUR");
    // Stops the test on any other size, because the loop below indexes rows 0 to 5.
    ASSERT_EQ(rows.size(), 6);
    // Rows 0 and 3 are the headings: their code is empty, and choosable() has to be false for
    // exactly these two.
    const QString codes[] = {"", "kp", "kt", "", "dt", "dp"};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(OperChoice::codeAt(rows, i), codes[i]) << i;
        EXPECT_EQ(rows[i].choosable(), !codes[i].isEmpty()) << i;
    }
    EXPECT_EQ(rows[0].text, "           - Кредит -");
    EXPECT_EQ(rows[3].text, "           - Дебет -");
    EXPECT_EQ(rows[5].text, "   Платежное требование [п/т]");
    // initialRow() takes no list, so it has to be kept in step with the order of rows() and must
    // not land on a heading.
    EXPECT_TRUE(rows[OperChoice::initialRow()].choosable());
    // An index before the first row or past the last one gives the same empty code as a heading,
    // so a caller can treat all three as nothing chosen.
    EXPECT_EQ(OperChoice::codeAt(rows, -1), "");
    EXPECT_EQ(OperChoice::codeAt(rows, 6), "");
    EXPECT_EQ(OperChoice::hint(), "  Ent");
    // A name without operation types of its own gives an empty list, not the rows of RADUR.
    EXPECT_TRUE(OperChoice::rows("BANKB").isEmpty());
}

} // namespace
