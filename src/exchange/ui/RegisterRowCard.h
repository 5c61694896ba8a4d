#pragma once

// The card of one loaded document of the register: its client and sub-account (chosen from the
// books, never typed), its book date, number, document date, amount and purpose. Saving needs
// both dates.

#include "uikit/DatasetCard.h"

class ProgramDatasets;
class AppData;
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
    RegisterRowCard(QWidget *owner, Dataset *dataSet, AppData &vdm, ProgramDatasets &dm);

    static const QString NoBookDateMessage;     // "Дата от  "   .   .   "  ?"
    static const QString NoDocumentDateMessage; // "Документ от  "   .   .   "  ?"

    CaptionedEdit *eKLIEN = nullptr;
    CaptionedEdit *eSCHET = nullptr;
    CaptionedDateEdit *dDAT_R = nullptr;
    CaptionedEdit *eDOKU = nullptr;
    CaptionedDateEdit *dDATA = nullptr;
    CaptionedNumberEdit *eSUMMA = nullptr;
    CaptionedMemo *eNAZNA = nullptr;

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

    AppData &m_vdm;
    ProgramDatasets &m_dm;
    DatasetBinder *m_unbound;
};
