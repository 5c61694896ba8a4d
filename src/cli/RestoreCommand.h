#pragma once

#include "cli/CliCommand.h"

// radur-cli [--dir FOLDER] restore NAME: checks the copy NAME (with or without ".fdb"), keeps the
// working database as a safety copy in the backup folder and replaces it with the copy, as the
// backup window does; prints the names of both.
class RestoreCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("restore"); }
    QString usage() const override { return QStringLiteral("[--dir ПАПКА_ПРОГРАММЫ] ИМЯ"); }
    QString summary() const override { return QStringLiteral("восстановить данные из резервной копии"); }
    int run(const QStringList &args, QTextStream &out, QTextStream &err) override;
};
