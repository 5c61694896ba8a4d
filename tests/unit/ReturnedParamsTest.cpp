/*
 * Checks ReturnedParams as an ordered list of named QVariant values, each test on lists of its
 * own. Writing goes through set and add, reading by name through get or by position through item.
 */
#include "common/ReturnedParams.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

TEST(ReturnedParams, SetReplacesTheFirstItemWhoseNameMatchesWithoutCase)
{
    ReturnedParams p;
    p.set(QStringLiteral("SCHET"), QStringLiteral("51"));
    p.set(QStringLiteral("schet"), QStringLiteral("52.01"));
    p.set(QStringLiteral("Stt"), 3);
    // Three calls leave two items: "schet" lands on the item "SCHET", and "Stt" is appended.
    ASSERT_EQ(p.count(), 2);
    EXPECT_EQ(p.item(0).name, QStringLiteral("SCHET")); // the name stays as first given
    EXPECT_EQ(p.get(QStringLiteral("Schet")), QVariant(QStringLiteral("52.01")));
    EXPECT_EQ(p.get(QStringLiteral("STT")).toInt(), 3);
    EXPECT_EQ(p.item(1).name, QStringLiteral("Stt"));
}

TEST(ReturnedParams, MissingNamesAndAnnouncedColumnsAreNull)
{
    ReturnedParams p;
    EXPECT_FALSE(p.get(QStringLiteral("KLIEN")).isValid());
    p.add(QStringLiteral("KLIEN"));
    p.add(QStringLiteral("SCHET"));
    EXPECT_EQ(p.count(), 2);
    // By get alone, an announced name without a value looks the same as an unknown one.
    EXPECT_FALSE(p.get(QStringLiteral("klien")).isValid()); // a list left with Esc
    EXPECT_FALSE(p.get(QStringLiteral("KLIENT")).isValid());

    p.set(QStringLiteral("KLIEN"), QStringLiteral("0042"));
    p.add(QStringLiteral("Klien")); // announcing again clears the value, adds nothing
    EXPECT_EQ(p.count(), 2);
    EXPECT_FALSE(p.get(QStringLiteral("KLIEN")).isValid());
}

TEST(ReturnedParams, OnlyAsciiLettersIgnoreCase)
{
    ReturnedParams p;
    p.set(QStringLiteral("СЧЕТ"), 1);
    // Qt::CaseInsensitive folds Cyrillic as well, so comparing names with it would find this item
    // and break the test.
    EXPECT_FALSE(p.get(QStringLiteral("счет")).isValid());
    EXPECT_EQ(p.get(QStringLiteral("СЧЕТ")).toInt(), 1);
    p.set(QStringLiteral("A_1"), 2);
    EXPECT_FALSE(p.get(QStringLiteral("A-1")).isValid());
}

TEST(ReturnedParams, CopiesAreIndependentAndItemChecksItsIndex)
{
    ReturnedParams a;
    a.set(QStringLiteral("N"), 1);
    ReturnedParams b = a;
    // If the copy shared its items, this would turn a's 1 into 2.
    b.set(QStringLiteral("n"), 2);
    EXPECT_EQ(a.get(QStringLiteral("N")).toInt(), 1);
    EXPECT_EQ(b.get(QStringLiteral("N")).toInt(), 2);
    // With one item, 0 is the only valid index.
    EXPECT_THROW(a.item(1), std::out_of_range);
    EXPECT_THROW(a.item(-1), std::out_of_range);
}

} // namespace
