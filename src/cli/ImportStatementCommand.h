#pragma once

#include "cli/DatabaseCommand.h"
#include "exchange/ClientBankFormat.h"

// radur-cli import-statement FILE [--codepage Windows|DOS] [--dir FOLDER]: fills the register
// of loaded documents from a bank statement as the import card does (the register is replaced
// only when the whole file was read and taken) and prints the register's rows, tab-separated
// under a header line. The import's report goes to stderr when it tells more than the count:
// what was not read as it stood, every section not loaded and the lines of the balance that does
// not add up ("Остаток ...", "Обороты ..."); the exit status stays 0. A refused file (cut, in an
// unreadable code page, or giving no row) leaves the register, says why and exits with 1. The
// register is replaced without asking: a batch run has no one to ask.
class ImportStatementCommand : public DatabaseCommand
{
public:
    QString name() const override { return QStringLiteral("import-statement"); }
    QString usage() const override { return QStringLiteral("ФАЙЛ [--codepage Windows|DOS] [--dir ПАПКА]"); }
    QString summary() const override { return QStringLiteral("загрузить выписку банка в реестр \"Банк-Клиент\""); }

protected:
    QStringList valueOptions() const override { return {QStringLiteral("--codepage")}; }
    bool readArguments(const CliOptions &options, QString &error) override;
    int work(QTextStream &out, QTextStream &err) override;

private:
    QString m_path;
    ClientBank::CodePage m_codePage = ClientBank::CodePage::Windows;
    bool m_codePageGiven = false;
};
