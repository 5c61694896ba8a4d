// The payment order card asks before it stores an order that repeats another document of the
// book: the question with the document it names, "Нет" keeps the card with what was typed and
// stores nothing (neither the save nor the print), "Да" stores; changes that do not make a twin
// are saved without the question.

#include "DocumentsUiFixture.h"
#include "support/NamedChild.h"

#include "documents/ui/DocumentActions.h"
#include "documents/ui/PaymentOrderCard.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedMemo.h"
#include "uikit/controls/CaptionedNumberEdit.h"

#include <QLabel>

namespace
{

const QDate kDay(2015, 10, 5);

// The question about a similar document, three lines, starting on "Нет"; "Да" is reached with
// Shift+Tab and pressed with Enter, "Нет" is the Enter of the default.
DialogScript::Answer similarQuestion(const QStringList &lines, bool yes)
{
    return [=](DialogService::Request &r) {
        auto *d = qobject_cast<MessageDialog *>(r.dialog);
        ASSERT_NE(d, nullptr) << dialogTexts(r).toStdString();
        EXPECT_EQ(d->objectName(), "dlgYesNo");
        EXPECT_EQ((QStringList{NamedChild<QLabel>(d, "lText1")->text(), NamedChild<QLabel>(d, "lText2")->text(),
                               NamedChild<QLabel>(d, "lText3")->text()}),
                  lines);
        EXPECT_EQ(d->focusWidget(), NamedChild<QPushButton>(d, "bNo"));
        if (yes) {
            QTest::keyClick(d->focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
            EXPECT_EQ(d->focusWidget(), NamedChild<QPushButton>(d, "bYes"));
        }
        DialogScript::pressOn(*r.dialog, Qt::Key_Return);
    };
}

class SimilarDocumentUi : public DocumentsUi
{
};

TEST_F(SimilarDocumentUi, ANewOrderRepeatingAnotherIsStoredOnlyAfterYes)
{
    addDoc("kp", kDay, "15", 100000, {{"KLIEN", "K1"}, {"NAZNA", "Оплата по счету № 12"}});
    openList();
    QStringList printed;
    ScopedDocumentAction print(DocumentAction::PrintDocument,
                               [&](DocumentActionContext &c) { printed << c.templateName; });
    const QStringList lines{"Похожий документ: п/п № 15 от 05.10.2015", "на 1000-00.", "Сохранить?"};
    DialogScript script;
    script.expect(chooseOperation("kp"));
    script.expect(pickFromBook("TS_KLIEN_fm", "KLIEN", "K1"));
    script.expect([&](DialogService::Request &r) {
        auto *c = qobject_cast<PaymentOrderCard *>(r.dialog);
        ASSERT_NE(c, nullptr) << dialogTexts(r).toStdString();
        gui::retype(NamedChild<CaptionedNumberEdit>(c, "eSUMMA"), "1000");
        auto *purpose = NamedChild<CaptionedMemo>(c, "eNAZNA");
        gui::retype(purpose, "оплата по  счету № 12 ");

        // "Нет" to the save and to the print: the card stays with what was typed, nothing stored
        // or printed.
        script.expect(similarQuestion(lines, false));
        pressKey(c, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(c->DataSet->state(), Dataset::State::Insert);
        EXPECT_EQ(documentCount(), 1);
        script.expect(similarQuestion(lines, false));
        pressKey(c, Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(printed.isEmpty());
        EXPECT_EQ(documentCount(), 1);
        EXPECT_EQ(c->DataSet->value("SUMMA").value<Money>(), Money(100000));
        EXPECT_EQ(purpose->toPlainText(), "оплата по  счету № 12 ");

        // "Да": stored and closed.
        script.expect(similarQuestion(lines, true));
        pressKey(c, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_FALSE(c->isVisible());
    });
    key(Qt::Key_Insert);
    EXPECT_EQ(script.shown(), 6);
    EXPECT_EQ(documentCount(), 2);
    const QVariantMap row = dm.db().queryRow("select * from RADUR where DOKU <> '15'");
    EXPECT_EQ(row.value("KLIEN").toString(), "K1");
    EXPECT_EQ(row.value("DATA").toDate(), kWorkDate);
    EXPECT_EQ(row.value("SUMMA").value<Money>(), Money(100000));
    EXPECT_EQ(row.value("NAZNA").toString(), "оплата по  счету № 12 ");
}

// An order opened from the list: a change that makes it a twin asks ("Да" stores it); a change
// of anything else saves at once, though the twin is still there.
TEST_F(SimilarDocumentUi, AChangedOrderAsksOnlyWhenTheChangeMakesATwin)
{
    addDoc("kp", kDay, "15", 100000, {{"KLIEN", "K1"}, {"NAZNA", "Оплата"}});
    addDoc("kp", kDay.addDays(2), "16", 50000, {{"KLIEN", "K1"}, {"NAZNA", "Оплата"}});
    openList();
    const auto editOrder16 = [&](std::function<void(PaymentOrderCard &, DialogScript &)> change) {
        ASSERT_TRUE(q().locate("DOKU", "16"));
        DialogScript script;
        script.expect([&](DialogService::Request &r) {
            auto *c = qobject_cast<PaymentOrderCard *>(r.dialog);
            ASSERT_NE(c, nullptr) << dialogTexts(r).toStdString();
            change(*c, script);
            pressKey(c, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_FALSE(c->isVisible());
        });
        key(Qt::Key_Return);
    };
    editOrder16([](PaymentOrderCard &c, DialogScript &script) {
        gui::retype(NamedChild<CaptionedNumberEdit>(&c, "eSUMMA"), "1000");
        script.expect(similarQuestion({"Похожий документ: п/п № 15 от 05.10.2015", "на 1000-00.", "Сохранить?"}, true));
    });
    EXPECT_EQ(db("select SUMMA from RADUR where DOKU = '16'").value<Money>(), Money(100000));
    editOrder16([](PaymentOrderCard &c, DialogScript &) { gui::retype(NamedChild<CaptionedEdit>(&c, "eDOKU"), "17"); });
    EXPECT_EQ(db("select count(*) from RADUR where DOKU = '17'").toInt(), 1);
}

} // namespace
