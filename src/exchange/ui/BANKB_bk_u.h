#pragma once

// The card of one loaded document of the register: its client and sub-account (chosen from the
// books, never typed), its book date, number, document date, amount and purpose. Saving needs
// both dates.

#include "framework/ui/bkQ_u.h"

class TDm;
class Tvesk_dm;
class TVeskDateTimeEditEh;
class TVeskEditEh;
class TVeskMemo;
class TVeskNumberEditEh;
class DatasetBinder;

class TBANKB_bk : public TbkQ
{
    Q_OBJECT
public:
    // dataSet: the register's dataset, on the row to edit.
    TBANKB_bk(QWidget *owner, Dataset *dataSet, Tvesk_dm &vdm, TDm &dm);

    static const QString NoBookDateMessage;     // "Дата от  "   .   .   "  ?"
    static const QString NoDocumentDateMessage; // "Документ от  "   .   .   "  ?"

    TVeskEditEh *eKLIEN = nullptr;
    TVeskEditEh *eSCHET = nullptr;
    TVeskDateTimeEditEh *dDAT_R = nullptr;
    TVeskEditEh *eDOKU = nullptr;
    TVeskDateTimeEditEh *dDATA = nullptr;
    TVeskNumberEditEh *eSUMMA = nullptr;
    TVeskMemo *eNAZNA = nullptr;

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

    Tvesk_dm &m_vdm;
    TDm &m_dm;
    DatasetBinder *m_unbound;
};
