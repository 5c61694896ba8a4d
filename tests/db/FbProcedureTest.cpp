// Selectable and executable stored procedures.

#include "FbDbFixture.h"

#include "fbapi/FbError.h"
#include "fbapi/FbProcedure.h"
#include "fbapi/FbStatement.h"
#include "ground/Value.h"

#include <gtest/gtest.h>

// Runs two stored procedures through both ways of calling them: FbProcedure by name and
// FbStatement with its own SQL text. The fixture makes them anew for each test: NXT returns one
// row and also inserts it, while SERIES suspends once per row. Since NXT numbers from the rows
// already in N, the expected values depend on the order of the calls.
class FbProcedureTest : public FbDbFixture
{
protected:
    void SetUp() override
    {
        FbDbFixture::SetUp();
        db.executeImmediate("create table N (OPER char(2), NOM integer)");
        // A null STEP_ counts as 1 and an empty N as 0, so the calls below give 0 + 1 = 1, 1 + 5 =
        // 6 and 6 + 1 = 7.
        db.executeImmediate(
            "create procedure NXT (OPER_ char(2), STEP_ integer) returns (NOM integer, NAME_ varchar(20)) as\n"
            "begin\n"
            "  select coalesce(max(NOM), 0) + coalesce(:STEP_, 1) from N where OPER = :OPER_ into :NOM;\n"
            "  insert into N values (:OPER_, :NOM);\n"
            "  NAME_ = '№ ' || NOM;\n"
            "end");
        // The divisor 2.00 keeps the half: 1 / 2.00 is 0.50, where an integer division would give
        // 0.
        db.executeImmediate(
            "create procedure SERIES (FROM_ integer, TO_ integer) returns (K integer, HALF numeric(15,2)) as\n"
            "begin\n"
            "  K = FROM_;\n"
            "  while (K <= TO_) do begin HALF = K / 2.00; suspend; K = K + 1; end\n"
            "end");
    }
};

TEST_F(FbProcedureTest, ExecutableWithOutputsByName)
{
    FbProcedure sp(db, "nxt");
    EXPECT_EQ(sp.inputNames(), QStringList({"OPER_", "STEP_"}));
    EXPECT_EQ(sp.outputNames(), QStringList({"NOM", "NAME_"}));
    sp.setParam("oper_", "kp");
    sp.execute();
    EXPECT_EQ(sp.value("NOM").toInt(), 1);
    EXPECT_EQ(sp.value("name_").toString(), "№ 1");
    sp.setParam("STEP_", 5);
    sp.execute();
    EXPECT_EQ(sp.value("NOM").toInt(), 6);
    EXPECT_THROW(sp.setParam("NOM", 1), FbError);
    EXPECT_THROW(sp.value("OTHER"), FbError);
    // Committed at once: a second attachment sees both rows.
    FbConnection other;
    other.open(params());
    EXPECT_EQ(other.queryValue("select count(*) from N").toInt(), 2);

    // The same through a statement with the caller's text.
    FbStatement st(db, "execute procedure NXT(:OPER, null)");
    st.setParam("OPER", "kp");
    st.execute();
    EXPECT_EQ(st.kind(), FbStatement::ExecProcedure);
    // The single row is readable straight after execute(), and next() still delivers it once.
    EXPECT_EQ(st.value("NOM").toInt(), 7);
    EXPECT_TRUE(st.next());
    EXPECT_EQ(st.value("NOM").toInt(), 7);
    EXPECT_FALSE(st.next());
}

TEST_F(FbProcedureTest, Selectable)
{
    FbStatement st(db, "select * from SERIES(:A, :B)");
    st.setParam("A", 1);
    st.setParam("B", 3);
    st.execute();
    QList<qint64> halves;
    while (st.next())
        halves << st.value("HALF").value<Money>().kopecks;
    EXPECT_EQ(halves, QList<qint64>({50, 100, 150}));
    // Run again with other values on the same prepared statement.
    st.setParam("B", 1);
    // A keeps its 1, so the range is 1 to 1.
    st.execute();
    int rows = 0;
    while (st.next())
        ++rows;
    EXPECT_EQ(rows, 1);
}
