// The application context without any window: the working date and the copy folder checks, which
// ask and tell through the hooks the main window sets.

#include "app/AppContext.h"

#include "app/AppData.h"
#include "data/ProgramDatasets.h"
#include "support/ProgramFolder.h"

#include <QDir>

#include <gtest/gtest.h>

TEST(AppContextTest, WorkingDateIsKeptAndAnnounced)
{
    ProgramFolder pf(false);
    AppData app(pf.path());
    std::unique_ptr<ProgramDatasets> dm = app.NewDatasets();
    AppContext context(app, *dm);
    QList<QDate> changed;
    QObject::connect(&context, &AppContext::workDateChanged, [&](const QDate &date) { changed << date; });

    context.SetWorkDate(QDate(2016, 2, 29));

    EXPECT_EQ(context.WorkDate(), QDate(2016, 2, 29));
    EXPECT_EQ(changed, QList<QDate>{QDate(2016, 2, 29)});
}

TEST(AppContextTest, FolderChecksAskAndTellThroughTheirHooks)
{
    struct Case {
        const char *name;
        bool backup;
        QString dir; // the ini value
        int answer;  // to the question whether to make the folder: 1 yes, 0 no, -1 no hooks at all
        bool passes;
        QString said;     // what the hooks were given, one line per call
        bool existsAfter; // of the folder the check was about
    };
    const Case cases[] = {
        {"backup C:\\", true, "C:\\", 1, false, "refuse backup||Неправильно указан каталог", false},
        {"archive C:\\", false, "C:\\", 1, false, "refuse archive||Неправильно указан каталог", false},
        {"backup exists", true, "\\backup", 1, true, "", true},
        {"archive made", false, "\\new\\sub", 1, true, "ask|Создать?\ntell|Каталог создан", true},
        {"backup not wanted", true, "\\new\\sub", 0, false, "ask|Создать", false},
        {"archive without hooks", false, "\\new\\sub", -1, false, "", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ProgramFolder pf(false);
        pf.writeIni({"[db]", "mode=fbembed", c.backup ? "[backup]" : "[archive]", "dir=" + c.dir});
        QDir(pf.path()).mkpath("backup");
        AppData app(pf.path());
        ASSERT_TRUE(app.config().read());
        std::unique_ptr<ProgramDatasets> dm = app.NewDatasets();
        AppContext context(app, *dm);
        QStringList said;
        if (c.answer >= 0) {
            context.SetFolderDialogs({
                [&](bool backup, const QString &first, const QString &second) {
                    said << QStringLiteral("refuse %1|%2|%3").arg(backup ? "backup" : "archive", first, second);
                },
                [&](const QString &missing, const QString &question) {
                    EXPECT_TRUE(missing.endsWith("/new/sub не существует")) << missing.toStdString();
                    said << "ask|" + question;
                    return c.answer == 1;
                },
                [&](const QString &text) { said << "tell|" + text; },
            });
        }
        const QString folder = c.backup ? app.config().GetBackupDir() : app.config().GetArchiveDir();

        EXPECT_EQ(c.backup ? context.CheckBackupFolder() : context.CheckArchiveFolder(), c.passes);
        EXPECT_EQ(said.join('\n'), c.said);
        EXPECT_EQ(QDir(folder).exists(), c.existsAfter) << folder.toStdString();
    }
}
