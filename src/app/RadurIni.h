#pragma once

#include <QString>

// The machine-level settings of the program, read from radur.ini in the program folder
// (sections db, backup, archive, buffer), and the folders resolved from them.
//
// Stored paths keep their Windows form so that the file stays compatible: a value that
// begins with "\" lies below the program folder; the getters resolve that and then turn
// every "\" into "/".
class RadurIni
{
public:
    static constexpr const char *kEmbeddedMode = "fbembed";

    explicit RadurIni(const QString &programDir = QString(), const QString &programId = QStringLiteral("radur"));

    QString programDir() const { return m_programDir; }
    // A relative folder is taken from the current folder and kept absolute.
    void setProgramDir(const QString &dir);
    QString programId() const { return m_programId; }

    // program folder + "/" + id + ".ini"
    QString iniPath() const;
    // program folder + "/temp/"
    QString tempDir() const;

    // Reads the ini file into the nine values (defaults for missing or empty keys). Creates
    // the temp folder first (unless told not to, below). Returns false when the ini file does
    // not exist; the values then hold the defaults.
    bool read();
    // Whether read() creates the temp folder (yes by default, as the program needs it). A
    // check or a listing of radur-cli reads the settings without changing the folder.
    void setMakesTempDir(bool makes) { m_makesTempDir = makes; }

    // The values as read (or as the settings card set them).
    QString DbMode, DbServer, DbPort, DbPath, BackupDir, BackupName, ArchiveDir, ArchiveName, BufferDir;

    QString GetDbPath() const;
    QString GetBackupDir() const;
    QString GetArchiveDir() const;
    QString GetBufferDir() const;
    bool IsLocal() const;
    bool isEmbedded() const { return DbMode == QLatin1String(kEmbeddedMode); }

    // The database name the connection uses: the resolved path in embedded mode,
    // "server/port:path" otherwise.
    QString connectionName() const;

    // Parsing rules shared with the installer's reader of the same file.
    // Splits a server value at "/" (blanks also separate parts, a part in double quotes is
    // taken whole); empty parts between two "/" are kept.
    static QStringList splitServer(const QString &value);
    // The port rule: a non-empty port key wins over the port in the server value; anything
    // that is not an integer, or 0, becomes "3050".
    static QString normalisePort(const QString &fromServer, const QString &portKey);
    // A value beginning with "\" gets the program folder in front (the database path even
    // when it begins with "\\"), then "\" becomes "/".
    static QString resolvePath(const QString &programDir, const QString &value, bool prefixDoubleBackslash);

private:
    QString m_programDir;
    QString m_programId;
    bool m_makesTempDir = true;
};
