#pragma once

// Checks which program and version a database file belongs to, on an attachment of its own,
// before the program relies on it (a backup copy before it is restored). The identity rules
// are those of the program's own connection: PROGR in lower case must be the program id and
// VER, written "dd.mm.yyyy", the version date.

#include "fbapi/FbConnection.h"

#include <QString>

class AppData;

struct DatabaseIdentity {
    enum Outcome { Accepted, CannotOpen, WrongProgram, WrongVersion };
    Outcome outcome = CannotOpen;
    QString message; // empty when accepted
    bool ok() const { return outcome == Accepted; }
};

// The attachment parameters for `file` in the main connection's mode: the plain path with the
// embedded engine, "server/port:file" through the server of the configuration.
FbConnectParams DatabaseFileParams(const AppData &dm, const QString &file);

// Opens `file` as the program's own connection would (see DatabaseFileParams), reads
// "select PROGR, VER from S_OFFIC" and closes again. A file that cannot be opened gives the
// engine's message (logged); one without a readable S_OFFIC "База данных другой программы";
// another version "База данных другой версии программы".
DatabaseIdentity CheckDatabaseIdentity(AppData &dm, const QString &file);
