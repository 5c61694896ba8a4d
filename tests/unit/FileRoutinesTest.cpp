/*
 * Runs the path, listing, copy and delete routines against real files in a temporary folder and
 * compares what is left on disk with what is expected. The tests build small trees with writeFile,
 * QFile::link and mkfifo, call a routine, then read the result back through readFile or treeOf.
 * Error texts go to the fixture's ScopedFileMessages, so a test can demand the exact messages or
 * none at all. Two tests move the process's current folder and put it back before their first
 * expectation. The root folder is tried only in a forked child under chroot.
 */
#include "common/FileMessages.h"
#include "common/FileRoutines.h"
#include "support/FullDisk.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace FileRoutines;

namespace
{

// Makes missing parent folders first, so tests can name a deep path at once. ASSERT_TRUE leaves
// only this helper: the calling test is marked failed but runs on. The file is closed on return,
// so its content is there for the next call.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write(content);
}

// A file that cannot be opened gives a marker text, so a missing file does not pass for an empty
// one.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// Sets the whole permission set, not just the write bits: the file ends up as 0444.
void makeReadOnly(const QString &path)
{
    QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
}

// Looks at the permission bit itself. QFileInfo::isWritable() asks whether this process may write,
// which is true for root even on a 0444 file.
bool isOwnerWritable(const QString &path)
{
    return QFileInfo(path).permissions().testFlag(QFileDevice::WriteOwner);
}

// Every entry below root as "relative path" (folders end in "/") with the content of files,
// so two trees compare in one EXPECT.
QStringList treeOf(const QString &root)
{
    QStringList out;
    // Hidden and System bring in dot files, dangling links and pipes, so anything left behind
    // shows up in a comparison. Links to folders are not entered, as FollowSymlinks is not set.
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        const QString rel = QDir(root).relativeFilePath(info.filePath());
        // For a root holding a/b.txt with the text hi, the list gets "a/" and "a/b.txt=hi".
        out << (info.isDir() ? rel + u'/' : rel + u'=' + QString::fromUtf8(readFile(info.filePath())));
    }
    // The iterator's order depends on the file system; without sorting, equal trees could compare
    // as different.
    out.sort();
    return out;
}

// Googletest builds a new object for each test, so no files or messages carry over. The members
// are destroyed in reverse order: the message collector goes first, then the folder.
class FileRoutinesTest : public ::testing::Test
{
protected:
    // Plain joining, with no cleaning of the path: a trailing "/" or a backslash in rel reaches
    // the tested routine as written.
    QString path(const QString &rel) const { return dir.path() + u'/' + rel; }

    QTemporaryDir dir;
    ScopedFileMessages messages;
};

} // namespace

// NativePath changes backslashes to slashes and leaves the ending alone. AddTrailingSeparator adds
// "/" unless the text is empty or already ends in either separator, and does not convert earlier
// backslashes: "\backup" becomes "\backup/".
TEST(FileRoutinesPaths, NativePathAndTrailingSeparator)
{
    EXPECT_EQ(NativePath(QStringLiteral("\\data\\radur.fdb")), QStringLiteral("/data/radur.fdb"));
    EXPECT_EQ(NativePath(QStringLiteral("/opt/radur/")), QStringLiteral("/opt/radur/"));

    const struct {
        const char *in;
        const char *out;
    } cases[] = {
        {"", ""}, // must never become the root folder
        {"/", "/"},
        {"/opt/radur", "/opt/radur/"},
        {"/opt/radur/", "/opt/radur/"},
        {"\\backup\\", "\\backup\\"},
        {"\\backup", "\\backup/"},
        {"C", "C/"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(AddTrailingSeparator(QString::fromUtf8(c.in)), QString::fromUtf8(c.out)) << c.in;
}

TEST_F(FileRoutinesTest, EnsureFolderRemovesOneTrailingSeparatorAndCreatesParents)
{
    // The order of rows counts: "a/b" exists already only because the first row has made "a/b/c".
    const struct {
        QString in;
        QString out;
    } cases[] = {
        {path("a/b/c/"), path("a/b/c")},
        {path("w\\x\\y\\"), path("w\\x\\y")}, // stored Windows form: the text keeps it, the disk gets folders
        {path("a/b"), path("a/b")},           // exists already
        {path("d//"), path("d/")},            // one separator only
    };
    for (const auto &c : cases) {
        // EnsureFolder changes its argument in place, so it works on a copy and the row stays as
        // it was for the failure text.
        QString p = c.in;
        EXPECT_TRUE(EnsureFolder(p)) << c.in.toStdString();
        EXPECT_EQ(p, c.out);
        // The text may still hold backslashes, which are ordinary name characters to Qt on Unix.
        // Only the converted form finds the folders w/x/y.
        EXPECT_TRUE(QFileInfo(NativePath(p)).isDir()) << p.toStdString();
    }
    // The root's only separator must stay: without it the path would be empty, and an empty path
    // is refused.
    QString root = QStringLiteral("/");
    EXPECT_TRUE(EnsureFolder(root));
    EXPECT_EQ(root, QStringLiteral("/"));
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(FileRoutinesTest, EnsureFolderReportsAFolderThatCannotBeCreated)
{
    writeFile(path("file"), "x");
    // The parent is a plain file, so no folder can be made below it, not even by root. The
    // trailing separator is removed although the call fails, and the message shows the shortened
    // text.
    QString blockedByFile = path("file/sub/");
    EXPECT_FALSE(EnsureFolder(blockedByFile));
    EXPECT_EQ(blockedByFile, path("file/sub"));

    QString empty;
    EXPECT_FALSE(EnsureFolder(empty));

    EXPECT_EQ(messages.messages(),
              QStringList({QStringLiteral("Невозможно создать каталог '") + path("file/sub") + u'\'',
                           QStringLiteral("Невозможно создать каталог ''")}));
}

TEST_F(FileRoutinesTest, ListFoldersGivesSubFoldersOnlyWithOptionalParentEntry)
{
    QDir().mkpath(path("src/b"));
    QDir().mkpath(path("src/a"));
    QDir().mkpath(path("src/.hidden"));
    QDir().mkpath(path("outside"));
    writeFile(path("src/file.txt"), "x");
    // A link to a folder, a dangling link, a pipe and a plain file all stay out of the result,
    // while a hidden folder is listed.
    ASSERT_TRUE(QFile::link(path("outside"), path("src/link")));
    ASSERT_TRUE(QFile::link(path("missing"), path("src/dangling")));
    ASSERT_EQ(mkfifo(QFile::encodeName(path("src/pipe")).constData(), 0600), 0);

    // ListFolders appends: the entry already in the list must survive, in contrast to ListFiles,
    // which replaces the list.
    QStringList list{QStringLiteral("kept")};
    ListFolders(path("src/"), list);
    EXPECT_EQ(list, QStringList({"kept", ".hidden", "a", "b"}));

    list.clear();
    // The third argument is put before each name with "/", so "a" is given as "p/q/a". The
    // backslash ending names the same folder as "src/".
    ListFolders(path("src\\"), list, QStringLiteral("p/q"));
    EXPECT_EQ(list, QStringList({"p/q/.hidden", "p/q/a", "p/q/b"}));
}

TEST_F(FileRoutinesTest, ListFilesByFolderOrByPattern)
{
    writeFile(path("f/b.sql"), "x");
    writeFile(path("f/A.SQL"), "x");
    writeFile(path("f/.hidden"), "x");
    writeFile(path("f/noext"), "x");
    writeFile(path("f/[1].txt"), "x");
    // Its name fits "*.sql", so only the check for the entry's kind can keep it out of the list.
    QDir().mkpath(path("f/folder.sql"));
    // A dangling link is listed as a file, the pipe below is not. CopyTree relies on the same view
    // when it reports such links as failed files.
    ASSERT_TRUE(QFile::link(path("f/missing"), path("f/dangling")));
    ASSERT_EQ(mkfifo(QFile::encodeName(path("f/pipe")).constData(), 0600), 0);

    // The part after the last separator is the pattern, and an empty one means the whole folder.
    // Results are in character code order: "." (46), "A" (65), "[" (91), "b" (98). "*.*" also
    // takes "noext", which has no dot.
    const struct {
        QString pattern;
        QStringList expected;
    } cases[] = {
        {path("f/"), {".hidden", "A.SQL", "[1].txt", "b.sql", "dangling", "noext"}},
        {path("f\\"), {".hidden", "A.SQL", "[1].txt", "b.sql", "dangling", "noext"}},
        {path("f/*.sql"), {"A.SQL", "b.sql"}},                                          // no case, no folders
        {path("f/*.*"), {".hidden", "A.SQL", "[1].txt", "b.sql", "dangling", "noext"}}, // as on Windows
        {path("f/b.sql"), {"b.sql"}},
        {path("f/[1].txt"), {"[1].txt"}}, // "[" is no character class
        {path("f/?.sql"), {"A.SQL", "b.sql"}},
        {path("f/nothing*"), {}},
        {path("missing/"), {}},
        {QString(), {}},
    };
    for (const auto &c : cases) {
        // The old entry must be gone in every row, even where the folder is missing or the pattern
        // is empty.
        QStringList list{QStringLiteral("stale")};
        ListFiles(c.pattern, list);
        EXPECT_EQ(list, c.expected) << c.pattern.toStdString();
    }
}

TEST_F(FileRoutinesTest, CopyFileReplacesTargetAndClearsReadOnlyMark)
{
    // The size, 3145745 bytes, is odd, so copying in blocks of an even size ends with a partial
    // block that must not be lost.
    writeFile(path("src.bin"), QByteArray(3 * 1024 * 1024 + 17, 'z')); // more than one chunk
    makeReadOnly(path("src.bin"));
    // Three days back, so that a target stamped with the time of the copy cannot pass the check
    // below.
    const QDateTime stamp = QDateTime::currentDateTime().addDays(-3);
    {
        QFile f(path("src.bin"));
        // Opened for reading because the file has already lost its write permission; on Unix,
        // setting the time takes ownership, not a writable handle.
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        ASSERT_TRUE(f.setFileTime(stamp, QFileDevice::FileModificationTime));
    }
    writeFile(path("out/dst.bin"), "old");
    makeReadOnly(path("out/dst.bin"));

    EXPECT_TRUE(CopyFile(path("src.bin"), path("out/dst.bin")));
    EXPECT_EQ(readFile(path("out/dst.bin")), readFile(path("src.bin")));
    EXPECT_TRUE(isOwnerWritable(path("out/dst.bin")));
    EXPECT_FALSE(isOwnerWritable(path("src.bin")));
    // Compared in whole seconds, as a file system may store the fraction less finely.
    EXPECT_EQ(QFileInfo(path("out/dst.bin")).lastModified().toSecsSinceEpoch(), stamp.toSecsSinceEpoch());
    EXPECT_EQ(QDir(path("out")).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
              QStringList({"dst.bin"})); // no temporary file left behind

    // Windows-form paths work too.
    EXPECT_TRUE(CopyFile(path("src.bin"), path("out\\win.bin")));
    EXPECT_TRUE(QFileInfo::exists(path("out/win.bin")));
}

TEST_F(FileRoutinesTest, FailedCopyFileLeavesTheOldTarget)
{
    writeFile(path("dst.txt"), "old");
    writeFile(path("src.txt"), "new");
    QDir().mkpath(path("folder"));
    ASSERT_TRUE(QFile::link(path("missing"), path("dangling")));

    // Three sources without readable file content: no such name, a link leading nowhere and a
    // folder. In each case the target must not be touched before the source proves usable.
    EXPECT_FALSE(CopyFile(path("missing"), path("dst.txt")));
    EXPECT_FALSE(CopyFile(path("dangling"), path("dst.txt")));
    EXPECT_FALSE(CopyFile(path("folder"), path("dst.txt")));
    EXPECT_EQ(readFile(path("dst.txt")), QByteArray("old"));

    EXPECT_FALSE(CopyFile(path("src.txt"), path("folder")));        // a folder is no target
    EXPECT_FALSE(CopyFile(path("src.txt"), path("nowhere/x.txt"))); // folder missing
    EXPECT_FALSE(CopyFile(path("src.txt"), QString()));
    // The refused copy must not have landed inside the folder as folder/src.txt, which is what the
    // cp command would do.
    EXPECT_TRUE(QDir(path("folder")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));

    // Truncating the target before reading the source would empty the file here.
    EXPECT_TRUE(CopyFile(path("src.txt"), path("src.txt"))); // onto itself: content survives
    EXPECT_EQ(readFile(path("src.txt")), QByteArray("new"));

    // A copy that does not fit (a file size limit, as a full disk): the old target stays whole.
    writeFile(path("big.bin"), QByteArray(3 * 1024 * 1024, 'b'));
    {
        // The limit is 1 MiB and the source 3 MiB, so writing breaks off midway. It is tried
        // without an old target and then with one; the short "old" text fits under the limit.
        const ScopedFileSizeLimit limit(1024 * 1024);
        ASSERT_TRUE(limit.ok());
        EXPECT_FALSE(CopyFile(path("big.bin"), path("folder/dst.bin")));
        writeFile(path("folder/dst.txt"), "old");
        EXPECT_FALSE(CopyFile(path("big.bin"), path("folder/dst.txt")));
    }
    EXPECT_EQ(readFile(path("folder/dst.txt")), QByteArray("old"));
    // Only dst.txt may remain: neither a partial dst.bin nor a temporary file from the two
    // attempts.
    EXPECT_EQ(leftovers(path("folder")), QStringList{"dst.txt"});

    // The copy counts only once it is on the disk: a failed flush fails the copy.
    {
        // Only the Sync step answers with EIO, the other steps get 0. The data may thus be written
        // in full, and the copy must still be refused.
        const SafeFile::ScopedFault fault([](SafeFile::Step step) { return step == SafeFile::Step::Sync ? EIO : 0; });
        EXPECT_FALSE(CopyFile(path("src.txt"), path("folder/dst.txt")));
    }
    EXPECT_EQ(readFile(path("folder/dst.txt")), QByteArray("old"));
    EXPECT_EQ(leftovers(path("folder")), QStringList{"dst.txt"});
}

TEST_F(FileRoutinesTest, CopyTreeReproducesNestedTreeWithEmptyFolders)
{
    writeFile(path("src/top.txt"), "top");
    writeFile(path("src/.hidden"), "h");
    writeFile(path("src/ro.txt"), "read-only");
    makeReadOnly(path("src/ro.txt"));
    writeFile(path("src/a/a1.txt"), "a1");
    writeFile(path("src/a/b/c/deep.txt"), "deep");
    writeFile(path("src/a/b/c/d/e/deeper.txt"), "deeper");
    writeFile(path("src/z/z.txt"), "z");
    // Empty folders have no file to bring them along, so these vanish if folders are made only on
    // the way to a file.
    QDir().mkpath(path("src/empty"));
    QDir().mkpath(path("src/a/empty2/empty3"));
    QDir().mkpath(path("src/.hiddendir"));

    EXPECT_TRUE(CopyTree(path("src/"), path("dst/new/"), true));
    EXPECT_EQ(treeOf(path("dst/new")), treeOf(path("src")));
    EXPECT_TRUE(isOwnerWritable(path("dst/new/ro.txt")));
    EXPECT_TRUE(messages.messages().isEmpty());

    // Into an existing target, with the Windows form of the paths.
    writeFile(path("dst2/top.txt"), "stale");
    // The stale top.txt must be overwritten: treeOf compares contents as well as names.
    EXPECT_TRUE(CopyTree(path("src\\"), path("dst2"), true));
    EXPECT_EQ(treeOf(path("dst2")), treeOf(path("src")));
}

TEST_F(FileRoutinesTest, CopyTreeGoesOnAfterAFailedFileAndReportsItBreadthFirst)
{
    writeFile(path("src/1.txt"), "1");
    // Dangling links serve as files that cannot be copied. Removing read permission would not do,
    // as root could still read them.
    ASSERT_TRUE(QFile::link(path("missing"), path("src/r.lnk")));
    writeFile(path("src/a/ok.txt"), "ok");
    ASSERT_TRUE(QFile::link(path("missing"), path("src/a/x1")));
    writeFile(path("src/a/c/x3"), "3");
    ASSERT_TRUE(QDir().mkpath(path("src/b")));
    ASSERT_TRUE(QFile::link(path("missing"), path("src/b/x2")));
    writeFile(path("src/b/zz.txt"), "zz");
    // A folder in the target where a file must go makes that copy fail, too.
    QDir().mkpath(path("dst/a/c/x3"));

    // A failure does not stop the walk; it only turns the final result to false. The files next to
    // each failed one must therefore still arrive.
    EXPECT_FALSE(CopyTree(path("src/"), path("dst"), true));
    // Breadth-first: the root, then a and b, then a/c (depth-first would report x3 before x2).
    EXPECT_EQ(messages.messages(),
              QStringList({"Ошибка при копировании файла r.lnk.", "Ошибка при копировании файла x1.",
                           "Ошибка при копировании файла x2.", "Ошибка при копировании файла x3."}));
    EXPECT_EQ(readFile(path("dst/1.txt")), QByteArray("1"));
    EXPECT_EQ(readFile(path("dst/a/ok.txt")), QByteArray("ok"));
    EXPECT_FALSE(QFileInfo::exists(path("dst/b/x2")));
    EXPECT_EQ(readFile(path("dst/b/zz.txt")), QByteArray("zz"));
    EXPECT_TRUE(QFileInfo(path("dst/a/c/x3")).isDir());
    // A dangling link is a failed file, not a folder to reproduce.
    EXPECT_FALSE(QFileInfo::exists(path("dst/r.lnk")));

    // The second run meets the same four failures. With false as the last argument they still give
    // a false result, but no message is shown.
    messages.clear();
    EXPECT_FALSE(CopyTree(path("src/"), path("dst"), false));
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(FileRoutinesTest, CopyTreeIntoAnEmptyTargetFailsAtOnce)
{
    writeFile(path("src/a/f.txt"), "f");
    QDir().mkpath(path("cwd"));
    const QString previous = QDir::currentPath();
    // The current folder is moved to an empty one, so files would show up there if an empty target
    // were taken as the current folder.
    ASSERT_TRUE(QDir::setCurrent(path("cwd")));
    const bool copied = CopyTree(path("src/"), QString(), true);
    // Put back before the first expectation, as later tests must not run in a folder that is
    // removed with this fixture.
    QDir::setCurrent(previous);

    EXPECT_FALSE(copied);
    EXPECT_TRUE(QDir(path("cwd")).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
    // Unlike EnsureFolder with an empty path, this gives no message even though reporting is on.
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(FileRoutinesTest, CopyTreeEdgeCases)
{
    // A missing source gives an empty target folder (the engine folder "fb" may be absent).
    EXPECT_TRUE(CopyTree(path("nothing/"), path("t1"), true));
    EXPECT_TRUE(QFileInfo(path("t1")).isDir());

    // A target that cannot be created: its own message, nothing else.
    writeFile(path("src/f.txt"), "f");
    writeFile(path("blocker"), "x");
    EXPECT_FALSE(CopyTree(path("src/"), path("blocker/t"), true));
    EXPECT_EQ(messages.messages(),
              QStringList({QStringLiteral("Невозможно создать каталог '") + path("blocker/t") + u'\''}));

    // A target inside the source is not copied into itself; a link to a folder is not followed.
    QDir().mkpath(path("outside/deep"));
    writeFile(path("outside/deep/o.txt"), "o");
    ASSERT_TRUE(QFile::link(path("outside"), path("src/link")));
    writeFile(path("src/sub/s.txt"), "s");
    // The message about the blocked target is still in the list and would spoil the last check.
    messages.clear();
    EXPECT_TRUE(CopyTree(path("src/"), path("src/copy"), true));
    // Neither "copy/" nor "link/" may appear: the first would be the target copied into itself,
    // the second a followed link.
    EXPECT_EQ(treeOf(path("src/copy")), QStringList({"f.txt=f", "sub/", "sub/s.txt=s"}));
    EXPECT_TRUE(messages.messages().isEmpty());
}

TEST_F(FileRoutinesTest, DeleteTreeDeletesReadOnlyFilesAndKeepsOrRemovesFolders)
{
    // Runs twice. The second run needs the read-only files gone, since writeFile could not open
    // them again without root rights.
    auto build = [this] {
        writeFile(path("t/f.txt"), "f");
        writeFile(path("t/.hidden"), "h");
        writeFile(path("t/ro.txt"), "ro");
        makeReadOnly(path("t/ro.txt"));
        writeFile(path("t/a/b/deep-ro.txt"), "d");
        makeReadOnly(path("t/a/b/deep-ro.txt"));
        QDir().mkpath(path("t/empty"));
        QFile::link(path("missing"), path("t/a/dangling"));
    };

    build();
    EXPECT_TRUE(DeleteTree(path("t/"), false));
    // With false, files and links go at all depths while the folders stay, even those now empty.
    EXPECT_EQ(treeOf(path("t")), QStringList({"a/", "a/b/", "empty/"}));

    build();
    EXPECT_TRUE(DeleteFolder(path("t")));
    EXPECT_FALSE(QFileInfo::exists(path("t")));

    // A missing folder counts as a failure, not as work already done.
    EXPECT_FALSE(DeleteTree(path("t"), true)); // no longer there
    EXPECT_FALSE(DeleteTree(path("t"), false));
}

TEST_F(FileRoutinesTest, DeleteTreeRemovesLinksNotWhatTheyLeadTo)
{
    writeFile(path("outside/keep.txt"), "keep");
    writeFile(path("outside/sub/keep2.txt"), "keep2");
    writeFile(path("t/f.txt"), "f");
    ASSERT_TRUE(QFile::link(path("outside"), path("t/dirlink")));
    ASSERT_TRUE(QFile::link(path("outside/keep.txt"), path("t/filelink")));
    makeReadOnly(path("outside/keep.txt"));

    EXPECT_TRUE(DeleteFolder(path("t")));
    EXPECT_FALSE(QFileInfo::exists(path("t")));
    EXPECT_EQ(treeOf(path("outside")), QStringList({"keep.txt=keep", "sub/", "sub/keep2.txt=keep2"}));
    // Changing permissions follows links, so clearing the read-only mark through "filelink" would
    // have made this file writable.
    EXPECT_FALSE(isOwnerWritable(path("outside/keep.txt")));

    // Removing a folder that is itself a link removes the link; clearing it clears what it leads to.
    ASSERT_TRUE(QFile::link(path("outside"), path("backup")));
    EXPECT_TRUE(DeleteFolder(path("backup")));
    // Asks about the link itself. exists() follows links and would also give false if the link
    // stayed and its target were gone.
    EXPECT_FALSE(QFileInfo(path("backup")).isSymLink());
    EXPECT_TRUE(QFileInfo::exists(path("outside/keep.txt")));

    ASSERT_TRUE(QFile::link(path("outside"), path("backup")));
    // Only the given path is followed when it is a link: keep.txt and sub/keep2.txt go, the folder
    // "sub" and the link's target stay.
    EXPECT_TRUE(DeleteTree(path("backup"), false));
    EXPECT_EQ(treeOf(path("outside")), QStringList({"sub/"}));
}

TEST_F(FileRoutinesTest, DeleteTreeRefusesTheRootFolderAndAnEmptyPath)
{
    // An empty path must not mean the current folder.
    writeFile(path("cwd/keep.txt"), "keep");
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(path("cwd")));
    const bool deletedEmpty = DeleteTree(QString(), false);
    QDir::setCurrent(previous);
    EXPECT_FALSE(deletedEmpty);
    EXPECT_TRUE(QFileInfo::exists(path("cwd/keep.txt")));

    // The root is tried inside a child process jailed in the temporary folder, so that a broken
    // guard could only ever delete the canary file there.
    writeFile(path("jail/x/canary"), "c");
    const QByteArray jail = QFile::encodeName(path("jail"));
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // chroot leaves the current folder where it was, so chdir must follow or relative paths
        // could still reach outside the jail. Exit code 77 tells the parent to skip the test, as
        // chroot needs special rights.
        if (chroot(jail.constData()) != 0 || chdir("/") != 0)
            _exit(77);
        bool refused = true;
        // Five spellings of the root, such as "/x/..", which leads back to "/". The earlier result
        // stands last in the condition, so one path that was not refused does not stop the others
        // from being tried.
        for (const char *p : {"/", "//", "\\", "/x/..", "/."})
            refused = !DeleteTree(QString::fromUtf8(p), false) && !DeleteTree(QString::fromUtf8(p), true) && refused;
        // _exit skips destructors and test teardown; otherwise the child would remove the
        // temporary folder the parent still uses.
        _exit(refused && QFileInfo::exists(QStringLiteral("/x/canary")) ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    // A child killed by a signal has no exit code, so this must hold before WEXITSTATUS is read.
    ASSERT_TRUE(WIFEXITED(status));
    if (WEXITSTATUS(status) == 77)
        GTEST_SKIP() << "chroot is not allowed here";
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(QFileInfo::exists(path("jail/x/canary")));
}

TEST(FileMessagesTest, CollectorsNestAndRestoreThePreviousHandler)
{
    QStringList installed;
    // The test's own handler lies below both collectors and shows what gets past them. It refers
    // to a local list, so the previous handler must be put back before the test ends.
    const FileMessages::Handler before = FileMessages::setHandler([&](const QString &m) { installed << m; });
    {
        ScopedFileMessages outer;
        FileMessages::show(QStringLiteral("1"));
        {
            ScopedFileMessages inner;
            FileMessages::show(QStringLiteral("2"));
            EXPECT_EQ(inner.messages(), QStringList({"2"}));
        }
        FileMessages::show(QStringLiteral("3"));
        // Message "2" went to the inner collector alone; "3" shows that the outer one took over
        // again when the inner one was destroyed.
        EXPECT_EQ(outer.messages(), QStringList({"1", "3"}));
    }
    FileMessages::show(QStringLiteral("4"));
    FileMessages::setHandler(before);
    EXPECT_EQ(installed, QStringList({"4"}));
}
