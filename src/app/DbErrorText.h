#pragma once

#include <QString>

// The Russian message shown for a database error, chosen by the first status code of the
// error's status vector. Codes without a message of their own show the client library's
// text (its messages one per line). `databaseName` is the connection's database name,
// used in the message about an unreachable server.
QString DbErrorText(long long gdsCode, const QString &libraryText, const QString &databaseName);
