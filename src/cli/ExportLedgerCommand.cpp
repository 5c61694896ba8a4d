/*
 * Turns the document filter options into a ledger file on disk. readArguments fills m_filter;
 * work() then picks the target path, makes its folder, hands the filter values to ExportLedger as
 * named parameters and prints the count it returns. The usage text and the value options are those
 * of DocumentFilterOptions with --out added, so both follow changes made there.
 */
#include "cli/ExportLedgerCommand.h"

#include "app/AppData.h"
#include "cli/DocumentFilterOptions.h"
#include "cli/ProgramFolderOptions.h"
#include "documents/DocumentFilter.h"
#include "exchange/LedgerDbf.h"
#include "common/FileRoutines.h"

#include <QDir>
#include <QFileInfo>

QString ExportLedgerCommand::usage() const
{
    return DocumentFilterOptions::usage() + QStringLiteral(" [--out ФАЙЛ]");
}

QStringList ExportLedgerCommand::valueOptions() const
{
    return DocumentFilterOptions::valueOptions() + QStringList{QStringLiteral("--out")};
}

bool ExportLedgerCommand::readArguments(const CliOptions &options, QString &error)
{
    // No positional argument is accepted. The && below leaves the filter options unread once this
    // message is set, so the count error is the one reported.
    error = PositionalCountError(options, 0, 0);
    return error.isEmpty() && DocumentFilterOptions::read(options, m_filter, error);
}

int ExportLedgerCommand::work(QTextStream &out, QTextStream &)
{
    const QString path = options().has(QStringLiteral("--out"))
                             ? QFileInfo(options().value(QStringLiteral("--out"))).absoluteFilePath()
                             : LedgerFilePath(appData().config().GetBufferDir());
    // A missing exchange folder is made, as for the client-bank file.
    QString folder = QFileInfo(path).path();
    if (!FileRoutines::EnsureFolder(folder))
        return 1;
    // The rows the list would show, read straight into the file (no list is shown here).
    const DocumentFilter f = m_filter.normalized();
    // The values come from the normalized copy f, not from m_filter as it was read.
    const QVariantMap params{{QStringLiteral("DF_"), f.DF_},
                             {QStringLiteral("DT_"), f.DT_},
                             {QStringLiteral("KLIEN_"), f.KLIEN_},
                             {QStringLiteral("SCHET_"), f.SCHET_},
                             {QStringLiteral("STS_"), f.STS_}};
    const int n = ExportLedger(db(), params, path);
    out << "Данные выгружены: " << n << " док. в " << QDir::toNativeSeparators(path) << '\n';
    return 0;
}
