// The document list driven by keys on a real database: what it shows, the actions on an empty
// list, creating through the operation chooser, copying, moving, marking, deleting, the filter
// and the totals cards, and the main window's "Документы".

#include "DocumentsUiFixture.h"
#include "support/NamedChild.h"

#include "main/MainMenuHandlers.h"
#include "main/MainWindow.h"
#include "uikit/controls/CaptionedComboBox.h"
#include "uikit/controls/CaptionedDateEdit.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/controls/CaptionedMemo.h"
#include "uikit/controls/CaptionedNumberEdit.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentLock.h"
#include "documents/ui/DocumentCardBase.h"
#include "documents/ui/DocumentActions.h"
#include "documents/ui/DocumentFilterCard.h"
#include "documents/ui/PaymentOrderCard.h"
#include "documents/ui/DocumentTotalsCard.h"

#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QToolBar>
#include <QToolButton>

namespace
{

// Both days lie before the fixture's working date, kWorkDate (20.10.2015), so a date the program
// fills in itself cannot be mistaken for one that addDoc was given.
const QDate kDay1(2015, 10, 5);
const QDate kDay2(2015, 10, 6);

// The card as the list opened it.
template <class Card> Card *card(DialogService::Request &r)
{
    // qobject_cast gives null when another window came up instead. A function that returns a value
    // cannot use ASSERT_*, so this one records the failure with the window's texts and each caller
    // asserts the pointer again before using it.
    auto *c = qobject_cast<Card *>(r.dialog);
    EXPECT_NE(c, nullptr) << dialogTexts(r).toStdString();
    return c;
}

TEST_F(DocumentsUi, GridShowsTheTenColumnsOnTheLastRow)
{
    // STS 1 is what ticks column 7 below. DATA is not given, so addDoc sets it equal to DAT_R,
    // which makes the book date of this row grey.
    addDoc("kp", kDay1, "1", 10000, {{"KLIEN", "K1"}, {"STS", 1}, {"NAZNA", "Оплата"}});
    // The extra values replace addDoc's defaults, so this document has DAT_R 05.10 and DATA 06.10,
    // and its book date must keep the normal colour.
    addDoc("dt", kDay1, "2", 25050, {{"DATA", kDay2}});
    DocumentListWindow &l = openList();
    auto *g = NamedChild<ListGrid>(&l, "g");
    const DatasetModel *m = g->datasetModel();
    // Asserted, not just expected, because the loop below indexes ten columns.
    ASSERT_EQ(m->columnCount(), 10);
    // A width of 0 means the width is not compared in the loop. The last column takes what the
    // others leave, so it gets a check of its own afterwards.
    const struct {
        const char *title;
        int width;
        int alignment;
    } expected[] = {{"Дата", 59, 1},     {"", 24, 1},         {"Документ", 116, 0}, {"Клиент", 158, 0},
                    {"Дебет", 86, 2},    {"Кредит", 86, 2},   {"к.сч", 38, 1},      {"", 16, 1},
                    {"Выгружен", 96, 1}, {"Назначение", 0, 0}};
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(m->headerData(c, Qt::Horizontal).toString(), QString::fromUtf8(expected[c].title));
        EXPECT_EQ(m->column(c).alignment, expected[c].alignment) << c;
        if (expected[c].width > 0) {
            // The width of the form and the cell's margins, wider where the font needs it.
            EXPECT_EQ(g->columnWidth(c), g->columnPixels(expected[c].width)) << c;
            EXPECT_GE(g->columnWidth(c), expected[c].width + g->cellTextPadding()) << c;
        }
        EXPECT_FALSE(g->isColumnHidden(c));
    }
    EXPECT_GT(g->columnWidth(9), 200) << "the purpose takes the rest";
    // Record numbers count from 0: with two documents the list opens on record 1, the last, and
    // the grid row has to agree with the dataset.
    EXPECT_EQ(q().recNo(), 1);
    EXPECT_EQ(g->currentIndex().row(), 1);
    EXPECT_EQ(m->cellText(0, 1), "п/п");
    // The amounts were given in kopecks: 10000 shows as "100-00 " and 25050 as "250-50 ", each
    // with a trailing space. The "kp" document fills the credit column 5, the "dt" document the
    // debit column 4.
    EXPECT_EQ(m->cellText(0, 5), "100-00 ");
    EXPECT_EQ(m->data(m->index(0, 7), Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(m->data(m->index(1, 7), Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(m->cellText(1, 4), "250-50 ");
    // The book date is grey where it equals the document date.
    EXPECT_EQ(m->data(m->index(0, 0), Qt::ForegroundRole).value<QColor>(), QColor(128, 128, 128));
    EXPECT_FALSE(m->data(m->index(1, 0), Qt::ForegroundRole).isValid());
    EXPECT_EQ(NamedChild<QLabel>(&l, "lFlt")->text(), "");
    EXPECT_FALSE(NamedChild<QAction>(&l, "aLeft")->isVisible());
    EXPECT_FALSE(NamedChild<QToolBar>(&l, "tb2")->isVisible());
}

TEST_F(DocumentsUi, EmptyListOnlyCreatesFiltersTotalsLoadsAndPrints)
{
    DocumentListWindow &l = openList();
    ASSERT_TRUE(q().isEmpty());
    {
        // Nothing of these may ask or open anything.
        DialogScript script;
        key(Qt::Key_Backspace);
        key(Qt::Key_Return);
        key(Qt::Key_Delete);
        key(Qt::Key_Tab);
        key(Qt::Key_Up, Qt::ControlModifier);
        key(Qt::Key_Down, Qt::ControlModifier);
        key(Qt::Key_C, Qt::AltModifier);
        NamedChild<QAction>(&l, "miClientBank")->trigger();
        NamedChild<QAction>(&l, "miLedger")->trigger();
        EXPECT_EQ(script.shown(), 0);
    }
    DialogScript script;
    // Answers are queued before the key that opens the window, because the window is answered
    // while the key is still being handled.
    script.expect(chooseOperation(""));
    key(Qt::Key_Insert);
    script.expect([](DialogService::Request &r) {
        EXPECT_EQ(r.dialog->objectName(), "TBANKS_flt") << dialogTexts(r).toStdString();
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
    });
    key(Qt::Key_F, Qt::AltModifier);
    script.expect([](DialogService::Request &r) {
        EXPECT_EQ(r.dialog->objectName(), "TBANKS_sum");
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
    });
    key(Qt::Key_S, Qt::AltModifier);
    // The handlers record their runs here, so a single comparison shows that both actions reached
    // their handlers on an empty list, once each and in this order.
    QStringList run;
    ScopedDocumentAction load(DocumentAction::LoadRegister, [&](DocumentActionContext &) { run << "register"; });
    ScopedDocumentAction print(DocumentAction::PrintList, [&](DocumentActionContext &c) {
        EXPECT_EQ(c.documents.recordCount(), 0);
        run << "print";
    });
    key(Qt::Key_Z, Qt::AltModifier);
    NamedChild<QAction>(&l, "miPrintList")->trigger();
    // An entry run from a drop-down menu can bring the menu up again, as the export test below
    // shows, so popups are closed before the checks.
    gui::closePopups();
    EXPECT_EQ(run, QStringList({"register", "print"}));
    EXPECT_EQ(documentCount(), 0);
    EXPECT_TRUE(NamedChild<QAction>(&l, "aIns")->isEnabled()) << "every action is unlocked again";
}

TEST_F(DocumentsUi, PrintAndExportMenusDropDownAndSayWhatIsMissing)
{
    addDoc("kp", kDay1, "1", 100);
    DocumentListWindow &l = openList();
    auto *pmVig = NamedChild<QMenu>(&l, "pmVig");
    auto *pmPrn = NamedChild<QMenu>(&l, "pmPrn");
    auto *miClientBank = NamedChild<QAction>(&l, "miClientBank");
    // Each menu is closed again before the next key is sent, so that the key goes to the grid and
    // not to an open popup.
    key(Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(pmVig->isVisible());
    EXPECT_EQ(pmVig->actions().size(), 2);
    EXPECT_EQ(pmVig->actions()[0]->text(), "Клиент-Банк");
    EXPECT_EQ(pmVig->actions()[1]->text(), "Vesk · Книга");
    EXPECT_EQ(pmVig->activeAction(), miClientBank) << "Enter takes the first entry at once";
    gui::closePopups();
    key(Qt::Key_P, Qt::ControlModifier);
    ASSERT_TRUE(pmPrn->isVisible());
    EXPECT_EQ(pmPrn->actions()[0]->text(), "Список документов");
    EXPECT_EQ(pmPrn->activeAction(), pmPrn->actions()[0]);
    gui::closePopups();

    // A registered window replaces the message; the menu opens again on the entry just used.
    int exported = 0;
    // The handler is registered outside this test's scope but captures its locals by reference. It
    // therefore has to be cleared right after the trigger, before those locals go away.
    SetDocumentActionHandler(DocumentAction::ExportClientBank, [&](DocumentActionContext &c) {
        ++exported;
        // The addresses are compared: the handler gets the list's own dataset, not a copy of it.
        EXPECT_EQ(&c.documents, &q());
        EXPECT_FALSE(c.anchor->window()->findChild<QAction *>("aIns")->isEnabled()) << "locked meanwhile";
    });
    miClientBank->trigger();
    SetDocumentActionHandler(DocumentAction::ExportClientBank, {});
    EXPECT_EQ(exported, 1);
    // The menu comes back after the action has ended, not necessarily within trigger(), so the
    // test waits for it and then checks which entry is active.
    EXPECT_TRUE(gui::waitFor([&] { return pmVig->isVisible(); }));
    EXPECT_EQ(pmVig->activeAction(), miClientBank);
    gui::closePopups();
    EXPECT_TRUE(NamedChild<QAction>(&l, "aIns")->isEnabled());
}

TEST_F(DocumentsUi, CreatingThroughTheChooserAndTheCardByKeys)
{
    // The number 41 is there for the new document to follow: the card has to propose 42.
    addDoc("kp", kDay1, "41", 100);
    DocumentListWindow &l = openList();
    auto *g = NamedChild<ListGrid>(&l, "g");
    DialogScript script;
    // The answers stand in the order in which they are needed. The card's new-record steps open
    // the client book first, so by the time the card's own answer runs, client K2 is already
    // chosen and the focus has settled.
    script.expect(chooseOperation("kp"));
    script.expect(pickFromBook("TS_KLIEN_fm", "KLIEN", "K2"));
    script.expect([](DialogService::Request &r) {
        auto *c = card<PaymentOrderCard>(r);
        ASSERT_NE(c, nullptr);
        auto *eDOKU = NamedChild<CaptionedEdit>(c, "eDOKU");
        auto *eSUMMA = NamedChild<CaptionedNumberEdit>(c, "eSUMMA");
        EXPECT_EQ(c->windowTitle(), "  Платежное поручение");
        EXPECT_EQ(c->focusWidget(), eDOKU) << "after the new-record steps the number has the focus";
        EXPECT_EQ(eDOKU->text(), "42");
        EXPECT_EQ(NamedChild<CaptionedComboBox>(c, "cOCHER")->currentText(), "5");
        EXPECT_EQ(NamedChild<CaptionedMemo>(c, "mS_KLIEN_PLATE")->isVisible(), true);
        // Number, date and on to the sum: Enter moves from field to field.
        pressKey(c, Qt::Key_Return);
        EXPECT_EQ(c->focusWidget(), NamedChild<CaptionedDateEdit>(c, "dDATA"));
        pressKey(c, Qt::Key_Return);
        EXPECT_EQ(c->focusWidget(), eSUMMA);
        gui::typeText(eSUMMA, "1000");
        pressKey(c, Qt::Key_Down);
        EXPECT_EQ(c->focusWidget(), NamedChild<CaptionedEdit>(c, "eSTT"));
        // The tax is contained in the sum just typed: 1000 * 20 / 120 = 166.67, shown as "166-67".
        // The text therefore has to be up to date once the focus has left the sum field.
        EXPECT_EQ(NamedChild<CaptionedComboBox>(c, "cNDS")->itemText(4), "НДС 20% 166-67");
        pressKey(c, Qt::Key_Up);
        EXPECT_EQ(c->focusWidget(), eSUMMA);
        // Ctrl+Enter saves the card from whichever field has the focus; here that is the sum,
        // whose value must reach the row as well.
        pressKey(c, Qt::Key_Return, Qt::ControlModifier);
    });
    key(Qt::Key_Insert);
    // The row below is looked up by its number, so the test stops here if the card saved nothing.
    ASSERT_EQ(documentCount(), 2);
    const QVariantMap row = dm.db().queryRow("select * from RADUR where DOKU = '42'");
    EXPECT_EQ(row.value("OPER").toString(), "kp");
    EXPECT_EQ(row.value("KLIEN").toString(), "K2");
    EXPECT_EQ(row.value("DAT_R").toDate(), kWorkDate);
    EXPECT_EQ(row.value("DATA").toDate(), kWorkDate);
    // Typed as 1000 roubles, stored as 100000 kopecks.
    EXPECT_EQ(row.value("SUMMA").value<Money>(), Money(100000));
    EXPECT_EQ(row.value("OCHER").toString(), "5");
    EXPECT_EQ(row.value("STS").toInt(), 0);
    // No sub-account was asked for in this run, so the field stays empty.
    EXPECT_EQ(row.value("SCHET").toString(), "");
    EXPECT_EQ(q().value("DOKU").toString(), "42") << "the list stands on the new document";
    EXPECT_EQ(g->currentIndex().row(), q().recNo());
    EXPECT_EQ(l.focusWidget(), g);
}

TEST_F(DocumentsUi, AfterACardOnlyItsRowIsReadUnlessItMovedInTheBook)
{
    // The list is ordered by book date, which the second half relies on: "a" is on 05.10, while
    // "b" and the later "z" are on 06.10.
    addDoc("kt", kDay1, "a", 100, {{"KLIEN", "K1"}});
    addDoc("dt", kDay2, "b", 100, {{"KLIEN", "K1"}});
    DocumentListWindow &l = openList();
    auto *g = NamedChild<ListGrid>(&l, "g");
    // Inserted with SQL behind the list's back, this row works as a probe: it can turn up in
    // listed() only after the whole list has been read again.
    addDoc("kp", kDay2, "z", 100); // another user's, after the list was read
    ASSERT_TRUE(q().locate("DOKU", "a"));
    DialogScript script;
    script.expect([](DialogService::Request &r) {
        auto *c = card<DocumentCardBase>(r);
        ASSERT_NE(c, nullptr);
        gui::retype(NamedChild<CaptionedMemo>(c, "eNAZNA"), "Новое назначение");
        pressKey(c, Qt::Key_Return, Qt::ControlModifier);
    });
    // The purpose is not part of the order, so saving refreshes just this row and "z" stays
    // unseen.
    key(Qt::Key_Return);
    EXPECT_EQ(listed(), (QStringList{"a", "b"})) << "only the card's row was read again";
    EXPECT_EQ(g->datasetModel()->cellText(0, 9), "Новое назначение");
    EXPECT_EQ(q().recNo(), 0);

    // Moved to a later book date: the list is read again and stays on the document.
    script.expect([](DialogService::Request &r) {
        auto *c = card<DocumentCardBase>(r);
        ASSERT_NE(c, nullptr);
        auto *dDAT_R = NamedChild<CaptionedDateEdit>(c, "dDAT_R");
        dDAT_R->setFocus();
        // The digits stand for 07.10.2015. That puts "a" behind both documents of 06.10, so its
        // row goes from 0 to 2 and refreshing it in place would leave it in the wrong position.
        gui::retype(dDAT_R, "07102015");
        pressKey(c, Qt::Key_Return, Qt::ControlModifier);
    });
    key(Qt::Key_Return);
    // "z" appears now, which proves the full read, and the list has found "a" again at its new
    // position.
    EXPECT_EQ(listed(), (QStringList{"b", "z", "a"}));
    EXPECT_EQ(q().value("DOKU").toString(), "a");
    EXPECT_EQ(g->currentIndex().row(), 2);
}

TEST_F(DocumentsUi, DecliningTheChooserTheClientOrTheCardLeavesNoDocument)
{
    openList();
    DialogScript script;
    script.expect(chooseOperation(""));
    key(Qt::Key_Insert);
    // One window means that declining the chooser ends the creation, with no client book and no
    // card after it.
    EXPECT_EQ(script.shown(), 1);

    // The client book left without a choice closes the card.
    script.expect(chooseOperation("dt"));
    script.expect(pickFromBook("TS_KLIEN_fm"));
    // The card still reaches the script after the book, but it has already been closed, so this
    // answer presses nothing and just checks that it is not visible.
    script.expect([](DialogService::Request &r) { EXPECT_FALSE(r.dialog->isVisible()) << "closed already"; });
    key(Qt::Key_Insert);

    // Esc in the card after the client was chosen.
    script.expect(chooseOperation("kp"));
    script.expect(pickFromBook("TS_KLIEN_fm", "KLIEN", "K1"));
    script.press(Qt::Key_Escape);
    key(Qt::Key_Insert);
    // One count covers all three ways out. The Browse state below shows that no half-made record
    // is left in the dataset, which a count in the database could not reveal.
    EXPECT_EQ(documentCount(), 0);
    EXPECT_TRUE(q().isEmpty());
    EXPECT_EQ(q().state(), Dataset::State::Browse);
}

TEST_F(DocumentsUi, SubAccountIsAskedOnlyWhenTheOrganisationRequiresIt)
{
    dm.db().execute("insert into S_SCHET (NMR, SCHET, NAMEV) values (gen_id(entity_id, 1), '51.01', 'Расчетный')");
    dm.db().execute("update S_OFFIC set KORSC = 1");
    // The fixture opened this dataset in SetUp, before KORSC was changed. It has to be closed so
    // that the new value is read; the same goes for the change back to 0 further down.
    data.qS_OFFIC.close();
    openList();
    DialogScript script;
    // Declined: no document.
    script.expect(chooseOperation("kt"));
    script.expect(pickFromBook("TS_KLIEN_fm", "KLIEN", "K1"));
    script.expect(pickFromBook("TS_SCHET_fm"));
    script.expect([](DialogService::Request &) {});
    key(Qt::Key_Insert);
    EXPECT_EQ(documentCount(), 0);
    // Chosen: a statement entry saved at once has no number and a sum of 0.
    script.expect(chooseOperation("kt"));
    script.expect(pickFromBook("TS_KLIEN_fm", "KLIEN", "K1"));
    script.expect(pickFromBook("TS_SCHET_fm", "SCHET", "51.01"));
    script.expect([](DialogService::Request &r) {
        EXPECT_EQ(r.dialog->windowTitle(), "  Выписка [списание]");
        pressKey(r.dialog, Qt::Key_Return, Qt::ControlModifier);
    });
    key(Qt::Key_Insert);
    ASSERT_EQ(documentCount(), 1);
    // No condition is needed because the count above has just established that there is a single
    // document.
    const QVariantMap row = dm.db().queryRow("select * from RADUR");
    EXPECT_EQ(row.value("SCHET").toString(), "51.01");
    EXPECT_EQ(row.value("DOKU").toString(), "");
    EXPECT_EQ(row.value("SUMMA").value<Money>(), Money(0));

    // Without the requirement the sub-account book is not opened.
    dm.db().execute("update S_OFFIC set KORSC = 0");
    data.qS_OFFIC.close();
    // Three answers instead of four: with KORSC at 0 the card follows directly after the client
    // book. Esc then drops the document, and the count stays at 1.
    script.expect(chooseOperation("dt"));
    script.expect(pickFromBook("TS_KLIEN_fm", "KLIEN", "K2"));
    script.press(Qt::Key_Escape);
    key(Qt::Key_Insert);
    EXPECT_EQ(documentCount(), 1);
}

TEST_F(DocumentsUi, CopyAsksThenOpensTheCardWithoutTheNewDocumentSteps)
{
    // The values are picked to tell copied fields from reset ones. KLIEN, NAZNA and OCHER carry
    // over. DOKU goes from 7 to 8, UIN from 123 to 0 and STS from 1 to 0, and both dates become
    // the working date.
    addDoc("kp", kDay1, "7", 50000,
           {{"KLIEN", "K1"}, {"STT", "01"}, {"UIN", "123"}, {"STS", 1}, {"OCHER", "3"}, {"NAZNA", "Налог"}});
    DocumentListWindow &l = openList();
    DialogScript script;
    script.expect(message("Копировать"));
    key(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(documentCount(), 1) << "\"Нет\" copies nothing";

    script.expect(message("Копировать", true));
    // The card's answer comes right after the question, with no client book between them: a copy
    // already has its client.
    script.expect([](DialogService::Request &r) {
        auto *c = card<PaymentOrderCard>(r);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(c->Mode, 1);
        EXPECT_EQ(NamedChild<CaptionedEdit>(c, "eDOKU")->text(), "8");
        EXPECT_EQ(NamedChild<CaptionedEdit>(c, "eUIN")->text(), "0");
        // A newly created payment order shows "5" here, so "3" proves that the default of the
        // new-record steps was not applied over the copied value.
        EXPECT_EQ(NamedChild<CaptionedComboBox>(c, "cOCHER")->currentText(), "3") << "the copied priority stays";
        pressKey(c, Qt::Key_Return, Qt::ControlModifier);
    });
    // A copy saved as it is repeats its original: the card asks first.
    script.expect(message("Похожий документ: п/п № 7 от 05.10.2015", true));
    key(Qt::Key_C, Qt::AltModifier);
    ASSERT_EQ(documentCount(), 2);
    const QVariantMap copy = dm.db().queryRow("select * from RADUR where DOKU = '8'");
    EXPECT_EQ(copy.value("DATA").toDate(), kWorkDate);
    EXPECT_EQ(copy.value("DAT_R").toDate(), kWorkDate);
    EXPECT_EQ(copy.value("STS").toInt(), 0);
    EXPECT_EQ(copy.value("KLIEN").toString(), "K1");
    EXPECT_EQ(copy.value("NAZNA").toString(), "Налог");
    EXPECT_EQ(q().value("DOKU").toString(), "8");

    // A cancelled copy leaves no row; the list stays on the document it was on.
    script.expect(message("Копировать", true));
    script.press(Qt::Key_Escape);
    // Here the card is left with Esc after "Да", so the row prepared for the copy must disappear
    // again and the list must return to "8", where it stood before.
    key(Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(documentCount(), 2);
    EXPECT_EQ(q().value("DOKU").toString(), "8");
    EXPECT_TRUE(NamedChild<QAction>(&l, "aCpy")->isEnabled());
}

TEST_F(DocumentsUi, MovesMarksAndDeletes)
{
    addDoc("kp", kDay1, "a", 100);
    addDoc("kt", kDay1, "b", 100);
    addDoc("dt", kDay2, "c", 100);
    DocumentListWindow &l = openList();
    auto *g = NamedChild<ListGrid>(&l, "g");
    DialogScript script;
    // The list opens on its last row, "c", so moving down has nowhere to go. Moving up is refused
    // too, because "b" has another book date and documents change places only within one day.
    key(Qt::Key_Down, Qt::ControlModifier); // last row
    key(Qt::Key_Up, Qt::ControlModifier);   // the row above is of another day
    EXPECT_EQ(listed(), (QStringList{"a", "b", "c"}));
    EXPECT_EQ(q().value("DOKU").toString(), "c");
    key(Qt::Key_Up);
    // The plain Up before this went to "b", which shares its day with "a", so the two change
    // places: a, b, c becomes b, a, c. The current row follows the moved document to row 0.
    key(Qt::Key_Up, Qt::ControlModifier);
    EXPECT_EQ(listed(), (QStringList{"b", "a", "c"}));
    EXPECT_EQ(g->currentIndex().row(), 0);
    key(Qt::Key_Up, Qt::ControlModifier); // first row
    EXPECT_EQ(listed(), (QStringList{"b", "a", "c"}));

    key(Qt::Key_Tab);
    // Read from the database, not from the grid, so the mark has to be stored at once. The second
    // Tab takes it from 1 back to 0.
    EXPECT_EQ(db("select STS from RADUR where DOKU = 'b'").toInt(), 1);
    EXPECT_EQ(l.focusWidget(), g) << "Tab marks, it does not leave the grid";
    key(Qt::Key_Tab);
    EXPECT_EQ(db("select STS from RADUR where DOKU = 'b'").toInt(), 0);

    // One document after "Удалить", then the selection after "Удалить \"выделенные\"".
    script.expect(message("Удалить", true));
    // The current document is "b", so "a" and "c" remain for the selection that follows.
    key(Qt::Key_Delete);
    EXPECT_EQ(documentCount(), 2);
    key(Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(g->selectedRowNumbers().size(), 2);
    // With more than one row selected the question has a different text, and a single "Да" removes
    // both documents.
    script.expect(message("Удалить \"выделенные\"", true));
    key(Qt::Key_Delete);
    EXPECT_EQ(documentCount(), 0);
}

TEST_F(DocumentsUi, FilterCardSetsTheParametersAndTheCaption)
{
    // The account is stored with a trailing dot. The card and the caption show it as "51", while
    // the query parameter must keep "51." to match the documents.
    dm.db().execute("insert into S_SCHET (NMR, SCHET, NAMEV) values (gen_id(entity_id, 1), '51.', 'Расчетный')");
    // The two documents differ in month, mark, client and sub-account, so each filter below can
    // tell them apart.
    addDoc("kp", QDate(2015, 1, 10), "1", 100, {{"STS", 1}, {"KLIEN", "K1"}, {"SCHET", "51."}});
    addDoc("kt", QDate(2015, 2, 10), "2", 100);
    DocumentListWindow &l = openList();
    auto *lFlt = NamedChild<QLabel>(&l, "lFlt");
    DialogScript script;
    // Unchanged: everything stays NULL and the caption empty.
    script.expect([](DialogService::Request &r) {
        auto *f = card<DocumentFilterCard>(r);
        ASSERT_NE(f, nullptr);
        // An empty date field still holds the dots of its mask, so they are removed, along with
        // the blanks, before the text is tested for emptiness.
        EXPECT_TRUE(NamedChild<CaptionedDateEdit>(f, "dDF")->text().trimmed().remove('.').isEmpty());
        EXPECT_TRUE(NamedChild<CaptionedEdit>(f, "eKLIEN")->text().isEmpty());
        EXPECT_EQ(NamedChild<CaptionedComboBox>(f, "cSTS")->currentText(), "все");
        EXPECT_EQ(NamedChild<QPushButton>(f, "bSave")->text(), "Применить");
        pressKey(f, Qt::Key_Return, Qt::ControlModifier);
    });
    key(Qt::Key_F, Qt::AltModifier);
    // Applying an untouched card must not turn empty fields into values: an empty string or a 0
    // would be a condition, whereas NULL means no restriction.
    EXPECT_TRUE(DocumentFilter::fromDataset(q()).isEmpty());
    EXPECT_EQ(lFlt->text(), "");

    // A period, marked documents, the client and the sub-account from their books.
    script.expect([&script](DialogService::Request &r) {
        auto *f = card<DocumentFilterCard>(r);
        ASSERT_NE(f, nullptr);
        auto *dDF = NamedChild<CaptionedDateEdit>(f, "dDF");
        auto *dDT = NamedChild<CaptionedDateEdit>(f, "dDT");
        auto *eSCHET = NamedChild<CaptionedEdit>(f, "eSCHET");
        auto *cSTS = NamedChild<CaptionedComboBox>(f, "cSTS");
        dDF->setFocus();
        gui::typeText(dDF, "01012015");
        pressKey(f, Qt::Key_Return); // on to the next field, as the user goes
        EXPECT_EQ(f->focusWidget(), dDT);
        gui::typeText(dDT, "31012015");
        NamedChild<CaptionedEdit>(f, "eKLIEN")->setFocus();
        // The books open from inside the card's answer, so their answers are queued here, each
        // just before the Insert that opens its book. This is why the lambda captures the script.
        script.expect(pickFromBook("TS_KLIEN_fm", "KLIEN", "K1"));
        pressKey(f, Qt::Key_Insert);
        eSCHET->setFocus();
        script.expect(pickFromBook("TS_SCHET_fm", "SCHET", "51."));
        pressKey(f, Qt::Key_Insert);
        EXPECT_EQ(eSCHET->text(), "51");
        cSTS->setFocus();
        cSTS->setCurrentIndex(0);
        // In the date and text fields Del clears the value, as the last part of this test uses. In
        // the mark field it must leave the choice alone.
        pressKey(f, Qt::Key_Delete); // does nothing in the mark field
        EXPECT_EQ(cSTS->currentText(), "с меткой");
        pressKey(f, Qt::Key_Return, Qt::ControlModifier);
    });
    key(Qt::Key_F, Qt::AltModifier);
    // The caption lists period, client, sub-account and mark, with two-digit years. All four
    // conditions fit document 1 alone.
    EXPECT_EQ(lFlt->text(), " [ 01.01.15-31.01.15,K1,51,с меткой ]");
    EXPECT_EQ(listed(), QStringList{"1"});
    EXPECT_EQ(q().param("SCHET_").toString(), "51.");

    // Closed without applying: nothing changes.
    script.expect([](DialogService::Request &r) {
        auto *f = card<DocumentFilterCard>(r);
        ASSERT_NE(f, nullptr);
        auto *cSTS = NamedChild<CaptionedComboBox>(f, "cSTS");
        // The card opens filled from the filter in force, so a change made here and dropped with
        // Esc must not reach the parameters or the caption.
        EXPECT_EQ(cSTS->currentText(), "с меткой");
        EXPECT_EQ(NamedChild<CaptionedEdit>(f, "eSCHET")->text(), "51");
        cSTS->setCurrentIndex(1);
        pressKey(f, Qt::Key_Escape);
    });
    key(Qt::Key_F, Qt::AltModifier);
    EXPECT_EQ(lFlt->text(), " [ 01.01.15-31.01.15,K1,51,с меткой ]");

    // "без метки" is 0; every field cleared with Del clears the caption.
    script.expect([](DialogService::Request &r) {
        auto *f = card<DocumentFilterCard>(r);
        ASSERT_NE(f, nullptr);
        // The casts give the list one element type, since the fields are of different classes.
        // Each field gets the focus first because pressKey sends the key to the focused widget.
        for (QWidget *w : {static_cast<QWidget *>(NamedChild<CaptionedDateEdit>(f, "dDF")),
                           static_cast<QWidget *>(NamedChild<CaptionedDateEdit>(f, "dDT")),
                           static_cast<QWidget *>(NamedChild<CaptionedEdit>(f, "eKLIEN")),
                           static_cast<QWidget *>(NamedChild<CaptionedEdit>(f, "eSCHET"))}) {
            w->setFocus();
            pressKey(f, Qt::Key_Delete);
        }
        NamedChild<CaptionedComboBox>(f, "cSTS")->setCurrentIndex(1);
        pressKey(f, Qt::Key_Return, Qt::ControlModifier);
    });
    key(Qt::Key_F, Qt::AltModifier);
    // "Без метки" is a real condition with the value 0 and must not be confused with NULL, which
    // stands for "все". The cleared fields leave their separators in the caption: "-" for the
    // period, then empty client and sub-account.
    EXPECT_EQ(q().param("STS_"), QVariant(0));
    EXPECT_EQ(lFlt->text(), " [ -,,,без метки ]");
    EXPECT_EQ(listed(), QStringList{"2"});
}

// A start after the end would show an empty list without a word: the card says why, stays open
// with the start date focused, and the list keeps its filter until the period is right.
TEST_F(DocumentsUi, FilterCardRefusesAPeriodThatEndsBeforeItStarts)
{
    addDoc("kp", QDate(2015, 1, 10), "1", 100);
    addDoc("kt", QDate(2015, 2, 10), "2", 100);
    DocumentListWindow &l = openList();
    DialogScript script;
    script.expect([&script](DialogService::Request &r) {
        auto *f = card<DocumentFilterCard>(r);
        ASSERT_NE(f, nullptr);
        auto *dDF = NamedChild<CaptionedDateEdit>(f, "dDF");
        auto *dDT = NamedChild<CaptionedDateEdit>(f, "dDT");
        dDF->setFocus();
        // The start, 01.02.2015, is one day after the end, 31.01.2015, the smallest period that
        // has to be refused.
        gui::typeText(dDF, "01022015");
        pressKey(f, Qt::Key_Return);
        gui::typeText(dDT, "31012015");
        // Queued inside the card's answer because the refusal appears over the card while its
        // Ctrl+Enter is being handled.
        script.expect(message("Начало периода (01.02.2015) позже его конца (31.01.2015)"));
        pressKey(f, Qt::Key_Return, Qt::ControlModifier);
        EXPECT_TRUE(f->isVisible()) << "the card stays open";
        EXPECT_EQ(f->focusWidget(), dDF);
        // The two windows are the card and the refusal.
        EXPECT_EQ(script.shown(), 2);
        // One day is a period.
        dDT->setFocus();
        // The old date is cleared first so that the new digits fill an empty field.
        pressKey(f, Qt::Key_Delete);
        gui::typeText(dDT, "01022015");
        pressKey(f, Qt::Key_Return, Qt::ControlModifier);
    });
    key(Qt::Key_F, Qt::AltModifier);
    // Still two: the second attempt, with start and end both on 01.02.2015, was accepted without a
    // message.
    EXPECT_EQ(script.shown(), 2);
    EXPECT_EQ(NamedChild<QLabel>(&l, "lFlt")->text(), " [ 01.02.15-01.02.15,,,]");
    // The documents are of 10.01 and 10.02, so a period of that one day holds neither. The empty
    // list here is the right result of an accepted filter.
    EXPECT_EQ(listed(), QStringList());
    EXPECT_EQ(q().param("DF_"), QVariant(QDate(2015, 2, 1)));
}

TEST_F(DocumentsUi, TotalsCardHidesAndColoursAsTheFilterAsks)
{
    // The opening balance is -1500 and the only document is a debit of 100000 kopecks, 1000-00.
    // The closing balance is then -1500 + 1000 = -500, still negative, so both balances belong in
    // the credit column.
    dm.db().execute("update S_OFFIC set SALDO = -1500");
    addDoc("dt", kDay1, "1", 100000, {{"KLIEN", "K1"}});
    openList();
    DialogScript script;
    script.expect([](DialogService::Request &r) {
        auto *s = card<DocumentTotalsCard>(r);
        ASSERT_NE(s, nullptr);
        auto *eSALDO_F = NamedChild<CaptionedNumberEdit>(s, "eSALDO_F");
        auto *eSALDO_T = NamedChild<CaptionedNumberEdit>(s, "eSALDO_T");
        EXPECT_EQ(s->windowTitle(), "  Сумма");
        EXPECT_EQ(NamedChild<QPushButton>(s, "bCancel")->text(), "Закрыть");
        EXPECT_TRUE(eSALDO_F->isVisible());
        // The amount is shown without its minus sign; the column and the red text carry the sign
        // instead.
        EXPECT_EQ(eSALDO_F->text(), "1500-00");
        EXPECT_EQ(s->ColumnOf(eSALDO_F), 1) << "a negative balance stands in the credit column";
        EXPECT_EQ(eSALDO_F->palette().color(QPalette::Text), QColor(Qt::red));
        EXPECT_EQ(NamedChild<CaptionedNumberEdit>(s, "eSUM_D")->text(), "1000-00");
        EXPECT_EQ(NamedChild<CaptionedNumberEdit>(s, "eSUM_K")->text(), "0-00");
        EXPECT_TRUE(NamedChild<CaptionedNumberEdit>(s, "eOBORO_D")->isVisible());
        EXPECT_FALSE(NamedChild<CaptionedNumberEdit>(s, "eOBORO_K")->isVisible()) << "no credit turnover";
        EXPECT_EQ(eSALDO_T->text(), "500-00");
        EXPECT_EQ(s->ColumnOf(eSALDO_T), 1);
        EXPECT_EQ(eSALDO_F->focusPolicy(), Qt::NoFocus);
        pressKey(s, Qt::Key_Escape);
    });
    key(Qt::Key_S, Qt::AltModifier);

    // Filtered by client: no balances; a period without documents: no turnover.
    DocumentFilter{QDate(2016, 1, 1), QVariant(), "K1", QVariant(), QVariant()}.applyTo(q());
    list->RefreshList();
    script.expect([](DialogService::Request &r) {
        auto *s = card<DocumentTotalsCard>(r);
        ASSERT_NE(s, nullptr);
        EXPECT_FALSE(NamedChild<CaptionedNumberEdit>(s, "eSALDO_F")->isVisible());
        EXPECT_FALSE(NamedChild<CaptionedNumberEdit>(s, "eSALDO_T")->isVisible());
        EXPECT_FALSE(NamedChild<CaptionedNumberEdit>(s, "eOBORO_D")->isVisible());
        EXPECT_FALSE(NamedChild<CaptionedNumberEdit>(s, "eOBORO_K")->isVisible());
        // The sums stay visible even when they are empty, unlike the turnover and the balances.
        EXPECT_TRUE(NamedChild<CaptionedNumberEdit>(s, "eSUM_D")->isVisible());
        pressKey(s, Qt::Key_Escape);
    });
    key(Qt::Key_S, Qt::AltModifier);
}

TEST_F(DocumentsUi, DocumentOpenByAnotherUserGivesTheLockMessage)
{
    const int key1 = addDoc("kt", kDay1, "1", 100, {{"KLIEN", "K1"}});
    // Errors are routed to a dialog so that the script can see and answer them. The handler on the
    // next line captures the fixture and is shared by the windows, so it is cleared once the card
    // is done.
    dm.setErrorSink([](const QString &text) { ShowError(text); });
    WindowBase::setExceptionHandler([this](const std::exception &e) { dm.HandleException(e); });
    openList();
    // A second connection to the same database plays the other user. The lock is taken through it,
    // so it really competes with the one the card tries to take.
    FbConnection other;
    other.open(dm.db().params());
    DocumentLock lock(other);
    ASSERT_TRUE(lock.acquire(key1));
    {
        DialogScript script;
        script.expect(message("Редактируемая запись заблокирована другим пользователем"));
        key(Qt::Key_Return);
    }
    // The lock is given up before the change so that the card can open this time. The list still
    // holds the old row, so the card shows the new purpose only if it reads the document again
    // after locking it.
    lock.release();
    other.execute("update RADUR set NAZNA = 'чужое' where NMR = :K", {{"K", key1}});
    DialogScript script;
    script.expect([](DialogService::Request &r) {
        auto *c = qobject_cast<DocumentCardBase *>(r.dialog);
        ASSERT_NE(c, nullptr);
        EXPECT_TRUE(c->HoldsLock());
        EXPECT_EQ(NamedChild<CaptionedMemo>(c, "eNAZNA")->toPlainText(), "чужое")
            << "the card shows what is stored now";
        // The digit is typed behind the existing number, which makes "1" into "15".
        gui::typeText(NamedChild<CaptionedEdit>(c, "eDOKU"), "5");
        pressKey(c, Qt::Key_Return, Qt::ControlModifier);
    });
    key(Qt::Key_Return);
    WindowBase::setExceptionHandler({});
    // Number and purpose are joined into one text: "15" from this card and the purpose from the
    // other connection. Saving from the list's outdated row would have lost the latter.
    EXPECT_EQ(db("select DOKU || NAZNA from RADUR").toString(), "15чужое") << "nothing either user saved is lost";
    DocumentLock again(other);
    // The other connection can take the lock again only if the card released its own on closing.
    EXPECT_TRUE(again.acquire(key1)) << "the card let go of the document";
}

TEST_F(DocumentsUi, MainWindowShowsTheListAsItsChildAndEscGoesBackToTheMenu)
{
    addDoc("kp", kDay1, "1", 100);
    // The main window opens the database itself through its own data module, so the fixture's
    // connection is ended first. From here on the data is read through w.dm().
    dm.Disconnect();
    MainWindow w(pf.path());
    InstallMenuHandlers(w);
    w.show();
    QApplication::setActiveWindow(&w);
    // The menu item is run only after the first activation has finished, so that the window's
    // start-up work is behind it.
    ASSERT_TRUE(gui::waitFor([&] { return w.FirstActivationDone(); }));
    w.RunMenuItem(MainWindow::TopDocuments, 10);
    auto *child = qobject_cast<DocumentListWindow *>(w.ChildWindow());
    ASSERT_NE(child, nullptr);
    auto *g = NamedChild<ListGrid>(child, "g");
    EXPECT_FALSE(w.p1()->isVisible());
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(w.dm().qRADUR.recordCount(), 1);
    ASSERT_TRUE(gui::showActive(w));
    g->setFocus();
    // The fixture's key() works on its own list, which is not open in this test, so the key goes
    // directly to this grid.
    QTest::keyClick(g, Qt::Key_Escape);
    // The list goes at once; it closes its dataset when it is deleted, after its own events.
    EXPECT_TRUE(gui::waitFor([&] { return w.ChildWindow() == nullptr && !w.dm().qRADUR.isOpen(); }));
    EXPECT_TRUE(w.p1()->isVisible());
    // Either sign will do: the menu bar has the focus itself, or one of its entries is active. A
    // menu that dropped down with it is closed before the window is destroyed.
    EXPECT_TRUE(w.menuBar()->hasFocus() || w.menuBar()->activeAction() != nullptr);
    gui::closePopups();
}

} // namespace
