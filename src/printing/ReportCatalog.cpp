/*
 * Describes the program's reports as rows of one table and turns a row into dataset runs and
 * template variables. A caller picks a row by id or menu number, RunReport sets the parameters on
 * the dataset that the row's data kind selects and reopens it, and ReportTemplateVariables reads
 * the parameters back from that same dataset. The run must therefore come first, since the
 * datasets in ProgramDatasets are the state the two steps share. The payment order and document
 * list forms take their variables from the documents dataset handed to them instead.
 */
#include "printing/ReportCatalog.h"

#include "data/Columns.h"
#include "data/Dataset.h"
#include "data/ProgramDatasets.h"
#include "common/DisplayFormat.h"
#include "ground/Value.h"
#include "printing/ReportValues.h"
#include "report/ReportEngine.h"

const QList<ReportInfo> &ReportCatalog()
{
    using D = ReportInfo::Data;
    // Built once, on the first call, and kept until the program ends, so the pointers that the two
    // Find functions return stay valid. A menu caption does not identify a row, since 42 and 44
    // bear the same one; look rows up by id or menuId.
    static const QList<ReportInfo> table = {
        {10, QStringLiteral("pr_opera"), QStringLiteral("Ведомость операций"), QStringLiteral("  Ведомость операций"),
         D::Opera, QChar(), false, false},
        {20, QStringLiteral("pr_oboro"), QStringLiteral("Оборотная ведомость"), QStringLiteral("  Оборотная ведомость"),
         D::Oboro, QChar(), false, true},
        {31, QStringLiteral("pr_dat_d"), QStringLiteral("Ведомость по дням  [Дт]"),
         QStringLiteral("  Расшифровка по дням [Дт]"), D::Rash, QLatin1Char('d'), true, false},
        {32, QStringLiteral("pr_dat_k"), QStringLiteral("Ведомость по дням  [Кт]"),
         QStringLiteral("  Расшифровка по дням [Кт]"), D::Rash, QLatin1Char('k'), true, false},
        {41, QStringLiteral("pr_klien_d"), QStringLiteral("Ведомость по клиентам  [Дт]"),
         QStringLiteral("  Расшифровка по клиентам [Дт]"), D::Rash, QLatin1Char('d'), true, false},
        {42, QStringLiteral("pr_svod_d"), QStringLiteral("  -  Ведомость сводная"),
         QStringLiteral("  Сводная по клиентам [Дт]"), D::Rash, QLatin1Char('d'), true, false},
        {43, QStringLiteral("pr_klien_k"), QStringLiteral("Ведомость по клиентам  [Кт]"),
         QStringLiteral("  Расшифровка по клиентам [Кт]"), D::Rash, QLatin1Char('k'), true, false},
        {44, QStringLiteral("pr_svod_k"), QStringLiteral("  -  Ведомость сводная"),
         QStringLiteral("  Сводная по клиентам [Кт]"), D::Rash, QLatin1Char('k'), true, false},
        {50, QStringLiteral("pr_regis"), QStringLiteral("Журнал регистрации"), QStringLiteral("  Журнал регистрации"),
         D::Regis, QChar(), false, false},
    };
    return table;
}

// The id is matched in any letter case, so "PR_OPERA" finds "pr_opera". An unknown id gives
// nullptr, which the caller has to test before use.
const ReportInfo *FindReport(const QString &id)
{
    for (const ReportInfo &r : ReportCatalog())
        if (r.id.compare(id, Qt::CaseInsensitive) == 0)
            return &r;
    return nullptr;
}

const ReportInfo *FindReportByMenu(int menuId)
{
    for (const ReportInfo &r : ReportCatalog())
        if (r.menuId == menuId)
            return &r;
    return nullptr;
}

namespace
{

// The report's main dataset: the one whose parameters the template's variables show.
Dataset &mainDataset(ProgramDatasets &dm, const ReportInfo &info)
{
    switch (info.data) {
    case ReportInfo::Data::Opera:
        return dm.qPR_OPERA;
    case ReportInfo::Data::Oboro:
        return dm.qPR_OBORO;
    case ReportInfo::Data::Rash:
        return dm.qPR_RASH;
    case ReportInfo::Data::Regis:
        // Regis shares the return after the switch, so the function has a result on every path.
        break;
    }
    return dm.qPR_REGIS;
}

void run(Dataset &ds)
{
    // Closed first so that a dataset left open by an earlier report is read again under the
    // parameters set just before.
    ds.close();
    ds.open();
}

} // namespace

void RunReport(ProgramDatasets &dm, const ReportInfo &info, const ReportParams &params)
{
    const QVariant client = info.clientFilters ? params.client : QVariant();
    const QVariant account = info.clientFilters ? params.account : QVariant();
    // PR_SALDO gets the same bounds as the main dataset, so both parts of the report cover one
    // period. For the other kinds it is left as it was.
    if (info.data == ReportInfo::Data::Opera || info.data == ReportInfo::Data::Oboro) {
        dm.qPR_SALDO.setParam(QStringLiteral("DF_"), params.from);
        dm.qPR_SALDO.setParam(QStringLiteral("DT_"), params.to);
        run(dm.qPR_SALDO);
    }
    Dataset &ds = mainDataset(dm, info);
    // Six rows of the table share PR_RASH. Rows 31, 41 and 42 run it with the same OPER_ 'd' and
    // differ in their template and captions; 32, 43 and 44 do the same with 'k'.
    if (info.data == ReportInfo::Data::Rash) {
        ds.setParam(QStringLiteral("OPER_"), QString(info.side));
        ds.setParam(QStringLiteral("KLIEN_"), value::isNull(client) ? QVariant() : client);
        ds.setParam(QStringLiteral("SCHET_"), value::isNull(account) ? QVariant() : account);
    }
    ds.setParam(QStringLiteral("DF_"), params.from);
    ds.setParam(QStringLiteral("DT_"), params.to);
    // A row without the sub-account choice would pass NULL here, not the default true of
    // ReportParams.
    if (info.data == ReportInfo::Data::Oboro)
        ds.setParam(QStringLiteral("STS_"), info.subaccounts ? QVariant(params.subaccounts) : QVariant());
    run(ds);
}

void SetReportVariables(report::Engine &engine, const ReportVariables &variables)
{
    for (const auto &[name, expression] : variables)
        engine.setVariable(name, expression);
}

ReportVariables ReportTemplateVariables(ProgramDatasets &dm, const ReportInfo &info)
{
    // The bounds come from the dataset and not from a ReportParams, so the printed period is the
    // one the rows were selected with. Called before RunReport for the same row, this would show
    // the parameters of an earlier run or none.
    const Dataset &ds = mainDataset(dm, info);
    const QString longDate = kLongDateFormat;
    ReportVariables v;
    if (info.data == ReportInfo::Data::Rash)
        v << qMakePair(QStringLiteral("OP_"), QuotedText(info.side == QLatin1Char('d') ? QStringLiteral("дебету")
                                                                                       : QStringLiteral("кредиту")));
    v << qMakePair(QStringLiteral("DF_"), QuotedDate(ds.param(QStringLiteral("DF_")), longDate, true));
    v << qMakePair(QStringLiteral("DT_"), QuotedDate(ds.param(QStringLiteral("DT_")), longDate, true));
    v << qMakePair(QStringLiteral("PERIOD_"),
                   QuotedText(PeriodText(ds.param(QStringLiteral("DF_")), ds.param(QStringLiteral("DT_")), longDate)));
    // RunReport sets KLIEN_ and SCHET_ for PR_RASH alone, so the filter line is limited to its
    // reports.
    if (info.data == ReportInfo::Data::Rash)
        v << qMakePair(QStringLiteral("FLT_"),
                       QuotedText(QStringLiteral("/ ") + value::toText(ds.param(QStringLiteral("KLIEN_"))) +
                                  QLatin1Char(',') + FmtAccount(ds.param(QStringLiteral("SCHET_"))) +
                                  QStringLiteral(" /")));
    return v;
}

// Works in two passes: the variables are first built as quoted expressions, then, for a document
// with a payer status, the empty ones are overwritten. The dataset must already stand on the
// document, because the fields are read from its current record.
ReportVariables PaymentOrderVariables(const Dataset &documents)
{
    auto field = [&](const QString &name) { return documents.value(name); };
    // A field holding nothing but blanks counts as empty too.
    auto empty = [&](const QString &name) { return value::toText(field(name)).trimmed().isEmpty(); };
    // The period field keeps its mask when nothing was typed into it.
    const bool noPeriod =
        empty(col::TaxPeriod) || value::toText(field(col::TaxPeriod)).trimmed() == QLatin1String(".  .");

    ReportVariables v;
    v << qMakePair(QStringLiteral("KBK"), QuotedText(field(col::BudgetCode)));
    v << qMakePair(QStringLiteral("OKATO"), QuotedText(field(col::Okato)));
    v << qMakePair(QStringLiteral("OSNPL"), QuotedText(field(col::TaxBasis)));
    v << qMakePair(QStringLiteral("NPER"), noPeriod ? QuotedText(QString()) : QuotedText(field(col::TaxPeriod)));
    v << qMakePair(QStringLiteral("NDOK"), QuotedText(field(col::TaxDocumentNumber)));
    v << qMakePair(QStringLiteral("DDOK"), QuotedDate(field(col::TaxDocumentDate), kLongDateFormat, false));
    v << qMakePair(QStringLiteral("TYPPL"), QuotedText(field(col::TaxPaymentType)));
    if (empty(col::PayerStatus))
        return v;
    // Kept out of QuotedText on purpose: the expression is the number 0, not a text.
    const QString zero = QStringLiteral("0");
    // The pairs are taken by reference, so the assignment changes v itself. NPER has its own test
    // because an untouched mask is not blank text, and DDOK because a date is tested for null. The
    // other names go to documents.value as column names, so renaming such a variable would break
    // its test. Example: with a status set, a blank KBK and an NPER of ".  ." both become 0, while
    // a filled OKATO keeps its quoted text.
    for (auto &[name, expression] : v) {
        bool isEmpty;
        if (name == QLatin1String("NPER"))
            isEmpty = noPeriod;
        else if (name == QLatin1String("DDOK"))
            isEmpty = value::isNull(field(col::TaxDocumentDate));
        else
            isEmpty = empty(name); // the variables bear their columns' names
        if (isEmpty)
            expression = zero;
    }
    return v;
}

ReportVariables DocumentListVariables(const Dataset &documents)
{
    ReportVariables v;
    v << qMakePair(QStringLiteral("DF_"), QuotedDate(documents.param(QStringLiteral("DF_")), kLongDateFormat, true));
    v << qMakePair(QStringLiteral("DT_"), QuotedDate(documents.param(QStringLiteral("DT_")), kLongDateFormat, true));
    v << qMakePair(QStringLiteral("PERIOD_"),
                   QuotedText(PeriodText(documents.param(QStringLiteral("DF_")), documents.param(QStringLiteral("DT_")),
                                         kLongDateFormat)));
    // Unlike the filter line of the PR_RASH reports, the sub-account is shown here without
    // FmtAccount, and the mark follows as a third part.
    v << qMakePair(QStringLiteral("FLT_"),
                   QuotedText(QStringLiteral("/ ") + value::toText(documents.param(QStringLiteral("KLIEN_"))) +
                              QLatin1Char(',') + value::toText(documents.param(QStringLiteral("SCHET_"))) +
                              QLatin1Char(',') + MarkText(documents.param(QStringLiteral("STS_"))) +
                              QStringLiteral(" /")));
    return v;
}
