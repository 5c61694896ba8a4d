#pragma once

// The filter card of the document list: the period, the client, the sub-account and the mark
// that the list's procedure restricts by. It shows the list's current parameters; "Применить"
// (Ctrl+Enter) writes them back into the list's dataset and closes with OK, after which the
// list refreshes and rebuilds its caption; Esc closes and changes nothing. Client and
// sub-account are not typed: Ins (or the ellipsis) chooses them from their book, Del (or the
// minus) clears them.

#include "documents/DocumentFilter.h"
#include "uikit/DatasetCard.h"

class CaptionedComboBox;
class CaptionedDateEdit;
class CaptionedEdit;
class AppContext;

// Object name "TBANKS_flt", the window's historic short name.
class DocumentFilterCard : public DatasetCard
{
    Q_OBJECT
public:
    DocumentFilterCard(QWidget *owner, Dataset *dataSet, AppContext &app);

    // The filter the controls hold now.
    DocumentFilter Filter() const;
    void SetFilter(const DocumentFilter &filter);

    void DoSave() override;

protected:
    void FormShow() override;

private:
    // The controls; the object name of each is its name here without "m_".
    CaptionedDateEdit *m_dDF = nullptr;
    CaptionedDateEdit *m_dDT = nullptr;
    CaptionedEdit *m_eKLIEN = nullptr; // shows the code; the remembered key ("Key") holds it
    CaptionedEdit *m_eSCHET = nullptr; // shows the code as accounts are shown; the key holds the code
    CaptionedComboBox *m_cSTS = nullptr;

    void chooseClient();
    void chooseAccount();
    void setKey(CaptionedEdit *edit, const QVariant &key, const QString &shown);

    AppContext &m_app;
    DatasetBinder *m_unbound; // the controls hold values of their own
};
