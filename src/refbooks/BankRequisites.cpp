#include "refbooks/BankRequisites.h"

#include "refbooks/Checksums.h"

namespace
{
constexpr int kBankFieldLength = 90;

// A bank's name as the user may write it: without regard to case, commas and line breaks.
QString comparable(const QString &text)
{
    QString t = text.toUpper();
    t.remove(QLatin1Char(','));
    return t.simplified();
}
} // namespace

QString BankFieldText(const BankInfo &bank)
{
    const QString name = bank.name.simplified();
    const QString place = bank.place.simplified();
    QString text = place.isEmpty() ? name : name + QStringLiteral(", ") + place;
    return text.left(kBankFieldLength).trimmed();
}

QString BankDirectoryWarning(const QString &bik, const std::optional<BankInfo> &bank)
{
    const QString b = bik.trimmed();
    if (!BikValid(b))
        return QString();
    if (!bank)
        return QStringLiteral("БИК %1 нет в справочнике банков").arg(b);
    if (bank->closed())
        return QStringLiteral("Банк с БИК %1 %2").arg(b, bank->stateText());
    if (!bank->restrictions.isEmpty())
        return QStringLiteral("Банк с БИК %1: %2").arg(b, bank->stateText());
    return QString();
}

BankOffer BankDifferences(const BankInfo &bank, const QString &bankText, const QString &corrAccount)
{
    BankOffer offer;
    const QString text = BankFieldText(bank);
    // The same name in other letters or laid out over the memo's lines is not offered again.
    if (!text.isEmpty() && comparable(bankText) != comparable(text))
        offer.bankText = text;
    const QString account = bank.account.trimmed();
    if (!account.isEmpty() && corrAccount.trimmed() != account)
        offer.corrAccount = account;
    return offer;
}
