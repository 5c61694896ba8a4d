/*
 * Checks how an ini file is read and written back by putting exact bytes on disk and comparing
 * exact bytes after save(). Reading ignores case, takes the first match and accepts Windows-1251
 * as well as UTF-8 with a byte order mark. Writing goes through setValue() followed by save(), and
 * produces Windows-1251 with CRLF line ends. A save that fails returns false with an error text
 * and must leave what is on disk alone.
 */
#include "common/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace
{

class IniFileTest : public ::testing::Test
{
protected:
    QString path(const QString &rel = QStringLiteral("radur.ini")) const { return dir.path() + u'/' + rel; }

    // Writes the bytes as given, without text mode, so each test decides on line ends and encoding
    // itself.
    void writeBytes(const QByteArray &bytes)
    {
        QFile f(path());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // Returns the raw bytes, so a wrong encoding or line end cannot hide behind the class's own
    // reading. A file that cannot be opened gives an empty result.
    QByteArray readBytes() const
    {
        QFile f(path());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
};

// "Каталог" in Windows-1251.
const QByteArray kKatalog1251("\xCA\xE0\xF2\xE0\xEB\xEE\xE3");

} // namespace

TEST_F(IniFileTest, ReadsSectionsAndKeysLikeTheProfileFunctions)
{
    // One file with the awkward cases together: a repeated key, blanks around names and values, a
    // commented key, a line without "=", a section that comes twice, mixed line ends and no line
    // end at the very end.
    writeBytes("; settings\r\n"
               "[DB]\r\n"
               "Mode=fbembed\r\n"
               "server=192.168.0.5/3051\r\n"
               "  Path = \\data\\radur.fdb  \r\n"
               "mode=second\r\n"
               "expr=a=b=c\r\n"
               ";port=1\r\n"
               "no value line\r\n"
               "empty=\r\n"
               "\r\n"
               "[ Backup ]\r\n"
               "dir=\\" +
               kKatalog1251 +
               "\r\n"
               "[db]\r\n"
               "port=9999\n" // a second db section is never read
               "[buffer]\n"  // LF-only lines read as well
               "dir=\\buffer");

    const IniFile ini(path());
    EXPECT_TRUE(ini.exists());
    EXPECT_TRUE(ini.readError().isEmpty());

    const struct {
        const char *section;
        const char *key;
        QString expected;
    } cases[] = {
        {"db", "mode", "fbembed"},            // first matching line wins
        {"DB", "MODE", "fbembed"},            // no regard to case
        {"db", "server", "192.168.0.5/3051"}, // raw: parsing is the caller's
        {"db", "path", "\\data\\radur.fdb"},  // blanks around key and value dropped
        {"db", "expr", "a=b=c"},              // after the first "="
        {"db", "empty", ""},
        {"db", "port", "<none>"},                       // comment line, second section
        {"backup", "dir", QStringLiteral("\\Каталог")}, // 1251 on disk
        {"BUFFER", "Dir", "\\buffer"},
        {"archive", "dir", "<none>"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ini.value(QString::fromUtf8(c.section), QString::fromUtf8(c.key), QStringLiteral("<none>")),
                  c.expected)
            << c.section << "/" << c.key;

    // A key with an empty value still exists, whereas "port" below stands only in a comment and in
    // the second section.
    EXPECT_TRUE(ini.hasKey(QStringLiteral("Db"), QStringLiteral("EMPTY")));
    EXPECT_FALSE(ini.hasKey(QStringLiteral("db"), QStringLiteral("port")));
    EXPECT_TRUE(ini.hasSection(QStringLiteral("backup")));
    // Names keep their spelling and file order, with the blanks inside the brackets dropped. The
    // second "db" is listed even though its keys are not read.
    EXPECT_EQ(ini.sectionNames(), QStringList({"DB", "Backup", "db", "buffer"}));

    const QList<IniFile::Entry> db = ini.readSection(QStringLiteral("db"));
    // Unlike value(), readSection() gives both "mode" lines, in file order and with the spelling
    // of the file. Comments and the line without "=" are left out.
    const QList<IniFile::Entry> expected{{"Mode", "fbembed"},
                                         {"server", "192.168.0.5/3051"},
                                         {"Path", "\\data\\radur.fdb"},
                                         {"mode", "second"},
                                         {"expr", "a=b=c"},
                                         {"empty", ""}};
    EXPECT_EQ(db, expected);
    EXPECT_TRUE(ini.readSection(QStringLiteral("nothing")).isEmpty());
}

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsWrittenInTheOrderGiven)
{
    IniFile ini(path());
    EXPECT_FALSE(ini.exists());
    EXPECT_TRUE(ini.readSection(QStringLiteral("db")).isEmpty());
    EXPECT_EQ(ini.value(QStringLiteral("db"), QStringLiteral("mode"), QStringLiteral("d")), QStringLiteral("d"));

    const char *layout[][3] = {
        {"db", "mode", "fbembed"},
        {"db", "server", ""},
        {"db", "port", ""},
        {"db", "path", "\\data\\radur.fdb"},
        {"backup", "dir", "\\Каталог"},
        {"backup", "name", "yyyymmddhh"},
        {"archive", "dir", "\\archive"},
        {"archive", "name", "yyyymmdd"},
        {"buffer", "dir", "\\buffer"},
    };
    // No section is made beforehand: the first key set in a section adds it, so the order of these
    // calls becomes the order in the file.
    for (const auto &row : layout)
        ini.setValue(QString::fromUtf8(row[0]), QString::fromUtf8(row[1]), QString::fromUtf8(row[2]));
    QString error;
    ASSERT_TRUE(ini.save(&error)) << error.toStdString();
    EXPECT_TRUE(ini.exists());

    // Empty values are still written, as "server=", and no blank lines are put between sections.
    EXPECT_EQ(readBytes(), QByteArray("[db]\r\nmode=fbembed\r\nserver=\r\nport=\r\npath=\\data\\radur.fdb\r\n"
                                      "[backup]\r\ndir=\\") +
                               kKatalog1251 +
                               QByteArray("\r\nname=yyyymmddhh\r\n"
                                          "[archive]\r\ndir=\\archive\r\nname=yyyymmdd\r\n"
                                          "[buffer]\r\ndir=\\buffer\r\n"));

    // A new object has to get the text from disk, which proves the way there and back through
    // Windows-1251.
    const IniFile reread(path());
    EXPECT_EQ(reread.value(QStringLiteral("backup"), QStringLiteral("dir")), QStringLiteral("\\Каталог"));
}

TEST_F(IniFileTest, RewritingKeepsEverythingElseAsItStands)
{
    writeBytes("; written by hand\r\n"
               "[DB]\r\n"
               "Mode=fbembed\r\n"
               "  Path = old.fdb\r\n"
               "junk line\r\n"
               "\r\n"
               "[other]\r\n"
               "x=1\r\n");

    IniFile ini(path());
    ini.setValue(QStringLiteral("db"), QStringLiteral("path"), QStringLiteral("\\data\\new.fdb")); // in place
    ini.setValue(QStringLiteral("db"), QStringLiteral("port"), QStringLiteral("3051"));            // end of section
    ini.setValue(QStringLiteral("buffer"), QStringLiteral("dir"), QStringLiteral("\\buffer"));     // new section
    // The section is found in spite of the case. The line break is two characters and each becomes
    // a blank, hence the two blanks in "two  lines".
    ini.setValue(QStringLiteral("OTHER"), QStringLiteral("y"), QStringLiteral("two\r\nlines"));
    ASSERT_TRUE(ini.save());

    // A changed line keeps the key's spelling from the file, "Path", but loses the blanks around
    // it. The new "port" goes after the junk line and before the blank line that ends the section.
    EXPECT_EQ(readBytes(), QByteArray("; written by hand\r\n"
                                      "[DB]\r\n"
                                      "Mode=fbembed\r\n"
                                      "Path=\\data\\new.fdb\r\n"
                                      "junk line\r\n"
                                      "port=3051\r\n"
                                      "\r\n"
                                      "[other]\r\n"
                                      "x=1\r\n"
                                      "y=two  lines\r\n" // a value cannot add lines of its own
                                      "[buffer]\r\n"
                                      "dir=\\buffer\r\n"));
    EXPECT_EQ(IniFile(path()).value(QStringLiteral("other"), QStringLiteral("y")), QStringLiteral("two  lines"));
}

TEST_F(IniFileTest, FileSavedAsUtf8WithByteOrderMarkIsReadAndWrittenBackIn1251)
{
    // If the byte order mark were taken as text, the first line would not start with "[" and the
    // section would not be found.
    writeBytes(QByteArray("\xEF\xBB\xBF[backup]\r\ndir=") + QStringLiteral("\\Каталог").toUtf8() + "\r\n");
    IniFile ini(path());
    EXPECT_EQ(ini.value(QStringLiteral("backup"), QStringLiteral("dir")), QStringLiteral("\\Каталог"));
    // Nothing was set, yet save() writes the file anew: the mark is gone and the text is in
    // Windows-1251.
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readBytes(), QByteArray("[backup]\r\ndir=\\") + kKatalog1251 + "\r\n");
}

TEST_F(IniFileTest, FailedWritesAreReportedAndLoseNothing)
{
    // The folder is missing and save() does not make it, so writing fails.
    IniFile nowhere(path(QStringLiteral("missing/radur.ini")));
    nowhere.setValue(QStringLiteral("db"), QStringLiteral("mode"), QString());
    QString error;
    EXPECT_FALSE(nowhere.save(&error));
    EXPECT_FALSE(error.isEmpty());

    // A file that exists but cannot be read is never overwritten with the little that was read.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("folder.ini"))));
    // A folder in place of the file makes reading fail for root too, which removed read permission
    // would not.
    IniFile unreadable(path(QStringLiteral("folder.ini")));
    EXPECT_TRUE(unreadable.exists());
    EXPECT_FALSE(unreadable.readError().isEmpty());
    unreadable.setValue(QStringLiteral("db"), QStringLiteral("mode"), QString());
    // Emptied first, as the text from the earlier failure would satisfy the check below.
    error.clear();
    EXPECT_FALSE(unreadable.save(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("folder.ini"))).isDir());
}
