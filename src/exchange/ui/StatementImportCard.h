#pragma once

// The statement import card "  Загрузка документов "Банк-Клиент"": the statement file (the last
// one loaded) and the code page (for a file that names none it can be read in). "Загрузить"
// reads and judges the file (StatementImport), asks before it replaces rows of the register that
// were not accepted yet ("Нет" first), then replaces the register with the file's documents,
// tells what it could not take as it stood (the sections not loaded, the balance that does not add
// up; StatementReportDialog, which can save it to a file) and remembers the file and the code
// page. A refused file, "Нет" and Cancel change nothing.

#include "uikit/DatasetCard.h"

class ExchangeFileFields;
class AppContext;

// Object name "TBANKB_imp", the window's historic short name.
class StatementImportCard : public DatasetCard
{
    Q_OBJECT
public:
    // dataSet: the register's dataset; the register re-reads it after the card closes.
    StatementImportCard(QWidget *owner, Dataset *dataSet, AppContext &app);

    void DoSave() override;
    void ChoosePath();

protected:
    void FormShow() override;

private:
    AppContext &m_app;
    ExchangeFileFields *m_fields; // "ePATH2", "bPATH2", "cKODIR"
};
