#pragma once

// The parameter card of a report: the period (proposed from the context's report period),
// for six reports the client and the sub-account, for the turnover sheet "Показать субсчета".
// "Применить" (Ctrl+Enter) keeps the period as the context's, runs the report's datasets
// and shows the report in its preview; Esc closes without a report. What the card shows for
// each report comes from the report catalogue (printing/ReportCatalog.h).

#include "uikit/CardBase.h"

class DatasetBinder;
class ProgramDatasets;
class AppContext;
class AppShell;
class FieldCheckBox;
class CaptionedDateEdit;
class CaptionedEdit;
class AppData;
struct ReportInfo;
struct ReportParams;

// Object name "Report_bk", the window's historic short name.
class ReportParamsCard : public CardBase
{
    Q_OBJECT
public:
    ReportParamsCard(AppContext &app, const QString &reportId, QWidget *owner = nullptr);

    QString ReportId() const { return m_id; }
    // The parameters as the controls hold them; hidden controls give NULL.
    ReportParams Params() const;

    void DoSave() override;

    // The card of the report with menu entry `menuId` over the main window's start panel.
    static int Execute(AppContext &app, AppShell &shell, int menuId);

protected:
    void FormShow() override;

private:
    // The controls; the object name of each is its name here without "m_".
    CaptionedDateEdit *m_dDF = nullptr;
    CaptionedDateEdit *m_dDT = nullptr;
    CaptionedEdit *m_eKLIEN = nullptr;
    CaptionedEdit *m_eSCHET = nullptr;
    FieldCheckBox *m_cSTS = nullptr;

    void chooseClient();
    void chooseAccount();

    AppContext &m_app;
    QString m_id;
    const ReportInfo *m_info;
    DatasetBinder *m_unbound;
};
