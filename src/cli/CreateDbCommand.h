#pragma once

#include "cli/CliCommand.h"

// radur-cli create-db [--demo] PATH: a new database of the program (refuses an existing file),
// empty or, with --demo, filled with the demo data.
class CreateDbCommand : public CliCommand
{
public:
    QString name() const override { return QStringLiteral("create-db"); }
    QString usage() const override { return QStringLiteral("[--demo] ПУТЬ"); }
    QString summary() const override { return QStringLiteral("создать новую базу данных программы"); }
    int run(const QStringList &args, QTextStream &out, QTextStream &err) override;
};
