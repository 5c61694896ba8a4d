// The Russian messages for errors the engine really raises on the program's own database.

#include "app/AppData.h"
#include "data/ProgramDatasets.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "fbapi/FbStatement.h"
#include "fbapi/FbTransaction.h"
#include "support/ProgramDbFixture.h"

#include <QFile>

#include <gtest/gtest.h>

namespace
{

// The tests provoke real engine errors and compare the texts that dm makes of them. messageOf also
// keeps the raw code and text of the last error, for checks that the translated message alone
// can't answer.
class DbErrors : public ProgramDbFixture
{
protected:
    void SetUp() override
    {
        // Has to run first, since the lines below need the open database.
        ProgramDbFixture::SetUp();
        // Collects the messages that would be shown, so a test can count and compare them.
        dm.setErrorSink([this](const QString &t) { shown << t; });
        // Fixed keys 1, 2 and 3 let the tests address the rows directly. The document is inserted
        // last because it refers to both books, and that reference is what makes deleting K1 or
        // 51.01 fail.
        dm.db().execute("insert into S_KLIEN (NMR, KLIEN, NAMEP) values (1, 'K1', 'Client')");
        dm.db().execute("insert into S_SCHET (NMR, SCHET, NAMEV) values (2, '51.01', 'Account')");
        dm.db().execute("insert into RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET) "
                        "values (3, 'kp', '2015-10-05', 'K1', '2015-10-05', '1', 100, '51.01')");
    }

    // The message for whatever `f` throws.
    template <typename F> QString messageOf(F f)
    {
        // Just FbError is turned into a message; another exception passes through and fails the
        // test.
        try {
            f();
        } catch (const FbError &e) {
            lastCode = e.code();
            lastText = e.text();
            return dm.DbErrorMessage(e);
        }
        // Matches none of the expected messages, so a statement that wrongly succeeds shows up in
        // the comparison.
        return "no error";
    }

    QStringList shown;
    int lastCode = 0;
    QString lastText;
};

} // namespace

TEST_F(DbErrors, ConstraintsGiveTheirMessages)
{
    EXPECT_EQ(messageOf([&] { dm.db().execute("insert into S_KLIEN (NMR, KLIEN, NAMEP) values (10, 'K1', 'Again')"); }),
              "Нарушение уникального индекса таблицы базы данных");
    EXPECT_TRUE(lastText.contains("UNQ$S_KLIEN_KLIEN", Qt::CaseInsensitive)) << lastText.toStdString();

    EXPECT_EQ(messageOf([&] { dm.db().execute("delete from S_KLIEN where KLIEN = 'K1'"); }),
              "Нельзя удалить запись,т.к. на нее ссылаются другие записи");
    EXPECT_EQ(lastCode, 335544466);

    // A name of blanks counts as empty.
    EXPECT_EQ(messageOf([&] { dm.db().execute("insert into S_KLIEN (NMR, KLIEN, NAMEP) values (11, 'K2', '  ')"); }),
              "Наименование не может быть пустым");
    EXPECT_EQ(lastCode, 335544558);
}

TEST_F(DbErrors, LockConflictWhilePostingAChangedRecord)
{
    // Another user holds an uncommitted change of the same document.
    FbConnection other;
    FbConnectParams p = dm.db().params();
    other.open(p);
    // The change stays uncommitted in this transaction, so row 3 is locked until the rollback
    // below.
    FbTransaction hold(other, FbTransaction::Write);
    hold.start();
    other.executeImmediate("update RADUR set NAZNA = 'other user' where NMR = 3", &hold);

    data.qRADUR.open();
    ASSERT_TRUE(data.qRADUR.locate("NMR", 3));
    data.qRADUR.edit();
    data.qRADUR.setValue("NAZNA", "mine");
    // `hold` is still active at this point, so post has to give up with an error; waiting for the
    // lock to go would hang the test.
    EXPECT_EQ(messageOf([&] { data.qRADUR.post(); }), "Редактируемая запись заблокирована другим пользователем");
    EXPECT_EQ(data.qRADUR.state(), Dataset::State::Edit) << "the typed values stay after a refused post";
    EXPECT_EQ(data.qRADUR.value("NAZNA").toString(), "mine");
    // Frees the row; the same post then succeeds without the value being typed again.
    hold.rollback();
    data.qRADUR.post();
    EXPECT_EQ(dm.db().queryValue("select NAZNA from RADUR where NMR = 3").toString(), "mine");
}

TEST_F(DbErrors, ShownErrorsAreLoggedAcrossRuns)
{
    try {
        dm.db().execute("delete from S_SCHET where SCHET = '51.01'");
        FAIL() << "the delete should be refused";
    } catch (const FbError &e) {
        dm.HandleException(e);
    }
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0], "Нельзя удалить запись,т.к. на нее ссылаются другие записи");

    // Works in the same folder, so its entry must be added to the existing radur.err and not
    // replace it.
    AppData second(pf.path()); // the next run of the program
    second.ShowError("x", &static_cast<const std::exception &>(FbError("plain")));
    QFile f(pf.filePath("radur.err"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each entry has two rulers of exactly 50 "=" signs, so three entries give 6. The count
    // includes overlapping matches, so a longer ruler would change it.
    const QByteArray log = f.readAll();
    // The handler writes one entry, ShowDbError a second; the next run appends a third.
    EXPECT_EQ(log.count(QByteArray(50, '=')), 6);
    EXPECT_TRUE(log.contains("FOREIGN KEY")) << "the log keeps the library's full text";
}

// Everyday input errors in Russian, told apart by what the status vector says; the engine's
// own text goes to the log with the refusal.
TEST_F(DbErrors, InputErrorsInRussian)
{
    const QString doc = "insert into RADUR (NMR, OPER, DAT_R, DATA, SUMMA, KLIEN, SCHET) "
                        "values (100, 'kp', '2015-10-05', '2015-10-05', 1, :K, :S)";
    // In the first case :S is empty, which means no sub-account, so the client is the one thing at
    // fault; the second turns this round with a valid client. The length case puts 25 characters
    // into a column for 20, and both numbers must appear in the message.
    const struct {
        const char *what;
        QString sql;
        QVariantMap params;
        QString message;
    } cases[] = {
        {"a document's client is not in its book",
         doc,
         {{"K", "K9"}, {"S", ""}},
         "Код \"K9\" не найден в справочнике \"Клиенты\""},
        {"a document's sub-account is not in its book",
         doc,
         {{"K", "K1"}, {"S", "99.99"}},
         "Код \"99.99\" не найден в справочнике \"Корр.счета\""},
        {"deleting a client that documents use",
         "delete from S_KLIEN where KLIEN = 'K1'",
         {},
         "Нельзя удалить запись,т.к. на нее ссылаются другие записи"},
        {"a value too long for its column",
         "update S_KLIEN set KLIEN = :K where NMR = 1",
         {{"K", QString(25, 'x')}},
         "Слишком длинное значение: в поле помещается 20 символов, введено 25"},
        {"an empty name",
         "update S_KLIEN set NAMEP = :N where NMR = 1",
         {{"N", ""}},
         "Наименование не может быть пустым"},
        {"a required value missing",
         "insert into S_KLIEN (NMR, KLIEN, NAMEP) values (null, 'K5', 'x')",
         {},
         "Не заполнено обязательное поле NMR"},
        {"a sum beyond its column",
         "update RADUR set SUMMA = :S where NMR = 3",
         {{"S", 1e20}},
         "Число слишком велико для поля базы данных"},
    };
    // The cases share one database. Each statement is refused and changes nothing, so their order
    // doesn't matter.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(messageOf([&] { dm.db().execute(c.sql, c.params); }), c.message) << lastText.toStdString();
    }

    try {
        dm.db().execute(cases[0].sql, cases[0].params);
    } catch (const FbError &e) {
        // Gives the same text as DbErrorMessage and also writes the engine's own text to the log,
        // which is read below.
        EXPECT_EQ(dm.RefusalMessage(e), cases[0].message) << e.text().toStdString();
    }
    QFile f(pf.filePath("radur.err"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Foreign key reference target does not exist"));
}
