#pragma once

// The names the user gives to backup and archive copies. A name becomes one file or folder
// directly in the backup or archive folder, so it must not lead anywhere else.

#include <QString>

// Empty when `name` may be used; otherwise the message that refuses it. Refused: an empty
// name, a path separator ("/" or "\"), "..", a leading "." (the copy would be hidden from the
// list) or a trailing one, and control characters.
QString CopyNameError(const QString &name);
