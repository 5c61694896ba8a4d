/*
 * Carries the values of the settings card into the running program and its ini file.
 * ApplyConnectionSettings() builds the new configuration with ConfigWithValues(), tries it on the
 * main connection, writes the ini and only then replaces the configuration in memory. A refused
 * database or a failed write goes through restorePrevious, which reconnects with the copy of the
 * configuration taken at the start.
 */
#include "service/ConnectionSettings.h"

#include "app/FolderRules.h"
#include "data/ProgramDatasets.h"
#include "fbapi/FbConnection.h"
#include "common/IniFile.h"

#include <QDir>

ConnectionSettings ConnectionSettingsOf(const RadurIni &config)
{
    return {config.DbMode,    config.DbServer,   config.DbPort,   config.DbPath,
            config.BackupDir, config.ArchiveDir, config.BufferDir};
}

RadurIni ConfigWithValues(const RadurIni &base, const ConnectionSettings &values)
{
    RadurIni cfg = base;
    // Anything but the exact embedded value becomes an empty mode. This comes before the branch
    // because isEmbedded() is asked of cfg, which until here still has the mode of base.
    cfg.DbMode = values.DbMode == QLatin1String(RadurIni::kEmbeddedMode) ? values.DbMode : QString();
    if (cfg.isEmbedded()) {
        cfg.DbServer = QStringLiteral("127.0.0.1");
        cfg.DbPort = QStringLiteral("3050");
    } else {
        cfg.DbServer = values.DbServer.trimmed().isEmpty() ? QStringLiteral("127.0.0.1") : values.DbServer.trimmed();
        cfg.DbPort = RadurIni::normalisePort(QString(), values.DbPort.trimmed());
    }
    cfg.DbPath = values.DbPath.trimmed();
    cfg.BackupDir = values.BackupDir.trimmed();
    cfg.ArchiveDir = values.ArchiveDir.trimmed();
    cfg.BufferDir = values.BufferDir.trimmed();
    return cfg;
}

bool WriteProgramIni(const RadurIni &config, QString *error)
{
    IniFile ini(config.iniPath());
    // A missing file passes this check; only one that exists and could not be read stops the
    // write.
    if (ini.exists() && !ini.readError().isEmpty()) {
        // Writing would replace what could not be read; the file stays as it is.
        if (error)
            *error = ini.readError();
        return false;
    }
    const bool embedded = config.isEmbedded();
    ini.setValue(QStringLiteral("db"), QStringLiteral("mode"), config.DbMode);
    ini.setValue(QStringLiteral("db"), QStringLiteral("server"), embedded ? QString() : config.DbServer);
    ini.setValue(QStringLiteral("db"), QStringLiteral("port"), embedded ? QString() : config.DbPort);
    ini.setValue(QStringLiteral("db"), QStringLiteral("path"), config.DbPath);
    ini.setValue(QStringLiteral("backup"), QStringLiteral("dir"), config.BackupDir);
    ini.setValue(QStringLiteral("backup"), QStringLiteral("name"), config.BackupName);
    ini.setValue(QStringLiteral("archive"), QStringLiteral("dir"), config.ArchiveDir);
    ini.setValue(QStringLiteral("archive"), QStringLiteral("name"), config.ArchiveName);
    ini.setValue(QStringLiteral("buffer"), QStringLiteral("dir"), config.BufferDir);
    return ini.save(error);
}

QString StoredPathValue(const QString &programDir, const QString &chosen)
{
    const QString dir = QDir::cleanPath(QDir::fromNativeSeparators(programDir));
    const QString path = QDir::cleanPath(QDir::fromNativeSeparators(chosen));
    // A folder of the same name elsewhere ("/opt/radur2" beside "/opt/radur") is not below it;
    // file names differ in case on this system, so the comparison keeps the case.
    if (dir.isEmpty() || path == dir || !path.startsWith(dir + QLatin1Char('/')) || dir == QLatin1String("/"))
        return path;
    // dir ends without a separator here, so the rest keeps its leading one: "/opt/radur" with
    // "/opt/radur/db/a.fdb" leaves "/db/a.fdb", which is stored as "\db\a.fdb".
    QString rest = path.mid(dir.size());
    rest.replace(QLatin1Char('/'), QLatin1Char('\\'));
    return rest;
}

namespace
{

void reopenOffic(ProgramDatasets *data, AppData &dm)
{
    if (!data || !dm.Connected())
        return;
    // A failure here is logged and goes no further, so ApplyConnectionSettings() still returns the
    // outcome it had reached.
    try {
        data->qS_OFFIC.close();
        data->qS_OFFIC.open();
    } catch (const std::exception &e) {
        dm.VeskLog().addException(AppData::exceptionText(e));
    }
}

} // namespace

SettingsApplyResult ApplyConnectionSettings(AppData &dm, ProgramDatasets *data, const ConnectionSettings &values)
{
    SettingsApplyResult r;
    const RadurIni previous = dm.config();
    const bool wasOpen = dm.db().isOpen();
    const RadurIni next = ConfigWithValues(previous, values);
    // Checked before anything is closed, so this return needs no restorePrevious.
    if (const QString why = FolderRules::copyFoldersError(next); !why.isEmpty()) {
        r.outcome = SettingsApplyResult::FolderRefused;
        r.message = why;
        return r;
    }

    // The trial connection has to be closed first, whether or not it opened. When no connection
    // was open at the start, none is opened here either, and the settings attempt leaves the
    // program disconnected as it was.
    const auto restorePrevious = [&] {
        dm.Disconnect();
        if (wasOpen)
            dm.OpenDatabase(previous);
        reopenOffic(data, dm);
    };

    if (data)
        data->qS_OFFIC.close();
    dm.Disconnect();
    r.connect = dm.OpenDatabase(next);
    if (!r.connect.ok()) {
        r.outcome = SettingsApplyResult::Refused;
        r.message = r.connect.message;
        restorePrevious();
        return r;
    }

    QString error;
    if (!WriteProgramIni(next, &error)) {
        r.outcome = SettingsApplyResult::IniFailed;
        r.message = error; // the file and the reason
        restorePrevious();
        return r;
    }
    // Memory comes after the ini: a failed write has already returned, so the new values are not
    // taken over in memory while the file keeps the old ones.
    dm.config() = next;
    reopenOffic(data, dm);
    r.outcome = SettingsApplyResult::Applied;
    return r;
}
