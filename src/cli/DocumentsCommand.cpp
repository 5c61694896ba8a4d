#include "cli/DocumentsCommand.h"

#include "app/AppData.h"
#include "cli/CliOptions.h"
#include "cli/DocumentFilterOptions.h"
#include "cli/ProgramFolderOptions.h"
#include "data/ProgramDatasets.h"
#include "documents/DocumentList.h"
#include "documents/DocumentTotals.h"

namespace
{

// A cell of a tab-separated line: tabs and line breaks inside a text become blanks.
QString cellText(QString text)
{
    for (QChar &ch : text) {
        if (ch == QLatin1Char('\t') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r'))
            ch = QLatin1Char(' ');
    }
    return text;
}

void printLine(QTextStream &out, const QStringList &cells)
{
    QStringList clean;
    for (const QString &c : cells)
        clean << cellText(c);
    out << clean.join(QLatin1Char('\t')) << '\n';
}

} // namespace

QString DocumentsCommand::usage() const
{
    return DocumentFilterOptions::usage() + QStringLiteral(" [--totals]");
}

int DocumentsCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CliOptions opts(args, DocumentFilterOptions::valueOptions() + QStringList{QStringLiteral("--dir")},
                    {QStringLiteral("--totals")});
    DocumentFilter filter;
    QString error = opts.error();
    if (error.isEmpty() && !opts.positional().isEmpty())
        error = QStringLiteral("Лишние аргументы: ") + opts.positional().join(QLatin1Char(' '));
    if (error.isEmpty())
        DocumentFilterOptions::read(opts, filter, error);
    if (!error.isEmpty()) {
        err << error << '\n' << "Использование: radur-cli [--dir ПАПКА_ПРОГРАММЫ] documents " << usage() << '\n';
        return 2;
    }

    AppData vdm(opts.value(QStringLiteral("--dir")));
    // A listing changes nothing in the program folder.
    if (!ProgramFolderFound(vdm, err))
        return 1;
    vdm.config().setMakesTempDir(false);
    const AppData::ConnectResult r = vdm.ConnectDb();
    if (!r.ok()) {
        err << r.message << '\n';
        return 1;
    }
    try {
        if (opts.has(QStringLiteral("--totals"))) {
            const DocumentTotals totals = ComputeDocumentTotals(vdm.db(), filter);
            printLine(out, {QString(), TotalsDebitTitle(), TotalsCreditTitle()});
            for (const TotalsLine &l : TotalsLines(totals, filter))
                printLine(out, {l.caption, l.debit.shown ? l.debit.text : QString(),
                                l.credit.shown ? l.credit.text : QString()});
            return 0;
        }
        ProgramDatasets dm(&vdm.db());
        OpenDocumentList(dm.qRADUR, filter);
        QStringList titles;
        for (const DocumentListColumn &c : DocumentListColumns())
            titles << c.title;
        printLine(out, titles);
        for (int row = 0; row < dm.qRADUR.recordCount(); ++row)
            printLine(out, DocumentRowTexts(dm.qRADUR, row));
        dm.qRADUR.close();
    } catch (const std::exception &e) {
        err << vdm.DbErrorMessage(e) << '\n';
        return 1;
    }
    return 0;
}
