#pragma once

#include "cli/CliCommand.h"

// radur-cli [--dir FOLDER] restore NAME: checks the copy NAME (with or without ".fdb") and
// replaces the working database with it, as the backup window does.
class RestoreCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("restore"); }
    QString usage() const override { return QStringLiteral("[--dir ПАПКА_ПРОГРАММЫ] ИМЯ"); }
    QString summary() const override { return QStringLiteral("восстановить данные из резервной копии"); }
    int run(const QStringList &args, QTextStream &out, QTextStream &err) override;
};
