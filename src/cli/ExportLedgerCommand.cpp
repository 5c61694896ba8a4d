#include "cli/ExportLedgerCommand.h"

#include "app/AppData.h"
#include "cli/DocumentFilterOptions.h"
#include "cli/ProgramFolderOptions.h"
#include "data/ProgramDatasets.h"
#include "documents/DocumentList.h"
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
    ProgramDatasets dm(&db());
    OpenDocumentList(dm.qRADUR, m_filter);
    const int n = ExportLedger(dm.qRADUR, path);
    out << "Данные выгружены: " << n << " док. в " << QDir::toNativeSeparators(path) << '\n';
    return 0;
}
