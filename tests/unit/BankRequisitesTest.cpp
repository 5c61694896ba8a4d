/*
 * Checks how a bank's directory record becomes text for the user: the line for the bank field, a
 * warning about the bank's state, and the values offered in place of the ones entered. Records are
 * built by bank() and then altered for the case at hand, and results are compared as exact
 * strings. An empty string stands for no warning or no offer.
 */
#include "refbooks/BankRequisites.h"

#include <QString>

#include <gtest/gtest.h>

// Readable failure messages for texts.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

BankInfo bank(const QString &name, const QString &place, const QString &account)
{
    BankInfo b;
    b.bik = QStringLiteral("044525225");
    b.name = name;
    b.place = place;
    b.account = account;
    return b;
}

TEST(BankRequisites, FieldTextIsNameAndPlaceWithinTheColumn)
{
    // A run of blanks shrinks to one, and an empty place brings no trailing comma.
    EXPECT_EQ(BankFieldText(bank("ПАО  БАНК ЗАРЕЧЬЕ", "г. Москва", "")), "ПАО БАНК ЗАРЕЧЬЕ, г. Москва");
    EXPECT_EQ(BankFieldText(bank("ПАО БАНК ЗАРЕЧЬЕ", "", "")), "ПАО БАНК ЗАРЕЧЬЕ");
    // Uncut, the text would have 100 + 11 = 111 characters, the 11 being ", г. Москва"; the result
    // is cut to 90.
    const QString longName(100, QChar(u'Б'));
    EXPECT_EQ(BankFieldText(bank(longName, "г. Москва", "")).size(), 90);
}

TEST(BankRequisites, WarningsByStateOfTheBank)
{
    BankInfo working = bank("ПАО БАНК ЗАРЕЧЬЕ", "г. Москва", "30101810400000000225");
    BankInfo closed = working;
    closed.closedOn = QDate(2026, 12, 1);
    BankInfo deleted = working;
    deleted.markedDeleted = true;
    BankInfo restricted = working;
    restricted.restrictions = QStringList{QStringLiteral("LWRS")};
    // The warning quotes the BIK without the blanks around it. The bank marked deleted has no
    // closing date, so its text ends at "закрыт".
    const struct {
        QString bik;
        std::optional<BankInfo> found;
        QString warning;
    } cases[] = {
        {"044525225", working, ""},
        {"04452522", std::nullopt, ""}, // not a BIK: the requisite checks speak of it
        {"", std::nullopt, ""},
        {" 049999999 ", std::nullopt, "БИК 049999999 нет в справочнике банков"},
        {"044525225", closed, "Банк с БИК 044525225 закрыт с 01.12.2026"},
        {"044525225", deleted, "Банк с БИК 044525225 закрыт"},
        {"044525225", restricted, "Банк с БИК 044525225: ограничения: LWRS (отзыв лицензии)"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bik.toStdString());
        EXPECT_EQ(BankDirectoryWarning(c.bik, c.found), c.warning);
    }
}

TEST(BankRequisites, OnlyRealDifferencesAreOffered)
{
    const BankInfo b = bank("ПАО БАНК ЗАРЕЧЬЕ", "г. Москва", "30101810400000000225");
    // Letter case, blanks around the account and a line break in place of the comma are no
    // differences. The two offers are independent: a wrong account next to a matching text brings
    // back the account alone.
    const struct {
        QString text;
        QString account;
        QString offeredText;
        QString offeredAccount;
    } cases[] = {
        {"ПАО БАНК ЗАРЕЧЬЕ, г. Москва", "30101810400000000225", "", ""},
        {"пао банк заречье\nг. москва", " 30101810400000000225 ", "", ""},
        {"Банк Заречье", "30101810400000000225", "ПАО БАНК ЗАРЕЧЬЕ, г. Москва", ""},
        {"ПАО БАНК ЗАРЕЧЬЕ, г. Москва", "30101810400000000999", "", "30101810400000000225"},
        {"", "", "ПАО БАНК ЗАРЕЧЬЕ, г. Москва", "30101810400000000225"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        const BankOffer o = BankDifferences(b, c.text, c.account);
        EXPECT_EQ(o.bankText, c.offeredText);
        EXPECT_EQ(o.corrAccount, c.offeredAccount);
        EXPECT_EQ(o.any(), !c.offeredText.isEmpty() || !c.offeredAccount.isEmpty());
    }
    // Nothing the directory lacks is offered.
    EXPECT_FALSE(
        BankDifferences(bank("ПАО БАНК ЗАРЕЧЬЕ", "г. Москва", ""), "ПАО БАНК ЗАРЕЧЬЕ, г. Москва", "123").any());
}

} // namespace
