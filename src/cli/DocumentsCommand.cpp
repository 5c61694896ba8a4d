/*
 * Prints either the totals or the document rows for one filter, as tab-separated lines. The filter
 * is read before the database is opened and then drives both outputs. Each line goes through
 * printLine(), which keeps the number of columns fixed whatever the texts contain.
 */
#include "cli/DocumentsCommand.h"

#include "cli/DocumentFilterOptions.h"
#include "cli/ProgramFolderOptions.h"
#include "data/Dataset.h"
#include "documents/DocumentList.h"
#include "documents/DocumentTotals.h"

namespace
{

bool isSeparator(QChar ch)
{
    return ch == QLatin1Char('\t') || ch == QLatin1Char('\n') || ch == QLatin1Char('\r');
}

// A tab-separated line: tabs and line breaks inside a text become blanks.
void printLine(QTextStream &out, const QStringList &cells)
{
    QString line;
    for (qsizetype i = 0; i < cells.size(); ++i) {
        if (i > 0)
            line += QLatin1Char('\t');
        // Only the cell just added is cleaned, so the tabs placed between cells survive: the cells
        // "a<tab>b" and "c" give "a b", a tab, then "c".
        const qsizetype from = line.size();
        line += cells[i];
        for (qsizetype k = from; k < line.size(); ++k) {
            if (isSeparator(line.at(k)))
                line[k] = QLatin1Char(' ');
        }
    }
    line += QLatin1Char('\n');
    out << line;
}

} // namespace

QString DocumentsCommand::usage() const
{
    return DocumentFilterOptions::usage() + QStringLiteral(" [--totals]");
}

QStringList DocumentsCommand::valueOptions() const
{
    return DocumentFilterOptions::valueOptions();
}

bool DocumentsCommand::readArguments(const CliOptions &options, QString &error)
{
    error = PositionalCountError(options, 0, 0);
    // The filter is read only when no positional word was given, so the first message is not
    // overwritten.
    return error.isEmpty() && DocumentFilterOptions::read(options, m_filter, error);
}

int DocumentsCommand::work(QTextStream &out, QTextStream &)
{
    if (options().has(QStringLiteral("--totals"))) {
        const DocumentTotals totals = ComputeDocumentTotals(db(), m_filter);
        // The empty first cell stands over the captions, keeping the two titles above their
        // amounts.
        printLine(out, {QString(), TotalsDebitTitle(), TotalsCreditTitle()});
        for (const TotalsLine &l : TotalsLines(totals, m_filter))
            printLine(
                out, {l.caption, l.debit.shown ? l.debit.text : QString(), l.credit.shown ? l.credit.text : QString()});
        return 0;
    }
    // The list's rows, only the columns printed, read by a plain statement rather than through
    // the list's procedure (the same rows in the same order).
    const DocumentListQuery query = DocumentListSelect(m_filter, DocumentRowReaderColumns());
    Dataset rows(&db());
    rows.setSelectSql(query.sql);
    // The query carries its filter values as named parameters; they are bound after the SQL is set
    // and before the dataset is opened.
    for (auto it = query.params.cbegin(); it != query.params.cend(); ++it)
        rows.setParam(it.key(), it.value());
    rows.open();
    QStringList titles;
    for (const DocumentListColumn &c : DocumentListColumns())
        titles << c.title;
    // Printed before any row is read, so an empty result still gives the header line.
    printLine(out, titles);
    const DocumentRowReader reader(rows);
    for (int row = 0; row < rows.recordCount(); ++row)
        printLine(out, reader.texts(row));
    rows.close();
    return 0;
}
