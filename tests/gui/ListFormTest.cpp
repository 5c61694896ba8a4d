/*
 * Exercises the list grid and the list window around it: paging through column sets, fitting
 * widths, typed search, choosing, deleting, and how the model reads its dataset. The two grid
 * tests need no data. The others fill the client table through the fixture, open it as a dataset
 * and show it in a small list window built here. Keys or direct calls drive that window, and the
 * results are read back from the grid, the dataset, the returned values and, in one test, the
 * table itself. Dialogs are answered by handlers queued in DialogScript, which have to be in place
 * before the call that opens the dialog.
 */
#include "DialogScript.h"
#include "support/GuiHelpers.h"
#include "support/NamedChild.h"
#include "support/ProgramDbFixture.h"

#include "ground/Value.h"
#include "uikit/DatasetModel.h"
#include "uikit/ListWindowBase.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace
{

// A list window as the reference books build it: the grid, the returned columns, Enter to choose.
class SampleClientList : public ListWindowBase
{
public:
    SampleClientList(Dataset *ds, const QStringList &returned) : ListWindowBase(nullptr, new ListGrid)
    {
        resize(400, 300);
        // Parenting the grid to the window makes Qt delete it together with the window.
        mainGrid()->setParent(this);
        mainGrid()->setGeometry(0, 0, 400, 300);
        AddGridColumn(mainGrid(), 0, "KLIEN", "", "Клиент", 0, 0);
        // The last argument fixes this column at 16 pixels; KLIEN above passes 0 and so takes the
        // remaining width.
        AddGridColumn(mainGrid(), 0, "STS", "", "", 1, 16);
        // The value "+" shows as checked and an empty one as unchecked.
        mainGrid()->setCheckBoxColumn("STS", "+", "");
        // Needed by the test that selects all the rows and deletes them in one call.
        mainGrid()->setMultiSelect(true);
        aEnt = new QAction(this);
        aEnt->setObjectName("aEnt");
        SetupAction(
            nullptr, QKeySequence(Qt::Key_Return), aEnt, "Выбрать", nullptr, [this] { Choose(); }, this);
        // The returned columns need not be shown: a test asks for NAMEP, which has no column in
        // this grid.
        SetReturnFields(returned);
        SetDataSet(ds);
    }
    QAction *aEnt;
};

// A missing label gives an empty string, so a comparison with the expected text fails instead of
// dereferencing null.
QString lineOf(QDialog *dialog, const char *name)
{
    auto *l = dialog->findChild<QLabel *>(name);
    return l ? l->text() : QString();
}

void clickYes(DialogService::Request &r)
{
    r.dialog->findChild<QPushButton *>("bYes")->click();
}

} // namespace

// ---------------------------------------------------------------- column sets

TEST(ListGridTest, ColumnSetsPageThroughTheSetsInUse)
{
    struct Step {
        char op; // '>' next, '<' previous
        int set; // current set afterwards
    };
    struct Case {
        const char *name;
        QList<int> columnSets;
        QList<Step> steps;
    };
    // Each number in the first list is one column's set, so {0, 1, 3, 3} makes four columns, two
    // of them in set 3. From set 1, next skips the unused set 2 and lands on 3, and a second next
    // stays there; previous goes back to 1 and stays. With nothing but set 0 the current set
    // remains 1 in both directions.
    const Case cases[] = {
        {"only set 0", {0, 0}, {{'>', 1}, {'<', 1}}},
        {"sets 0 and 1", {0, 1, 1}, {{'>', 1}, {'<', 1}}},
        {"sets 0, 1 and 3", {0, 1, 3, 3}, {{'>', 3}, {'>', 3}, {'<', 1}, {'<', 1}}},
        {"sets 0 to 3", {0, 1, 2, 3}, {{'>', 2}, {'>', 3}, {'<', 2}, {'<', 1}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *g = new ListGrid;
        ListWindowBase list(nullptr, g);
        // The window owns the grid from here on, so each case frees its own grid when the window
        // goes out of scope.
        g->setParent(&list);
        for (int i = 0; i < c.columnSets.size(); ++i)
            WindowBase::AddGridColumn(g, c.columnSets[i], QString("F%1").arg(i), "", QString("T%1").arg(i), 0, 40);
        // Gives the set number of every visible column, repeats included, so that the columns of
        // one set can be counted as well as recognised.
        const auto shownSets = [&] {
            QList<int> sets;
            for (int i = 0; i < c.columnSets.size(); ++i) {
                if (!g->isColumnHidden(i))
                    sets << c.columnSets[i];
            }
            return sets;
        };
        ASSERT_EQ(g->currentColumnSet(), 1);
        for (int s : shownSets())
            EXPECT_TRUE(s == 0 || s == 1) << "at first only sets 0 and 1 show";
        for (const Step &step : c.steps) {
            if (step.op == '>')
                WindowBase::NextColumnSet(g);
            else
                WindowBase::PrevColumnSet(g);
            EXPECT_EQ(g->currentColumnSet(), step.set) << step.op;
            for (int s : shownSets())
                EXPECT_TRUE(s == 0 || s == step.set) << "set " << s << " shown in set " << step.set;
            // Compares counts, since losing one of two set 0 columns would still leave a 0 in the
            // list.
            EXPECT_EQ(shownSets().count(0), c.columnSets.count(0)) << "set 0 always shows";
        }
    }
}

// Column B is declared with width 0 and sits between two fixed ones, so the remainder has to go to
// the middle column and not simply to the last.
TEST(ListGridTest, FixedColumnsKeepTheirWidthAndFreeOnesTakeTheRest)
{
    ListGrid g;
    g.resize(400, 200);
    g.addColumn(0, "A", "", "A", 0, 60);
    g.addColumn(0, "B", "", "B", 2, 0);
    g.addColumn(0, "C", "", "C", 1, 16);
    g.show();
    g.fitColumns();
    // Fixed columns: the declared width for the text and the cell's margins around it.
    const int pad = g.cellTextPadding();
    EXPECT_EQ(g.columnWidth(0), 60 + pad);
    EXPECT_EQ(g.columnWidth(2), 16 + pad);
    // 76 is the two declared widths, 60 + 16, and each of the two fixed columns adds its padding
    // once. Measuring from the viewport leaves out the scroll bar that is always on.
    EXPECT_EQ(g.columnWidth(1), g.viewport()->width() - 76 - 2 * pad);
    EXPECT_EQ(g.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_FALSE(g.verticalHeader()->isVisible()) << "no row indicator";
    EXPECT_EQ(g.editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(g.model()->headerData(1, Qt::Horizontal, Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
}

// ---------------------------------------------------------------- with a database

class ListFormTest : public ProgramDbFixture
{
};

TEST_F(ListFormTest, TypingSearchesTheCurrentColumn)
{
    for (const char *code : {"Альфа", "Бета", "Бетон", "Вега"})
        addClient(code);
    Dataset &k = openClients();
    SampleClientList list(&k, {"KLIEN"});
    // The shortcut is the plain letter B, the same key as the last step types.
    QAction *other = new QAction(&list); // a window shortcut on a letter must not steal the search
    int otherRuns = 0;
    SetupAction(
        nullptr, QKeySequence(Qt::Key_B), other, "Другое", nullptr, [&] { ++otherRuns; }, &list);
    ASSERT_TRUE(gui::showActive(list));
    ListGrid *g = NamedChild<ListGrid>(&list, "g");
    g->setFocus();

    struct Step {
        QString typed;
        QString search; // the search text afterwards
        QString row;    // the current client afterwards
    };
    // The search text grows across the steps and keeps the case as typed. "б" and then "бЕТ" stay
    // on "Бета", the first match; "бЕТо" no longer fits it and moves on to "Бетон". "x" and "b"
    // would match no row, so both the text and the row stay as they were.
    const Step steps[] = {
        {"б", "б", "Бета"},     {"ЕТ", "бЕТ", "Бета"},  // letter case does not matter
        {"о", "бЕТо", "Бетон"}, {"x", "бЕТо", "Бетон"}, // no row begins so: the character is not taken
        {"b", "бЕТо", "Бетон"},
    };
    for (const Step &s : steps) {
        gui::typeText(g, s.typed);
        EXPECT_EQ(g->searchText(), s.search) << s.typed.toStdString();
        EXPECT_EQ(k.value("KLIEN").toString(), s.row) << "the dataset follows the grid";
    }
    // The letter "b" was refused by the search, yet it must not fall through to the window's
    // shortcut either.
    EXPECT_EQ(otherRuns, 0);

    // Moving the cursor starts a new search.
    QTest::keyClick(g, Qt::Key_Up);
    EXPECT_EQ(g->searchText(), "");
    EXPECT_EQ(k.value("KLIEN").toString(), "Бета");
    // This proves the restart: appended to the old text, "в" would give "бЕТов", which no client
    // begins with, and the row would stay on "Бета".
    gui::typeText(g, "в");
    EXPECT_EQ(k.value("KLIEN").toString(), "Вега");
}

// Down moves from the first client to the second before the key is pressed, so the returned values
// must come from the current row and not from the first one.
TEST_F(ListFormTest, ChoosingCopiesTheReturnedColumnsEscLeavesNull)
{
    addClient("A1", "Первый");
    addClient("B2", "Второй");
    struct Case {
        Qt::Key key;
        int result;
        QVariant klien, namep;
    };
    const Case cases[] = {
        {Qt::Key_Return, WindowBase::mrOk, "B2", "Второй"},
        {Qt::Key_Escape, WindowBase::mrCancel, QVariant(), QVariant()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        Dataset &k = openClients();
        SampleClientList list(&k, {"KLIEN", "NAMEP"});
        EXPECT_EQ(list.Prms.count(), 2) << "each returned column announced";
        EXPECT_TRUE(value::isNull(list.Prms.get("KLIEN")));
        DialogScript script;
        // The handler runs while exec has the window open, so the keys reach a live list.
        script.expect([&](DialogService::Request &r) {
            ListGrid *grid = NamedChild<ListGrid>(&list, "g");
            ASSERT_NE(grid, nullptr);
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Down);
            QTest::keyClick(grid, c.key);
            // A window still visible here was not closed by the key; the result is set to -1 so
            // that the check after exec can show it.
            if (r.dialog->isVisible())
                r.result = -1;
        });
        EXPECT_EQ(DialogService::exec(list), c.result);
        // Asked for in lower case although announced as "KLIEN": the names of returned values
        // ignore case.
        EXPECT_EQ(list.Prms.get("klien"), c.klien);
        EXPECT_EQ(list.Prms.get("NAMEP"), c.namep);
    }

    // An empty list chooses nothing and stays open.
    dm.db().execute("delete from S_KLIEN");
    Dataset &k = openClients();
    SampleClientList list(&k, {"KLIEN"});
    list.show();
    EXPECT_FALSE(list.Choose());
    EXPECT_TRUE(list.isVisible());
    EXPECT_TRUE(value::isNull(list.Prms.get("KLIEN")));
}

// All three clients are selected and B is used by a document, so two rows go and B stays. Only the
// question is scripted, because the refusal of B must open no dialog of its own.
TEST_F(ListFormTest, DeleteSelectedSkipsARefusedRowSilently)
{
    for (const char *code : {"A", "B", "C"})
        addClient(code);
    addDocumentOf("B");
    Dataset &k = openClients();
    SampleClientList list(&k, {"KLIEN"});
    list.show();
    ListGrid *grid = NamedChild<ListGrid>(&list, "g");
    ASSERT_NE(grid, nullptr);
    grid->selectAll();
    ASSERT_EQ(grid->selectedRowNumbers().size(), 3);

    DialogScript script;
    script.expect([](DialogService::Request &r) {
        EXPECT_EQ(lineOf(r.dialog, "lText2"), "Удалить \"выделенные\"");
        EXPECT_EQ(r.dialog->focusWidget(), r.dialog->findChild<QPushButton *>("bNo")) << "focus on Нет";
        clickYes(r);
    });
    EXPECT_EQ(list.DeleteSelected(0), 2);
    ASSERT_EQ(k.recordCount(), 1);
    EXPECT_EQ(k.value("KLIEN").toString(), "B");
    EXPECT_EQ(grid->model()->rowCount(), 1);
    // The update changes nothing but returns the number of rows it touched, which counts the
    // clients in the table itself and not just in the dataset.
    EXPECT_EQ(dm.db().execute("update S_KLIEN set STS = STS"), 1) << "only the client in use is left";
}

TEST_F(ListFormTest, DeleteOneRowRefusedSaysZapret)
{
    for (const char *code : {"A", "B"})
        addClient(code);
    addDocumentOf("B");
    Dataset &k = openClients();
    SampleClientList list(&k, {"KLIEN"});
    list.show();
    // With no rows selected by the test, the deletion applies to the current row, so the cursor is
    // put on the client in use first.
    ASSERT_TRUE(k.locate("KLIEN", "B"));

    DialogScript script;
    // "Нет" deletes nothing.
    script.expect([](DialogService::Request &r) {
        EXPECT_EQ(lineOf(r.dialog, "lText2"), "Удалить");
        // Return is pressed without moving the focus, so it gives the answer the dialog starts on.
        DialogScript::pressOn(*r.dialog, Qt::Key_Return);
    });
    EXPECT_EQ(list.DeleteSelected(0), 0);
    EXPECT_EQ(k.recordCount(), 2);

    // "Да" on the client in use: refused, the refusal says only "Запрет".
    script.expect(clickYes).expect([](DialogService::Request &r) {
        EXPECT_EQ(lineOf(r.dialog, "lText1"), "Запрет");
        DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
    });
    // Two dialogs are expected here, the question and then the refusal, and their handlers are
    // queued in that order. The refused row counts as 0 deleted.
    EXPECT_EQ(list.DeleteSelected(0), 0);
    EXPECT_EQ(k.recordCount(), 2);

    // The client not in use goes.
    ASSERT_TRUE(k.locate("KLIEN", "A"));
    script.expect(clickYes);
    EXPECT_EQ(list.DeleteSelected(0), 1);
    EXPECT_EQ(k.recordCount(), 1);
    EXPECT_EQ(NamedChild<ListGrid>(&list, "g")->model()->rowCount(), 1);
}

// The view asks only for the cells it shows, and the model follows inserts and cancels.
TEST_F(ListFormTest, ModelReadsOnlyTheCellsShown)
{
    // 3000 clients K00000 ... K02999, every other one marked "+".
    dm.db().execute("insert into S_KLIEN (NMR, KLIEN, NAMEP, STS) "
                    "with d as (select 0 x from rdb$database union all select 1 from rdb$database union all "
                    "select 2 from rdb$database union all select 3 from rdb$database union all "
                    "select 4 from rdb$database union all select 5 from rdb$database union all "
                    "select 6 from rdb$database union all select 7 from rdb$database union all "
                    "select 8 from rdb$database union all select 9 from rdb$database), "
                    "n as (select a.x + 10 * b.x + 100 * c.x + 1000 * e.x i from d a, d b, d c, d e) "
                    "select gen_id(entity_id, 1), 'K' || lpad(i, 5, '0'), 'Клиент', iif(mod(i, 2) = 0, '+', '') "
                    "from n where i < 3000");
    Dataset &k = openClients();
    SampleClientList list(&k, {"KLIEN"});
    ListGrid *grid = NamedChild<ListGrid>(&list, "g");
    ASSERT_NE(grid, nullptr);
    DatasetModel *model = grid->datasetModel();
    int texts = 0;
    // Counts how often a cell's text is asked for and returns the text unchanged, so the counting
    // does not affect what is shown.
    model->setTextHook([&texts](int, int, const QVariant &, const QString &text) {
        ++texts;
        return text;
    });
    model->setStyleHook([](int row, int column, DatasetModel::CellStyle &style) {
        if (column == 0 && row % 3 == 0)
            style.background = Qt::yellow;
    });
    list.show();
    ASSERT_EQ(model->rowCount(), 3000);
    // Showing the window may already have asked for texts, so the count restarts just before the
    // painting that is measured.
    texts = 0;
    // grab() renders the grid at once into a pixmap, without waiting for a paint event.
    grid->grab();
    EXPECT_GT(texts, 0);
    // The bound is loose on purpose of size only: reading the whole list would ask for at least
    // 3000 texts.
    EXPECT_LT(texts, 200) << "painting reads the visible rows only";

    const QModelIndex last = model->index(2999, 0);
    EXPECT_EQ(last.data().toString(), "K02999");
    // The mark follows the parity of the client's number: row 0 is even and has "+", row 1 is odd
    // and has an empty value.
    EXPECT_EQ(model->index(0, 1).data(Qt::CheckStateRole).toInt(), Qt::Checked);
    EXPECT_EQ(model->index(1, 1).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    EXPECT_EQ(model->index(0, 1).data().toString(), "") << "a check-box column shows no text";
    // Row 3 is divisible by 3 and gets the hook's yellow; row 4 leaves a remainder of 1, so the
    // model must return no background at all.
    EXPECT_EQ(model->index(3, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::yellow));
    EXPECT_FALSE(model->index(4, 0).data(Qt::BackgroundRole).isValid());
    EXPECT_EQ(model->index(0, 1).data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignHCenter | Qt::AlignVCenter));

    // Searching the last row and going there.
    grid->setFocus();
    gui::typeText(grid, "K02999");
    // Record numbers start at 0, so K02999, the 3000th client, is record 2999.
    EXPECT_EQ(k.recNo(), 2999);

    // The new row of an insert shows at once; cancelling takes it away again.
    k.append();
    k.setValue("KLIEN", "NEW");
    EXPECT_EQ(model->rowCount(), 3001);
    k.cancel();
    EXPECT_EQ(model->rowCount(), 3000);
    k.close();
    // The grid is still attached to the closed dataset, and the model must report no rows for it.
    EXPECT_EQ(model->rowCount(), 0);
}
