#pragma once

// The filter card of the document list: the period, the client, the sub-account and the mark
// that the list's procedure restricts by. It shows the list's current parameters; "Применить"
// (Ctrl+Enter) writes them back into the list's dataset and closes with OK, after which the
// list refreshes and rebuilds its caption; Esc closes and changes nothing. Client and
// sub-account are not typed: Ins (or the ellipsis) chooses them from their book, Del (or the
// minus) clears them.

#include "documents/DocumentFilter.h"
#include "uikit/DatasetCard.h"

class ProgramDatasets;
class CaptionedComboBox;
class CaptionedDateEdit;
class CaptionedEdit;
class AppData;

// Object name "TBANKS_flt", the window's historic short name.
class DocumentFilterCard : public DatasetCard
{
    Q_OBJECT
public:
    DocumentFilterCard(QWidget *owner, Dataset *dataSet, AppData &vdm, ProgramDatasets &dm);

    CaptionedDateEdit *dDF = nullptr;
    CaptionedDateEdit *dDT = nullptr;
    CaptionedEdit *eKLIEN = nullptr; // shows the code; the remembered key ("Key") holds it
    CaptionedEdit *eSCHET = nullptr; // shows the code as accounts are shown; the key holds the code
    CaptionedComboBox *cSTS = nullptr;

    // The filter the controls hold now.
    DocumentFilter Filter() const;
    void SetFilter(const DocumentFilter &filter);

    void DoSave() override;

protected:
    void FormShow() override;

private:
    void chooseClient();
    void chooseAccount();
    void setKey(CaptionedEdit *edit, const QVariant &key, const QString &shown);

    AppData &m_vdm;
    ProgramDatasets &m_dm;
    DatasetBinder *m_unbound; // the controls hold values of their own
};
