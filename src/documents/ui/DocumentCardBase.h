#pragma once

// What the payment order card (PaymentOrderCard) and the statement entry card (StatementEntryCard) share: both
// edit the current row of the list's qRADUR; both choose the client, the sub-account and the
// purpose from their books with the document's direction sign; both ask for the client (and,
// when the organisation requires it, the sub-account) when a new document starts and discard it
// when the user declines; both refuse to save without a document date. The card holds the
// document's lock (see DocumentLock) while it is open and lets go of it for the moment of the
// post. Keys: Enter and Down go to the next field, Up back, Ctrl+Enter saves, Esc cancels.

#include "documents/DocumentCard.h"
#include "uikit/DatasetCard.h"

#include <memory>

class DocumentLock;
class QToolButton;
class CaptionedDateEdit;
class CaptionedEdit;
class CaptionedMemo;
class CaptionedNumberEdit;
class AppContext;

class DocumentCardBase : public DatasetCard
{
    Q_OBJECT
public:
    // `lock`: the lock of the document being opened (none for a new document or a copy).
    DocumentCardBase(QWidget *owner, Dataset *dataSet, AppContext &app, std::unique_ptr<DocumentLock> lock);
    ~DocumentCardBase() override;

    const DocumentKind Kind;

    // Choosing from the books; a choice left without a value changes nothing. Each returns
    // whether something was chosen.
    bool ChooseClient();
    bool ChooseAccount();
    void ClearAccount();
    bool ChoosePurpose();

    // Saves: refuses without a document date (the message, the focus on the date), asks what the
    // card asks before a save (confirmSave) and, when the amount, client or sub-account of a sent
    // order changed, whether to change it (confirmSentChange), otherwise posts and closes with OK. A refused post
    // keeps the card open with what was typed.
    void DoSave() override;
    void done(int result) override;

    bool HoldsLock() const;

protected:
    // The fields shared by both cards, set up in their tab order by the derived card.
    void createClientField(QWidget *parent);
    void createAccountField(QWidget *parent);
    void createBookDateField(QWidget *parent);
    void createNumberField(QWidget *parent);
    void createDateField(QWidget *parent);
    void createSumField(QWidget *parent);
    void createPurposeField(QWidget *parent);

    // The steps of a new document: the client (and the sub-account when required) from their
    // books; declining either closes the card as Esc does and the row is discarded. False then.
    bool askClientAndAccount();
    // What the client's code now is (after a choice): the payment card shows the client.
    virtual void clientChanged() {}
    // Leaving the sum: NULL becomes 0; the payment card also rebuilds its VAT choices.
    virtual void sumLeft();
    // True (after the message) when the document date is missing.
    bool refuseWithoutDate();
    // The card's question before the row is saved or printed; false when the user declined.
    virtual bool confirmSave(bool printing)
    {
        Q_UNUSED(printing);
        return true;
    }
    // The question before a sent order's amount, client or sub-account is changed (default
    // "Нет"); true when nothing asks or the user said "Да". "Нет" stores nothing.
    bool confirmSentChange();
    // Posts the row when it is edited or inserted, letting go of the lock for the moment of the
    // post and taking it again afterwards (a new document gets one once it is stored).
    void postKeepingLock();

    void updateAccountText();
    bool organisationNeedsAccount();
    void setCaption(QWidget *field, const QString &text, int width);

    // The shared fields; the object name of each is its name here without "m_".
    CaptionedEdit *m_eKLIEN = nullptr;
    CaptionedEdit *m_eSCHET = nullptr; // shows the sub-account as lists show it (51. as 51)
    CaptionedDateEdit *m_dDAT_R = nullptr;
    CaptionedEdit *m_eDOKU = nullptr;
    CaptionedDateEdit *m_dDATA = nullptr;
    CaptionedNumberEdit *m_eSUMMA = nullptr;
    CaptionedMemo *m_eNAZNA = nullptr;
    QToolButton *m_bNAZNA = nullptr; // the purpose book

    AppContext &m_app;

private:
    void relock();

    std::unique_ptr<DocumentLock> m_lock;
};
