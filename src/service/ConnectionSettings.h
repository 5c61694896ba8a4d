#pragma once

// The logic of the settings card "  Программа": the values it edits, how a chosen folder is
// stored (below the program folder as "\..."), and saving, which first opens the chosen
// database on the main connection and checks it. Nothing is changed until that check has passed:
// then the configuration in memory, the ini file and the connection agree. A check or an ini
// write that fails puts the previous connection back, so no configuration is left half-applied.

#include "app/RadurIni.h"
#include "app/AppData.h"

#include <QString>

class ProgramDatasets;

// What the card edits ("fbembed" or empty for the mode; the paths in their stored form).
struct ConnectionSettings {
    QString DbMode, DbServer, DbPort, DbPath, BackupDir, ArchiveDir, BufferDir;
};

ConnectionSettings ConnectionSettingsOf(const RadurIni &config);

// The configuration `values` make on top of `base` (program folder and name patterns kept). In
// embedded mode the server and port become "127.0.0.1" and "3050"; a port that is no number
// becomes "3050" as when the file is read.
RadurIni ConfigWithValues(const RadurIni &base, const ConnectionSettings &values);

// Writes the nine keys of the ini file (server and port empty in embedded mode), keeping every
// other line of the file; Windows-1251, CR LF. False with the reason in `error`.
bool WriteProgramIni(const RadurIni &config, QString *error = nullptr);

// How the card stores a folder or file chosen in a browser: below the program folder (not the
// program folder itself) as "\" + the rest with "\" separators; anywhere else the full path.
QString StoredPathValue(const QString &programDir, const QString &chosen);

struct SettingsApplyResult {
    enum Outcome {
        Applied,       // connected to the new database; memory and ini updated
        Refused,       // the new database could not be opened or is not this program's (connect says)
        IniFailed,     // the ini file could not be written; everything as before
        FolderRefused, // a backup or archive folder takes in the program or data folder
                       // (FolderRules::copyFoldersError); nothing touched, not even the connection
    };
    Outcome outcome = Refused;
    AppData::ConnectResult connect; // the attempt on the new configuration
    QString message;                // what to show (the connection's message or the ini error)
    bool ok() const { return outcome == Applied; }
};

// Saves the card: refuses backup and archive folders that are, hold or lie above the program or
// data folder (the backup copies are deleted from the backup folder once an archive copy has
// them); closes the connection, opens and checks the database of `values`; on success
// writes the ini file and takes the values into the configuration, otherwise reconnects to the
// previous database. The organisation dataset of `data` is reopened on whichever is open.
SettingsApplyResult ApplyConnectionSettings(AppData &dm, ProgramDatasets *data, const ConnectionSettings &values);
