#include "cli/ImportStatementCommand.h"

#include "cli/CliDatabase.h"
#include "cli/CliOptions.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeSettings.h"
#include "exchange/StatementImport.h"
#include "fbapi/FbStatement.h"

#include <QFileInfo>

namespace
{

void printRegister(FbConnection &db, QTextStream &out)
{
    out << "Операция\tДата\tНомер\tСумма\tИНН\tСчет\tКлиент\tSIMP\n";
    FbStatement st(db, QStringLiteral("select OPER, DAT_R, DOKU, SUMMA, INN, R_SCH, KLIEN, SIMP from BANKB_SEL"));
    st.execute();
    while (st.next()) {
        QStringList cells;
        for (int i = 0; i < st.columnCount(); ++i)
            cells << value::toText(st.value(i));
        out << cells.join(QLatin1Char('\t')) << '\n';
    }
}

} // namespace

int ImportStatementCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const CliOptions opts(args, {QStringLiteral("--codepage"), QStringLiteral("--dir")});
    ClientBank::CodePage cp = ClientBank::CodePage::Windows;
    const bool cpGiven = opts.has(QStringLiteral("--codepage"));
    if (!opts.error().isEmpty() || opts.positional().size() != 1 ||
        (cpGiven && !ClientBank::parseCodePage(opts.value(QStringLiteral("--codepage")), cp))) {
        if (!opts.error().isEmpty())
            err << opts.error() << '\n';
        err << "Использование: radur-cli import-statement " << usage() << '\n';
        return 2;
    }
    const QString path = QFileInfo(opts.positional().first()).absoluteFilePath();
    CliDatabase base(opts.value(QStringLiteral("--dir")));
    if (!base.connect(err))
        return 1;
    return base.guarded(err, [&] {
        FbConnection &db = base.db();
        // Without --codepage the card's remembered choice counts, as in the program (for a file
        // that names no code page it can be read in).
        if (!cpGiven)
            ClientBank::parseCodePage(ReadImportSettings(db).codePage, cp);
        StatementImportResult r;
        try {
            r = ImportStatement(db, path, cp);
        } catch (const ExchangeError &e) {
            // A file refused as a whole: the register keeps the rows of the last import.
            err << e.message() << '\n' << "Реестр загруженных документов не изменен." << '\n';
            return 1;
        }
        StoreImportSettings(db, path, ClientBank::codePageName(cp));
        printRegister(db, out);
        if (StatementImportHasRemarks(r)) {
            for (const QString &line : StatementImportReport(r))
                err << line << '\n';
        }
        return 0;
    });
}
