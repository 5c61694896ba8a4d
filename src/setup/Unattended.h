#pragma once

// The installer without its window, for administrators:
//     setup --install DIR      install into DIR (empty or missing)
//     setup --update DIR       update the program installed in DIR
// The folder is analysed as the wizard does; a run that the analysis does not allow is refused
// with its two status lines. The progress log goes to `out` line by line, everything else to
// `err`. Exit status 0 only when the run succeeded.

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace Unattended
{
// Whether the arguments (without the program name) ask for an unattended run.
bool wanted(const QStringList &args);
// setupDir: the media folder (where setup.ini lies).
int run(const QString &setupDir, const QStringList &args, QTextStream &out, QTextStream &err);
} // namespace Unattended
