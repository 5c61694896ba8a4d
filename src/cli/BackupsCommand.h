#pragma once

#include "cli/CliCommand.h"

// radur-cli [--dir FOLDER] backups: the backup copies of the program folder's settings, one file
// name a line, as the backup window lists them.
class BackupsCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("backups"); }
    QString usage() const override { return QStringLiteral("[--dir ПАПКА_ПРОГРАММЫ]"); }
    QString summary() const override { return QStringLiteral("список резервных копий данных"); }
    int run(const QStringList &args, QTextStream &out, QTextStream &err) override;
};
