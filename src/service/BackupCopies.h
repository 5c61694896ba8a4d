#pragma once

// Backup copies of the database: byte-for-byte copies of the database file, taken with the
// connection closed, kept as <backup folder>/<name>.fdb. The backup window, radur-cli and the
// tests use this class; it shows nothing and asks nothing (the window asks before it calls).
//
//   BackupCopies copies(dm, &data);
//   if (copies.Exists(name) && !userAgreesToReplace()) return;
//   BackupCopies::Outcome r = copies.Create(name);
//   if (!r.error.isEmpty()) showError(r.error);      // why the copy was not made
//   if (!r.reconnect.ok()) ...                       // the connection could not be reopened
//
// Before the working database is replaced (a restore) or emptied (data clearing), a safety copy
// of it is made: a normal backup copy named after the moment and what follows it
// ("radur2015100517_до_восстановления.fdb"), shown in the list like any other. When the safety
// copy cannot be made, the restore or the clearing does not happen.
//
// Nothing is ever lost: a copy that fails leaves no partly written file; a restore first opens
// the chosen copy on an attachment of its own and checks program and version, then writes it
// under a temporary name beside the working file and renames it over the working file only when
// it is complete, so after any failure the working file is as it was. While another process
// (another copy of the program, the database server) has the database open, the file is not
// touched at all.

#include "app/AppData.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

class ConnectionPause;
class ProgramDatasets;

class BackupCopies
{
public:
    static const QString Extension; // ".fdb"

    struct Outcome {
        bool done = false; // the copy was made (restored)
        QString error;     // what went wrong, for the error dialog; empty when done
        // The connection reopened afterwards (Connected also when none was open before).
        AppData::ConnectResult reconnect;
        // The safety copy of the working database made before it was replaced or emptied (file
        // name, ".fdb" included); empty when none was made.
        QString safetyCopy;
    };

    // What a safety copy is made before.
    enum class SafetyReason { Restore, Clearing };

    // `data`: the program's datasets, whose organisation dataset is reopened afterwards.
    explicit BackupCopies(AppData &dm, ProgramDatasets *data = nullptr);

    // The backup folder (resolved).
    QString Folder() const;
    // The copies: names of the *.fdb files directly in the folder (hidden ones and folders left
    // out), sorted without regard to case.
    QStringList List() const;
    // The program id followed by the moment in the backup name pattern ("radur2015100517").
    QString ProposedName(const QDateTime &now = QDateTime::currentDateTime()) const;
    // folder + "/" + name + ".fdb"
    QString FileOf(const QString &name) const;
    bool Exists(const QString &name) const;

    // Copies the database file to FileOf(name), replacing a copy of that name. The connection is
    // closed meanwhile and reopened afterwards, whatever happened.
    Outcome Create(const QString &name);
    // Replaces the working database with the copy `fileName` (a name of List(), ".fdb"
    // included) after checking it; the connection is reopened afterwards. The working database
    // is first saved as a safety copy (Outcome::safetyCopy); without it nothing is restored.
    Outcome Restore(const QString &fileName);
    // Deletes the copy; false when the file system refuses.
    bool Remove(const QString &fileName);

    // The name of a new safety copy: the proposed name, "_до_восстановления" or "_до_удаления",
    // and "_2", "_3"... when a copy of that name exists already (an earlier one is never replaced).
    QString SafetyName(SafetyReason reason, const QDateTime &now = QDateTime::currentDateTime()) const;
    // Makes a safety copy of the working database (the backup folder is made when it is missing):
    // done with its file name in safetyCopy, or the error.
    Outcome CreateSafetyCopy(SafetyReason reason);
    // The message for a safety copy that could not be made, with what therefore was not done:
    // "Резервная копия текущих данных НЕ создана, восстановление не выполнено: " + error.
    static QString SafetyFailedText(SafetyReason reason, const QString &error);

private:
    QString checkedFile(const QString &fileName, QString &error) const;
    // The backup folder made when it is missing; empty, or why it cannot be used.
    QString prepareFolder() const;
    // Copies the working database file to FileOf(name) while `pause` holds the connection
    // closed; empty, or the error (busy: another process holds the database open).
    QString copyOut(const QString &name, const ConnectionPause &pause, bool &busy) const;

    AppData &m_dm;
    ProgramDatasets *m_data;
};
