#pragma once

// The report templates of an installation (reports/<name>.fr3), which the user may change in the
// program's template editor, and how an update brings the new ones without losing such a change.
//
// Installation and update write the checksums of the templates they put in place into the
// manifest reports/shipped.sha256 (the format of `sha256sum`, so `sha256sum -c` in the folder
// names the changed ones). At the next update a template whose checksum differs from the one
// shipped was changed by the user:
//   - when this version ships the same template again, the user's stays in place;
//   - otherwise the new one is put in place and the user's is kept beside it as
//     "<name>.изменен.fr3" (the program opens a template only by its own name, so such a file is
//     never taken for a report), and the log names it.
// An installation made before the manifest existed cannot tell a change from an older template:
// every template that differs from the new one is kept beside it the same way.
//
// The run calls prepare() before it replaces anything, install() once it replaces the program's
// files, and writeManifest() after that.

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

class ProgressLog;

namespace ReportTemplates
{

// <reports folder>/shipped.sha256
QString manifestPath(const QString &reportsDir);

// The SHA-256 (hex) of every template (*.fr3) right in the folder, by file name.
QMap<QString, QByteArray> checksums(const QString &reportsDir);

// The manifest of the folder; empty when there is none (or it cannot be read).
QMap<QString, QByteArray> readManifest(const QString &reportsDir);

// Writes the manifest of the templates of `shippedDir` into `reportsDir`; false with the reason.
bool writeManifest(const QString &shippedDir, const QString &reportsDir, QString *error);

// What becomes of one installed template that differs from the new one.
struct Kept {
    QString name;  // "pr_opera.fr3"
    QString saved; // the copy beside it ("pr_opera.изменен.fr3"); empty: left in place
    bool known;    // the manifest said it was changed (otherwise it may be an older template)
};

struct Plan {
    QList<Kept> kept;
    QStringList leaveInPlace; // names install() must not replace
};

// Decides, for the templates of the new version in `shippedDir`, which installed ones in
// `reportsDir` are kept, and copies those kept beside into their new names (nothing is replaced
// yet). False when a copy could not be made (the file routines said which).
bool prepare(const QString &shippedDir, const QString &reportsDir, Plan &plan);

// Copies the shipped tree into the reports folder as a tree copy does, leaving the templates the
// plan keeps in place. False when a file could not be copied ("Ошибка при копировании файла ...").
bool install(const QString &shippedDir, const QString &reportsDir, const Plan &plan);

// The log lines that name the kept templates.
void report(const Plan &plan, ProgressLog &log);

} // namespace ReportTemplates
