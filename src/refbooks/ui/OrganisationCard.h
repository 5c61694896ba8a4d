#pragma once

// The organisation card: the requisites of the one organisation record (S_OFFIC) that every
// payment document, export and report uses, the names of the signing officers, the opening
// balance and whether documents need a corr. sub-account. Save posts the record through the
// update of qS_OFFIC (which never writes PROGR and VER) and closes; Esc discards the changes.
// The card never inserts or deletes the record.

#include "uikit/DatasetCard.h"

#include <QMap>

class QLabel;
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

    CaptionedEdit *eSCHET = nullptr;
    CaptionedNumberEdit *eSALDO = nullptr;
    CaptionedMemo *eNAMEP = nullptr;
    CaptionedMemo *ePLATE = nullptr;
    CaptionedEdit *eINN = nullptr;
    CaptionedEdit *eKPP = nullptr;
    CaptionedEdit *eR_SCH = nullptr;
    CaptionedMemo *eRADUR = nullptr;
    CaptionedEdit *eBIK = nullptr;
    CaptionedEdit *eK_SCH = nullptr;
    CaptionedEdit *eRUK_FIO = nullptr;
    CaptionedEdit *eRUK_DOL = nullptr;
    CaptionedEdit *eGLB_FIO = nullptr;
    CaptionedEdit *eBUH_FIO = nullptr;
    FieldCheckBox *cKORSC = nullptr;
    QLabel *lWarning = nullptr; // requisite warnings; never block the save

    void DoSave() override;

protected:
    void FormShow() override;

private:
    CaptionedEdit *textEdit(const QString &field, const QString &caption, const QString &mask, int x, int y, int width);
    CaptionedMemo *memo(const QString &field, const QString &caption, int lines, int x, int y, int width);
    void updateWarnings();
};
