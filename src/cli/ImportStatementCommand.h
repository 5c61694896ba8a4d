#pragma once

#include "cli/CliCommand.h"

// radur-cli import-statement FILE [--codepage Windows|DOS] [--dir FOLDER]: fills the register
// of loaded documents from a bank statement as the import card does (the register is replaced
// only when the whole file was read and taken) and prints the register's rows, tab-separated
// under a header line. What was not read as it stood goes to stderr. A refused file (cut, in an
// unreadable code page, or giving no row) leaves the register, says why and exits with 1. The
// register is replaced without asking: a batch run has no one to ask.
class ImportStatementCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("import-statement"); }
    QString usage() const override { return QStringLiteral("ФАЙЛ [--codepage Windows|DOS] [--dir ПАПКА]"); }
    QString summary() const override { return QStringLiteral("загрузить выписку банка в реестр \"Банк-Клиент\""); }
    int run(const QStringList &args, QTextStream &out, QTextStream &err) override;
};
