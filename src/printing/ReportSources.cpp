/*
 * Connects the program's datasets and its amount-in-words function to the report engine. Each
 * dataset is wrapped in a DatasetSource under the name the engine is to know it by, and
 * ReportSources owns the wrappers. InstallProgramReports hands both jobs to AppData as hooks; main
 * calls it before building the main window.
 */
#include "printing/ReportSources.h"

#include "app/AppData.h"
#include "data/Dataset.h"
#include "data/ProgramDatasets.h"
#include "printing/AmountInWords.h"
#include "report/ReportEngine.h"

QStringList DatasetSource::fieldNames() const
{
    return m_ds.fieldNames();
}

int DatasetSource::rowCount() const
{
    // A closed dataset counts as having no rows, so its record count is not asked for.
    return m_ds.isOpen() ? m_ds.recordCount() : 0;
}

QVariant DatasetSource::value(int row, int field) const
{
    return m_ds.valueAt(row, field);
}

int DatasetSource::currentRow() const
{
    return m_ds.recNo();
}

ReportSources::ReportSources(ProgramDatasets &dm)
{
    const std::pair<const char *, const Dataset *> table[] = {
        {"frxRADUR", &dm.qRADUR},       {"frxKLIEN", &dm.qKLIEN},
        {"frxS_OFFIC", &dm.qS_OFFIC},   {"frxCurrentTime", &dm.qCurrentTime},
        {"frxPR_SALDO", &dm.qPR_SALDO}, {"frxPR_OPERA", &dm.qPR_OPERA},
        {"frxPR_OBORO", &dm.qPR_OBORO}, {"frxPR_RASH", &dm.qPR_RASH},
        {"frxPR_REGIS", &dm.qPR_REGIS},
    };
    for (const auto &[name, ds] : table)
        m_sources.push_back({QString::fromLatin1(name), std::make_unique<DatasetSource>(*ds)});
}

ReportSources::~ReportSources() = default;

void ReportSources::install(report::Engine &engine) const
{
    // The engine receives bare pointers, so this object must live as long as the engine uses them.
    for (const Named &n : m_sources)
        engine.setSource(n.name, n.source.get());
}

QStringList ReportSources::names() const
{
    QStringList out;
    for (const Named &n : m_sources)
        out << n.name;
    return out;
}

void RefreshCurrentTime(ProgramDatasets &dm)
{
    dm.qCurrentTime.close();
    dm.qCurrentTime.open();
}

void InstallProgramReports()
{
    AppData::ReportHooks hooks;
    // "function VeskSummaString(d: double):string;": the amount in words of its first argument.
    hooks.prepareEngine = [](report::Engine &engine) {
        // Called without arguments, value(0) yields an empty QVariant instead of failing. Money
        // keeps its exact kopecks: 123456 gives "Одна тысяча двести тридцать четыре рубля 56
        // копеек". Other values go through double and its rounding.
        engine.registerFunction(QStringLiteral("VeskSummaString"), [](const QVariantList &args) {
            const QVariant a = args.value(0);
            return QVariant(value::isMoney(a) ? AmountInWords(a.value<Money>()) : AmountInWords(value::toDouble(a)));
        });
    };
    hooks.attachData = [](report::Engine &engine, ProgramDatasets &dm) -> std::shared_ptr<void> {
        auto sources = std::make_shared<ReportSources>(dm);
        sources->install(engine);
        // The caller must hold this pointer while reports are prepared. Although typed void, it
        // still destroys the ReportSources properly when the last copy goes.
        return sources;
    };
    AppData::SetReportHooks(std::move(hooks));
}
