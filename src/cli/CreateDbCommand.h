#pragma once

#include "cli/CliCommand.h"

// radur-cli create-db PATH: a new, empty database of the program (refuses an existing file).
class CreateDbCommand : public CliCommand {
public:
    QString name() const override { return QStringLiteral("create-db"); }
    QString usage() const override { return QStringLiteral("ПУТЬ"); }
    QString summary() const override { return QStringLiteral("создать новую базу данных программы"); }
    int run(const QStringList &args, QTextStream &out, QTextStream &err) override;
};
