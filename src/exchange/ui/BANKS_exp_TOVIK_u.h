#pragma once

// The ledger export card "  Выгрузка для Vesk · Книга": "Выгрузить" writes every row the
// document list shows to tovik.dbf in the exchange folder (LedgerDbf); Cancel writes nothing.

#include "framework/ui/bkQ_u.h"

class QLabel;
class Tvesk_dm;

class TBANKS_exp_TOVIK : public TbkQ
{
    Q_OBJECT
public:
    // dataSet: the document list's dataset.
    TBANKS_exp_TOVIK(QWidget *owner, Dataset *dataSet, Tvesk_dm &vdm);

    QLabel *lCaption = nullptr;
    QLabel *lFile = nullptr;

    // The file the card writes: the exchange folder's tovik.dbf.
    QString FilePath() const;
    void DoSave() override;

protected:
    void FormShow() override;

private:
    Tvesk_dm &m_vdm;
};
