#pragma once

// The client-bank export card "  Выгрузка документов "Клиент-Банк"": the file to write (the last
// one, or klient_bank.txt in the exchange folder), its code page and the count and amount of the
// payment orders the document list shows. "Выгрузить" writes them (ClientBankExport) and
// remembers the file and the code page; Cancel writes nothing.

#include "framework/ui/bkQ_u.h"

class ExchangeFileFields;
class QLabel;
class Tvesk_dm;
class TVeskComboBoxEh;
class TVeskMemo;

class TBANKS_exp_KLBNK : public TbkQ
{
    Q_OBJECT
public:
    // dataSet: the document list's dataset (its rows are written, its cursor is not moved).
    TBANKS_exp_KLBNK(QWidget *owner, Dataset *dataSet, Tvesk_dm &vdm);

    TVeskMemo *ePATH1 = nullptr;
    TVeskComboBoxEh *cKODIR = nullptr;
    QLabel *lMessage = nullptr;

    void DoSave() override;
    // The file picker of the ellipsis button and Ins.
    void ChoosePath();

protected:
    void FormShow() override;

private:
    Tvesk_dm &m_vdm;
    ExchangeFileFields *m_fields;
};
