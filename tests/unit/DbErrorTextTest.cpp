#include "app/DbErrorText.h"

#include <gtest/gtest.h>

// The mapping on its own; the same texts are checked against errors the engine really
// raises in the database tests.
TEST(DbErrorText, KnownCodesUnknownCodesAndTheServerName)
{
    EXPECT_EQ(DbErrorText(335544345, "lock", "db"), "Редактируемая запись заблокирована другим пользователем");
    EXPECT_EQ(DbErrorText(335544335, "x", "db"), DbErrorText(335544333, "y", "db"));
    EXPECT_EQ(DbErrorText(335544558, "check", "db"), "Наименование не может быть пустым");
    EXPECT_EQ(DbErrorText(335544721, "net", "srv/3050:/d/radur.fdb"),
              "Недоступен сервер Firebird (srv/3050:/d/radur.fdb)");
    EXPECT_EQ(DbErrorText(335544569, "Dynamic SQL Error\nColumn unknown", "db"), "Dynamic SQL Error\nColumn unknown");
    EXPECT_EQ(DbErrorText(0, "not a database error", "db"), "not a database error");
}
