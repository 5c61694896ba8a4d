/*
 * Adds no test of its own: work() only reports success, after the base class's preparation.
 */
#include "cli/CheckCommand.h"

bool CheckCommand::readArguments(const CliOptions &options, QString &error)
{
    if (!options.positional().isEmpty())
        error = QStringLiteral("Лишние аргументы");
    return error.isEmpty();
}

int CheckCommand::work(QTextStream &out, QTextStream &)
{
    out << "OK\n";
    return 0;
}
