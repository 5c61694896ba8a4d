// The table model over a dataset, checked by Qt's own model tester while the dataset goes through
// everything a list does to it: open, insert, post, cancel, delete, re-read, close.

#include "support/ProgramDbFixture.h"

#include "uikit/DatasetModel.h"

#include <QAbstractItemModelTester>
#include <QStringList>

#include <gtest/gtest.h>

namespace
{

// Collects the model tester's complaints while it lives.
class TesterMessages
{
public:
    // The earlier handler goes into a static because Qt takes a plain function pointer with no
    // object behind it. Two collectors must not be alive at once: the second would save handle()
    // itself as the earlier handler.
    TesterMessages() { s_previous = qInstallMessageHandler(&TesterMessages::handle); }
    ~TesterMessages() { qInstallMessageHandler(s_previous); }
    static QStringList &messages()
    {
        static QStringList list;
        return list;
    }

private:
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // A null category is read as empty text. Whatever is not a complaint of the tester passes
        // on to the earlier handler, if there was one.
        if (type != QtDebugMsg && QByteArray(context.category ? context.category : "") == "qt.modeltest")
            messages() << text;
        else if (s_previous)
            s_previous(type, context, text);
    }
    static inline QtMessageHandler s_previous = nullptr;
};

class DatasetModelTest : public ProgramDbFixture
{
protected:
    // The model agrees with the dataset: as many rows, and each shown code is the row's code.
    void expectInStep(const DatasetModel &model, Dataset &k)
    {
        // A closed dataset must look like an empty model. A wrong count ends the comparison here,
        // so the loop below does not ask for rows that one side lacks.
        ASSERT_EQ(model.rowCount(), k.isOpen() ? k.recordCount() : 0);
        for (int row = 0; row < model.rowCount(); ++row) {
            const bool editing = row == k.recNo() && k.state() != Dataset::State::Browse;
            const QVariant stored = editing ? k.value("KLIEN") : k.valueAt(row, k.fieldIndex("KLIEN"));
            EXPECT_EQ(model.data(model.index(row, 0)).toString(), stored.toString()) << row;
        }
    }
};

} // namespace

TEST_F(DatasetModelTest, ModelTesterFollowsEveryChangeOfTheRows)
{
    for (const char *code : {"A", "B", "C", "D"})
        addClient(code);
    // Stands before the tester is built, so that complaints from its first pass are caught too.
    // The list is static and outlives a single collector, hence the clear.
    TesterMessages messages;
    TesterMessages::messages().clear();
    Dataset &k = openClients();
    DatasetModel model;
    model.setDataset(&k);
    DatasetModel::Column code;
    code.field = "KLIEN";
    model.addColumn(code);
    DatasetModel::Column name;
    name.field = "NAMEP";
    model.addColumn(name);
    // Warning mode makes the tester log its failures under qt.modeltest instead of aborting, which
    // is what lets the collector pick them up.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);

    const struct Step {
        const char *what;
        std::function<void()> run;
    } steps[] = {
        {"append and post",
         [&] {
             k.append();
             k.setValue("NMR", dm.NewKey());
             k.setValue("KLIEN", "E");
             k.setValue("NAMEP", "Пятый");
             k.post();
         }},
        {"insert before the first row, then cancel",
         [&] {
             k.moveTo(0);
             k.insert();
             k.setValue("KLIEN", "0");
             k.cancel();
         }},
        {"insert in the middle and post",
         [&] {
             // The rows are A, B, C, D, E here, the cancelled insert having left no trace, so row
             // 2 is C and BB goes in before it. The post makes six rows.
             k.moveTo(2);
             k.insert();
             k.setValue("NMR", dm.NewKey());
             k.setValue("KLIEN", "BB");
             k.setValue("NAMEP", "Между");
             k.post();
         }},
        {"edit and cancel",
         [&] {
             k.moveTo(1);
             k.edit();
             k.setValue("KLIEN", "X");
             k.cancel();
         }},
        {"delete the last row",
         [&] {
             k.last();
             k.remove();
         }},
        {"re-read a row another user deleted",
         [&] {
             ASSERT_TRUE(k.locate("KLIEN", "C"));
             // The SQL goes past the dataset, which learns of the loss only through refresh().
             // With E deleted in the step before, A, B, BB and D remain.
             dm.db().execute("delete from S_KLIEN where KLIEN = 'C'");
             k.refresh();
         }},
        {"open again", [&] { k.reopen(); }},
        {"close", [&] { k.close(); }},
        {"open", [&] { k.open(); }},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.what);
        step.run();
        expectInStep(model, k);
        EXPECT_TRUE(TesterMessages::messages().isEmpty()) << TesterMessages::messages().join("\n").toStdString();
        // Emptied after each step, so that a complaint is charged to the step that caused it.
        TesterMessages::messages().clear();
    }
    EXPECT_EQ(model.rowCount(), 4) << "A, B, BB, D";
}
