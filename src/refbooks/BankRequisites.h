#pragma once

// What the bank directory says about the bank requisites typed in a card: the text of the bank
// field ("name, place", as the stored requisites name a bank), the account an order names for it, and
// the warning about a BIK the directory does not hold, a closed bank or one with restrictions.
//
//     std::optional<BankInfo> b = FindBank(db, "044525225");
//     BankFieldText(*b)                       == "ПАО БАНК ЗАРЕЧЬЕ, г. Москва"
//     BankDirectoryWarning("044525999", {})   == "БИК 044525999 нет в справочнике банков"

#include "refbooks/BankDirectory.h"

#include <QString>

#include <optional>

// The bank field's text for the bank: its name and its place, cut to the 90 characters the
// requisites columns hold.
QString BankFieldText(const BankInfo &bank);

// The Russian warning for a card's BIK, given what the directory found for it: empty for a BIK
// that is not nine digits (the requisite checks speak of it) and for a working bank.
QString BankDirectoryWarning(const QString &bik, const std::optional<BankInfo> &bank);

// What a card would change to agree with the directory.
struct BankOffer {
    QString bankText;    // the new bank field; empty when it agrees or there is nothing to offer
    QString corrAccount; // the new correspondent account; likewise
    bool any() const { return !bankText.isEmpty() || !corrAccount.isEmpty(); }
};

// The fields that differ from the directory's values: the bank's text without regard to case,
// commas and line breaks, the account without the blanks around it. A field the directory has
// no value for is never offered.
BankOffer BankDifferences(const BankInfo &bank, const QString &bankText, const QString &corrAccount);
