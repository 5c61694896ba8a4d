#pragma once

#include <QString>
#include <QStringList>

class FbConnection;
struct FbConnectParams;

// Makes a new database of the program from the creation scripts built into it (the tables,
// procedures and the organisation record, then the fixed code lists). The build and the
// tests never depend on a database file kept in the repository.
namespace DatabaseCreator
{

// The scripts in the order they run (resource paths).
QStringList scriptPaths();

// Creates the database that `params` names and runs the scripts on it; the connection stays
// attached to the new database. An existing file is refused (embedded mode). Throws FbError
// with a Russian message on failure; whatever was made of the new file by then is removed.
void create(FbConnection &db, const FbConnectParams &params);

// The same for a file path in embedded mode.
void createFile(FbConnection &db, const QString &path);

// A new database file at `path` (embedded mode), with the demo data when `demo`, through a
// connection of its own that is closed again. A database that did not get its demo data is
// removed, so that a second attempt is not refused as an existing file. False with the Russian
// message of the failure in `error`.
bool createFileWithDemo(const QString &path, bool demo, QString &error);

// The demo data script (resource path): an organisation card, the books and two months of
// documents, meant for a database just made by create().
QString demoScriptPath();

// Runs the demo data script on the database `params` names, through an attachment of its own
// (a connection the caller holds open sees the data after its next transaction starts). The
// script inserts book codes that must not exist yet, so on a database that already holds them
// it fails and changes nothing. Throws FbError with a Russian message on failure.
void loadDemo(const FbConnectParams &params);

} // namespace DatabaseCreator
