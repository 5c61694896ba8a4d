#include "cli/ExportClientBankCommand.h"

#include "cli/CliDatabase.h"
#include "cli/CliOptions.h"
#include "cli/DocumentFilterOptions.h"
#include "data/ProgramDatasets.h"
#include "documents/DocumentList.h"
#include "exchange/ClientBankExport.h"
#include "exchange/ExchangeSettings.h"
#include "common/FileRoutines.h"

#include <QFileInfo>

QString ExportClientBankCommand::usage() const
{
    return QStringLiteral("ФАЙЛ [--codepage Windows|DOS] ") + DocumentFilterOptions::usage();
}

int ExportClientBankCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const CliOptions opts(args, DocumentFilterOptions::valueOptions() +
                                    QStringList{QStringLiteral("--codepage"), QStringLiteral("--dir")});
    DocumentFilter filter;
    QString error = opts.error();
    if (error.isEmpty() && opts.positional().size() != 1)
        error = QStringLiteral("Нужно указать один файл");
    ClientBank::CodePage cp = ClientBank::CodePage::Windows;
    const bool cpGiven = opts.has(QStringLiteral("--codepage"));
    if (error.isEmpty() && cpGiven && !ClientBank::parseCodePage(opts.value(QStringLiteral("--codepage")), cp))
        error = QStringLiteral("Кодировка: Windows или DOS");
    if (error.isEmpty())
        DocumentFilterOptions::read(opts, filter, error);
    if (!error.isEmpty()) {
        err << error << '\n' << "Использование: radur-cli [--dir ПАПКА_ПРОГРАММЫ] " << name() << ' ' << usage() << '\n';
        return 2;
    }
    const QString path = QFileInfo(opts.positional().first()).absoluteFilePath();
    CliDatabase base(opts.value(QStringLiteral("--dir")));
    if (!base.connect(err))
        return 1;
    return base.guarded(err, [&] {
        FbConnection &db = base.db();
        if (!cpGiven)
            ClientBank::parseCodePage(ReadExportSettings(db).codePage, cp);
        QString folder = QFileInfo(path).path();
        if (!FileRoutines::EnsureFolder(folder))
            return 1;
        ProgramDatasets dm(&db);
        OpenDocumentList(dm.qRADUR, filter);
        const ClientBankExportResult r = ExportClientBank(db, dm.qRADUR, path, cp);
        StoreExportSettings(db, path, ClientBank::codePageName(cp));
        out << ClientBankExportMessage(r) << '\n';
        return 0;
    });
}
