#pragma once

// The nine reports of the program: one table of what differs between them (menu entry, card
// title, the datasets run, the parameters shown), the routine that runs a report's datasets
// with its parameters, and the variables its template receives. The report card and radur-cli
// report both go through here.
//
//     const ReportInfo *info = FindReport("pr_rash_k");
//     RunReport(dm, *info, ReportParams{from, to, client, account, true});
//     SetReportVariables(engine, ReportVariables(dm, *info));

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class Dataset;
class ProgramDatasets;

namespace report
{
class Engine;
}

struct ReportInfo {
    enum class Data { Opera, Oboro, Rash, Regis };
    int menuId;          // the entry of the "Отчеты" menu: 10, 20, 31, 32, 41 ... 44, 50
    QString id;          // the report's id and template name: "pr_opera"
    QString menuCaption; // "Ведомость операций"
    QString cardTitle;   // "  Ведомость операций"
    Data data;
    QChar side;         // 'd' debit, 'k' credit (PR_RASH's OPER_), null for the others
    bool clientFilters; // the client and sub-account are asked for
    bool subaccounts;   // "Показать субсчета" is asked for
};

// In menu order.
const QList<ReportInfo> &ReportCatalog();
const ReportInfo *FindReport(const QString &id);
const ReportInfo *FindReportByMenu(int menuId);

struct ReportParams {
    QVariant from;    // DF_, NULL: no bound
    QVariant to;      // DT_
    QVariant client;  // KLIEN_, NULL: every client
    QVariant account; // SCHET_, NULL: every sub-account
    bool subaccounts = true;
};

// Runs the report's datasets (PR_SALDO first where the report has it) with the parameters; a
// parameter the report does not ask for goes as NULL. Database errors are thrown.
void RunReport(ProgramDatasets &dm, const ReportInfo &info, const ReportParams &params);

using ReportVariables = QList<QPair<QString, QString>>; // name and expression
void SetReportVariables(report::Engine &engine, const ReportVariables &variables);

// The variables of a report's template from the parameters its datasets ran with: DF_, DT_
// (dates "dd.mm.yyyy", a NULL one as the blank pattern), and for the six PR_RASH reports OP_
// ("дебету" or "кредиту") and FLT_ ("/ " client "," sub-account " /").
ReportVariables ReportTemplateVariables(ProgramDatasets &dm, const ReportInfo &info);

// The variables of the payment order and request forms ("p_kp", "p_dp") from the document the
// list's dataset stands on: KBK, OKATO, OSNPL, NPER, NDOK, DDOK, TYPPL as texts, and when the
// document has a payer status the bare 0 for each of them that is empty (banks want "0" in the
// tax fields of a payment to the budget).
ReportVariables PaymentOrderVariables(const Dataset &documents);

// The variables of the document list's template ("p_radur") from the list's filter: DF_, DT_
// and FLT_ ("/ " client "," sub-account "," mark " /").
ReportVariables DocumentListVariables(const Dataset &documents);
