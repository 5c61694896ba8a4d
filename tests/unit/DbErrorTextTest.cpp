/*
 * Checks how Firebird error codes become the Russian messages a user sees. DbErrorText is called
 * in two forms: with one code, its message and the database name, or with an FbError that carries
 * a list of codes and their arguments. The first test covers the short form, including codes that
 * have no text of their own. The second covers the long form, where later codes, arguments or the
 * message decide between texts that the first code leaves open.
 */
#include "app/DbErrorText.h"
#include "fbapi/FbError.h"

#include <gtest/gtest.h>

// The mapping on its own; the same texts are checked against errors the engine really
// raises in the database tests.
TEST(DbErrorText, KnownCodesUnknownCodesAndTheServerName)
{
    EXPECT_EQ(DbErrorText(335544345, "lock", "db"), "Редактируемая запись заблокирована другим пользователем");
    // The differing messages "x" and "y" show that the engine's wording does not enter the text
    // for these two codes.
    EXPECT_EQ(DbErrorText(335544335, "x", "db"), DbErrorText(335544333, "y", "db"));
    EXPECT_EQ(DbErrorText(335544558, "check", "db"), "Наименование не может быть пустым");
    EXPECT_EQ(DbErrorText(335544721, "net", "srv/3050:/d/radur.fdb"),
              "Недоступен сервер Firebird (srv/3050:/d/radur.fdb)");
    // No answer in time from a server that took the connection is an unreachable server too.
    EXPECT_EQ(DbErrorText(335544421, "connection rejected by remote interface", "srv/3050:/d/radur.fdb"),
              "Недоступен сервер Firebird (srv/3050:/d/radur.fdb)");
    // A code without a text of its own returns the engine's message unchanged, line break
    // included.
    EXPECT_EQ(DbErrorText(335544569, "Dynamic SQL Error\nColumn unknown", "db"), "Dynamic SQL Error\nColumn unknown");
    EXPECT_EQ(DbErrorText(0, "not a database error", "db"), "not a database error");
}

// The rest of the status vector makes the text precise; without a detail the table holds.
TEST(DbErrorText, DetailsOfTheStatusVector)
{
    // The first code alone may not settle the text. 335544344 opens three cases here: with "lock"
    // it means a second program, with "open" a wrong path, and with "No space left on device" a
    // full disk. Likewise 335544347 reports an empty required field when the value is "*** null
    // ***" and a refused value when it is "7".
    const struct {
        const char *what;
        // Filled with the status codes in order, their string arguments, the message text, the SQL
        // code and the SQLSTATE. In the case with "expected length 5, actual 10" the codes start
        // with 335544569, which on its own passes the message through, yet the text still has to
        // name 5 and 10.
        FbError error;
        const char *text;
    } cases[] = {
        {"a second program holds the file",
         FbError({335544344, 335544734}, {"lock", "/d/radur.fdb"},
                 "I/O error during \"lock\" operation for file \"/d/radur.fdb\"\nDatabase already opened with "
                 "engine instance, incompatible with current",
                 -902, "08001"),
         "База данных используется другой программой"},
        {"a path that does not exist",
         FbError({335544344, 335544734}, {"open", "/d/x.fdb"},
                 "I/O error during \"open\" operation for file \"/d/x.fdb\"\nError while trying to open file", -902,
                 "08001"),
         "Неправильно указан путь к базе данных"},
        {"a missing parent of an unknown key", FbError({335544466, 335544838}, {"FK_OTHER", "T"}, "violation", 0, ""),
         "Запись ссылается на отсутствующую запись справочника"},
        {"a used parent", FbError({335544466, 335544839}, {"FK_RADUR_KLIEN", "RADUR"}, "violation", 0, ""),
         "Нельзя удалить запись,т.к. на нее ссылаются другие записи"},
        {"truncation without its limits", FbError({335544321, 335544914}, {}, "string right truncation", 0, ""),
         "Слишком длинное значение: оно не помещается в поле базы данных"},
        {"a parameter too long, after Dynamic SQL Error",
         FbError({335544569, 335544436, 335544321, 335544914, 335545033}, {},
                 "Dynamic SQL Error\nSQL error code = -303\narithmetic exception, numeric overflow, or string "
                 "truncation\nstring right truncation\nexpected length 5, actual 10",
                 -303, "22001"),
         "Слишком длинное значение: в поле помещается 5 символов, введено 10"},
        {"a required column left empty",
         FbError({335544347}, {}, "validation error for column \"S_KLIEN\".\"NMR\", value \"*** null ***\"", -625,
                 "23000"),
         "Не заполнено обязательное поле NMR"},
        {"a value a domain refuses",
         FbError({335544347}, {}, "validation error for column \"T\".\"C\", value \"7\"", -625, "23000"),
         "Недопустимое значение поля C"},
        {"a row held by another transaction", FbError({335544336, 335544451}, {}, "deadlock", 0, ""),
         "Редактируемая запись заблокирована другим пользователем"},
        {"a path longer than the engine takes",
         FbError({335544382}, {"Firebird::string - length exceeds predefined limit"},
                 "Firebird::string - length exceeds predefined limit", -902, "HY000"),
         "Слишком длинный путь к базе данных: db"},
        {"a file of random bytes",
         FbError({335544323}, {"/d/x.fdb"}, "file /d/x.fdb is not a valid database", -902, ""),
         "Файл /d/x.fdb не является базой данных программы"},
        {"a read-only database file",
         FbError({335544352}, {"read-write", "database", "/d/x.fdb"},
                 "no permission for read-write access to database /d/x.fdb", -551, "28000"),
         "Нет права записи в файл базы данных /d/x.fdb"},
        {"a full disk under the database",
         FbError({335544344, 335544737}, {"write", "/d/x.fdb"},
                 "I/O error during \"write\" operation for file \"/d/x.fdb\"\nError while trying to write to "
                 "file\nNo space left on device",
                 -902, ""),
         "Файл базы данных /d/x.fdb не открывается: нет места на диске"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The name "db" shows up only in the text for a path that is too long; the other cases
        // that name a file expect the path from the error itself.
        EXPECT_EQ(DbErrorText(c.error, "db"), QString::fromUtf8(c.text));
    }
}
