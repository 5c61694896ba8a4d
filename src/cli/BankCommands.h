#pragma once

#include "cli/DatabaseCommand.h"

// radur-cli import-banks [--dir FOLDER] FILE: loads the central bank's directory of BIKs (the
// full file or a file of changes; XML or the zip it comes in) into the program's directory of
// banks in one transaction and says "Загружено банков: N" (exit 0), or why the file was not
// taken, with its line (exit 1; nothing changed).
class ImportBanksCommand : public DatabaseCommand
{
public:
    QString name() const override { return QStringLiteral("import-banks"); }
    QString usage() const override { return QStringLiteral("[--dir ПАПКА] ФАЙЛ"); }
    QString summary() const override { return QStringLiteral("загрузить справочник БИК (ED807, XML или zip)"); }

protected:
    bool readArguments(const CliOptions &options, QString &error) override;
    int work(QTextStream &out, QTextStream &err) override;

private:
    QString m_file;
};

// radur-cli banks [--dir FOLDER] [БИК или часть наименования]: the loaded banks, tab-separated
// under a header line, in BIK order.
class BanksCommand : public DatabaseCommand
{
public:
    QString name() const override { return QStringLiteral("banks"); }
    QString usage() const override { return QStringLiteral("[--dir ПАПКА] [БИК или часть наименования]"); }
    QString summary() const override { return QStringLiteral("банки справочника БИК"); }

protected:
    bool readArguments(const CliOptions &options, QString &error) override;
    bool changesNothing() const override { return true; }
    int work(QTextStream &out, QTextStream &err) override;

private:
    QString m_text;
};
