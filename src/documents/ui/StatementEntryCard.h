#pragma once

// The statement entry card: money the bank statement shows written off ("kt", "  Выписка
// [списание]") or received ("dt", "  Выписка [поступление]"). Client, sub-account, book date,
// number, document date, sum and purpose; one button "Сохранить" (Ctrl+Enter), Esc closes
// without saving. A new entry asks for the client (and the sub-account when the organisation
// requires one) and gets no proposed number: the user types the statement's.

#include "documents/ui/DocumentCardBase.h"

class QLabel;

// Object name "TBANKS_bk", the window's historic short name.
class StatementEntryCard : public DocumentCardBase
{
    Q_OBJECT
public:
    StatementEntryCard(QWidget *owner, Dataset *dataSet, AppContext &app, std::unique_ptr<DocumentLock> lock = {});

    // The new-entry steps (only for a new entry, not for a copy): client, sub-account when
    // required, then the focus on the number.
    void DoNewRecord() override;

protected:
    void FormShow() override;

private:
    // The controls; the object name of each is its name here without "m_".
    QLabel *m_lNAZNA = nullptr;
};
