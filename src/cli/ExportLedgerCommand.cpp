#include "cli/ExportLedgerCommand.h"

#include "cli/CliDatabase.h"
#include "cli/CliOptions.h"
#include "cli/DocumentFilterOptions.h"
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

int ExportLedgerCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const CliOptions opts(args, DocumentFilterOptions::valueOptions() +
                                    QStringList{QStringLiteral("--out"), QStringLiteral("--dir")});
    DocumentFilter filter;
    QString error = opts.error();
    if (error.isEmpty() && !opts.positional().isEmpty())
        error = QStringLiteral("Лишние аргументы: ") + opts.positional().join(QLatin1Char(' '));
    if (error.isEmpty())
        DocumentFilterOptions::read(opts, filter, error);
    if (!error.isEmpty()) {
        err << error << '\n' << "Использование: radur-cli [--dir ПАПКА_ПРОГРАММЫ] " << name() << ' ' << usage() << '\n';
        return 2;
    }
    CliDatabase base(opts.value(QStringLiteral("--dir")));
    if (!base.connect(err))
        return 1;
    return base.guarded(err, [&] {
        const QString path = opts.has(QStringLiteral("--out"))
                                 ? QFileInfo(opts.value(QStringLiteral("--out"))).absoluteFilePath()
                                 : LedgerFilePath(base.vdm().config().GetBufferDir());
        // A missing exchange folder is made, as for the client-bank file.
        QString folder = QFileInfo(path).path();
        if (!FileRoutines::EnsureFolder(folder))
            return 1;
        ProgramDatasets dm(&base.db());
        OpenDocumentList(dm.qRADUR, filter);
        const int n = ExportLedger(dm.qRADUR, path);
        out << "Данные выгружены: " << n << " док. в " << QDir::toNativeSeparators(path) << '\n';
        return 0;
    });
}
