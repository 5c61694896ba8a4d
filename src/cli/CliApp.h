#pragma once

#include "cli/CliCommand.h"

#include <memory>
#include <vector>

// The sub-command dispatcher of radur-cli.
class CliApp
{
public:
    CliApp();
    // args: the command line without the program name. Returns the exit status.
    int run(const QStringList &arguments, QTextStream &out, QTextStream &err);
    // The overview: a line per command (its name and arguments, then its summary in a column of
    // its own), no line longer than HelpWidth.
    void printHelp(QTextStream &out) const;

    // The characters a help line may take.
    static constexpr qsizetype HelpWidth = 100;

private:
    // The help of one command: "radur-cli NAME USAGE", its summary below.
    static void printCommandHelp(const CliCommand &command, QTextStream &out);

    std::vector<std::unique_ptr<CliCommand>> m_commands;
};
