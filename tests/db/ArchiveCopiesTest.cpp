#include "common/FileMessages.h"
#include "common/IniFile.h"
#include "common/SafeFileCopy.h"
#include "service/ArchiveCopies.h"
#include "service/BackupCopies.h"
#include "support/ProgramDbFixture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

namespace
{

void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    f.write(content);
}

QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Every entry below root ("dir/" for folders, "file=content" for small files), sorted.
QStringList treeOf(const QString &root, bool withContent = true)
{
    QStringList out;
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = QDir(root).relativeFilePath(info.filePath());
        if (info.isDir())
            out << rel + "/";
        else
            out << (withContent && info.size() < 100 ? rel + "=" + QString::fromUtf8(readFile(info.filePath())) : rel);
    }
    out.sort();
    return out;
}

class ArchiveCopiesTest : public ProgramDbFixture
{
protected:
    void SetUp() override
    {
        ProgramDbFixture::SetUp();
        data.qS_OFFIC.open();
        // The program folder as installed: engine, templates, the program, backups.
        writeFile(pf.filePath("fb/libfbclient.so.2"), "engine");
        writeFile(pf.filePath("fb/plugins/libEngine12.so"), "plugin");
        QDir().mkpath(pf.filePath("fb/empty"));
        writeFile(pf.filePath("reports/pr_opera.fr3"), "report");
        writeFile(pf.filePath("radur"), "#!/bin/sh\ntouch started\n");
        QFile::setPermissions(pf.filePath("radur"), QFile::permissions(pf.filePath("radur")) | QFile::ExeOwner);
        writeFile(pf.filePath("backup/radur2015100517.fdb"), "copy 1");
        writeFile(pf.filePath("backup/old/radur2014.fdb"), "copy 2");
        QDir().mkpath(pf.filePath("backup/empty"));
        QDir().mkpath(pf.filePath("archive"));
    }

    QString archive(const QString &rel = QString()) const
    {
        return rel.isEmpty() ? pf.filePath("archive") : pf.filePath("archive/" + rel);
    }
    void expectWorking()
    {
        EXPECT_TRUE(dm.Connected());
        EXPECT_TRUE(data.qS_OFFIC.isOpen());
    }

    ScopedFileMessages messages;
};

} // namespace

TEST_F(ArchiveCopiesTest, CopyOfTheWholeProgramWithItsOwnSettings)
{
    addClient("A1");
    ArchiveCopies copies(dm, &data);
    EXPECT_EQ(copies.ProposedName(QDateTime(QDate(2015, 10, 5), QTime(9, 0))), "radur_20151005");

    const ArchiveCopies::Outcome r = copies.Create("radur_20151005");
    ASSERT_TRUE(r.result.ok()) << r.result.error.toStdString() << messages.messages().join("; ").toStdString();
    EXPECT_TRUE(r.reconnect.ok());
    expectWorking();
    EXPECT_TRUE(messages.messages().isEmpty());

    const QString copy = archive("radur_20151005");
    EXPECT_EQ(treeOf(copy, true).join(" | ").toStdString(),
              QStringList({"archive/", "backup/", "backup/empty/", "backup/old/", "backup/old/radur2014.fdb=copy 2",
                           "backup/radur2015100517.fdb=copy 1", "buffer/", "data/", "data/radur.fdb", "fb/",
                           "fb/empty/", "fb/libfbclient.so.2=engine", "fb/plugins/", "fb/plugins/libEngine12.so=plugin",
                           "radur.ini", "radur=#!/bin/sh\ntouch started\n", "reports/", "reports/pr_opera.fr3=report"})
                  .join(" | ")
                  .toStdString());
    EXPECT_TRUE(QFileInfo(copy + "/radur").isExecutable());

    // The copy's own settings point at its own folders, in the program's file format.
    const QByteArray ini = readFile(copy + "/radur.ini");
    EXPECT_EQ(ini, QByteArray("[db]\r\nmode=fbembed\r\nserver=127.0.0.1\r\nport=3050\r\npath=\\data\\radur.fdb\r\n"
                              "[backup]\r\ndir=\\backup\r\nname=yyyymmddhh\r\n"
                              "[archive]\r\ndir=\\archive\r\nname=yyyymmdd\r\n"
                              "[buffer]\r\ndir=\\buffer\r\n"));

    // It runs on its own database: the database copy opens as the program's, with the data.
    AppData archived(copy);
    ASSERT_TRUE(archived.ConnectDb().ok());
    EXPECT_EQ(archived.db().queryValue("select count(*) from S_KLIEN where KLIEN = 'A1'").toInt(), 1);
    EXPECT_EQ(archived.config().GetDbPath(), copy + "/data/radur.fdb");

    // The backups moved: the working backup folder keeps its folders, not its files.
    EXPECT_EQ(treeOf(pf.filePath("backup")), QStringList({"empty/", "old/"}));

    // The same name again is refused and nothing changes.
    const ArchiveCopies::Outcome again = copies.Create("radur_20151005");
    EXPECT_EQ(again.result.outcome, ArchiveResult::Exists);
    EXPECT_EQ(copies.List(), QStringList({"radur_20151005"}));
}

TEST_F(ArchiveCopiesTest, FailedDatabaseCopyRemovesThePartlyWrittenCopy)
{
    ArchiveCopies copies(dm, &data);
    const QStringList backupsBefore = treeOf(pf.filePath("backup"));
    {
        ScopedCopyFault full([](qint64 written) { return written > 0 ? ENOSPC : 0; });
        const ArchiveCopies::Outcome r = copies.Create("full");
        EXPECT_EQ(r.result.outcome, ArchiveResult::Failed);
        EXPECT_TRUE(r.result.error.contains("нет места на диске")) << r.result.error.toStdString();
        EXPECT_TRUE(r.reconnect.ok());
    }
    expectWorking();
    EXPECT_FALSE(QFileInfo::exists(archive("full")));
    EXPECT_EQ(treeOf(pf.filePath("backup")), backupsBefore);
}

TEST_F(ArchiveCopiesTest, FileThatCannotBeCopiedFailsTheCopyAndKeepsTheBackups)
{
    // A template whose file is gone (a link left pointing nowhere).
    ASSERT_TRUE(QFile::link(pf.filePath("reports/missing.fr3"), pf.filePath("reports/broken.fr3")));
    ArchiveCopies copies(dm, &data);
    const QStringList backupsBefore = treeOf(pf.filePath("backup"));
    const ArchiveCopies::Outcome r = copies.Create("broken");
    EXPECT_EQ(r.result.outcome, ArchiveResult::Failed);
    EXPECT_EQ(messages.messages(), QStringList({"Ошибка при копировании файла broken.fr3."}));
    EXPECT_FALSE(QFileInfo::exists(archive("broken")));
    EXPECT_EQ(treeOf(pf.filePath("backup")), backupsBefore);
    expectWorking();
}

TEST_F(ArchiveCopiesTest, ArchiveFolderInsideTheBackupFolderIsNeitherCopiedNorEmptied)
{
    pf.writeIni({"[db]", "mode=fbembed", "[archive]", "dir=\\backup\\arch"});
    ASSERT_TRUE(dm.ConnectDb().ok());
    writeFile(pf.filePath("backup/arch/earlier/data/radur.fdb"), "earlier archive");
    ArchiveCopies copies(dm, &data);
    const ArchiveCopies::Outcome r = copies.Create("second");
    ASSERT_TRUE(r.result.ok()) << messages.messages().join("; ").toStdString();
    EXPECT_EQ(readFile(pf.filePath("backup/arch/earlier/data/radur.fdb")), QByteArray("earlier archive"));
    EXPECT_FALSE(QFileInfo::exists(pf.filePath("backup/arch/second/backup/arch")));
    EXPECT_EQ(readFile(pf.filePath("backup/arch/second/backup/old/radur2014.fdb")), QByteArray("copy 2"));
    EXPECT_FALSE(QFileInfo::exists(pf.filePath("backup/old/radur2014.fdb")));
}

// The backup copies leave the backup folder once the copy has them: a backup folder that is the
// data folder would take the working database along. It is refused and nothing is copied.
TEST_F(ArchiveCopiesTest, BackupFolderThatIsTheDataFolderIsRefused)
{
    pf.writeIni({"[db]", "mode=fbembed", "[backup]", "dir=\\data"});
    ASSERT_TRUE(dm.ConnectDb().ok());
    data.qS_OFFIC.open();
    const QByteArray database = readFile(pf.dbPath());
    ArchiveCopies copies(dm, &data);
    const ArchiveCopies::Outcome r = copies.Create("radur_20151005");
    EXPECT_EQ(r.result.outcome, ArchiveResult::Failed);
    EXPECT_EQ(r.result.error, "Каталог резервных копий " + QDir::cleanPath(pf.path()) +
                                  "/data (настройка [backup] dir) совпадает с каталогом базы данных. Укажите для "
                                  "копий отдельный каталог.");
    expectWorking();
    EXPECT_TRUE(QFileInfo(pf.dbPath()).isFile());
    EXPECT_EQ(treeOf(archive()), QStringList());
}

// A copy is made under a hidden name and takes its own only when complete; one a killed program
// left behind is removed before the next copy, and a hidden folder of someone else's stays.
TEST_F(ArchiveCopiesTest, AnUnfinishedCopyIsRemovedBeforeTheNextOne)
{
    writeFile(archive(".radur_20151004.unfinished/.unfinished"), "");
    writeFile(archive(".radur_20151004.unfinished/data/radur.fdb"), "half");
    writeFile(archive(".mine.unfinished/notes"), "mine");
    ArchiveCopies copies(dm, &data);
    const ArchiveCopies::Outcome r = copies.Create("radur_20151005");
    ASSERT_TRUE(r.result.ok()) << messages.messages().join("; ").toStdString();
    EXPECT_FALSE(QFileInfo::exists(archive(".radur_20151004.unfinished")));
    EXPECT_EQ(readFile(archive(".mine.unfinished/notes")), "mine");
    EXPECT_FALSE(QFileInfo::exists(archive(".radur_20151005.unfinished")));
    EXPECT_FALSE(QFileInfo::exists(archive("radur_20151005/.unfinished")));
    EXPECT_EQ(copies.List(), QStringList({"radur_20151005"}));
}

TEST_F(ArchiveCopiesTest, ListStartAndRemove)
{
    for (const char *name : {"radur_b", "Radur_a", ".hidden"})
        QDir().mkpath(archive(name));
    writeFile(archive("file"), "not a copy");
    ArchiveCopies copies(dm, &data);
    EXPECT_EQ(copies.List(), QStringList({"Radur_a", "radur_b"}));

    // Started in its own folder, as a process of its own.
    ASSERT_TRUE(copies.Create("run").result.ok());
    EXPECT_TRUE(copies.Start("run").isEmpty());
    for (int i = 0; i < 200 && !QFileInfo::exists(archive("run/started")); ++i)
        QThread::msleep(25);
    EXPECT_TRUE(QFileInfo::exists(archive("run/started")));
    EXPECT_FALSE(copies.Start("Radur_a").isEmpty()); // no program in it

    EXPECT_TRUE(copies.Remove("run"));
    EXPECT_FALSE(QFileInfo::exists(archive("run")));
    EXPECT_FALSE(copies.Remove("../data"));
    EXPECT_FALSE(copies.Create("../outside").result.ok());
    EXPECT_TRUE(QFileInfo::exists(pf.dbPath()));
    EXPECT_FALSE(QFileInfo::exists(pf.filePath("outside")));
}

// The started copy holds none of this program's open files: with the database file (which the
// embedded engine holds open and locked) it kept this program from making its next backup and
// from opening its database again until it ended.
TEST_F(ArchiveCopiesTest, StartedCopyHoldsNoFileOfThisProgram)
{
    if (!QFileInfo(QStringLiteral("/proc/self/fd")).isDir())
        GTEST_SKIP() << "needs /proc";
    // The copy lists the files it has open, says it has done so and stays a while.
    writeFile(pf.filePath("radur"), "#!/bin/sh\nfor f in /proc/$$/fd/*; do readlink \"$f\"; done > fds.txt\n"
                                    "echo $$ > pid\ntouch started\nexec sleep 20\n");
    ArchiveCopies copies(dm, &data);
    ASSERT_TRUE(copies.Create("run").result.ok()) << messages.messages().join("; ").toStdString();
    ASSERT_TRUE(dm.Connected());
    const QString db = QFileInfo(pf.dbPath()).canonicalFilePath();
    QStringList ours;
    for (const QFileInfo &fd :
         QDir("/proc/self/fd").entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        ours << fd.symLinkTarget();
    ASSERT_TRUE(ours.contains(db)) << "the engine holds the database open";

    ASSERT_TRUE(copies.Start("run").isEmpty());
    for (int i = 0; i < 400 && !QFileInfo::exists(archive("run/started")); ++i)
        QThread::msleep(25);
    ASSERT_TRUE(QFileInfo::exists(archive("run/started")));
    struct Stop {
        qint64 pid;
        ~Stop()
        {
            if (pid > 0)
                ::kill(pid_t(pid), SIGKILL);
        }
    } stop{readFile(archive("run/pid")).trimmed().toLongLong()};
    const QStringList held = QString::fromUtf8(readFile(archive("run/fds.txt"))).split('\n', Qt::SkipEmptyParts);
    EXPECT_FALSE(held.contains(db)) << held.join(' ').toStdString();

    // While the copy still runs this program makes its backup and opens its database again.
    const BackupCopies::Outcome backup = BackupCopies(dm, &data).Create("while_running");
    EXPECT_TRUE(backup.done) << backup.error.toStdString();
    expectWorking();
}
