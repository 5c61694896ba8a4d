#pragma once

// Control digits of Russian bank requisites: the taxpayer number (ИНН), the bank
// identification code (БИК) and the control key of a 20-digit account number checked against
// the BIK of the bank that keeps it. Cards use RequisiteWarnings to tell the user about a
// likely typing error without refusing the save (a number may be right and the rule old).
//
//     InnValid("7721538648")                                   == true
//     AccountMatchesBik("40702810500000012345", "044525987")   == true
//     AccountWithKey("4070281000000012345", "044525987")       == "40702810500000012345"
//
// Values are taken as they are stored; blanks around them are ignored. Only the ASCII digits
// 0-9 count as digits.

#include <QString>
#include <QStringList>

// Where an account is kept, which decides the three digits put in front of it for the key.
enum class AccountPlace {
    Auto,              // the Bank of Russia for a correspondent account (30101...) or a BIK ending
                       // in 000/001 (a settlement centre or an institution of the Bank of Russia);
                       // otherwise the credit institution
    CreditInstitution, // a client's account at a bank: the last 3 digits of the BIK
    CentralBank,       // an account at a settlement centre of the Bank of Russia, including a bank's
                       // correspondent account: "0" and digits 5-6 of the BIK
};

// A 10-digit INN of a legal entity or a 12-digit INN of a person, with correct control digits.
// Anything else (other lengths, letters, an all-zero number) is not valid.
bool InnValid(const QString &inn);

// Nine digits. The BIK has no control digit; its directory is not consulted here.
bool BikValid(QString bik);

// True when the 20-digit account passes the control key together with the BIK. False when
// either is not all digits of the right length.
bool AccountMatchesBik(const QString &account, const QString &bik, AccountPlace place = AccountPlace::Auto);

// The account with its control key (position 9) computed for the BIK: a 20-digit account gets
// its ninth digit replaced, a 19-digit one (the account without the key) gets the key inserted
// after its eighth digit. Empty when the input is not 19 or 20 digits or the BIK is not valid.
QString AccountWithKey(const QString &account, const QString &bik, AccountPlace place = AccountPlace::Auto);

// The Russian warnings a requisites card shows for these values; an empty value is not checked,
// nor is an INN of "0" (how payment documents write "no INN"). The key of an account is checked
// only when the BIK is valid. The correspondent account is always checked under the rule of
// the Bank of Russia, and is expected to be empty when the bank is itself an institution of
// the Bank of Russia.
QStringList RequisiteWarnings(const QString &inn, const QString &bik, const QString &account,
                              const QString &corrAccount);
