#pragma once

// The folder of the embedded engine's lock files. Every process that opens the same database
// file in embedded mode meets the others there; the engine's built-in folder belongs to root and
// the firebird group, so an ordinary user's radur, radur-cli or test could not open a database at
// all. Before the client library is loaded (FbClient), FIREBIRD_LOCK is pointed at a folder the
// user owns, unless it is set already: a radur started from the desktop menu gets it as well as
// one started from a terminal.

#include <QString>

namespace FbLockFolder
{

// Sets FIREBIRD_LOCK to the user's own folder (preparedFolder) when the variable is unset or
// empty. Returns the folder the engine will use (empty: the engine's built-in one).
QString ensure();

// The user's own lock folder, made if missing: <runtimeDir>/radur-firebird when runtimeDir (the
// session's $XDG_RUNTIME_DIR) is a folder of this user, otherwise <tmpDir>/radur-firebird-<uid>.
// The folder must be a real folder (no link) of this user that nobody else may write; its mode
// becomes 0700. Empty when no such folder can be had (someone else holds the name).
QString preparedFolder(const QString &runtimeDir, const QString &tmpDir);

} // namespace FbLockFolder
