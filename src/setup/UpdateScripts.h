#pragma once

// The update scripts of the installation media (<id>/update/*.sql): each script whose name
// begins with a date later than the installed version is run against the database, in the
// order of the names, through the program's script runner, each script in a connection of its
// own that begins with RECONNECT. The scripts carry every change of the database, its version
// mark included; the installer only chooses, orders and watches them.

#include <QString>
#include <QStringList>

class ProgressLog;

namespace UpdateScripts
{
// The names of the scripts that apply to an installation of `installedVersion` ("yyyymmdd"), in
// the order they run: every *.sql file of the folder (hidden ones too), sorted without regard to
// case, whose first eight characters are greater than the installed version.
QStringList select(const QString &scriptDir, const QString &installedVersion);

// Runs the selected scripts against the database file `dbPath` with the embedded engine. True
// when every one ran without an error; at the first script with an error the rest are not run.
// The runner's texts and errors go to the log (" · " lines). A database that cannot be opened or
// a script that cannot be read fails the run as well: a script that was not run must not count as
// done.
bool run(const QString &scriptDir, const QString &dbPath, const QString &installedVersion, const QString &password,
         ProgressLog &log);
} // namespace UpdateScripts
