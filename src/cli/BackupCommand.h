#pragma once

#include "cli/CliCommand.h"

// radur-cli [--dir FOLDER] backup [NAME] [--force]: a backup copy of the database, named NAME or
// the proposed name; an existing copy is replaced only with --force. A missing backup folder is
// made (the command is the consent the window asks for).
class BackupCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("backup"); }
    QString usage() const override { return QStringLiteral("[--dir ПАПКА_ПРОГРАММЫ] [ИМЯ] [--force]"); }
    QString summary() const override { return QStringLiteral("создать резервную копию данных"); }
    int run(const QStringList &args, QTextStream &out, QTextStream &err) override;
};
