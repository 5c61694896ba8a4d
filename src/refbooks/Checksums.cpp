/*
 * Checks the control digits of INNs and account numbers and computes account keys, keeping no
 * state between calls. The public functions trim their input and test length and digits first; the
 * arithmetic helpers rely on that and index into the text without checks of their own. An account
 * is judged by putting three digits taken from the BIK in front of it and summing the weighted
 * digits. RequisiteWarnings joins these tests into the messages for a card.
 */
#include "refbooks/Checksums.h"

#include <array>

namespace
{

// Compares with ASCII '0' to '9' because Digit subtracts the code of '0'; a digit of another
// script would give a wrong value there.
bool AllDigits(const QString &s, int length)
{
    if (s.size() != length)
        return false;
    for (QChar c : s) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

// The index must lie inside the text and point at an ASCII digit; callers make sure of it with
// AllDigits.
int Digit(const QString &s, int index)
{
    return s.at(index).unicode() - '0';
}

// (sum of digit x weight) mod 11 mod 10 over the first weights.size() digits of `s`.
template <std::size_t N> int InnCheckDigit(const QString &s, const std::array<int, N> &weights)
{
    int sum = 0;
    for (std::size_t i = 0; i < N; ++i)
        sum += Digit(s, int(i)) * weights[i];
    // A remainder of 10 does not fit in one digit and becomes 0. For 7721538648 the sum is 217,
    // 217 mod 11 is 8, and the tenth digit is 8.
    return sum % 11 % 10;
}

// The BIK is a Bank of Russia institution (settlement centre "000" or territorial institution
// "001"): accounts there are counted under the central bank's rule.
bool IsCentralBankBik(const QString &bik)
{
    return bik.endsWith(QLatin1String("000")) || bik.endsWith(QLatin1String("001"));
}

// The three digits put in front of the account (both values already checked as digits).
QString KeyPrefix(const QString &account, const QString &bik, AccountPlace place)
{
    if (place == AccountPlace::Auto) {
        place = account.startsWith(QLatin1String("30101")) || IsCentralBankBik(bik) ? AccountPlace::CentralBank
                                                                                    : AccountPlace::CreditInstitution;
    }
    // BIK 044525987 gives "025" here and "987" by the rule below.
    if (place == AccountPlace::CentralBank)
        return QLatin1Char('0') + bik.mid(4, 2);
    return bik.right(3);
}

// Sum of the last digits of digit x weight, weights 7 1 3 repeated over prefix + account.
int KeySum(const QString &prefixed)
{
    static const int weights[3] = {7, 1, 3};
    int sum = 0;
    // The product is cut to its last digit before it is added. "987" + "40702810500000012345" sums
    // to 70, a multiple of 10, so that account fits BIK 044525987.
    for (int i = 0; i < prefixed.size(); ++i)
        sum += Digit(prefixed, i) * weights[i % 3] % 10;
    return sum;
}

} // namespace

bool InnValid(const QString &value)
{
    const QString inn = value.trimmed();
    if (!AllDigits(inn, 10) && !AllDigits(inn, 12))
        return false;
    if (inn.count(QLatin1Char('0')) == inn.size())
        return false; // passes the arithmetic, but is no number anyone was given
    if (inn.size() == 10) {
        static const std::array<int, 9> w10 = {2, 4, 10, 3, 5, 9, 4, 6, 8};
        return InnCheckDigit(inn, w10) == Digit(inn, 9);
    }
    static const std::array<int, 10> w11 = {7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    static const std::array<int, 11> w12 = {3, 7, 2, 4, 10, 3, 5, 9, 4, 6, 8};
    // The twelfth digit is counted over the first eleven, the other control digit included, so
    // both have to match.
    return InnCheckDigit(inn, w11) == Digit(inn, 10) && InnCheckDigit(inn, w12) == Digit(inn, 11);
}

bool BikValid(QString bik)
{
    return AllDigits(bik.trimmed(), 9);
}

bool AccountMatchesBik(const QString &accountValue, const QString &bikValue, AccountPlace place)
{
    const QString account = accountValue.trimmed();
    const QString bik = bikValue.trimmed();
    if (!AllDigits(account, 20) || !AllDigits(bik, 9))
        return false;
    return KeySum(KeyPrefix(account, bik, place) + account) % 10 == 0;
}

QString AccountWithKey(const QString &accountValue, const QString &bikValue, AccountPlace place)
{
    QString account = accountValue.trimmed();
    const QString bik = bikValue.trimmed();
    if (!AllDigits(bik, 9))
        return QString();
    // The key's place must hold 0 while the sum is taken, or an old key would distort the new one.
    if (AllDigits(account, 19))
        account.insert(8, QLatin1Char('0'));
    else if (AllDigits(account, 20))
        account[8] = QLatin1Char('0');
    else
        return QString();
    // The key stands under weight 3, and 3 x 3 = 9, so adding a key of three times the sum brings
    // the total to ten times the sum, which ends in 0. With key 0 the example above sums to 65: 5
    // x 3 = 15, key 5.
    const int key = KeySum(KeyPrefix(account, bik, place) + account) % 10 * 3 % 10;
    account[8] = QLatin1Char(char('0' + key));
    return account;
}

// The else-if chains give at most one message for each value, the wrong length before the wrong
// key. A malformed BIK is reported once and silences the checks that depend on it.
QStringList RequisiteWarnings(const QString &innValue, const QString &bikValue, const QString &accountValue,
                              const QString &corrAccountValue)
{
    const QString inn = innValue.trimmed();
    const QString bik = bikValue.trimmed();
    const QString account = accountValue.trimmed();
    const QString corr = corrAccountValue.trimmed();
    const bool bikOk = BikValid(bik);
    QStringList warnings;

    if (!inn.isEmpty() && inn != QLatin1String("0")) {
        if (!AllDigits(inn, 10) && !AllDigits(inn, 12))
            warnings << QStringLiteral("ИНН должен состоять из 10 или 12 цифр");
        else if (!InnValid(inn))
            warnings << QStringLiteral("Неверные контрольные цифры ИНН");
    }
    if (!bik.isEmpty() && !bikOk)
        warnings << QStringLiteral("БИК должен состоять из 9 цифр");
    if (!account.isEmpty()) {
        if (!AllDigits(account, 20))
            warnings << QStringLiteral("Расчетный счет должен состоять из 20 цифр");
        else if (bikOk && !AccountMatchesBik(account, bik))
            warnings << QStringLiteral("Расчетный счет не соответствует БИК (неверный ключ счета)");
    }
    if (!corr.isEmpty()) {
        if (!AllDigits(corr, 20))
            warnings << QStringLiteral("Корр. счет должен состоять из 20 цифр");
        else if (bikOk && IsCentralBankBik(bik))
            warnings << QStringLiteral("У подразделения Банка России корр. счет не указывается");
        else if (bikOk && !AccountMatchesBik(corr, bik, AccountPlace::CentralBank))
            warnings << QStringLiteral("Корр. счет не соответствует БИК (неверный ключ счета)");
    }
    return warnings;
}
