#pragma once

// The totals card of the document list: for the list's current filter, the balance at the start,
// the debit and credit sums of the listed documents, their turnover and the balance at the end,
// in a debit and a credit column (amounts as "1234-56"). The lines come from TotalsLines: a
// negative balance shows in red in the credit column, balances are hidden when the filter
// restricts more than the period, a zero turnover is hidden. "Закрыть" or Esc closes it; a
// failure of the totals reaches the error handler and the card does not open.

#include "documents/DocumentTotals.h"
#include "framework/ui/bkQ_u.h"

class QLabel;
class TVeskNumberEditEh;
class Tvesk_dm;

class TBANKS_sum : public TbkQ
{
    Q_OBJECT
public:
    // Computes the totals of the dataset's filter (database errors are thrown).
    TBANKS_sum(QWidget *owner, Dataset *dataSet, Tvesk_dm &vdm);

    TVeskNumberEditEh *eSALDO_F = nullptr;
    TVeskNumberEditEh *eSUM_D = nullptr;
    TVeskNumberEditEh *eSUM_K = nullptr;
    TVeskNumberEditEh *eOBORO_D = nullptr;
    TVeskNumberEditEh *eOBORO_K = nullptr;
    TVeskNumberEditEh *eSALDO_T = nullptr;
    QLabel *lDebit = nullptr;
    QLabel *lCredit = nullptr;

    const DocumentTotals &Totals() const { return m_totals; }
    // The field's column: 0 debit, 1 credit.
    int ColumnOf(const TVeskNumberEditEh *field) const;

private:
    TVeskNumberEditEh *numberField(const QString &name, const QString &field);
    void place(TVeskNumberEditEh *field, int line, const TotalsCell &cell, int column);

    DocumentTotals m_totals;
    int m_debitLeft = 0;
    int m_creditLeft = 0;
};
