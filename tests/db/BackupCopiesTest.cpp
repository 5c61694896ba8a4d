#include "app/AppData.h"
#include "data/DatabaseCreator.h"
#include "data/ProgramDatasets.h"
#include "fbapi/FbConnection.h"
#include "common/SafeFileCopy.h"
#include "service/BackupCopies.h"
#include "support/DatabaseHolder.h"
#include "support/ProgramDbFixture.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>

#include <sys/mount.h>
#include <sys/stat.h>

namespace
{

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void writeFile(const QString &path, const QByteArray &content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

// Runs one statement on a database file through a connection of its own.
void execOn(const QString &path, const QString &sql)
{
    FbConnection db;
    FbConnectParams p;
    p.database = path;
    p.embedded = true;
    db.open(p);
    db.execute(sql);
    db.close();
}

QVariant valueOn(const QString &path, const QString &sql)
{
    FbConnection db;
    FbConnectParams p;
    p.database = path;
    p.embedded = true;
    db.open(p);
    const QVariant v = db.queryValue(sql);
    db.close();
    return v;
}

class BackupCopiesTest : public ProgramDbFixture
{
protected:
    void SetUp() override
    {
        ProgramDbFixture::SetUp();
        ASSERT_TRUE(QDir().mkpath(backupDir()));
        data.qS_OFFIC.open();
    }

    QString backupDir() const { return pf.filePath("backup"); }
    QString backup(const QString &fileName) const { return backupDir() + "/" + fileName; }
    // The names in the data folder, hidden ones included (a left-over temporary file would show).
    QStringList dataFolder() const
    {
        return QDir(pf.filePath("data")).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
    int clients(AppData &on) { return on.db().queryValue("select count(*) from S_KLIEN").toInt(); }
    // After any operation the program works on its database again.
    void expectWorking()
    {
        EXPECT_TRUE(dm.Connected());
        EXPECT_TRUE(data.qS_OFFIC.isOpen());
        EXPECT_EQ(data.qS_OFFIC.value("PROGR").toString(), "radur");
    }
};

} // namespace

TEST_F(BackupCopiesTest, ListHoldsTheFdbFilesOfTheFolderSortedWithoutCase)
{
    BackupCopies copies(dm);
    EXPECT_TRUE(copies.List().isEmpty());
    for (const char *name : {"b.FDB", "a.fdb", "C.fdb", ".hidden.fdb", "notes.txt"})
        writeFile(backup(name), "x");
    ASSERT_TRUE(QDir().mkpath(backup("folder.fdb")));
    EXPECT_EQ(copies.List(), QStringList({"a.fdb", "b.FDB", "C.fdb"}));
}

TEST_F(BackupCopiesTest, ProposedNameFollowsThePattern)
{
    BackupCopies copies(dm);
    const QDateTime moment(QDate(2015, 10, 5), QTime(17, 30));
    EXPECT_EQ(copies.ProposedName(moment), "radur2015100517");
    dm.config().BackupName.clear();
    EXPECT_EQ(copies.ProposedName(moment), "radur");
}

TEST_F(BackupCopiesTest, CreateCopiesTheDatabaseAndTheProgramGoesOn)
{
    addClient("A1");
    BackupCopies copies(dm, &data);
    const BackupCopies::Outcome r = copies.Create("radur1");
    EXPECT_TRUE(r.done) << r.error.toStdString();
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_TRUE(r.reconnect.ok());
    expectWorking();
    EXPECT_TRUE(copies.Exists("radur1"));
    EXPECT_EQ(copies.List(), QStringList({"radur1.fdb"}));
    EXPECT_EQ(valueOn(backup("radur1.fdb"), "select count(*) from S_KLIEN where KLIEN = 'A1'").toInt(), 1);
    EXPECT_EQ(clients(dm), 1);

    // The same name again replaces the copy (the window asks first).
    addClient("A2");
    EXPECT_TRUE(copies.Create("radur1").done);
    EXPECT_EQ(valueOn(backup("radur1.fdb"), "select count(*) from S_KLIEN").toInt(), 2);
    EXPECT_EQ(QDir(backupDir()).entryList(QDir::Files | QDir::Hidden).size(), 1);
}

// Under a umask that keeps the user's files private, a new database and its backup copies are
// private too (the engine alone makes its new file 0660).
TEST_F(BackupCopiesTest, NewDatabaseAndCopiesFollowTheUmask)
{
    const auto modeOf = [](const QString &file) {
        struct stat st {
        };
        return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? uint(st.st_mode & 0777) : 07777u;
    };
    const mode_t before = ::umask(077);
    const QString created = pf.filePath("data/private.fdb");
    {
        FbConnection db;
        DatabaseCreator::createFile(db, created);
        db.close();
    }
    BackupCopies copies(dm, &data);
    const BackupCopies::Outcome r = copies.Create("private");
    ::umask(before);
    EXPECT_EQ(modeOf(created), 0600u);
    ASSERT_TRUE(r.done) << r.error.toStdString();
    EXPECT_EQ(modeOf(backup("private.fdb")), 0600u);
}

TEST_F(BackupCopiesTest, WithoutAConnectionTheCopyIsByteIdentical)
{
    // radur-cli works without a connection: nothing touches the file between copy and compare.
    dm.Disconnect();
    AppData cli(pf.path());
    ASSERT_TRUE(cli.config().read());
    BackupCopies copies(cli);
    const BackupCopies::Outcome r = copies.Create("plain");
    ASSERT_TRUE(r.done) << r.error.toStdString();
    EXPECT_FALSE(cli.db().isOpen());
    EXPECT_TRUE(readFile(backup("plain.fdb")) == readFile(pf.dbPath()));
}

TEST_F(BackupCopiesTest, NamesLeadingOutOfTheFolderAreRefused)
{
    BackupCopies copies(dm, &data);
    for (const char *name : {"../radur", "sub/radur", "..", "a\\b", ""}) {
        const BackupCopies::Outcome r = copies.Create(QString::fromUtf8(name));
        EXPECT_FALSE(r.done) << name;
        EXPECT_FALSE(r.error.isEmpty()) << name;
    }
    EXPECT_FALSE(QFileInfo::exists(pf.filePath("radur.fdb")));
    EXPECT_FALSE(copies.Restore("../data/radur.fdb").done);
    EXPECT_FALSE(copies.Remove("../data/radur.fdb"));
    EXPECT_TRUE(QFileInfo::exists(pf.dbPath()));
    EXPECT_TRUE(QDir(backupDir()).isEmpty());
    expectWorking();
}

TEST_F(BackupCopiesTest, RefusedWhileAnotherProcessHoldsTheDatabase)
{
    // Another copy of the program has the database open (this one is not connected, as
    // radur-cli: with the embedded engine only one process can have the file open).
    dm.Disconnect();
    data.qS_OFFIC.close();
    DatabaseHolder other(pf.dbPath());
    ASSERT_TRUE(other.waitUntilHeld(pf.dbPath()));

    AppData cli(pf.path());
    ASSERT_TRUE(cli.config().read());
    BackupCopies copies(cli);
    const BackupCopies::Outcome r = copies.Create("busy");
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.error.contains("открыт другой программой")) << r.error.toStdString();
    EXPECT_TRUE(QDir(backupDir()).entryList(QDir::Files | QDir::Hidden).isEmpty());

    // Restoring over a working file that is open elsewhere is refused the same way.
    other.release();
    ASSERT_TRUE(copies.Create("old").done);
    DatabaseHolder again(pf.dbPath());
    ASSERT_TRUE(again.waitUntilHeld(pf.dbPath()));
    const BackupCopies::Outcome restore = copies.Restore("old.fdb");
    EXPECT_FALSE(restore.done);
    EXPECT_TRUE(restore.error.contains("открыт другой программой")) << restore.error.toStdString();
}

TEST_F(BackupCopiesTest, CopiesOfAnotherProgramOrVersionAreRefusedAndTheWorkingFileStays)
{
    struct Case {
        const char *name;
        const char *change; // on the copy
        const char *message;
        bool accepted;
    } cases[] = {
        {"other", "update S_OFFIC set PROGR = 'other'", "База данных другой программы", false},
        {"norow", "delete from S_OFFIC", "База данных другой программы", false},
        {"version", "update S_OFFIC set VER = date '2015-10-06'", "База данных другой версии программы", false},
        {"nover", "update S_OFFIC set VER = null", "База данных другой версии программы", false},
        {"capital", "update S_OFFIC set PROGR = 'RADUR'", "", true},
    };
    dm.Disconnect();
    data.qS_OFFIC.close();
    AppData cli(pf.path());
    ASSERT_TRUE(cli.config().read());
    BackupCopies copies(cli);
    for (const Case &c : cases) {
        ASSERT_TRUE(copies.Create(c.name).done) << c.name;
        execOn(copies.FileOf(c.name), QString::fromUtf8(c.change));
    }
    writeFile(backup("text.fdb"), "this is no database");

    for (const Case &c : cases) {
        const QByteArray before = readFile(pf.dbPath());
        const BackupCopies::Outcome r = copies.Restore(QString::fromUtf8(c.name) + ".fdb");
        EXPECT_EQ(r.done, c.accepted) << c.name;
        EXPECT_EQ(r.error, QString::fromUtf8(c.message)) << c.name;
        if (!c.accepted)
            EXPECT_TRUE(readFile(pf.dbPath()) == before) << c.name;
        else
            EXPECT_TRUE(readFile(pf.dbPath()) == readFile(backup("capital.fdb")));
    }

    const QByteArray before = readFile(pf.dbPath());
    const BackupCopies::Outcome text = copies.Restore("text.fdb");
    EXPECT_FALSE(text.done);
    EXPECT_FALSE(text.error.isEmpty());
    EXPECT_TRUE(readFile(pf.dbPath()) == before);
    EXPECT_EQ(dataFolder(), QStringList({"radur.fdb"}));
}

TEST_F(BackupCopiesTest, RestoreReplacesTheDatabaseAndTheProgramGoesOn)
{
    addClient("KEEP");
    BackupCopies copies(dm, &data);
    ASSERT_TRUE(copies.Create("before").done);
    addClient("LATER");
    ASSERT_EQ(clients(dm), 2);

    const BackupCopies::Outcome r = copies.Restore("before.fdb");
    EXPECT_TRUE(r.done) << r.error.toStdString();
    EXPECT_TRUE(r.reconnect.ok());
    expectWorking();
    EXPECT_EQ(clients(dm), 1);
    EXPECT_EQ(dataFolder(), QStringList({"radur.fdb"}));
    // (Byte for byte the files agree only until the engine opens the database again, which
    // writes its header; CopiesOfAnotherProgram... compares them without a connection.)

    // The other program's copy is refused on a connected program too, which keeps working.
    execOn(backup("before.fdb"), "update S_OFFIC set PROGR = 'other'");
    const BackupCopies::Outcome refused = copies.Restore("before.fdb");
    EXPECT_EQ(refused.error, "База данных другой программы");
    expectWorking();
    EXPECT_EQ(clients(dm), 1);
}

// A copy made before the program's updates is restored all the same (it may be the only copy of
// the data); the program then does not work on it but says that the installer must update it.
TEST_F(BackupCopiesTest, ACopyBeforeTheUpdatesIsRestoredAndThenAskedToBeUpdated)
{
    BackupCopies copies(dm, &data);
    ASSERT_TRUE(copies.Create("old").done);
    execOn(backup("old.fdb"), "drop table S_BANK");

    const BackupCopies::Outcome r = copies.Restore("old.fdb");
    EXPECT_TRUE(r.done) << r.error.toStdString();
    EXPECT_FALSE(r.safetyCopy.isEmpty());
    EXPECT_EQ(r.reconnect.outcome, AppData::ConnectResult::WrongVersion);
    EXPECT_EQ(r.reconnect.message,
              "База данных не обновлена для этой версии программы (обновите ее программой установки)");
    EXPECT_FALSE(dm.Connected());
}

TEST_F(BackupCopiesTest, RestoreFailingHalfwayLeavesTheWorkingFileUnchanged)
{
    addClient("KEEP");
    BackupCopies copies(dm, &data);
    ASSERT_TRUE(copies.Create("copy").done);
    addClient("NEW");

    dm.Disconnect();
    data.qS_OFFIC.close();
    AppData cli(pf.path());
    ASSERT_TRUE(cli.config().read());
    BackupCopies unconnected(cli);
    const QByteArray before = readFile(pf.dbPath());
    // The disk fills up once the first block of the restored file is written: nothing has been
    // replaced, so no safety copy is left either.
    const auto fullAtTheRestore = [](qint64 written) { return written > 0 ? ENOSPC : 0; };
    {
        ScopedCopyFault full(fullAtTheRestore);
        const BackupCopies::Outcome r = unconnected.Restore("copy.fdb");
        EXPECT_FALSE(r.done);
        EXPECT_TRUE(r.error.contains("нет места на диске")) << r.error.toStdString();
        EXPECT_TRUE(r.safetyCopy.isEmpty());
    }
    EXPECT_TRUE(readFile(pf.dbPath()) == before);
    EXPECT_EQ(dataFolder(), QStringList({"radur.fdb"}));
    EXPECT_EQ(QDir(backupDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"copy.fdb"}));

    // And a connected program reopens its unchanged database.
    ASSERT_TRUE(dm.ConnectDb().ok());
    data.qS_OFFIC.open();
    {
        ScopedCopyFault full(fullAtTheRestore);
        EXPECT_FALSE(copies.Restore("copy.fdb").done);
    }
    expectWorking();
    EXPECT_EQ(clients(dm), 2);
    EXPECT_EQ(copies.List(), QStringList({"copy.fdb"}));

    // A backup that fails leaves no partial copy either.
    {
        ScopedCopyFault full([](qint64 written) { return written > 0 ? ENOSPC : 0; });
        const BackupCopies::Outcome r = copies.Create("partial");
        EXPECT_FALSE(r.done);
        EXPECT_FALSE(r.error.isEmpty());
    }
    expectWorking();
    EXPECT_EQ(QDir(backupDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"copy.fdb"}));
}

namespace
{

struct stat statOf(const QString &path)
{
    struct stat st {
    };
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        st.st_ino = 0;
    return st;
}

} // namespace

// In the same file system the working file itself becomes the safety copy: the restored file takes
// the working name, and the old file stays under the safety copy's name alone, an independent
// file with the data it had, the user's mode and the time it was kept.
TEST_F(BackupCopiesTest, RestoreLeavesTheReplacedFileAsAnIndependentSafetyCopy)
{
    addClient("KEEP");
    BackupCopies copies(dm, &data);
    ASSERT_TRUE(copies.Create("before").done);
    addClient("LATER");
    dm.Disconnect();
    data.qS_OFFIC.close();
    ASSERT_EQ(::chmod(QFile::encodeName(pf.dbPath()).constData(), 0664), 0);
    const struct stat working = statOf(pf.dbPath());
    ASSERT_NE(working.st_ino, 0u);
    ASSERT_TRUE(dm.ConnectDb().ok());
    data.qS_OFFIC.open();

    const QDateTime start = QDateTime::currentDateTime().addSecs(-2);
    const mode_t mask = ::umask(027);
    const BackupCopies::Outcome r = copies.Restore("before.fdb");
    ::umask(mask);
    ASSERT_TRUE(r.done) << r.error.toStdString();
    expectWorking();
    addClient("AFTER");
    EXPECT_EQ(clients(dm), 2);

    const QString safety = backup(r.safetyCopy);
    const struct stat kept = statOf(safety);
    const struct stat restored = statOf(pf.dbPath());
    EXPECT_EQ(kept.st_ino, working.st_ino);
    EXPECT_NE(restored.st_ino, working.st_ino);
    EXPECT_EQ(kept.st_nlink, 1u);
    EXPECT_EQ(restored.st_nlink, 1u);
    EXPECT_EQ(kept.st_mode & 0777, 0640u);
    EXPECT_EQ(restored.st_mode & 0777, 0664u);
    EXPECT_GE(QFileInfo(safety).lastModified(), start);
    EXPECT_EQ(valueOn(safety, "select count(*) from S_KLIEN").toInt(), 2);
    EXPECT_EQ(valueOn(safety, "select count(*) from S_KLIEN where KLIEN = 'AFTER'").toInt(), 0);
    EXPECT_EQ(dataFolder(), QStringList({"radur.fdb"}));
}

// The working file has its second name already when the replacement fails: the name goes, the
// working file stays the same file with the same data, and nothing is left behind.
TEST_F(BackupCopiesTest, RestoreFailingAtTheReplacementRemovesTheSafetyName)
{
    addClient("KEEP");
    BackupCopies copies(dm, &data);
    ASSERT_TRUE(copies.Create("before").done);
    addClient("LATER");
    dm.Disconnect();
    data.qS_OFFIC.close();
    const QByteArray before = readFile(pf.dbPath());
    const ino_t inode = statOf(pf.dbPath()).st_ino;
    AppData cli(pf.path());
    ASSERT_TRUE(cli.config().read());
    {
        ScopedCopyFault refused([](qint64 written) { return written == -1 ? EIO : 0; });
        const BackupCopies::Outcome r = BackupCopies(cli).Restore("before.fdb");
        EXPECT_FALSE(r.done);
        EXPECT_TRUE(r.safetyCopy.isEmpty());
        EXPECT_TRUE(r.error.startsWith("Не удалось заменить файл '" + pf.dbPath() + "': ")) << r.error.toStdString();
    }
    EXPECT_EQ(statOf(pf.dbPath()).st_ino, inode);
    EXPECT_EQ(statOf(pf.dbPath()).st_nlink, 1u);
    EXPECT_TRUE(readFile(pf.dbPath()) == before);
    EXPECT_EQ(dataFolder(), QStringList({"radur.fdb"}));
    EXPECT_EQ(QDir(backupDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"before.fdb"}));
    ASSERT_TRUE(dm.ConnectDb().ok());
    data.qS_OFFIC.open();
    expectWorking();
    EXPECT_EQ(clients(dm), 2);
}

// A backup folder on another file system gets the working data as a copy; when that copy fails
// (the disk is full) nothing is restored and neither folder keeps a partial file.
TEST_F(BackupCopiesTest, RestoreCopiesTheWorkingDataToABackupFolderElsewhere)
{
    QTemporaryDir elsewhere(QStringLiteral("/dev/shm/radur-backup-XXXXXX"));
    if (!elsewhere.isValid() || statOf(elsewhere.path()).st_dev == statOf(pf.dbPath()).st_dev)
        GTEST_SKIP() << "no second file system in /dev/shm";
    pf.writeIni({"[db]", "mode=fbembed", "[backup]", "dir=" + elsewhere.path()});
    addClient("KEEP");
    dm.Disconnect();
    data.qS_OFFIC.close();
    AppData cli(pf.path());
    ASSERT_TRUE(cli.config().read());
    BackupCopies copies(cli);
    ASSERT_EQ(copies.Folder(), elsewhere.path());
    ASSERT_TRUE(copies.Create("before").done);
    execOn(pf.dbPath(), "insert into S_KLIEN (NMR, KLIEN, NAMEP) values (gen_id(entity_id, 1), 'X', 'x')");

    const QByteArray before = readFile(pf.dbPath());
    const ino_t inode = statOf(pf.dbPath()).st_ino;
    {
        // The restored file is written; the copy of the working data then finds the disk full.
        // (A copy between two file systems may start over at 0 once, reading instead.)
        int copiesStarted = 1;
        qint64 last = 0;
        ScopedCopyFault full([&copiesStarted, &last](qint64 written) {
            if (written == 0 && last > 0)
                ++copiesStarted;
            if (written >= 0)
                last = written;
            return copiesStarted > 1 && written > 0 ? ENOSPC : 0;
        });
        const BackupCopies::Outcome r = copies.Restore("before.fdb");
        EXPECT_FALSE(r.done);
        EXPECT_TRUE(r.safetyCopy.isEmpty());
        EXPECT_TRUE(r.error.startsWith("Резервная копия текущих данных НЕ создана, восстановление не выполнено: "))
            << r.error.toStdString();
        EXPECT_TRUE(r.error.contains("нет места на диске")) << r.error.toStdString();
        EXPECT_EQ(copiesStarted, 2);
    }
    EXPECT_EQ(statOf(pf.dbPath()).st_ino, inode);
    EXPECT_TRUE(readFile(pf.dbPath()) == before);
    EXPECT_EQ(dataFolder(), QStringList({"radur.fdb"}));
    EXPECT_EQ(QDir(elsewhere.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name), QStringList({"before.fdb"}));

    const BackupCopies::Outcome r = copies.Restore("before.fdb");
    ASSERT_TRUE(r.done) << r.error.toStdString();
    EXPECT_TRUE(readFile(copies.Folder() + "/" + r.safetyCopy) == before);
    EXPECT_EQ(valueOn(pf.dbPath(), "select count(*) from S_KLIEN").toInt(), 1);
    EXPECT_EQ(valueOn(copies.Folder() + "/" + r.safetyCopy, "select count(*) from S_KLIEN").toInt(), 2);
    EXPECT_EQ(dataFolder(), QStringList({"radur.fdb"}));
}

// Before a restore replaces the working data they are kept as a backup copy of their own, named
// for what it is; two restores in an hour keep both; without the safety copy nothing is restored.
TEST_F(BackupCopiesTest, RestoreKeepsTheWorkingDataAsASafetyCopyFirst)
{
    addClient("KEEP");
    BackupCopies copies(dm, &data);
    ASSERT_TRUE(copies.Create("before").done);
    addClient("LATER");
    const QString safety = copies.ProposedName() + "_до_восстановления";
    EXPECT_EQ(copies.SafetyName(BackupCopies::SafetyReason::Restore), safety);
    EXPECT_EQ(copies.SafetyName(BackupCopies::SafetyReason::Clearing), copies.ProposedName() + "_до_удаления");

    // The copy keeps the time it was made, which the list shows, although the check opens it.
    const QDateTime made(QDate(2015, 10, 5), QTime(17, 0));
    {
        QFile f(backup("before.fdb"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(f.setFileTime(made, QFileDevice::FileModificationTime));
    }

    const BackupCopies::Outcome r = copies.Restore("before.fdb");
    ASSERT_TRUE(r.done) << r.error.toStdString();
    EXPECT_EQ(QFileInfo(backup("before.fdb")).lastModified(), made);
    EXPECT_EQ(r.safetyCopy, safety + ".fdb");
    expectWorking();
    EXPECT_EQ(clients(dm), 1);
    EXPECT_EQ(valueOn(backup(safety + ".fdb"), "select count(*) from S_KLIEN").toInt(), 2);

    // Another restore in the same hour: the first safety copy stays as it was.
    addClient("THIRD");
    const BackupCopies::Outcome again = copies.Restore("before.fdb");
    ASSERT_TRUE(again.done) << again.error.toStdString();
    EXPECT_EQ(again.safetyCopy, safety + "_2.fdb");
    EXPECT_EQ(valueOn(backup(safety + ".fdb"), "select count(*) from S_KLIEN").toInt(), 2);
    EXPECT_EQ(valueOn(backup(safety + "_2.fdb"), "select count(*) from S_KLIEN").toInt(), 2);
    EXPECT_EQ(copies.List(), QStringList({"before.fdb", safety + ".fdb", safety + "_2.fdb"}));

    // The safety copy fails (the disk is full): the working data stay, nothing is left behind.
    addClient("FOURTH");
    {
        ScopedCopyFault full([](qint64 written) { return written == -2 ? ENOSPC : 0; });
        const BackupCopies::Outcome failed = copies.Restore("before.fdb");
        EXPECT_FALSE(failed.done);
        EXPECT_TRUE(failed.safetyCopy.isEmpty());
        EXPECT_TRUE(failed.error.startsWith("Резервная копия текущих данных НЕ создана, восстановление не выполнено: "))
            << failed.error.toStdString();
        EXPECT_TRUE(failed.error.contains("нет места на диске")) << failed.error.toStdString();
    }
    expectWorking();
    EXPECT_EQ(clients(dm), 2);
    EXPECT_EQ(QDir(backupDir()).entryList(QDir::Files | QDir::Hidden, QDir::Name),
              QStringList({"before.fdb", safety + ".fdb", safety + "_2.fdb"}));
}

TEST_F(BackupCopiesTest, RestoreOntoAFullDisk)
{
    // The database on a small file system with room for itself but not for a second copy.
    dm.Disconnect();
    data.qS_OFFIC.close();
    const QString small = pf.filePath("small");
    ASSERT_TRUE(QDir().mkpath(small));
    const qint64 size = QFileInfo(pf.dbPath()).size();
    const QByteArray options = "size=" + QByteArray::number((size * 3 / 2 / 4096 + 1) * 4096);
    if (::mount("tmpfs", QFile::encodeName(small).constData(), "tmpfs", 0, options.constData()) != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs here (not root?)";
    struct Unmount {
        QString path;
        ~Unmount() { ::umount2(QFile::encodeName(path).constData(), MNT_DETACH); }
    } unmount{small};

    ASSERT_TRUE(QFile::copy(pf.dbPath(), small + "/radur.fdb"));
    pf.writeIni({"[db]", "mode=fbembed", "path=\\small\\radur.fdb"});
    AppData cli(pf.path());
    ASSERT_TRUE(cli.config().read());
    BackupCopies copies(cli);
    ASSERT_TRUE(copies.Create("copy").done);
    execOn(small + "/radur.fdb", "insert into S_KLIEN (NMR, KLIEN, NAMEP) values (gen_id(entity_id, 1), 'X', 'x')");

    const QByteArray before = readFile(small + "/radur.fdb");
    const BackupCopies::Outcome r = copies.Restore("copy.fdb");
    EXPECT_FALSE(r.done);
    EXPECT_TRUE(r.error.contains("нет места на диске")) << r.error.toStdString();
    EXPECT_TRUE(readFile(small + "/radur.fdb") == before);
    EXPECT_EQ(QDir(small).entryList(QDir::Files | QDir::Hidden), QStringList({"radur.fdb"}));
}

TEST_F(BackupCopiesTest, RemoveDeletesTheCopy)
{
    BackupCopies copies(dm, &data);
    ASSERT_TRUE(copies.Create("gone").done);
    EXPECT_TRUE(copies.Remove("gone.fdb"));
    EXPECT_TRUE(copies.List().isEmpty());
    EXPECT_FALSE(copies.Remove("gone.fdb"));
}

namespace
{

// The program in client/server mode on the tests' own server, the database in its folder.
class BackupCopiesServerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        server = testServer();
        if (server.isEmpty())
            GTEST_SKIP() << "RADUR_TEST_SERVER is not set";
        const QStringList parts = server.split('/');
        pf.writeIni({"[db]", "mode=", "server=" + parts.value(0), "port=" + parts.value(1), "path=" + pf.dbPath()});
        ASSERT_TRUE(QDir().mkpath(pf.filePath("backup")));
        dm.setDbPassword(testPassword());
        const AppData::ConnectResult r = dm.ConnectDb();
        ASSERT_TRUE(r.ok()) << r.message.toStdString();
        data.qS_OFFIC.open();
    }
    FbConnectParams otherUser() const
    {
        FbConnectParams p;
        p.database = server + ":" + pf.dbPath();
        p.embedded = false;
        p.password = testPassword();
        return p;
    }

    QString server;
    ProgramFolder pf;
    AppData dm{pf.path()};
    ProgramDatasets data{&dm.db()};
};

} // namespace

TEST_F(BackupCopiesServerTest, ServerHoldingTheFileForAnotherUserIsSaidPlainly)
{
    BackupCopies copies(dm, &data);
    FbConnection other;
    other.open(otherUser());
    const BackupCopies::Outcome busy = copies.Create("busy");
    EXPECT_FALSE(busy.done);
    EXPECT_TRUE(busy.error.contains("открыт сервером Firebird")) << busy.error.toStdString();
    EXPECT_TRUE(busy.reconnect.ok());
    EXPECT_TRUE(dm.Connected());
    EXPECT_TRUE(copies.List().isEmpty());

    // Alone on the database, the copy is taken once the server has let go of the file.
    other.close();
    const BackupCopies::Outcome done = copies.Create("alone");
    EXPECT_TRUE(done.done) << done.error.toStdString();
    EXPECT_TRUE(dm.Connected());
    EXPECT_TRUE(data.qS_OFFIC.isOpen());
}

TEST_F(BackupCopiesServerTest, RestoreChecksTheCopyThroughTheServer)
{
    BackupCopies copies(dm, &data);
    ASSERT_TRUE(copies.Create("copy").done);
    dm.db().execute("insert into S_KLIEN (NMR, KLIEN, NAMEP) values (gen_id(entity_id, 1), 'LATER', 'x')");
    const BackupCopies::Outcome r = copies.Restore("copy.fdb");
    EXPECT_TRUE(r.done) << r.error.toStdString();
    EXPECT_TRUE(dm.Connected());
    EXPECT_EQ(dm.db().queryValue("select count(*) from S_KLIEN").toInt(), 0);

    // A copy of another version is refused through the server as well.
    FbConnection db;
    FbConnectParams p;
    p.database = copies.FileOf("copy");
    db.open(p);
    db.execute("update S_OFFIC set VER = date '2016-01-01'");
    db.close();
    EXPECT_EQ(copies.Restore("copy.fdb").error, "База данных другой версии программы");
    EXPECT_TRUE(dm.Connected());
}
