/*
 * Checks that clearing the database empties the tables of the chosen scope and reports each one
 * with its number of deleted rows. The database tests fill a fresh set of rows, call ClearData
 * directly or ClearDataSafely with its backup step, and compare the outcome with counts read back
 * from the tables. The safe path is driven both ways: when the copy can't be made the rows must
 * stay, and when it is made it must hold the rows deleted after it. The last test needs no
 * database and covers the words that name a scope.
 */
#include "fbapi/FbConnection.h"
#include "common/SafeFileCopy.h"
#include "service/BackupCopies.h"
#include "service/DataClearing.h"
#include "support/ProgramDbFixture.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

#include <gtest/gtest.h>

namespace
{

class DataClearingTest : public ProgramDbFixture
{
protected:
    // One document for K1, two for K2 and one S_KBK row: the expected texts such as "RADUR=3",
    // "S_KLIEN=2" and "S_KBK=1" rest on these numbers.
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
    // Keeps the order of the list, so one comparison checks the tables, their order and their
    // counts.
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
    // BANKB had no rows and is still listed, with 0.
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
    // RADUR stands before the books because its rows refer to them.
    EXPECT_EQ(report(cleared),
              QStringList({"RADUR=3", "BANKB=0", "S_NAZNA=0", "S_SCHET=0", "S_KBK=1", "S_OKATO=0", "S_KLIEN=2"}));
    for (const char *table : {"RADUR", "BANKB", "S_KLIEN", "S_KBK", "S_NAZNA", "S_SCHET", "S_OKATO"})
        EXPECT_EQ(count(table), 0) << table;
    EXPECT_EQ(count("S_OFFIC"), 1);
    EXPECT_TRUE(dm.Connected());
}

// Clearing keeps the data as a backup copy first (the backup folder made when it is missing);
// without that copy nothing is deleted.
TEST_F(DataClearingTest, SafetyCopyComesFirstAndWithoutItNothingIsDeleted)
{
    fill();
    // Opened before both runs so that the later isOpen checks show that neither a refused nor a
    // finished clearing leaves it closed.
    data.qS_OFFIC.open();
    ASSERT_FALSE(QFileInfo::exists(pf.filePath("backup")));
    const QString safety = BackupCopies(dm).ProposedName() + "_до_удаления.fdb";

    // The disk is full: nothing deleted, no copy left.
    {
        // Returns 0 until something is written and ENOSPC after that, so the copy breaks off
        // midway with a part already on disk. The fault lasts for this block, and the second run
        // below can succeed.
        ScopedCopyFault full([](qint64 written) { return written > 0 ? ENOSPC : 0; });
        const ClearOutcome r = ClearDataSafely(dm, &data, ClearScope::All);
        EXPECT_FALSE(r.done);
        EXPECT_TRUE(r.safetyCopy.isEmpty());
        EXPECT_TRUE(r.error.startsWith("Резервная копия текущих данных НЕ создана, данные не удалены: "))
            << r.error.toStdString();
        EXPECT_TRUE(r.error.contains("нет места на диске")) << r.error.toStdString();
    }
    EXPECT_TRUE(dm.Connected());
    EXPECT_TRUE(data.qS_OFFIC.isOpen());
    EXPECT_EQ(count("RADUR"), 3);
    EXPECT_EQ(count("S_KLIEN"), 2);
    // Hidden files are listed too, so a partial copy under a hidden name would also fail the
    // check.
    EXPECT_TRUE(QDir(pf.filePath("backup")).entryList(QDir::Files | QDir::Hidden).isEmpty());

    const ClearOutcome r = ClearDataSafely(dm, &data, ClearScope::Documents);
    ASSERT_TRUE(r.done) << r.error.toStdString();
    EXPECT_EQ(r.safetyCopy, safety);
    EXPECT_EQ(report(r.tables), QStringList({"RADUR=3", "BANKB=0"}));
    EXPECT_EQ(count("RADUR"), 0);
    EXPECT_TRUE(dm.Connected());
    EXPECT_TRUE(data.qS_OFFIC.isOpen());
    EXPECT_EQ(BackupCopies(dm).List(), QStringList({safety}));
    // The copy holds what was deleted.
    FbConnection copy;
    FbConnectParams p;
    p.database = pf.filePath("backup/" + safety);
    p.embedded = true;
    copy.open(p);
    EXPECT_EQ(copy.queryValue("select count(*) from RADUR").toInt(), 3);
}

TEST_F(DataClearingTest, RefusedBackupFolderDeletesNothing)
{
    fill();
    // The new setting counts after config().read(), which is why the read is asserted before
    // clearing.
    pf.writeIni({"[db]", "mode=fbembed", "[backup]", "dir=/"});
    ASSERT_TRUE(dm.config().read());
    const ClearOutcome r = ClearDataSafely(dm, &data, ClearScope::All);
    EXPECT_FALSE(r.done);
    EXPECT_EQ(r.error, "Резервная копия текущих данных НЕ создана, данные не удалены: Неправильно указан каталог: /");
    EXPECT_EQ(count("RADUR"), 3);
    EXPECT_EQ(count("S_KLIEN"), 2);
}

TEST(ClearScopeTest, ArgumentsOfTheCommand)
{
    // Starts at the value that the first parse must change; "doc" in small letters is accepted and
    // written back as "DOC".
    ClearScope scope = ClearScope::All;
    EXPECT_TRUE(ParseClearScope("doc", scope));
    EXPECT_EQ(scope, ClearScope::Documents);
    EXPECT_EQ(ClearScopeArgument(scope), "DOC");
    EXPECT_TRUE(ParseClearScope("ALL", scope));
    EXPECT_EQ(scope, ClearScope::All);
    EXPECT_EQ(ClearScopeArgument(scope), "ALL");
    // The whole word has to match: "DOCS" is refused although it begins with a valid word, and so
    // is a quoted one.
    for (const char *bad : {"", "DOCS", "all documents", "'ALL'"})
        EXPECT_FALSE(ParseClearScope(bad, scope)) << bad;
}
