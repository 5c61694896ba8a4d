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
