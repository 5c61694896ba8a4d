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
    void printHelp(QTextStream &out) const;

private:
    std::vector<std::unique_ptr<CliCommand>> commands_;
};
