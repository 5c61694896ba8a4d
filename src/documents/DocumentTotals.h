#pragma once

// The totals of what the document list shows (the totals card and radur-cli documents
// --totals): RADUR_SUM for the list's filter, and the card's four lines as they are shown.
// Balances belong to the account as a whole, so they are shown only when the list is filtered
// by its period alone; a turnover of zero is not shown; a negative balance shows its absolute
// value in the credit column, in red.
//
//     const DocumentTotals t = ComputeDocumentTotals(vdm.db(), DocumentFilter::fromDataset(dm.qRADUR));
//     for (const TotalsLine &l : TotalsLines(t, filter)) ...   // "Сальдо на начало" ...

#include "ground/Value.h"

#include <QList>
#include <QString>

class FbConnection;
struct DocumentFilter;

struct DocumentTotals {
    Money SALDO_F; // balance at the start of the period
    Money SUM_D;   // "Операции за период", debit and credit
    Money SUM_K;
    Money OBORO_D; // "Оборот за период": the net movement on its side
    Money OBORO_K;
    Money SALDO_T; // balance at the end of the period
};

// Calls RADUR_SUM with the filter's five parameters; database errors are thrown.
DocumentTotals ComputeDocumentTotals(FbConnection &db, const DocumentFilter &filter);

// One amount field of the card: shown or hidden, its text ("1234-56"), red for a negative
// balance.
struct TotalsCell {
    bool shown = false;
    QString text;
    bool red = false;
};
// One line of the card: its caption and the debit and credit columns.
struct TotalsLine {
    QString caption;
    TotalsCell debit;
    TotalsCell credit;
};
// Titles of the card's two columns.
QString TotalsDebitTitle();  // "Дебет"
QString TotalsCreditTitle(); // "Кредит"
// "Сальдо на начало", "Операции за период", "Оборот за период", "Сальдо на конец".
QList<TotalsLine> TotalsLines(const DocumentTotals &totals, const DocumentFilter &filter);
