#pragma once

// What differs between the programs of the family that setup installs and updates: the folders
// an installation copies, the table and column that identify an installed database, the version
// dates at which a member changed its layout, and the few extras of single members. One table;
// the installer's steps read it instead of asking for ids.

#include <QDate>
#include <QString>
#include <QStringList>

struct FamilyMember {
    QString id;                     // "radur"
    QStringList folders;            // copied at installation, in this order
    QString settingsTable;          // "S_OFFIC"
    QString markColumn;             // "PROGR"
    QDate rootClientBelow;          // installed versions before it keep the client library in their root
    QDate configIniBelow;           // installed versions before it keep their settings in config.ini
    QString olderVersionQuery;      // identifies an installation of the older generation; empty: none
    bool adminPwd = false;          // empty admin.pwd files beside the database (update)
    bool extraIniSections = false;  // ini sections e-otch and sprav in the archive copy
    bool embeddedByDefault = false; // mode normalisation: anything but "fbclient" is embedded

    // "select PROGR, VER from S_OFFIC"
    QString versionQuery() const;
    // "update s_offic set uver = ver, daut = current_date, dins = null"
    QString markInstalledStatement() const;
};

namespace FamilyTable
{
// The member with that id (compared without regard to case); null when the id is unknown.
const FamilyMember *find(const QString &id);
// Every id of the family, in the table's order.
QStringList ids();
} // namespace FamilyTable
