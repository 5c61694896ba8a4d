#pragma once

#include "cli/CliCommand.h"

// radur-cli [--dir FOLDER] export-clientbank FILE [--codepage Windows|DOS] [the filter options
// of documents]: writes the payment orders of the document list that the filter gives to the
// client-bank file as the export card does (an existing file is replaced, through a temporary
// file) and prints the card's closing message. Without --codepage the remembered one is used;
// the file and the code page are remembered as the card remembers them.
class ExportClientBankCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("export-clientbank"); }
    QString usage() const override;
    QString summary() const override { return QStringLiteral("выгрузить платежные поручения для \"Клиент-Банк\""); }
    int run(const QStringList &args, QTextStream &out, QTextStream &err) override;
};
