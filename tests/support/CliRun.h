/*
 * Each call runs a new CliApp on two text streams over local strings and returns its status with
 * the text of both.
 */
#pragma once

// Runs radur-cli in-process and keeps what it printed.

#include "cli/CliApp.h"

#include <QString>
#include <QStringList>
#include <QTextStream>

struct CliResult {
    int status;
    QString out;
    QString err;
};

inline CliResult runCli(const QStringList &args)
{
    QString out, err;
    QTextStream outStream(&out), errStream(&err);
    const int status = CliApp().run(args, outStream, errStream);
    outStream.flush();
    errStream.flush();
    return {status, out, err};
}
