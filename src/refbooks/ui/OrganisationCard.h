#pragma once

// The organisation card: the requisites of the one organisation record (S_OFFIC) that every
// payment document, export and report uses, the names of the signing officers, the opening
// balance and whether documents need a corr. sub-account. Save posts the record through the
// update of qS_OFFIC (which never writes PROGR and VER) and closes; Esc discards the changes.
// The card never inserts or deletes the record. With a loaded bank directory a typed BIK fills
// the bank's name and correspondent account (see BankRequisitesHelper).

#include "uikit/DatasetCard.h"

#include <QMap>

class QLabel;
class BankRequisitesHelper;
class FieldCheckBox;
class CaptionedEdit;
class CaptionedMemo;
class CaptionedNumberEdit;

// Object name "TS_OFFIC_bk", the window's historic short name.
class OrganisationCard : public DatasetCard
{
    Q_OBJECT
public:
    // `dataSet`: qS_OFFIC, opened here when it is not open yet.
    OrganisationCard(QWidget *owner, Dataset *dataSet);

    void DoSave() override;

protected:
    void FormShow() override;

private:
    CaptionedEdit *textEdit(const QString &field, const QString &caption, const QString &mask, int x, int y, int width);
    CaptionedMemo *memo(const QString &field, const QString &caption, int lines, int x, int y, int width);
    void updateWarnings();

    // Named "e" and their column (eSCHET...), the check box "cKORSC".
    CaptionedEdit *m_eSCHET = nullptr;
    CaptionedNumberEdit *m_eSALDO = nullptr;
    CaptionedMemo *m_eNAMEP = nullptr;
    CaptionedMemo *m_ePLATE = nullptr;
    CaptionedEdit *m_eINN = nullptr;
    CaptionedEdit *m_eKPP = nullptr;
    CaptionedEdit *m_eR_SCH = nullptr;
    CaptionedMemo *m_eRADUR = nullptr;
    CaptionedEdit *m_eBIK = nullptr;
    CaptionedEdit *m_eK_SCH = nullptr;
    CaptionedEdit *m_eRUK_FIO = nullptr;
    CaptionedEdit *m_eRUK_DOL = nullptr;
    CaptionedEdit *m_eGLB_FIO = nullptr;
    CaptionedEdit *m_eBUH_FIO = nullptr;
    FieldCheckBox *m_cKORSC = nullptr;
    QLabel *m_lWarning = nullptr;           // requisite warnings; never block the save
    BankRequisitesHelper *m_bank = nullptr; // the bank directory at the bank's requisites
};
