#pragma once

// The checks of the payment orders before the client-bank file is written: what the bank would
// refuse, said per order in short Russian reasons, so that the accountant corrects the order
// instead of learning it from the bank a day later.
//
// Each order to be written is checked for: its number, date, amount and purpose (not empty, at
// most 210 characters as the file writes it, with the VAT line); the payer's (the organisation's)
// and the recipient's (the client's) INN (10 or 12 digits with their control digits; "0" stands
// for no INN), KPP (nine characters NNNNPPXXX, empty or "0" for none), account (20 digits with its
// control key against the BIK; a treasury account, 03..., carries no key) and BIK (9 digits); for
// a payment to the budget (a payer status given) the status, КБК, ОКТМО, the basis, the tax
// period, the number and date of the basis document and the payment type; and, when the bank
// directory is loaded, that the recipient's bank is in it, not closed and without restrictions.
// Without a loaded directory the bank is not looked up.
//
//     const QList<FailedOrder> failed = CheckClientBankExport(db, dm.qRADUR, SentOrders::Skip);
//     for (const FailedOrder &f : failed)
//         err << FailedOrderLine(f) << '\n';   // "п/п № 12 от 02.03.2015 на 1500-00: ..."

#include "exchange/ClientBankExport.h"
#include "exchange/ClientBankWriter.h"
#include "refbooks/BankDirectory.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class Dataset;
class FbConnection;

// The longest purpose of payment the bank takes.
constexpr int kMaxPurposeLength = 210;

// The codes a budget payment may carry (the fixed code lists of S_STT): payer statuses, bases of
// payment and payment types. An empty list is not checked.
struct BudgetCodeLists {
    QStringList statuses;
    QStringList bases;
    QStringList types;
};
BudgetCodeLists ReadBudgetCodeLists(FbConnection &db);

// The bank of a BIK as the directory holds it; an empty function: no directory loaded (nothing
// is looked up).
using BankLookup = std::function<std::optional<BankInfo>(const QString &bik)>;

// The reasons why the bank would refuse the order from `payer` to `recipient`; empty when none.
QStringList PaymentOrderProblems(const ClientBankOrder &order, const ClientBankParty &payer,
                                 const ClientBankParty &recipient, const BudgetCodeLists &codes = {},
                                 const BankLookup &banks = {});

// One order that fails its checks.
struct FailedOrder {
    QString number;
    QDate date;
    Money amount;
    QStringList reasons;
};

// "п/п № 12 от 02.03.2015 на 1500-00: reason; reason"
QString FailedOrderLine(const FailedOrder &order);
// Every failing order, one line each, the lines joined by '\n'.
QString FailedOrdersText(const QList<FailedOrder> &orders);

// Checks the payment orders among the rows that an export with `sent` would write (those
// ExportClientBank takes), in their order; an order without client or with a client that is
// not in the book fails too. The cursor of the rows is not moved; nothing is written.
QList<FailedOrder> CheckClientBankExport(FbConnection &db, const Dataset &rows, SentOrders sent = SentOrders::Skip);
