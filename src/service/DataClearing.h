#pragma once

// Clearing the database so that work can start afresh: all documents, or all documents and
// the reference books. The deletion is the stored procedure ZZ_CLEAR's ('DOC' or 'ALL'); this
// unit calls it and counts what went, for radur-cli to print.

#include <QList>
#include <QString>

class FbConnection;

enum class ClearScope { Documents, All };

// "DOC" or "ALL", the procedure's argument.
QString ClearScopeArgument(ClearScope scope);
// "DOC" / "ALL" in any case; false for anything else.
bool ParseClearScope(const QString &text, ClearScope &scope);

struct ClearedTable {
    QString table;   // "RADUR"
    QString caption; // "Документы"
    qint64 rows = 0; // rows deleted
};

// Runs ZZ_CLEAR (committed at once) and returns, for every table it may empty, the rows that
// went. A database error propagates, with nothing deleted.
QList<ClearedTable> ClearData(FbConnection &db, ClearScope scope);
