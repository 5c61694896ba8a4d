#pragma once

// The client-bank export card "  Выгрузка документов "Клиент-Банк"": the file to write (the last
// one, or klient_bank.txt in the exchange folder), its code page and the count and amount of the
// payment orders the document list shows that are not sent yet; "включая выгруженные" takes the
// sent ones too, after a question that names how many (default "Нет"). "Выгрузить" writes them
// (ClientBankExport), marks them as sent and remembers the file and the code page; Cancel writes
// nothing. A file written without its marks is told as such.

#include "exchange/ClientBankExport.h"
#include "uikit/DatasetCard.h"

class ExchangeFileFields;
class FieldCheckBox;
class QLabel;
class AppContext;

// Object name "TBANKS_exp_KLBNK", the window's historic short name.
class ClientBankExportCard : public DatasetCard
{
    Q_OBJECT
public:
    // dataSet: the document list's dataset (its rows are written, its cursor is not moved).
    ClientBankExportCard(QWidget *owner, Dataset *dataSet, AppContext &app);

    void DoSave() override;
    // The file picker of the ellipsis button and Ins.
    void ChoosePath();

protected:
    void FormShow() override;

private:
    SentOrders Sent() const;
    // The count and amount of what "Выгрузить" would write.
    void ShowCount();

    AppContext &m_app;
    ExchangeFileFields *m_fields;    // "ePATH1", "bPATH1", "cKODIR"
    FieldCheckBox *m_cALL = nullptr; // "включая выгруженные"
    QLabel *m_lMessage = nullptr;    // the count and amount of the orders
};
