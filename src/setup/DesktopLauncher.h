#pragma once

// The launcher that starts the installed program from the user's desktop: a freedesktop
// "<name>.desktop" file (Type=Application, Exec= the program, Path= its folder, Comment= the
// description) in the desktop folder. One launcher per program: one that already starts it is
// reused, and a name taken by another file gets " (2)", " (3)", ... before its ending.

#include <QString>

namespace DesktopLauncher
{
// The user's desktop folder (XDG_DESKTOP_DIR of the user's folder settings, else ~/Desktop).
QString DesktopFolder();

// Writes the launcher file for `target` (its folder as the working folder). False, with the
// reason in `error`, when it cannot be written.
bool CreateShortcut(const QString &target, const QString &file, const QString &description, const QString &arguments,
                    QString *error = nullptr);

// The program a launcher starts (the first word of its Exec= line, unquoted); empty when the
// file is no launcher.
QString ReadShortcutTarget(const QString &file);

// Finds or makes the launcher of `target` in `desktopDir` (empty: DesktopFolder()) and returns its
// file name; empty, with the reason in `error`, when it could not be written.
QString CreateDesktopShortcut(const QString &desktopDir, const QString &target, const QString &linkName,
                              const QString &description, QString *error = nullptr);
} // namespace DesktopLauncher
