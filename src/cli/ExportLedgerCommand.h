#pragma once

#include "cli/DatabaseCommand.h"
#include "documents/DocumentFilter.h"

// radur-cli [--dir FOLDER] export-ledger [the filter options of documents] [--out FILE]: writes
// every document of the list that the filter gives to the ledger file (by default tovik.dbf in
// the exchange folder, which must exist) as the ledger export card does, replacing an existing
// file through a temporary one, and prints the card's message with the number of documents.
class ExportLedgerCommand : public DatabaseCommand
{
public:
    QString name() const override { return QStringLiteral("export-ledger"); }
    QString usage() const override;
    QString summary() const override { return QStringLiteral("выгрузить документы для \"Vesk · Книга\" (tovik.dbf)"); }

protected:
    QStringList valueOptions() const override;
    bool readArguments(const CliOptions &options, QString &error) override;
    int work(QTextStream &out, QTextStream &err) override;

private:
    DocumentFilter m_filter;
};
