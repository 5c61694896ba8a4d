#pragma once

// The organisation card: the requisites of the one organisation record (S_OFFIC) that every
// payment document, export and report uses, the names of the signing officers, the opening
// balance and whether documents need a corr. sub-account. Save posts the record through the
// update of qS_OFFIC (which never writes PROGR and VER) and closes; Esc discards the changes.
// The card never inserts or deletes the record.

#include "framework/ui/bkQ_u.h"

#include <QMap>

class QLabel;
class TVeskCheckBoxEh;
class TVeskEditEh;
class TVeskMemo;
class TVeskNumberEditEh;

class TS_OFFIC_bk : public TbkQ
{
    Q_OBJECT
public:
    // `dataSet`: qS_OFFIC, opened here when it is not open yet.
    TS_OFFIC_bk(QWidget *owner, Dataset *dataSet);

    TVeskEditEh *eSCHET = nullptr;
    TVeskNumberEditEh *eSALDO = nullptr;
    TVeskMemo *eNAMEP = nullptr;
    TVeskMemo *ePLATE = nullptr;
    TVeskEditEh *eINN = nullptr;
    TVeskEditEh *eKPP = nullptr;
    TVeskEditEh *eR_SCH = nullptr;
    TVeskMemo *eRADUR = nullptr;
    TVeskEditEh *eBIK = nullptr;
    TVeskEditEh *eK_SCH = nullptr;
    TVeskEditEh *eRUK_FIO = nullptr;
    TVeskEditEh *eRUK_DOL = nullptr;
    TVeskEditEh *eGLB_FIO = nullptr;
    TVeskEditEh *eBUH_FIO = nullptr;
    TVeskCheckBoxEh *cKORSC = nullptr;
    QLabel *lWarning = nullptr; // requisite warnings; never block the save

    void DoSave() override;

protected:
    void FormShow() override;

private:
    TVeskEditEh *textEdit(const QString &field, const QString &caption, const QString &mask, int x, int y, int width);
    TVeskMemo *memo(const QString &field, const QString &caption, int lines, int x, int y, int width);
    void updateWarnings();
};
