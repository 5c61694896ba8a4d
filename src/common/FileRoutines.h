#pragma once

#include <QString>
#include <QStringList>

// File and folder routines shared by radur and setup: make sure a folder exists, copy a file,
// copy and delete folder trees. Paths may be written with "/" or "\" (stored settings keep their
// Windows form); the routines work on the "/" form. Failures that the user must hear about go
// through FileMessages; everything else is answered by the result.
//
// Links are never followed into: a tree copy does not descend into a link to a folder (so a link
// loop cannot make it endless) and a tree deletion removes a link, never what it points to.
namespace FileRoutines
{

// The path with every "\" turned into "/".
QString NativePath(const QString &path);

// Appends the names of the immediate sub-folders of folder (hidden ones included; "." and ".."
// and links to folders left out), sorted by name. With a parent entry, appends
// parentEntry + "/" + name instead, which is how a tree copy builds its relative paths.
void ListFolders(const QString &folder, QStringList &target, const QString &parentEntry = QString());

// Clears target and fills it with file names (never folders, hidden files included), sorted by
// name. A path ending in a separator lists that folder; any other path is a search pattern whose
// last part may hold the wildcards "*" and "?" (matched without regard to case, as on Windows).
void ListFiles(const QString &path, QStringList &target);

// Removes one trailing separator from path (never the root "/" itself) and creates the folder
// with all missing parents. True when the folder exists afterwards; otherwise shows
// "Невозможно создать каталог '" + path + "'".
bool EnsureFolder(QString &path);

// Copies source to target, replacing an existing target, and clears the read-only mark of the
// copy. The copy is written beside the target first and only then takes the target's name, so a
// failed copy leaves an existing target as it was. The modification time is kept.
bool CopyFile(const QString &source, const QString &target);

// Copies the tree below the folder source into the folder target, breadth-first, creating empty
// folders too. Each file that cannot be copied makes the result false and, with showErrors,
// shows "Ошибка при копировании файла " + name + "."; the copy goes on with the next file.
// An empty target fails at once. A source that does not exist gives an empty target folder.
bool CopyTree(const QString &source, const QString &target, bool showErrors);

// The path ending in a separator: "/" is appended unless it already ends in "/" or "\".
// An empty path stays empty (it must never turn into the root folder).
QString AddTrailingSeparator(const QString &path);

// Deletes every entry below folder, read-only files too, and with removeFolders the emptied
// folders and the folder itself. False when the folder does not exist or anything could not be
// deleted. The root folder and an empty path are refused (false, nothing deleted).
bool DeleteTree(const QString &folder, bool removeFolders);

// DeleteTree with the folders removed.
bool DeleteFolder(const QString &folder);

} // namespace FileRoutines
