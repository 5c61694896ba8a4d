#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

// One sub-command of radur-cli. Commands write their results to `out` and their Russian
// messages to `err`; the streams are injected so the tests run commands in-process.
class CliCommand
{
public:
    virtual ~CliCommand() = default;
    // The word typed after radur-cli ("words", "check" ...).
    virtual QString name() const = 0;
    // The arguments as shown in the help ("СУММА").
    virtual QString usage() const = 0;
    // One line for the help.
    virtual QString summary() const = 0;
    // Runs the command; returns the process exit status (0 on success).
    virtual int run(const QStringList &args, QTextStream &out, QTextStream &err) = 0;
};
