#pragma once

// The card of one loaded document of the register: its client and sub-account (chosen from the
// books, never typed), its book date, number, document date, amount and purpose. Saving needs
// both dates.

#include "uikit/DatasetCard.h"

class AppContext;
class CaptionedDateEdit;
class CaptionedEdit;
class CaptionedMemo;
class CaptionedNumberEdit;
class DatasetBinder;

// Object name "TBANKB_bk", the window's historic short name.
class RegisterRowCard : public DatasetCard
{
    Q_OBJECT
public:
    // dataSet: the register's dataset, on the row to edit.
    RegisterRowCard(QWidget *owner, Dataset *dataSet, AppContext &app);

    static const QString NoBookDateMessage;     // "Дата от  "   .   .   "  ?"
    static const QString NoDocumentDateMessage; // "Документ от  "   .   .   "  ?"

    void ChooseClient();
    void ChooseSchet();
    void ClearSchet();
    void ChoosePurpose();
    void DoSave() override;

    // "  Выписка [поступление]" for "dt", "  Выписка [списание]" for "kt", empty otherwise.
    static QString TitleOf(const QString &oper);

private:
    // Puts a value chosen from a book into the row, editing it when it is browsed.
    void putValue(const QString &field, const QVariant &value);
    void showSchet();
    QString oper() const;

    AppContext &m_app;
    DatasetBinder *m_unbound;
    // Named after their columns (eKLIEN, eSCHET, dDAT_R, eDOKU, dDATA, eSUMMA, eNAZNA).
    CaptionedEdit *m_eKLIEN = nullptr;
    CaptionedEdit *m_eSCHET = nullptr;
    CaptionedDateEdit *m_dDAT_R = nullptr;
    CaptionedEdit *m_eDOKU = nullptr;
    CaptionedDateEdit *m_dDATA = nullptr;
    CaptionedNumberEdit *m_eSUMMA = nullptr;
    CaptionedMemo *m_eNAZNA = nullptr;
};
