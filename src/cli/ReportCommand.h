#pragma once

#include "cli/DatabaseCommand.h"
#include "documents/DocumentFilter.h"

struct ReportInfo;

// radur-cli report NAME --out FILE [--from dd.mm.yyyy] [--to dd.mm.yyyy] [--client CODE]
// [--account CODE] [--subaccounts]: runs one of the nine reports as its card does and writes it
// to FILE in the format of its ending (.pdf, .doc, .xlsx, .htm). A period not given is the
// card's first proposal: the date of the latest document, both ends.
class ReportCommand : public DatabaseCommand
{
public:
    QString name() const override { return QStringLiteral("report"); }
    QString usage() const override;
    QString summary() const override { return QStringLiteral("отчет в файл PDF, DOC (RTF), XLSX или HTM"); }

protected:
    QStringList valueOptions() const override;
    QStringList flags() const override { return {QStringLiteral("--subaccounts")}; }
    bool readArguments(const CliOptions &options, QString &error) override;
    int work(QTextStream &out, QTextStream &err) override;

private:
    const ReportInfo *m_info = nullptr;
    DocumentFilter m_filter;
    QString m_path;
};
