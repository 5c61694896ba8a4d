#pragma once

// The ledger export card "  Выгрузка для Vesk · Книга": "Выгрузить" writes every row the
// document list shows to tovik.dbf in the exchange folder (LedgerDbf); Cancel writes nothing.

#include "uikit/DatasetCard.h"

class QLabel;
class AppContext;

// Object name "TBANKS_exp_TOVIK", the window's historic short name.
class LedgerExportCard : public DatasetCard
{
    Q_OBJECT
public:
    // dataSet: the document list's dataset.
    LedgerExportCard(QWidget *owner, Dataset *dataSet, AppContext &app);

    // The file the card writes: the exchange folder's tovik.dbf.
    QString FilePath() const;
    void DoSave() override;

protected:
    void FormShow() override;

private:
    AppContext &m_app;
    QLabel *m_lCaption = nullptr;
    QLabel *m_lFile = nullptr;
};
