#pragma once

// The totals card of the document list: for the list's current filter, the balance at the start,
// the debit and credit sums of the listed documents, their turnover and the balance at the end,
// in a debit and a credit column (amounts as "1234-56"). The lines come from TotalsLines: a
// negative balance shows in red in the credit column, balances are hidden when the filter
// restricts more than the period, a zero turnover is hidden. "Закрыть" or Esc closes it; a
// failure of the totals reaches the error handler and the card does not open.

#include "documents/DocumentTotals.h"
#include "uikit/DatasetCard.h"

class QLabel;
class CaptionedNumberEdit;
class AppContext;

// Object name "TBANKS_sum", the window's historic short name.
class DocumentTotalsCard : public DatasetCard
{
    Q_OBJECT
public:
    // Computes the totals of the dataset's filter (database errors are thrown).
    DocumentTotalsCard(QWidget *owner, Dataset *dataSet, AppContext &app);

    const DocumentTotals &Totals() const { return m_totals; }
    // The field's column: 0 debit, 1 credit.
    int ColumnOf(const CaptionedNumberEdit *field) const;

private:
    // The controls; the object name of each is its name here without "m_".
    CaptionedNumberEdit *m_eSALDO_F = nullptr;
    CaptionedNumberEdit *m_eSUM_D = nullptr;
    CaptionedNumberEdit *m_eSUM_K = nullptr;
    CaptionedNumberEdit *m_eOBORO_D = nullptr;
    CaptionedNumberEdit *m_eOBORO_K = nullptr;
    CaptionedNumberEdit *m_eSALDO_T = nullptr;
    QLabel *m_lDebit = nullptr;
    QLabel *m_lCredit = nullptr;

    CaptionedNumberEdit *numberField(const QString &name, const QString &field);
    void place(CaptionedNumberEdit *field, int line, const TotalsCell &cell, int column);

    DocumentTotals m_totals;
    int m_debitLeft = 0;
    int m_creditLeft = 0;
};
