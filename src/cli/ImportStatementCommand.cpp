#include "cli/ImportStatementCommand.h"

#include "exchange/BankRegister.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeSettings.h"
#include "exchange/StatementImport.h"

#include <QFileInfo>

bool ImportStatementCommand::readArguments(const CliOptions &options, QString &)
{
    // A wrong file count or code page is answered with the usage line alone.
    m_codePage = ClientBank::CodePage::Windows;
    m_codePageGiven = options.has(QStringLiteral("--codepage"));
    if (options.positional().size() != 1 ||
        (m_codePageGiven && !ClientBank::parseCodePage(options.value(QStringLiteral("--codepage")), m_codePage)))
        return false;
    m_path = QFileInfo(options.positional().first()).absoluteFilePath();
    return true;
}

int ImportStatementCommand::work(QTextStream &out, QTextStream &err)
{
    // Without --codepage the card's remembered choice counts, as in the program (for a file that
    // names no code page it can be read in).
    if (!m_codePageGiven)
        ClientBank::parseCodePage(ReadImportSettings(db()).codePage, m_codePage);
    StatementImportResult r;
    try {
        r = ImportStatement(db(), m_path, m_codePage);
    } catch (const ExchangeError &e) {
        // A file refused as a whole: the register keeps the rows of the last import.
        err << e.message() << '\n' << "Реестр загруженных документов не изменен." << '\n';
        return 1;
    }
    StoreImportSettings(db(), m_path, ClientBank::codePageName(m_codePage));
    out << "Операция\tДата\tНомер\tСумма\tИНН\tСчет\tКлиент\tSIMP\n";
    for (const QVariantList &row : RegisterListing(db())) {
        QStringList cells;
        for (const QVariant &v : row)
            cells << value::toText(v);
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
    if (StatementImportHasRemarks(r)) {
        for (const QString &line : StatementImportReport(r))
            err << line << '\n';
    }
    return 0;
}
