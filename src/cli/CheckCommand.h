#pragma once

#include "cli/DatabaseCommand.h"

// radur-cli check [--dir PROGRAM_FOLDER]: reads the folder's radur.ini as the program does,
// connects and checks the database; prints "OK" or the program's message.
class CheckCommand : public DatabaseCommand
{
public:
    QString name() const override { return QStringLiteral("check"); }
    QString usage() const override { return QStringLiteral("[--dir ПАПКА_ПРОГРАММЫ]"); }
    QString summary() const override { return QStringLiteral("проверить настройки и подключение к базе данных"); }

protected:
    bool readArguments(const CliOptions &options, QString &error) override;
    // A check changes nothing: no temp folder, and none at all in a folder that is not there.
    bool changesNothing() const override { return true; }
    int work(QTextStream &out, QTextStream &err) override;
};
