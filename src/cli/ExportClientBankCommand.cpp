/*
 * Exports the filtered document list to a client-bank file. The arguments settle the path, filter
 * and code page; the work then opens the list, checks its orders, writes the file and stores the
 * settings used. The check and the export get the same dataset and the same `sent` choice, so they
 * must stay in step.
 */
#include "cli/ExportClientBankCommand.h"

#include "cli/DocumentFilterOptions.h"
#include "data/ProgramDatasets.h"
#include "documents/DocumentList.h"
#include "exchange/ClientBankExport.h"
#include "exchange/ExchangeSettings.h"
#include "exchange/ExportChecks.h"
#include "common/FileRoutines.h"

#include <QDateTime>
#include <QFileInfo>

QString ExportClientBankCommand::usage() const
{
    return QStringLiteral("ФАЙЛ [--codepage Windows|DOS] [--all] [--force] ") + DocumentFilterOptions::usage();
}

QStringList ExportClientBankCommand::valueOptions() const
{
    return DocumentFilterOptions::valueOptions() + QStringList{QStringLiteral("--codepage")};
}

bool ExportClientBankCommand::readArguments(const CliOptions &options, QString &error)
{
    if (options.positional().size() != 1)
        error = QStringLiteral("Нужно указать один файл");
    // A preset for when the option is absent; work() then consults the stored settings, which need
    // the open database and so cannot be read here.
    m_codePage = ClientBank::CodePage::Windows;
    m_codePageGiven = options.has(QStringLiteral("--codepage"));
    if (error.isEmpty() && m_codePageGiven &&
        !ClientBank::parseCodePage(options.value(QStringLiteral("--codepage")), m_codePage))
        error = QStringLiteral("Кодировка: Windows или DOS");
    // The returned bool is ignored because a refusal also fills `error`, which the test below
    // relies on.
    if (error.isEmpty())
        DocumentFilterOptions::read(options, m_filter, error);
    if (!error.isEmpty())
        return false;
    // Absolute, so the path stored with the settings does not depend on the folder the command was
    // started in.
    m_path = QFileInfo(options.positional().first()).absoluteFilePath();
    return true;
}

int ExportClientBankCommand::work(QTextStream &out, QTextStream &err)
{
    if (!m_codePageGiven)
        ClientBank::parseCodePage(ReadExportSettings(db()).codePage, m_codePage);
    ProgramDatasets dm(&db());
    OpenDocumentList(dm.qRADUR, m_filter);
    // Decides whether orders already sent take part; without --all they are skipped.
    const SentOrders sent = options().has(QStringLiteral("--all")) ? SentOrders::Include : SentOrders::Skip;
    // What the bank would refuse is said before anything is written; --force writes it anyway.
    const QList<FailedOrder> failed = CheckClientBankExport(db(), dm.qRADUR, sent);
    for (const FailedOrder &f : failed)
        err << FailedOrderLine(f) << '\n';
    // With --force the failed orders are still listed above, but the export goes on.
    if (!failed.isEmpty() && !options().has(QStringLiteral("--force"))) {
        err << QStringLiteral("Файл не выгружен: ошибки в платежных поручениях (") << failed.size()
            << QStringLiteral("). Чтобы выгрузить файл несмотря на ошибки, укажите --force.") << '\n';
        return 1;
    }
    QString folder = QFileInfo(m_path).path();
    if (!FileRoutines::EnsureFolder(folder))
        return 1;
    const ClientBankExportResult r =
        ExportClientBank(db(), dm.qRADUR, m_path, m_codePage, QDateTime::currentDateTime(), sent);
    // Stored before the marks are looked at, so the path and code page are remembered even when
    // the command ends with status 1 below.
    StoreExportSettings(db(), m_path, ClientBank::codePageName(m_codePage));
    if (!r.markError.isEmpty()) {
        // The file stands, but the orders would go out again: that is not a success.
        err << SentMarkFailureMessage(r) << '\n';
        return 1;
    }
    out << ClientBankExportMessage(r) << '\n';
    return 0;
}
