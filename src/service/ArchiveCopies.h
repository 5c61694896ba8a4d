#pragma once

// Archive copies of the program: a separately runnable copy of the whole program with its data,
// in <archive folder>/<name>/ — data/radur.fdb (the database file, copied with the connection
// closed), empty archive/ and buffer/, backup/ (the backup copies, moved there), fb/ and
// reports/ (copies of the program folder's), the program itself and a radur.ini of its own that
// points at these folders. A failed copy is removed again; the backup copies leave the backup
// folder only once all of them are in the archive copy, and only the files that were copied go.
//
// A copy is made under a hidden name (".<name>.unfinished", holding a locked marker file) and
// takes its name only when complete, so the list of archive copies never shows half a copy, and
// one left behind by a run that was killed is recognised and removed later
// (RemoveUnfinishedArchiveCopies).
//
// MakeArchiveCopy does the work from an ArchivePlan and needs no connection (the installer
// makes an archive copy before every update); ArchiveCopies fills the plan from the program's
// configuration and closes and reopens the connection around the database copy.

#include "app/AppData.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class ProgramDatasets;

struct ArchivePlan {
    QString target;     // the archive copy's folder; must not exist yet
    QString programDir; // fb/ and reports/ are copied from here
    QString executable; // the program, copied into the target under its own name
    QString dbPath;     // the database file, copied to data/<programId>.fdb
    QString backupDir;  // its files move to backup/ (the tree is kept, emptied of files)
    QString programId = QStringLiteral("radur");

    // What the copy's ini says besides its own folders.
    QString DbMode, DbServer, DbPort, BackupName, ArchiveName;

    // Called around the database copy (the program closes and reopens its connection there).
    std::function<void()> beforeDbCopy;
    std::function<void()> afterDbCopy;
    // The message for a database file another process holds open; empty: the copy routine's own.
    std::function<QString(const QString &path)> busyMessage;

    // The installer's variations. A database on another computer is not copied (the copy's
    // settings point at it instead). The backup copies are copied but left in the backup folder
    // until RemoveArchivedBackups, so that an update that fails later takes nothing away from the
    // installed program. fb/ comes from this folder instead of the program folder's. The copy's
    // settings are written by writeSettings instead of the program's own <id>.ini; it gets the
    // folder the copy is being made in and the copy's final folder (the one its settings name),
    // and says whether that succeeded.
    bool copyDatabase = true;
    bool moveBackups = true;
    QString fbDir;
    std::function<bool(const QString &folder, const QString &target)> writeSettings;
};

// A backup copy taken into an archive copy: its path relative to the backup folder and what the
// file was when it was copied. Only such a file, still as it was, is ever deleted afterwards.
struct ArchivedFile {
    QString relativePath;
    qint64 size = -1;
    QDateTime modified;
};

struct ArchiveResult {
    enum Outcome {
        Done,
        Exists,       // an archive copy of that name exists ("Повтор"); nothing done
        FolderFailed, // the folder could not be made (the file routines said so); nothing left
        Failed        // a step failed; the partly written copy was removed again
    };
    Outcome outcome = Failed;
    // Why the database could not be copied (for the error dialog); the failures of single files
    // were shown by the file routines as they happened.
    QString error;
    // The backup copies that the archive copy holds (Done only).
    QList<ArchivedFile> backups;
    bool ok() const { return outcome == Done; }
};

// Makes the archive copy of `plan`. Every file that cannot be copied is shown through
// FileMessages ("Ошибка при копировании файла " + name + ".").
ArchiveResult MakeArchiveCopy(const ArchivePlan &plan);

// Deletes from plan.backupDir the backup copies that MakeArchiveCopy copied into plan.target
// (`archived`: its result, made with moveBackups off), each only while it is the file that was
// copied (same size and time) and its copy is there with that size; nothing else, and the folders
// are kept. Returns the relative paths of the files that stay although they were copied.
QStringList RemoveArchivedBackups(const ArchivePlan &plan, const ArchiveResult &archived);

// Removes the archive copies that were left unfinished in archiveDir (a run killed while it made
// one): hidden folders named ".<name>.unfinished" whose marker file no running copy holds, or
// that are still empty. Returns the folders removed. Nothing else in the folder is touched.
QStringList RemoveUnfinishedArchiveCopies(const QString &archiveDir);

// The hidden folder an archive copy at `target` is made in until it is complete.
QString UnfinishedArchiveFolder(const QString &target);

// The program file of this installation: <program folder>/<id> when it is there, otherwise the
// running program when it carries that name; empty when neither.
QString ProgramExecutable(const QString &programDir, const QString &programId);

class ArchiveCopies
{
public:
    explicit ArchiveCopies(AppData &dm, ProgramDatasets *data = nullptr);

    QString Folder() const;
    // The archive copies: the sub-folders of the archive folder (hidden ones and links left
    // out), sorted without regard to case.
    QStringList List() const;
    // The program id, "_" and the moment in the archive name pattern ("radur_20151005").
    QString ProposedName(const QDateTime &now = QDateTime::currentDateTime()) const;
    QString FolderOf(const QString &name) const;
    bool Exists(const QString &name) const;

    // The plan for a new copy called `name` of this program.
    ArchivePlan Plan(const QString &name) const;

    struct Outcome {
        ArchiveResult result;
        AppData::ConnectResult reconnect; // Connected also when there was nothing to reopen
    };
    // Makes the copy; a name refused by CopyNameError fails with its message.
    Outcome Create(const QString &name);
    // Deletes the copy with its folders; false when anything stays.
    bool Remove(const QString &name);
    // Starts the archived program in its own folder as a process of its own. Empty on success,
    // otherwise the message.
    QString Start(const QString &name) const;

private:
    AppData &m_dm;
    ProgramDatasets *m_data;
};
