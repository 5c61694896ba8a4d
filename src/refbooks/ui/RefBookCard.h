#pragma once

// The card of a reference book entry. One class lays out the fields of any of the five books
// from RefBookInfo (in tab order, with their captions and masks), shows the caption of the
// entry's status mark and, on the client card, the warnings about its INN, BIK and accounts and,
// with a loaded bank directory, the bank's name and correspondent account for the typed BIK
// (BankRequisitesHelper).
// Save (Ctrl+Enter) posts the row; an entry without a code (the documents' "none") is refused
// first, with the focus on the code field. A refusal keeps the card open with everything typed: the
// book's own duplicate code answers "Повтор" and puts the focus on the key field, any other
// refusal shows the Russian text of the database's error (its own text goes to the error log).

#include "uikit/DatasetCard.h"
#include "refbooks/RefBookInfo.h"

#include <QMap>

class QLabel;
class BankRequisitesHelper;

class RefBookCard : public DatasetCard
{
    Q_OBJECT
public:
    RefBookCard(QWidget *owner, Dataset *dataSet, RefBook book);

    const RefBook Book;
    const RefBookInfo &Info;

    // The control bound to `field` (eKLIEN...), or none.
    QWidget *FieldControl(const QString &field) const;
    // The warnings shown now (empty when there are none), those of the bank directory last.
    QStringList Warnings() const { return m_warnings; }

    void DoSave() override;

    // Posts the card's row as the base does; on a refusal shows the error's Russian text in a
    // plain message box (empty caption) and returns false with the card left open. Shared with
    // the organisation card.
    static bool SaveOrShowRefusal(CardBase *card, const std::function<bool(const std::exception &)> &special);
    // The text of a refusal: the Russian text for the database's error, logged with the engine's.
    static QString RefusalText(const std::exception &e);

protected:
    void FormShow() override;

private:
    void buildFields();
    void updateStatus();
    void updateWarnings();

    QLabel *m_lSTS = nullptr;               // the caption of the status mark
    QLabel *m_lWarning = nullptr;           // requisite warnings (client card only; never blocks the save)
    BankRequisitesHelper *m_bank = nullptr; // the bank directory at the requisites (client card only)
    QMap<QString, QWidget *> m_controls;
    QStringList m_warnings;
};

// The card of `book` on `dataSet`: SubAccountCard, KbkCard, OktmoCard, ClientCard or PurposeCard.
DatasetCard *NewRefBookCard(RefBook book, QWidget *owner, Dataset *dataSet);

// Empty text for every NULL text column of the row being edited: the book columns store empty
// texts, never NULL, and a field the user cleared gives NULL.
void EmptyTextsForNull(Dataset &ds);
