#pragma once

// The display fields that lists and reports show instead of raw columns: book date,
// short operation name, document reference, debit and credit amounts and their texts,
// account code, halves of the accrual identifier, the time an order was sent. Each function computes the fields of one
// row of its dataset (the dataset calls it on every fetch, re-read and post).

#include <QString>
#include <QVariant>

class Dataset;

namespace DisplayFields
{

// The pieces of the document fields, for a caller that shows a document without computing every
// display field of its row (radur-cli documents): the handlers below compute them so too.
// "dt" and "dp" are debits, "kp" and "kt" credits, any other code neither.
bool IsDebit(const QString &oper);
bool IsCredit(const QString &oper);
// An amount of the debit or credit column: "1234-56 ", one blank for NULL or zero.
QString AmountText(const QVariant &amount);
// The book date as the list shows it: "05.10.15", ".   ." for NULL.
QString EntryDateText(const QVariant &date);
// The document as the list shows it: "05.10.15,     123".
QString DocumentRefText(const QVariant &date, const QVariant &number);
// The short name of an operation: "п/п" for "kp", "п/т" for "dp", empty for "kt" and "dt", NULL
// for any other code.
QVariant OperationShortName(const QString &oper);

// The sent mark of a document as the list shows it: "19.12.2026 09:30", empty when not sent.
QString SentMarkText(const QVariant &sentAt);

// Declares the display fields of each dataset (names, kinds, widths) and sets its handler.
void setupRadur(Dataset &ds);     // qRADUR
void setupBankb(Dataset &ds);     // qBANKB
void setupSchetOnly(Dataset &ds); // qS_OFFIC, qS_SCHET, qPR_OBORO: SCHET_G
void setupPrOpera(Dataset &ds);   // qPR_OPERA
void setupPrRash(Dataset &ds);    // qPR_RASH
void setupPrRegis(Dataset &ds);   // qPR_REGIS

} // namespace DisplayFields
