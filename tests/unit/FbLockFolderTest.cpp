// The embedded engine's lock folder: the user's own, made private, never someone else's.

#include "fbapi/FbLockFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

#include <sys/stat.h>
#include <unistd.h>

namespace
{

int modeOf(const QString &path)
{
    struct stat st {
    };
    if (lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 07777);
}

QString uidFolder(const QString &tmp)
{
    return tmp + "/radur-firebird-" + QString::number(getuid());
}

} // namespace

TEST(FbLockFolderTest, PrivateFolderInTheRuntimeFolderOrElseInTmp)
{
    QTemporaryDir runtime, tmp;
    ASSERT_TRUE(runtime.isValid() && tmp.isValid());
    chmod(QFile::encodeName(runtime.path()).constData(), 0700);

    const QString inRuntime = FbLockFolder::preparedFolder(runtime.path(), tmp.path());
    EXPECT_EQ(inRuntime, runtime.path() + "/radur-firebird");
    EXPECT_EQ(modeOf(inRuntime), 0700);
    EXPECT_EQ(FbLockFolder::preparedFolder(runtime.path(), tmp.path()), inRuntime) << "found again, not made anew";

    // No session folder, or one that others may write into: the user's folder in tmp.
    EXPECT_EQ(FbLockFolder::preparedFolder(QString(), tmp.path()), uidFolder(tmp.path()));
    chmod(QFile::encodeName(runtime.path()).constData(), 0777);
    EXPECT_EQ(FbLockFolder::preparedFolder(runtime.path(), tmp.path()), uidFolder(tmp.path()));
    EXPECT_EQ(modeOf(uidFolder(tmp.path())), 0700);
}

TEST(FbLockFolderTest, OwnFolderIsNarrowedSomeoneElsesNameIsRefused)
{
    QTemporaryDir tmp, elsewhere;
    ASSERT_TRUE(tmp.isValid() && elsewhere.isValid());
    const QString mine = uidFolder(tmp.path());

    // Made earlier with a wider mode: kept and made private.
    ASSERT_TRUE(QDir().mkdir(mine));
    chmod(QFile::encodeName(mine).constData(), 0777);
    EXPECT_EQ(FbLockFolder::preparedFolder(QString(), tmp.path()), mine);
    EXPECT_EQ(modeOf(mine), 0700);

    // A link or a file in its place is not followed or used.
    ASSERT_TRUE(QDir(mine).removeRecursively());
    ASSERT_TRUE(QFile::link(elsewhere.path(), mine));
    EXPECT_EQ(FbLockFolder::preparedFolder(QString(), tmp.path()), QString());
    QFile::remove(mine);
    QFile file(mine);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(FbLockFolder::preparedFolder(QString(), tmp.path()), QString());
}

// The variable is set for the engine when it is missing, and left alone when the user set it.
TEST(FbLockFolderTest, EnsureSetsTheVariableOnlyWhenMissing)
{
    const QByteArray saved = qgetenv("FIREBIRD_LOCK");
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    chmod(QFile::encodeName(runtime.path()).constData(), 0700);
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));

    qputenv("FIREBIRD_LOCK", "/somewhere/chosen");
    EXPECT_EQ(FbLockFolder::ensure(), "/somewhere/chosen");
    EXPECT_EQ(qgetenv("FIREBIRD_LOCK"), "/somewhere/chosen");

    qunsetenv("FIREBIRD_LOCK");
    EXPECT_EQ(FbLockFolder::ensure(), runtime.path() + "/radur-firebird");
    EXPECT_EQ(QFile::decodeName(qgetenv("FIREBIRD_LOCK")), runtime.path() + "/radur-firebird");

    saved.isNull() ? qunsetenv("FIREBIRD_LOCK") : qputenv("FIREBIRD_LOCK", saved);
    savedRuntime.isNull() ? qunsetenv("XDG_RUNTIME_DIR") : qputenv("XDG_RUNTIME_DIR", savedRuntime);
}
