#pragma once

// Clearing the database so that work can start afresh: all documents, or all documents and
// the reference books. The deletion is the stored procedure ZZ_CLEAR's ('DOC' or 'ALL'); this
// unit calls it and counts what went, for radur-cli to print. The window and radur-cli clear
// through ClearDataSafely, which first keeps the working database as a safety copy in the backup
// folder and deletes nothing without it.

#include "app/AppData.h"

#include <QList>
#include <QString>

class FbConnection;
class ProgramDatasets;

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

struct ClearOutcome {
    bool done = false;
    QString safetyCopy; // the safety copy's file name (".fdb" included); empty when none was made
    QString error;      // why nothing was deleted; empty when done
    QList<ClearedTable> tables;
    // The connection reopened after the safety copy (Connected also when none was open).
    AppData::ConnectResult reconnect;
};

// Makes the safety copy of the working database (BackupCopies::CreateSafetyCopy, with the
// connection closed meanwhile) and then runs ClearData on dm's connection, which must be open.
// Without the safety copy nothing is deleted; a database error is returned as its text.
ClearOutcome ClearDataSafely(AppData &dm, ProgramDatasets *data, ClearScope scope);
