#include "service/DataClearing.h"
#include "support/ProgramDbFixture.h"

#include <gtest/gtest.h>

namespace
{

class DataClearingTest : public ProgramDbFixture
{
protected:
    void fill()
    {
        addClient("K1");
        addClient("K2");
        addDocumentOf("K1");
        addDocumentOf("K2");
        addDocumentOf("K2");
        dm.db().execute(
            "insert into S_KBK (NMR, KBK, NAMEV) values (gen_id(entity_id, 1), '18210102010011000110', 'x')");
    }
    int count(const char *table) { return query(QStringLiteral("select count(*) from ") + table).toInt(); }
    static QStringList report(const QList<ClearedTable> &tables)
    {
        QStringList out;
        for (const ClearedTable &t : tables)
            out << t.table + "=" + QString::number(t.rows);
        return out;
    }
};

} // namespace

TEST_F(DataClearingTest, DocumentsOnlyKeepsTheReferenceBooks)
{
    fill();
    const QList<ClearedTable> cleared = ClearData(dm.db(), ClearScope::Documents);
    EXPECT_EQ(report(cleared), QStringList({"RADUR=3", "BANKB=0"}));
    EXPECT_EQ(cleared.first().caption, "Документы");
    EXPECT_EQ(count("RADUR"), 0);
    EXPECT_EQ(count("S_KLIEN"), 2);
    EXPECT_EQ(count("S_KBK"), 1);
    EXPECT_EQ(count("S_OFFIC"), 1);
}

TEST_F(DataClearingTest, AllEmptiesTheBooksTooButKeepsTheOrganisation)
{
    fill();
    const QList<ClearedTable> cleared = ClearData(dm.db(), ClearScope::All);
    EXPECT_EQ(report(cleared),
              QStringList({"RADUR=3", "BANKB=0", "S_NAZNA=0", "S_SCHET=0", "S_KBK=1", "S_OKATO=0", "S_KLIEN=2"}));
    for (const char *table : {"RADUR", "BANKB", "S_KLIEN", "S_KBK", "S_NAZNA", "S_SCHET", "S_OKATO"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(count("S_OFFIC"), 1);
    EXPECT_TRUE(dm.Connected());
}

TEST(ClearScopeTest, ArgumentsOfTheCommand)
{
    ClearScope scope = ClearScope::All;
    EXPECT_TRUE(ParseClearScope("doc", scope));
    EXPECT_EQ(scope, ClearScope::Documents);
    EXPECT_EQ(ClearScopeArgument(scope), "DOC");
    EXPECT_TRUE(ParseClearScope("ALL", scope));
    EXPECT_EQ(scope, ClearScope::All);
    EXPECT_EQ(ClearScopeArgument(scope), "ALL");
    for (const char *bad : {"", "DOCS", "all documents", "'ALL'"})
        EXPECT_FALSE(ParseClearScope(bad, scope)) << bad;
}
