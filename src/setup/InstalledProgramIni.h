#pragma once

// How the installer reads the settings of an installed program of the family: its <id>.ini, or
// the config.ini of the older generation (capitalised names, read the same way since names are
// compared without regard to case), with the installer's defaults, the mode rule of the id and
// the port rule of the program itself; and which statement identifies its database.

#include <QString>

struct FamilyMember;

class InstalledProgramIni
{
public:
    // id: the program id of setup.ini; must be one of the family.
    explicit InstalledProgramIni(const QString &programId);

    // Reads <folder>/<id>.ini, else <folder>/config.ini. False when neither exists: the folder
    // and the base name are then taken, the other fields keep their previous values.
    bool read(const QString &folder);

    QString folder;
    QString programId;
    QString baseName; // the id, or "config"
    QString mode;     // "fbembed", "fbclient" or empty (client/server)
    QString server = QStringLiteral("127.0.0.1");
    QString port = QStringLiteral("3050");
    QString dbPath;
    QString backupDir = QStringLiteral("\\backup");
    QString backupName = QStringLiteral("yyyymmddhh");
    QString archiveDir = QStringLiteral("\\archive");
    QString archiveName = QStringLiteral("yyyymmdd");

    QString settingsFile() const; // <folder>/<base name>.ini
    QString resolvedDbPath() const;
    QString resolvedBackupDir() const;
    QString resolvedArchiveDir() const;
    bool olderGeneration() const { return baseName == QLatin1String("config"); }
    bool localDatabase() const;
    // The statement that identifies the installed database for this generation; empty when the
    // id has none (an older-generation tovik, morka or kelsa).
    QString versionQuery() const;
    const FamilyMember &member() const { return *m_member; }

private:
    const FamilyMember *m_member;
};
