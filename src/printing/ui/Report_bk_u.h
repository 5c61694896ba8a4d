#pragma once

// The parameter card of a report: the period (proposed from the main window's report period),
// for six reports the client and the sub-account, for the turnover sheet "Показать субсчета".
// "Применить" (Ctrl+Enter) keeps the period as the main window's, runs the report's datasets
// and shows the report in its preview; Esc closes without a report. What the card shows for
// each report comes from the report catalogue (printing/ReportCatalog.h).

#include "framework/ui/bkBase_u.h"

class DatasetBinder;
class TDm;
class TMain_fm;
class TVeskCheckBoxEh;
class TVeskDateTimeEditEh;
class TVeskEditEh;
class Tvesk_dm;
struct ReportInfo;
struct ReportParams;

class TReport_bk : public TbkBase
{
    Q_OBJECT
public:
    TReport_bk(TMain_fm &main, const QString &reportId, QWidget *owner = nullptr);

    TVeskDateTimeEditEh *dDF = nullptr;
    TVeskDateTimeEditEh *dDT = nullptr;
    TVeskEditEh *eKLIEN = nullptr;
    TVeskEditEh *eSCHET = nullptr;
    TVeskCheckBoxEh *cSTS = nullptr;

    QString ReportId() const { return m_id; }
    // The parameters as the controls hold them; hidden controls give NULL.
    ReportParams Params() const;

    void DoSave() override;

    // The card of the report with menu entry `menuId` over the main window's start panel.
    static int Execute(TMain_fm &main, int menuId);

protected:
    void FormShow() override;

private:
    void chooseClient();
    void chooseAccount();

    TMain_fm &m_main;
    QString m_id;
    const ReportInfo *m_info;
    DatasetBinder *m_unbound;
};
