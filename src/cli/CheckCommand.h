#pragma once

#include "cli/CliCommand.h"

// radur-cli check [--dir PROGRAM_FOLDER]: reads the folder's radur.ini as the program does,
// connects and checks the database; prints "OK" or the program's message.
class CheckCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("check"); }
    QString usage() const override { return QStringLiteral("[--dir ПАПКА_ПРОГРАММЫ]"); }
    QString summary() const override { return QStringLiteral("проверить настройки и подключение к базе данных"); }
    int run(const QStringList &args, QTextStream &out, QTextStream &err) override;
};
