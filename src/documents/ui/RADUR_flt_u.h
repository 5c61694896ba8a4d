#pragma once

// The filter card of the document list: the period, the client, the sub-account and the mark
// that the list's procedure restricts by. It shows the list's current parameters; "Применить"
// (Ctrl+Enter) writes them back into the list's dataset and closes with OK, after which the
// list refreshes and rebuilds its caption; Esc closes and changes nothing. Client and
// sub-account are not typed: Ins (or the ellipsis) chooses them from their book, Del (or the
// minus) clears them.

#include "documents/DocumentFilter.h"
#include "framework/ui/bkQ_u.h"

class TDm;
class TVeskComboBoxEh;
class TVeskDateTimeEditEh;
class TVeskEditEh;
class Tvesk_dm;

class TBANKS_flt : public TbkQ
{
    Q_OBJECT
public:
    TBANKS_flt(QWidget *owner, Dataset *dataSet, Tvesk_dm &vdm, TDm &dm);

    TVeskDateTimeEditEh *dDF = nullptr;
    TVeskDateTimeEditEh *dDT = nullptr;
    TVeskEditEh *eKLIEN = nullptr; // shows the code; the remembered key ("Key") holds it
    TVeskEditEh *eSCHET = nullptr; // shows the code as accounts are shown; the key holds the code
    TVeskComboBoxEh *cSTS = nullptr;

    // The filter the controls hold now.
    DocumentFilter Filter() const;
    void SetFilter(const DocumentFilter &filter);

    void DoSave() override;

protected:
    void FormShow() override;

private:
    void chooseClient();
    void chooseAccount();
    void setKey(TVeskEditEh *edit, const QVariant &key, const QString &shown);

    Tvesk_dm &m_vdm;
    TDm &m_dm;
    DatasetBinder *m_unbound; // the controls hold values of their own
};
