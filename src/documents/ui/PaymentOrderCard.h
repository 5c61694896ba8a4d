#pragma once

// The payment order ("kp", form 0401060) and payment request ("dp", form 0401061) card, laid
// out after the bank's paper form: the payer with its bank, the recipient's bank and the
// recipient (the organisation's requisites and the chosen client's, read-only), the document's
// own fields, the priority and the UIN, the tax fields 101 and 104-110, the purpose, the VAT
// wording and the way of payment. A payment request shows the client as the payer, hides the
// KPP fields, the payer status and the tax row, and is shorter.
//
// A new order starts with priority 5, asks for the client (and the sub-account when the
// organisation requires one) and proposes the next number. "Печать" (Ctrl+P) stores the document
// and prints it; "Сохранить" (Ctrl+Enter) stores it and closes; Esc discards what was not stored.
// Before either stores a new order, or one whose client, amount, purpose or date changed, the card
// asks when the book holds a similar document ("Похожий документ: ... Сохранить?", "Нет" first).

#include "documents/ui/DocumentCardBase.h"

class QLabel;
class CaptionedComboBox;

// Object name "TBANKS_kp", the window's historic short name.
class PaymentOrderCard : public DocumentCardBase
{
    Q_OBJECT
public:
    PaymentOrderCard(QWidget *owner, Dataset *dataSet, AppContext &app, std::unique_ptr<DocumentLock> lock = {});

    // Choosing from the code lists and books of the tax fields; a choice left without a value
    // changes nothing.
    bool ChooseStatus();
    bool ChooseKbk();
    bool ChooseTerritory();
    bool ChooseBasis();
    bool ChoosePaymentType();
    // The VAT choices for the sum now in the field; the stored wording stays as it is.
    void RebuildVatChoices();
    // After the sum changed: a VAT text the choice made follows the new sum (the same choice made
    // again), a text typed by hand stays; the choices are rebuilt.
    void VatFollowsSum();

    void DoNewRecord() override;
    void DoPrint() override;

protected:
    void FormShow() override;
    void clientChanged() override;
    void sumLeft() override;
    // An order whose VAT figure does not fit its sum, and one that repeats another document of
    // the book (see SimilarDocuments.h), is saved or printed only after "Да" to each question.
    bool confirmSave(bool printing) override;

private:
    // The document's fields (the shared ones are in DocumentCardBase); each control's object name
    // is its name here without "m_".
    CaptionedEdit *m_eSTT = nullptr;
    CaptionedComboBox *m_cOCHER = nullptr;
    CaptionedEdit *m_eUIN = nullptr;
    CaptionedEdit *m_eKBK = nullptr;
    CaptionedEdit *m_eOKTMO = nullptr; // the column OKATO
    CaptionedEdit *m_eOSNPL = nullptr;
    CaptionedEdit *m_eNPER = nullptr;
    CaptionedEdit *m_eNDOK = nullptr;
    CaptionedDateEdit *m_dtDDOK = nullptr;
    CaptionedEdit *m_eTYPPL = nullptr;
    CaptionedComboBox *m_cNDS = nullptr;
    CaptionedComboBox *m_cVIDPL = nullptr;
    QLabel *m_lVidOpl = nullptr;
    QLabel *m_lNAZNA = nullptr;
    // The organisation's requisites (qS_OFFIC) and the client's (qKLIEN), read-only.
    CaptionedEdit *m_eINN = nullptr;
    CaptionedEdit *m_eKPP = nullptr;
    CaptionedMemo *m_mPLATE = nullptr;
    CaptionedEdit *m_eR_SCH = nullptr;
    CaptionedMemo *m_eRADUR = nullptr;
    CaptionedEdit *m_eBIK = nullptr;
    CaptionedEdit *m_eK_SCH = nullptr;
    CaptionedEdit *m_eS_KLIEN_INN = nullptr;
    CaptionedEdit *m_eS_KLIEN_KPP = nullptr;
    CaptionedMemo *m_mS_KLIEN_PLATE = nullptr;
    CaptionedEdit *m_eS_KLIEN_R_SCH = nullptr;
    CaptionedMemo *m_eS_KLIEN_RADUR = nullptr;
    CaptionedEdit *m_eS_KLIEN_BIK = nullptr;
    CaptionedEdit *m_eS_KLIEN_K_SCH = nullptr;

    void buildFields();
    void buildRequisites();
    void layOut();
    void openClient();
    QLabel *label(const QString &name, const QString &text, int x, int y, int w, int h = 18);

    DatasetBinder *m_office;
    DatasetBinder *m_client;
    QList<QWidget *> m_taxRow; // the tax fields and their captions (hidden on a request)
    QVariant m_vatSum;         // the sum the VAT choices were made for
};
