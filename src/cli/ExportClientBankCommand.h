#pragma once

#include "cli/DatabaseCommand.h"
#include "documents/DocumentFilter.h"
#include "exchange/ClientBankFormat.h"

// radur-cli [--dir FOLDER] export-clientbank FILE [--codepage Windows|DOS] [--all] [--force] [the
// filter options of documents]: writes the payment orders of the document list that the filter
// gives to the client-bank file as the export card does (an existing file is replaced, through a
// temporary file), marks them as sent and prints the card's closing message with what was
// written. Orders sent before are left out unless --all is given. The orders are checked first
// (ExportChecks): each failing one is a line on err, and nothing is written (status 1) unless
// --force is given, which writes them all the same after those lines. When the file stands but the marks could not be
// written, that is said on err with status 1. Without --codepage the remembered one is used; the
// file and the code page are remembered as the card remembers them.
class ExportClientBankCommand : public DatabaseCommand
{
public:
    QString name() const override { return QStringLiteral("export-clientbank"); }
    QString usage() const override;
    QString summary() const override { return QStringLiteral("выгрузить платежные поручения для \"Клиент-Банк\""); }

protected:
    QStringList valueOptions() const override;
    QStringList flags() const override { return {QStringLiteral("--all"), QStringLiteral("--force")}; }
    bool readArguments(const CliOptions &options, QString &error) override;
    int work(QTextStream &out, QTextStream &err) override;

private:
    DocumentFilter m_filter;
    QString m_path;
    ClientBank::CodePage m_codePage = ClientBank::CodePage::Windows;
    bool m_codePageGiven = false;
};
