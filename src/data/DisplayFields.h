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
