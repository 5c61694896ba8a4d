// After a deletion in a list a row stands out as current again: the one that took the deleted
// row's place, or the one above when the last row went. The same for every list of the program,
// since they share the grid: the document list, a reference book and the bank register.

#include "DocumentsUiFixture.h"

#include "app/AppContext.h"
#include "app/AppData.h"
#include "exchange/StatementImport.h"
#include "exchange/ui/BankRegisterWindow.h"
#include "uikit/ListGrid.h"
#include "refbooks/RefBookInfo.h"
#include "refbooks/ui/RefBookWindows.h"
#include "support/NamedChild.h"
#include "support/StatementFiles.h"

#include <QFile>
#include <QItemSelectionModel>
#include <QTest>

#include <functional>

using namespace TestStatement;

namespace
{

class ListDelete : public DocumentsUi
{
protected:
    AppContext app{dm, data};

    // Four register rows from a statement of four incoming payments.
    void addRegisterRows()
    {
        QList<Doc> docs;
        for (int i = 1; i <= 4; ++i)
            docs << incoming(QString::number(i), "13.03.2015", QString::number(i * 10) + ".00", "16.03.2015",
                             counterparty("6658123457", "40702810900000000777", "АО \"ЛУЧ\""));
        setOrganisation(dm.db()); // the statement is of this organisation and account
        const QString path = pf.filePath("kl_to_1c.txt");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes(lines(docs)));
        f.close();
        ImportStatement(dm.db(), path, ClientBank::CodePage::Windows);
    }
};

void answerYes(DialogService::Request &r)
{
    r.dialog->findChild<QPushButton *>("bYes")->click();
}

} // namespace

TEST_F(ListDelete, TheNextRowOrAtTheEndThePreviousOneIsCurrentAndSelected)
{
    struct Opened {
        QWidget *window;
        ListGrid *grid;
        Dataset *ds;
    };
    std::unique_ptr<RefBookList> book;
    std::unique_ptr<BankRegisterWindow> reg;
    struct Case {
        const char *list;
        std::function<void()> addFourRows;
        std::function<Opened()> open;
    } cases[] = {
        {"документы",
         [&] {
             for (int i = 1; i <= 4; ++i)
                 addDoc("kp", QDate(2015, 10, i), QString::number(i), 100 * i);
         },
         [&] {
             DocumentListWindow &l = openList();
             return Opened{host.get(), NamedChild<ListGrid>(&l, "g"), &q()};
         }},
        {"справочник счетов",
         [&] {
             for (const char *code : {"51.01", "51.02", "51.03", "51.04"})
                 dm.db().execute("insert into S_SCHET (NMR, SCHET, NAMEV) values (gen_id(entity_id, 1), :S, 'Счет')",
                                 {{"S", code}});
         },
         [&] {
             book.reset(NewRefBookList(nullptr, RefBook::Schet, app, {}, QVariant(), 0));
             EXPECT_TRUE(gui::showActive(*book));
             return Opened{book.get(), NamedChild<ListGrid>(book.get(), "g"), book->DataSet};
         }},
        {"реестр \"Банк-Клиент\"", [&] { addRegisterRows(); },
         [&] {
             reg = std::make_unique<BankRegisterWindow>(nullptr, app);
             EXPECT_TRUE(gui::showActive(*reg));
             return Opened{reg.get(), NamedChild<ListGrid>(reg.get(), "g"), reg->DataSet};
         }},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.list);
        c.addFourRows();
        const Opened l = c.open();
        ASSERT_TRUE(l.grid && l.ds);
        ASSERT_EQ(l.ds->recordCount(), 4);
        QList<int> keys;
        for (int row = 0; row < 4; ++row)
            keys << l.ds->valueAt(row, l.ds->fieldIndex("NMR")).toInt();
        struct Step {
            int deleted;  // row deleted, among the rows left
            int expected; // the key's position in `keys` that is current afterwards
        } steps[] = {{1, 2}, {2, 2}, {0, 2}};
        for (const Step &s : steps) {
            const int deletedKey = l.ds->valueAt(s.deleted, l.ds->fieldIndex("NMR")).toInt();
            SCOPED_TRACE("deleting row " + std::to_string(s.deleted));
            ASSERT_TRUE(gui::showActive(*l.window));
            l.grid->setFocus();
            l.ds->moveTo(s.deleted);
            ASSERT_EQ(l.ds->recNo(), s.deleted);
            ASSERT_EQ(l.grid->currentIndex().row(), s.deleted);
            DialogScript script;
            script.expect(answerYes);
            QTest::keyClick(l.grid, Qt::Key_Delete);
            EXPECT_EQ(script.shown(), 1);
            EXPECT_FALSE(l.ds->locate("NMR", deletedKey)) << "deleted";
            const int row = l.ds->recNo();
            EXPECT_EQ(l.ds->value("NMR").toInt(), keys[s.expected]);
            EXPECT_EQ(l.grid->currentIndex().row(), row);
            EXPECT_TRUE(l.grid->selectionModel()->isRowSelected(row, QModelIndex())) << "the current row stands out";
            EXPECT_EQ(l.grid->selectedRowNumbers(), QList<int>{row});
        }
    }
}
