/*
 * Loads an installed program's settings and derives from them the full paths, the version query
 * and whether the database is on this computer. read() fills the fields, replacing empty values
 * with defaults; the path methods combine them with the folder it was given, so it has to run
 * first.
 */
#include "setup/ProgIni.h"

#include "app/VeskConfig.h"
#include "framework/IniFile.h"
#include "setup/FamilyTable.h"

#include <QFileInfo>

#include <stdexcept>

TProgIni::TProgIni(const QString &id) : programId(id.toLower()), m_member(FamilyTable::find(id))
{
    // Throwing here lets the other methods use m_member without a null check.
    if (!m_member)
        throw std::invalid_argument("unknown program id");
    dbPath = QStringLiteral("\\data\\") + programId + QStringLiteral(".fdb");
}

bool TProgIni::read(const QString &dir)
{
    // settingsFile() is built from folder and baseName, so both are set before it is asked:
    // <id>.ini is tried first, then config.ini.
    folder = dir;
    baseName = programId;
    if (!QFileInfo::exists(settingsFile())) {
        baseName = QStringLiteral("config");
        if (!QFileInfo::exists(settingsFile()))
            return false;
    }
    const IniFile ini(settingsFile());
    const QString db = QStringLiteral("db");

    mode = ini.value(db, QStringLiteral("mode"));
    // Other modes are normalised: here anything but "fbclient" becomes "fbembed", below anything
    // but the embedded mode becomes empty.
    if (m_member->embeddedByDefault) {
        if (mode != QLatin1String("fbclient"))
            mode = QStringLiteral("fbembed");
    } else if (mode != QLatin1String(VeskConfig::kEmbeddedMode)) {
        mode.clear();
    }

    const QStringList parts = VeskConfig::splitServer(ini.value(db, QStringLiteral("server")));
    server = parts.value(0);
    if (server.isEmpty())
        server = QStringLiteral("127.0.0.1");
    port = VeskConfig::normalisePort(parts.value(1), ini.value(db, QStringLiteral("port")));

    auto valueOr = [&](const char *section, const char *key, const QString &fallback) {
        const QString v = ini.value(QLatin1String(section), QLatin1String(key));
        return v.isEmpty() ? fallback : v;
    };
    dbPath = valueOr("db", "path", QStringLiteral("\\data\\") + programId + QStringLiteral(".fdb"));
    backupDir = valueOr("backup", "dir", QStringLiteral("\\backup"));
    backupName = valueOr("backup", "name", QStringLiteral("yyyymmddhh"));
    archiveDir = valueOr("archive", "dir", QStringLiteral("\\archive"));
    archiveName = valueOr("archive", "name", QStringLiteral("yyyymmdd"));
    return true;
}

QString TProgIni::settingsFile() const
{
    return folder + QLatin1Char('/') + baseName + QStringLiteral(".ini");
}

QString TProgIni::resolvedDbPath() const
{
    return VeskConfig::resolvePath(folder, dbPath, true);
}

QString TProgIni::resolvedBackupDir() const
{
    return VeskConfig::resolvePath(folder, backupDir, false);
}

QString TProgIni::resolvedArchiveDir() const
{
    return VeskConfig::resolvePath(folder, archiveDir, false);
}

// Embedded mode is local whatever the server says; otherwise the server is compared as text, so
// this computer's own name counts as remote.
bool TProgIni::localDatabase() const
{
    return mode == QLatin1String("fbembed") || server == QLatin1String("127.0.0.1") ||
           server == QLatin1String("localhost");
}

QString TProgIni::versionQuery() const
{
    return olderGeneration() ? m_member->olderVersionQuery : m_member->versionQuery();
}
