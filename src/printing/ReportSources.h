#pragma once

// The named data sources the report templates read, over the datasets of ProgramDatasets: frxRADUR
// (qRADUR, the document list with its filter; its cursor marks the document a form prints),
// frxKLIEN, frxS_OFFIC, frxCurrentTime and the report results frxPR_SALDO, frxPR_OPERA,
// frxPR_OBORO, frxPR_RASH, frxPR_REGIS. Every column and display field of a dataset is a field of
// its source under the column's own name; money stays exact. A closed dataset is a source
// without rows.
//
//     ReportSources sources(dm);
//     sources.install(engine);       // the engine keeps pointers to them: keep `sources` alive

#include "report/ReportDataSource.h"

#include <QString>

#include <memory>
#include <vector>

class Dataset;
class ProgramDatasets;

namespace report
{
class Engine;
}

// One dataset as a report data source.
class DatasetSource : public report::DataSource
{
public:
    explicit DatasetSource(const Dataset &dataset) : m_ds(dataset) {}
    QStringList fieldNames() const override;
    int rowCount() const override;
    QVariant value(int row, int field) const override;
    int currentRow() const override;

private:
    const Dataset &m_ds;
};

// Gives the program's report engines (AppData::frxReport) what the printing layer knows: the
// function VeskSummaString (the amount in words of its first argument, the name in any letter
// case) for every new engine, and these sources over the datasets AppData::AttachReportData
// is given. Called once at start by the program, radur-cli and the tests, before they make an
// AppData; calling it again changes nothing.
void InstallProgramReports();

// Reads the server's current time again (frxCurrentTime), as every preview does before it
// prepares its template.
void RefreshCurrentTime(ProgramDatasets &dm);

class ReportSources
{
public:
    explicit ReportSources(ProgramDatasets &dm);
    ~ReportSources();

    // Registers every source with the engine under its name.
    void install(report::Engine &engine) const;
    // The names in registration order ("frxRADUR", ...).
    QStringList names() const;

private:
    struct Named {
        QString name;
        std::unique_ptr<DatasetSource> source;
    };
    std::vector<Named> m_sources;
};
