#pragma once

#include "cli/DatabaseCommand.h"
#include "documents/DocumentFilter.h"

// radur-cli [--dir FOLDER] documents [--from dd.mm.yyyy] [--to dd.mm.yyyy] [--client CODE]
//     [--account CODE] [--marked 0|1] [--totals]
// Prints the document list of the program folder's database as its grid shows it for that
// filter: a header line with the grid's titles, then one line per document in the list's order,
// tab-separated, the mark as 0/1, the last column "Выгружен" the time the order was sent to the
// client-bank file (dd.mm.yyyy hh:mm, empty when never). With --totals it prints the lines of the totals card instead:
// caption, debit and credit as the card shows them (empty when the card hides the field).
class DocumentsCommand : public DatabaseCommand
{
public:
    QString name() const override { return QStringLiteral("documents"); }
    QString usage() const override;
    QString summary() const override { return QStringLiteral("список документов или их итоги по фильтру"); }

protected:
    QStringList valueOptions() const override;
    QStringList flags() const override { return {QStringLiteral("--totals")}; }
    bool readArguments(const CliOptions &options, QString &error) override;
    // A listing changes nothing in the program folder.
    bool changesNothing() const override { return true; }
    int work(QTextStream &out, QTextStream &err) override;

private:
    DocumentFilter m_filter;
};
