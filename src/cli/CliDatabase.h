#pragma once

// The connection of the sub-commands that work on the program's data: the program folder's
// radur.ini read as the program reads it (--dir, or the folder of radur-cli), the database
// opened and checked. Errors become the program's message on `err` and the exit status 1.
//
//     CliDatabase base(opts.value("--dir"));
//     if (!base.connect(err)) return 1;
//     ImportStatement(base.db(), ...);

#include "app/AppData.h"

#include <QTextStream>

#include <exception>
#include <functional>

class CliDatabase
{
public:
    explicit CliDatabase(const QString &programDir);

    bool connect(QTextStream &err);
    AppData &vdm() { return m_dm; }
    FbConnection &db() { return m_dm.db(); }

    // Runs `work`; an exception becomes its Russian text on `err` and the status 1.
    int guarded(QTextStream &err, const std::function<int()> &work);

private:
    AppData m_dm;
};
