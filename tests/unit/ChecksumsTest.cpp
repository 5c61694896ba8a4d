/*
 * Checks the arithmetic of Russian payment requisites: the control digits of an INN, the form of a
 * BIK and the key digit that ties an account to its BIK. The key is tested from both sides, by
 * verifying given numbers and by making the key and verifying the result. The last test covers the
 * warnings built on these checks, where empty fields and a bad BIK decide which checks run. Tables
 * of char pointers hold UTF-8, so their rows are decoded before the call.
 */
#include "refbooks/Checksums.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

// Readable failure messages for texts.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

// Worked examples of the published rules (hand-computed sums), plus numbers made with the
// separate generator of the demo data.
TEST(Checksums, InnControlDigits)
{
    // In "7721538648" the first nine digits, weighted 2, 4, 10, 3, 5, 9, 4, 6, 8, add up to 217;
    // 217 mod 11 is 8, the last digit. For "7708123010" the sum is 109, the remainder 10, and the
    // control digit 0. The full-width row matters because QChar::isDigit() is true for such
    // characters, so a check relying on it would let them through.
    const struct {
        const char *inn;
        bool valid;
        const char *what;
    } cases[] = {
        {"7721538648", true, "10 digits"},
        {"6671045297", true, "10 digits"},
        {"7708123010", true, "remainder 10 gives the control digit 0"},
        {"5001007329", true, "10 digits"},
        {"502401234564", true, "12 digits"},
        {"771234567859", true, "12 digits"},
        {"366406939705", true, "12 digits, second control digit 5"},
        {" 7721538648 ", true, "blanks around are ignored"},
        {"7721538649", false, "wrong control digit"},
        {"502401234565", false, "wrong twelfth digit"},
        {"502401234574", false, "wrong eleventh digit"},
        {"5024012345", false, "the first ten digits of a 12-digit INN are no 10-digit INN"},
        {"", false, "empty"},
        {"0", false, "the 'no INN' of payment documents"},
        {"0000000000", false, "all zeros pass the arithmetic but are no number"},
        {"000000000000", false, "all zeros, 12 digits"},
        {"772153864", false, "9 digits"},
        {"77215386480", false, "11 digits"},
        {"7721538648 1", false, "blank inside"},
        {"77215З8648", false, "Cyrillic letter Ze in place of 3"},
        {"\xef\xbc\x97\xef\xbc\x97\x32\x31\x35\x33\x38\x36\x34\x38", false, "full-width digits are no digits"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(InnValid(QString::fromUtf8(c.inn)), c.valid) << c.inn << ": " << c.what;
}

TEST(Checksums, BikIsNineDigits)
{
    // The length is counted after the blanks around are dropped; a blank inside makes the BIK
    // invalid.
    const struct {
        const char *bik;
        bool valid;
    } cases[] = {
        // The "04" of 2015 is not required: later treasury BIKs begin otherwise.
        {"044525987", true},   {"044599001", true},  {"144525987", true},  {" 044525987 ", true}, {"4452598", false},
        {"0445259870", false}, {"04452598a", false}, {"04452 987", false}, {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BikValid(QString::fromUtf8(c.bik)), c.valid) << c.bik;
}

TEST(Checksums, AccountKeyAgainstBik)
{
    const auto Auto = AccountPlace::Auto;
    const auto Bank = AccountPlace::CreditInstitution;
    const auto Cb = AccountPlace::CentralBank;
    // Three digits from the BIK go before the account, and the 23 digits are weighted 7, 1, 3 in
    // turn; the sum must end in 0. For the client account in the first row, a bank's rule takes
    // 987, which gives 92 + 148 = 240. The central bank's rule takes 025, which gives 17 + 148 =
    // 165, hence the failure in the third row. For the treasury account, 099 gives 36 + 74 = 110,
    // while 001 would give 77, so Auto has to look at the BIK as well as at "30101".
    const struct {
        const char *account;
        const char *bik;
        AccountPlace place;
        bool valid;
        const char *what;
    } cases[] = {
        {"40702810500000012345", "044525987", Auto, true, "client account at a bank"},
        {"40702810500000012345", "044525987", Bank, true, "the same, rule named"},
        {"40702810500000012345", "044525987", Cb, false, "the same under the central bank's rule"},
        {"40702810600000012345", "044525987", Auto, false, "key off by one"},
        {"30101810900000000987", "044525987", Auto, true, "corr. account: the central bank's rule by itself"},
        {"30101810900000000987", "044525987", Cb, true, "corr. account, rule named"},
        {"30101810900000000987", "044525987", Bank, false, "corr. account under the bank's rule"},
        {"40101810100000010001", "044599001", Auto, true, "treasury account at a Bank of Russia institution"},
        {"40802810100000000001", "046577964", Auto, true, "entrepreneur's account, another region"},
        {"30101810100000000964", "046577964", Auto, true, "corr. account, another region"},
        {"4070281050000001234", "044525987", Auto, false, "19 digits"},
        {"407028105000000123450", "044525987", Auto, false, "21 digits"},
        {"4070281050000001234O", "044525987", Auto, false, "letter O for a zero"},
        {"40702810500000012345", "04452598", Auto, false, "BIK of 8 digits"},
        {"40702810500000012345", "", Auto, false, "no BIK"},
        {" 40702810500000012345 ", " 044525987", Auto, true, "blanks around are ignored"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AccountMatchesBik(QString::fromUtf8(c.account), QString::fromUtf8(c.bik), c.place), c.valid)
            << c.account << " / " << c.bik << ": " << c.what;
    }
}

// The weights 7, 1, 3 are all prime to 10, so every single mistyped digit changes the sum (under
// a fixed rule: with Auto, a changed "30101" chooses the other rule).
TEST(Checksums, AccountKeyCatchesEverySingleWrongDigit)
{
    const QString bik = QStringLiteral("044525987");
    const struct {
        QString account;
        AccountPlace place;
    } cases[] = {
        {QStringLiteral("40702810500000012345"), AccountPlace::CreditInstitution},
        {QStringLiteral("30101810900000000987"), AccountPlace::CentralBank},
    };
    for (const auto &c : cases) {
        // The unchanged number has to pass first; otherwise the rejections below would prove
        // nothing about the changed digit.
        ASSERT_TRUE(AccountMatchesBik(c.account, bik, c.place));
        for (int pos = 0; pos < c.account.size(); ++pos) {
            // Nine wrong digits at 20 positions make 180 rejected numbers for an account.
            for (char d = '0'; d <= '9'; ++d) {
                if (c.account.at(pos) == QLatin1Char(d))
                    continue;
                QString bad = c.account;
                bad[pos] = QLatin1Char(d);
                EXPECT_FALSE(AccountMatchesBik(bad, bik, c.place)) << bad.toStdString();
            }
        }
    }
}

TEST(Checksums, AccountWithKey)
{
    // The key is the ninth digit. Without it "4070281000000012345" and the prefix 987 give 225;
    // the key has weight 3, and 3 * 5 = 15 completes the sum to 240, so 5 goes in after
    // "40702810". A 20-digit input has its ninth digit overwritten, whatever it was. Input that
    // cannot be given a key yields an empty string.
    const struct {
        const char *input;
        const char *bik;
        const char *result;
        const char *what;
    } cases[] = {
        {"4070281000000012345", "044525987", "40702810500000012345", "19 digits: key inserted"},
        {"40702810000000012345", "044525987", "40702810500000012345", "20 digits: key replaced"},
        {"40702810600000012345", "044525987", "40702810500000012345", "a wrong key is corrected"},
        {"3010181000000000987", "044525987", "30101810900000000987", "corr. account, central bank's rule"},
        {"4010181000000010001", "044599001", "40101810100000010001", "treasury account"},
        {"407028100000001234", "044525987", "", "18 digits"},
        {"407028100000001234a", "044525987", "", "a letter"},
        {"4070281000000012345", "04452598", "", "bad BIK"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(AccountWithKey(QString::fromUtf8(c.input), QString::fromUtf8(c.bik)), QString::fromUtf8(c.result))
            << c.what;
    }
    // Whatever digits, the made number passes; also under an explicitly named rule.
    for (const char *bik : {"044525987", "046577964", "044599001", "043601050"}) {
        // These are 19-digit inputs, so a key is inserted. Verification must name the same place
        // as the making: another rule may take other digits from the BIK and reject the number.
        for (const char *acc : {"4070281000000000000", "4230581099990123456", "3010181000000000050"}) {
            for (AccountPlace place :
                 {AccountPlace::Auto, AccountPlace::CreditInstitution, AccountPlace::CentralBank}) {
                const QString made = AccountWithKey(QString::fromLatin1(acc), QString::fromLatin1(bik), place);
                // A refusal would come back as an empty string, so the size is asserted before the
                // number is verified.
                ASSERT_EQ(made.size(), 20) << acc << " " << bik;
                EXPECT_TRUE(AccountMatchesBik(made, QString::fromLatin1(bik), place)) << made.toStdString();
            }
        }
    }
}

TEST(Checksums, RequisiteWarnings)
{
    const QString inn = QStringLiteral("7721538648");
    const QString bik = QStringLiteral("044525987");
    const QString acc = QStringLiteral("40702810500000012345");
    const QString corr = QStringLiteral("30101810900000000987");
    const QString badInn = QStringLiteral("Неверные контрольные цифры ИНН");
    const QString innLength = QStringLiteral("ИНН должен состоять из 10 или 12 цифр");
    const QString bikLength = QStringLiteral("БИК должен состоять из 9 цифр");
    const QString accLength = QStringLiteral("Расчетный счет должен состоять из 20 цифр");
    const QString accKey = QStringLiteral("Расчетный счет не соответствует БИК (неверный ключ счета)");
    const QString corrLength = QStringLiteral("Корр. счет должен состоять из 20 цифр");
    const QString corrKey = QStringLiteral("Корр. счет не соответствует БИК (неверный ключ счета)");
    const QString corrAtCb = QStringLiteral("У подразделения Банка России корр. счет не указывается");

    // A BIK of the wrong length silences the account checks, since there is nothing to compute the
    // key from, and an empty BIK does so without a warning. "0" passes here although InnValid()
    // rejects it. An INN with a letter is reported under its length text, not under its control
    // digits. With a Bank of Russia BIK the mere presence of a corr. account is reported: its key
    // does not fit that BIK either (36 + 173 = 209), yet no second warning follows.
    const struct {
        QString inn, bik, acc, corr;
        QStringList warnings;
        const char *what;
    } cases[] = {
        {inn, bik, acc, corr, {}, "all right"},
        {"", "", "", "", {}, "empty fields are not checked"},
        {"0", bik, acc, corr, {}, "INN 0 means none"},
        {"502401234564", bik, acc, corr, {}, "a person's INN"},
        {"7721538649", bik, acc, corr, {badInn}, "INN control digit"},
        {"77215386", bik, acc, corr, {innLength}, "INN length"},
        {"77215З8648", bik, acc, corr, {innLength}, "INN with a letter"},
        {inn, "04452598", acc, corr, {bikLength}, "bad BIK: the accounts cannot be checked"},
        {inn, bik, "40702810600000012345", corr, {accKey}, "account key"},
        {inn, bik, "4070281050000001234", corr, {accLength}, "account length"},
        {inn, bik, acc, "30101810800000000987", {corrKey}, "corr. account key"},
        {inn, bik, acc, "3010181090000000098", {corrLength}, "corr. account length"},
        {inn, bik, acc, "", {}, "no corr. account"},
        {inn, bik, "", corr, {}, "no account"},
        {inn, "", acc, corr, {}, "no BIK: nothing to check the accounts against"},
        {inn, "044599001", "40101810100000010001", "", {}, "treasury account at the Bank of Russia"},
        {inn, "044599001", "40101810100000010001", corr, {corrAtCb}, "Bank of Russia with a corr. account"},
        {"7721538649",
         bik,
         "40702810600000012345",
         "30101810800000000987",
         {badInn, accKey, corrKey},
         "several at once, in field order"},
    };
    // Lists are compared as a whole, so a warning too many or in another order fails too.
    for (const auto &c : cases)
        EXPECT_EQ(RequisiteWarnings(c.inn, c.bik, c.acc, c.corr), c.warnings) << c.what;
}

} // namespace
