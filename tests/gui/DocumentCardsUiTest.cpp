// The payment order and statement entry cards on a real database: what a request hides and
// swaps, the VAT choices, the territory code by the document's year, the UIN after a payer
// status, the date check, printing that stores a new document, a purpose that stays one
// paragraph, and a document whose client was switched off.

#include "DocumentsUiFixture.h"

#include "controls/VeskComboBoxEh.h"
#include "controls/VeskDateTimeEditEh.h"
#include "controls/VeskEditEh.h"
#include "controls/VeskMemo.h"
#include "controls/VeskNumberEditEh.h"
#include "documents/DocumentList.h"
#include "documents/ui/DocumentActions.h"
#include "documents/ui/RADUR_bk_u.h"
#include "documents/ui/RADUR_kp_u.h"
#include "refbooks/ui/S_STT_fm_u.h"

#include <QLabel>

namespace
{

const QDate kDay(2015, 10, 5);

class DocumentCards : public DocumentsUi
{
protected:
    // Opens the card of the document with number `doku` from the list (Enter) and runs `check` on it.
    template <class Card> void openCard(const QString &doku, std::function<void(Card &)> check)
    {
        if (!list)
            openList();
        ASSERT_TRUE(q().locate("DOKU", doku));
        DialogScript script;
        script.expect([check](DialogService::Request &r) {
            auto *c = qobject_cast<Card *>(r.dialog);
            ASSERT_NE(c, nullptr) << dialogTexts(r).toStdString();
            check(*c);
            if (c->isVisible())
                pressKey(c, Qt::Key_Escape);
        });
        key(Qt::Key_Return);
    }
};

TEST_F(DocumentCards, RequestHidesTheTaxFieldsAndShowsTheClientAsPayer)
{
    addDoc("kp", kDay, "1", 100, {{"KLIEN", "K1"}});
    addDoc("dp", kDay, "2", 100, {{"KLIEN", "K1"}});
    int orderHeight = 0;
    openCard<TBANKS_kp>("1", [&](TBANKS_kp &c) {
        orderHeight = c.height();
        EXPECT_EQ(c.lVidOpl->text(), "01");
        EXPECT_TRUE(c.eSTT->isVisible());
        EXPECT_TRUE(c.eKBK->isVisible());
        EXPECT_TRUE(c.eKPP->isVisible());
        EXPECT_LT(c.mPLATE->y(), c.mS_KLIEN_PLATE->y()) << "the organisation pays an order";
        EXPECT_EQ(c.mS_KLIEN_PLATE->toPlainText(), "ООО Ромашка") << "the client block shows the chosen client";
        EXPECT_EQ(c.mPLATE->toPlainText(), "ООО Организация");
        EXPECT_EQ(c.bPreview->text(), "Печать");
        EXPECT_TRUE(c.bPreview->isVisible());
        EXPECT_EQ(c.bSave->text(), "Сохранить");
    });
    openCard<TBANKS_kp>("2", [&](TBANKS_kp &c) {
        EXPECT_EQ(c.windowTitle(), "  Платежное требование");
        EXPECT_EQ(c.lVidOpl->text(), "02");
        for (QWidget *w : QList<QWidget *>{c.eSTT, c.eKBK, c.eOKTMO, c.eOSNPL, c.eNPER, c.eNDOK, c.dtDDOK, c.eTYPPL,
                                           c.eKPP, c.eS_KLIEN_KPP})
            EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
        EXPECT_GT(c.mPLATE->y(), c.mS_KLIEN_PLATE->y()) << "the client is the payer of a request";
        EXPECT_LT(c.height(), orderHeight);
        EXPECT_LT(c.eNAZNA->y(), c.cNDS->y());
    });
}

TEST_F(DocumentCards, VatChoicesFollowTheSumButNotTheStoredWording)
{
    addDoc("kp", kDay, "1", 0, {{"KLIEN", "K1"}});
    openCard<TBANKS_kp>("1", [](TBANKS_kp &c) {
        EXPECT_EQ(c.cNDS->itemText(2), "НДС 10% 0-00");
        c.eSUMMA->setFocus();
        c.eSUMMA->selectAll();
        gui::typeText(c.eSUMMA, "1000");
        pressKey(&c, Qt::Key_Tab);
        EXPECT_EQ(c.cNDS->count(), 5);
        EXPECT_EQ(c.cNDS->itemText(0), "без налога (НДС)");
        EXPECT_EQ(c.cNDS->itemText(1), "НДС 0% 0-00");
        EXPECT_EQ(c.cNDS->itemText(2), "НДС 10% 90-91");
        EXPECT_EQ(c.cNDS->itemText(3), "НДС 18% 152-54");
        EXPECT_EQ(c.cNDS->itemText(4), "НДС 20% 166-67");
        c.cNDS->setCurrentIndex(4);
        // A new sum offers new texts; the chosen one stays.
        c.eSUMMA->setFocus();
        c.eSUMMA->selectAll();
        gui::typeText(c.eSUMMA, "1100");
        pressKey(&c, Qt::Key_Tab);
        EXPECT_EQ(c.cNDS->itemText(2), "НДС 10% 100-00");
        EXPECT_EQ(c.cNDS->currentText(), "НДС 20% 166-67");
        EXPECT_EQ(c.DataSet->value("NDS").toString(), "НДС 20% 166-67");
        // Emptied: the sum becomes 0.
        c.eSUMMA->setFocus();
        c.eSUMMA->selectAll();
        pressKey(&c, Qt::Key_Delete);
        pressKey(&c, Qt::Key_Tab);
        EXPECT_EQ(c.DataSet->value("SUMMA").value<Money>(), Money(0));
        EXPECT_EQ(c.cNDS->itemText(4), "НДС 20% 0-00");
    });
}

TEST_F(DocumentCards, TerritoryCodeIsOkatoBefore2014AndOktmoAfter)
{
    dm.db().execute("insert into S_OKATO (NMR, OKTMO, OKATO, NAMEV) values "
                    "(gen_id(entity_id, 1), '45382000', '45286580000', 'Москва')");
    addDoc("kp", QDate(2013, 12, 31), "1", 100, {{"KLIEN", "K1"}});
    addDoc("kp", QDate(2014, 1, 1), "2", 100, {{"KLIEN", "K1"}});
    const auto chooseOn = [this](const QString &doku, const QString &expected) {
        openCard<TBANKS_kp>(doku, [&](TBANKS_kp &c) {
            DialogScript script;
            script.expect(pickFromBook("TS_OKATO_fm", "OKTMO", "45382000"));
            c.eOKTMO->setFocus();
            pressKey(&c, Qt::Key_Insert);
            EXPECT_EQ(c.eOKTMO->text().trimmed(), expected);
            pressKey(&c, Qt::Key_Return, Qt::ControlModifier);
        });
        EXPECT_EQ(db("select OKATO from RADUR where DOKU = :D", {{"D", doku}}).toString(), expected);
    };
    chooseOn("1", "45286580000");
    chooseOn("2", "45382000");
}

TEST_F(DocumentCards, PayerStatusFillsAnEmptyUinOnly)
{
    addDoc("kp", kDay, "1", 100, {{"KLIEN", "K1"}});
    addDoc("kp", kDay, "2", 100, {{"KLIEN", "K1"}, {"UIN", "123456"}});
    const auto status = [](DialogService::Request &r) {
        auto *l = qobject_cast<TS_STT_fm *>(r.dialog);
        ASSERT_NE(l, nullptr);
        ASSERT_TRUE(l->DataSet->locate("STT", "01"));
        DialogScript::pressOn(*r.dialog, Qt::Key_Return);
    };
    openCard<TBANKS_kp>("1", [&](TBANKS_kp &c) {
        DialogScript script;
        script.expect(status);
        c.eSTT->setFocus();
        pressKey(&c, Qt::Key_Insert);
        EXPECT_EQ(c.eSTT->text(), "01");
        EXPECT_EQ(c.eUIN->text(), "0");
    });
    openCard<TBANKS_kp>("2", [&](TBANKS_kp &c) {
        DialogScript script;
        script.expect(status);
        c.eSTT->setFocus();
        pressKey(&c, Qt::Key_Insert);
        EXPECT_EQ(c.eUIN->text(), "123456");
    });
}

TEST_F(DocumentCards, NoSaveWithoutTheDocumentDate)
{
    addDoc("kt", kDay, "1", 100, {{"KLIEN", "K1"}});
    addDoc("kp", kDay, "2", 100, {{"KLIEN", "K1"}});
    for (const char *doku : {"1", "2"}) {
        openCard<DocumentCardBase>(doku, [](DocumentCardBase &c) {
            DialogScript script;
            c.dDATA->setFocus();
            pressKey(&c, Qt::Key_A, Qt::ControlModifier);
            pressKey(&c, Qt::Key_Delete);
            c.eSUMMA->setFocus();
            ASSERT_TRUE(c.DataSet->value("DATA").isNull());
            EXPECT_FALSE(c.DataSet->value("DAT_R").isNull()) << "the book date alone is not enough";
            script.expect(message("Документ от  \"   .   .   \"  ?"));
            pressKey(&c, Qt::Key_Return, Qt::ControlModifier);
            EXPECT_TRUE(c.isVisible());
            EXPECT_EQ(c.focusWidget(), c.dDATA);
        });
    }
    EXPECT_EQ(db("select count(*) from RADUR where DATA is null").toInt(), 0);
}

TEST_F(DocumentCards, PrintingANewOrderStoresItFirst)
{
    openList();
    DialogScript script;
    script.expect(chooseOperation("kp"));
    script.expect(pickFromBook("TS_KLIEN_fm", "KLIEN", "K1"));
    script.expect([&script](DialogService::Request &r) {
        auto *c = qobject_cast<TBANKS_kp *>(r.dialog);
        ASSERT_NE(c, nullptr);
        script.expect(message(NotAvailableYetText()));
        pressKey(c, Qt::Key_P, Qt::ControlModifier);
        EXPECT_TRUE(c->isVisible());
        EXPECT_EQ(c->DataSet->state(), Dataset::State::Browse);
        pressKey(c, Qt::Key_Escape);
    });
    key(Qt::Key_Insert);
    EXPECT_EQ(documentCount(), 1) << "a later Esc does not remove a printed document";
}

TEST_F(DocumentCards, PurposeStaysOneParagraphOfAtMost210Characters)
{
    addDoc("kt", kDay, "1", 100, {{"KLIEN", "K1"}});
    openCard<TBANKS_bk>("1", [](TBANKS_bk &c) {
        c.eNAZNA->setFocus();
        gui::typeText(c.eNAZNA, "Оплата");
        pressKey(&c, Qt::Key_Return);
        EXPECT_NE(c.focusWidget(), c.eNAZNA) << "Enter goes on to the next field";
        EXPECT_EQ(c.eNAZNA->toPlainText(), "Оплата");
        c.eNAZNA->setPlainText(QString(300, 'x'));
        EXPECT_EQ(c.eNAZNA->toPlainText().size(), 210);
        c.eNAZNA->setFocus();
        c.eNAZNA->moveCursor(QTextCursor::End);
        pressKey(&c, Qt::Key_Up);
        EXPECT_EQ(c.focusWidget(), c.eNAZNA) << "Up inside the text moves within it";
        c.eNAZNA->moveCursor(QTextCursor::Start);
        pressKey(&c, Qt::Key_Up);
        EXPECT_EQ(c.focusWidget(), c.eSUMMA) << "Up from the first line goes back";
    });
}

TEST_F(DocumentCards, SwitchedOffClientStillShowsItsDocument)
{
    addDoc("kp", kDay, "1", 100, {{"KLIEN", "K1"}, {"NAZNA", "Старый"}});
    dm.db().execute("update S_KLIEN set STS = '#' where KLIEN = 'K1'");
    openCard<TBANKS_kp>("1", [](TBANKS_kp &c) {
        EXPECT_EQ(c.eKLIEN->text(), "K1");
        EXPECT_EQ(c.mS_KLIEN_PLATE->toPlainText(), "ООО Ромашка");
        EXPECT_EQ(c.eNAZNA->toPlainText(), "Старый");
    });
}

} // namespace
