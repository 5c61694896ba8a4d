/*
 * Reads the ini file of an installed program and fills in defaults, so that the installer can ask
 * for paths, mode and the identifying query. The constructor binds the object to its row in the
 * family table. read() then chooses between the two file names, and that choice also decides the
 * generation that versionQuery() goes by, so read() has to come first.
 */
#include "setup/InstalledProgramIni.h"

#include "app/RadurIni.h"
#include "common/IniFile.h"
#include "setup/FamilyTable.h"

#include <QFileInfo>

#include <stdexcept>

InstalledProgramIni::InstalledProgramIni(const QString &id) : programId(id.toLower()), m_member(FamilyTable::find(id))
{
    // Past this check m_member is never null, which is why the other methods use it without
    // testing.
    if (!m_member)
        throw std::invalid_argument("unknown program id");
    dbPath = QStringLiteral("\\data\\") + programId + QStringLiteral(".fdb");
}

bool InstalledProgramIni::read(const QString &dir)
{
    folder = dir;
    // settingsFile() is built from folder and baseName, so both must be set before each existence
    // test. When neither file exists baseName stays "config", and olderGeneration() is then true
    // although nothing was read.
    baseName = programId;
    if (!QFileInfo::exists(settingsFile())) {
        baseName = QStringLiteral("config");
        if (!QFileInfo::exists(settingsFile()))
            return false;
    }
    const IniFile ini(settingsFile());
    const QString db = QStringLiteral("db");

    mode = ini.value(db, QStringLiteral("mode"));
    // With embeddedByDefault an empty or unknown mode becomes "fbembed"; for the other members,
    // anything but the embedded mode is cleared, which stands for client/server.
    if (m_member->embeddedByDefault) {
        if (mode != QLatin1String("fbclient"))
            mode = QStringLiteral("fbembed");
    } else if (mode != QLatin1String(RadurIni::kEmbeddedMode)) {
        mode.clear();
    }

    const QStringList parts = RadurIni::splitServer(ini.value(db, QStringLiteral("server")));
    server = parts.value(0);
    if (server.isEmpty())
        server = QStringLiteral("127.0.0.1");
    // value(1) yields an empty string when the server entry has no second part, so no length check
    // is needed.
    port = RadurIni::normalisePort(parts.value(1), ini.value(db, QStringLiteral("port")));

    // A missing key and an empty one are treated alike: both take the default, not the value of an
    // earlier read().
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

QString InstalledProgramIni::settingsFile() const
{
    return folder + QLatin1Char('/') + baseName + QStringLiteral(".ini");
}

QString InstalledProgramIni::resolvedDbPath() const
{
    return RadurIni::resolvePath(folder, dbPath, true);
}

QString InstalledProgramIni::resolvedBackupDir() const
{
    return RadurIni::resolvePath(folder, backupDir, false);
}

QString InstalledProgramIni::resolvedArchiveDir() const
{
    return RadurIni::resolvePath(folder, archiveDir, false);
}

bool InstalledProgramIni::localDatabase() const
{
    // Embedded mode counts as local whatever server is named.
    return mode == QLatin1String("fbembed") || server == QLatin1String("127.0.0.1") ||
           server == QLatin1String("localhost");
}

QString InstalledProgramIni::versionQuery() const
{
    return olderGeneration() ? m_member->olderVersionQuery : m_member->versionQuery();
}
