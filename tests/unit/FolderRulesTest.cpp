// The folder check before the backup and archive windows.

#include "app/FolderRules.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(FolderRulesTest, ShortPathsAreRefusedMissingFoldersAreMadeWithTheirParents)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    struct Case {
        QString folder;
        FolderRules::State state;
    } cases[] = {
        {"C:\\", FolderRules::Refused},
        {"/", FolderRules::Refused},
        {"/tm", FolderRules::Refused}, // three characters, even if such a folder existed
        {"", FolderRules::Refused},
        {dir.path(), FolderRules::Exists},
        {dir.filePath("backup/2015/10"), FolderRules::Missing},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FolderRules::state(c.folder), c.state) << c.folder.toStdString();

    EXPECT_TRUE(FolderRules::make(dir.filePath("backup/2015/10")));
    EXPECT_EQ(FolderRules::state(dir.filePath("backup/2015/10")), FolderRules::Exists);

    // A file where a parent folder should be: nothing is made, and that is reported.
    QFile file(dir.filePath("plain"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_EQ(FolderRules::state(dir.filePath("plain")), FolderRules::Missing);
    EXPECT_FALSE(FolderRules::make(dir.filePath("plain/sub")));
}

TEST(FolderRulesTest, Texts)
{
    EXPECT_EQ(FolderRules::refusedText(), "Неправильно указан каталог");
    EXPECT_EQ(FolderRules::missingText("/srv/bk"), "Каталог /srv/bk не существует");
    EXPECT_EQ(FolderRules::createQuestion(true), "Создать");
    EXPECT_EQ(FolderRules::createQuestion(false), "Создать?");
    EXPECT_EQ(FolderRules::madeText(true), "Каталог создан");
    EXPECT_EQ(FolderRules::madeText(false), "Каталог НЕ создан");
}

// Backup and archive folders lie apart from the program and data folders: the same, a parent or
// the root is refused, a folder below them or elsewhere is fine; links count as what they name.
TEST(FolderRulesTest, CopyFoldersMustNotTakeInTheProgramOrItsData)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString program = dir.filePath("Radur");
    ASSERT_TRUE(QDir().mkpath(program + "/data"));
    ASSERT_TRUE(QFile::link(program + "/data", dir.filePath("to-data")));
    FolderRules::KeptFolders kept;
    kept.program = program;
    kept.data = program + "/data";
    const QString tail = ". Укажите для копий отдельный каталог.";
    const struct {
        FolderRules::CopyFolder which;
        QString folder;
        QString error;
    } cases[] = {
        {FolderRules::BackupFolder, program + "/data",
         "Каталог резервных копий " + program + "/data (настройка [backup] dir) совпадает с каталогом базы данных" +
             tail},
        {FolderRules::BackupFolder, program + "/data/../data/",
         "Каталог резервных копий " + program + "/data (настройка [backup] dir) совпадает с каталогом базы данных" +
             tail},
        {FolderRules::BackupFolder, dir.filePath("to-data"),
         "Каталог резервных копий " + dir.filePath("to-data") +
             " (настройка [backup] dir) совпадает с каталогом базы данных" + tail},
        {FolderRules::BackupFolder, program,
         "Каталог резервных копий " + program + " (настройка [backup] dir) совпадает с каталогом программы" + tail},
        {FolderRules::BackupFolder, "/",
         "Каталог резервных копий / (настройка [backup] dir) содержит каталог программы " + program + tail},
        {FolderRules::ArchiveFolder, dir.path(),
         "Каталог архивных копий " + dir.path() + " (настройка [archive] dir) содержит каталог программы " + program +
             tail},
        {FolderRules::ArchiveFolder, program + "/data",
         "Каталог архивных копий " + program + "/data (настройка [archive] dir) совпадает с каталогом базы данных" +
             tail},
        // Fine: below the program or data folder, a neighbour with a longer name, a missing one.
        {FolderRules::BackupFolder, program + "/backup", ""},
        {FolderRules::BackupFolder, program + "/data/copies", ""},
        {FolderRules::ArchiveFolder, program + "2/archive", ""},
        {FolderRules::ArchiveFolder, dir.filePath("elsewhere/not/made/yet"), ""},
        {FolderRules::BackupFolder, "", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FolderRules::copyFolderError(c.which, c.folder, kept), c.error) << c.folder.toStdString();

    // The data folder elsewhere is kept all the same.
    kept.data = dir.filePath("base");
    EXPECT_EQ(FolderRules::copyFolderError(FolderRules::BackupFolder, dir.filePath("base"), kept),
              "Каталог резервных копий " + dir.filePath("base") +
                  " (настройка [backup] dir) совпадает с каталогом базы данных" + tail);
    EXPECT_EQ(FolderRules::copyFolderError(FolderRules::BackupFolder, program + "/data", kept), "");
}
