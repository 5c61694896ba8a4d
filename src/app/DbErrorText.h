#pragma once

#include <QString>

class FbError;

// The Russian message shown for a database error, chosen by the first status code of the
// error's status vector. Codes without a message of their own show the client library's
// text (its messages one per line). `databaseName` is the connection's database name,
// used in the message about an unreachable server.
QString DbErrorText(long long gdsCode, const QString &libraryText, const QString &databaseName);

// The same for an engine error, made precise where the rest of its status vector tells more:
// a foreign key whose parent is missing names the book instead of the refused delete, a value
// too long for its column gives the allowed length, a missing required value names the column,
// a database locked by another program says so instead of the wrong path, a file that is no
// database (too short, not a database's header) says that, a database file that cannot be opened
// for writing or is a folder says why in Russian. A row that another transaction holds counts as
// the lock conflict.
QString DbErrorText(const FbError &error, const QString &databaseName);
