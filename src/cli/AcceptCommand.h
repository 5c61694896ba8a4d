#pragma once

#include "cli/DatabaseCommand.h"

// radur-cli accept [--dir FOLDER]: accepts the marked rows of the register into the document
// book as the register's "Принять" does and prints, tab-separated under a header line, what it
// created, matched and refused (with the reason). When rows were refused, the program's
// three-line message goes to stderr; the exit status stays 0.
class AcceptCommand : public DatabaseCommand
{
public:
    QString name() const override { return QStringLiteral("accept"); }
    QString usage() const override { return QStringLiteral("[--dir ПАПКА]"); }
    QString summary() const override { return QStringLiteral("принять отмеченные документы реестра в книгу"); }

protected:
    bool readArguments(const CliOptions &options, QString &error) override;
    int work(QTextStream &out, QTextStream &err) override;
};
