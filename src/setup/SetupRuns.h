#pragma once

// The two runs of the installer, written step by step into the progress log.
//
// Installation into an empty folder: the program tree of the media (the member's folders in
// the family table's order, the program and its settings) and the database engine are copied,
// the new database is marked as installed, and the desktop launcher is made.
//
// Update of an installed program, so that no document can be lost:
//   1. an archive copy of the installed program is made first (its database, backups, reports,
//      program and settings, pointed at the copy): the old version stays runnable with its data;
//   2. the database is brought up to date on a copy beside it; only when every script succeeded
//      does the copy take the database's place, so a failing script leaves the installed database
//      byte for byte as it was;
//   3. only then are the program files replaced, the backups (now in the archive copy) cleared
//      and the launcher made.
// Before anything is touched the update refuses backup and archive folders that are, hold or lie
// above the program or data folder (FolderRules::copyFolderError). It deletes only the backup
// copies it has copied into the archive copy, keeps the report templates the user changed
// (ReportTemplates) and removes archive copies that a killed update left unfinished.
// The wizard and `setup --install/--update` call these same functions.

#include <QDate>
#include <QDateTime>
#include <QString>

class ProgressLog;
struct SetupContext;

namespace SetupRuns
{
// True when everything succeeded.
bool RunInstall(const SetupContext &context, const QString &installPath, ProgressLog &log);

// installedVersion: found by the path analysis. `now` names the archive copy.
bool RunUpdate(const SetupContext &context, const QString &installPath, const QDate &installedVersion, ProgressLog &log,
               const QDateTime &now = QDateTime::currentDateTime());

// The archive copy folder of an update started at `now`: <archive folder>/<Id>_yyyymmddhhnnss_upd.
QString UpdateArchiveName(const QString &programId, const QDateTime &now);
} // namespace SetupRuns
