#include "service/BackupCopies.h"

#include "framework/DateTimePattern.h"
#include "framework/SafeFileCopy.h"
#include "service/ConnectionPause.h"
#include "service/CopyNames.h"
#include "service/DatabaseIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

const QString BackupCopies::Extension = QStringLiteral(".fdb");

BackupCopies::BackupCopies(Tvesk_dm &dm, TDm *data) : m_dm(dm), m_data(data) {}

QString BackupCopies::Folder() const
{
    return m_dm.config().GetBackupDir();
}

QStringList BackupCopies::List() const
{
    QDir dir(Folder());
    dir.setNameFilters({QStringLiteral("*") + Extension});
    // Hidden files are left out (and with them the temporary files of a copy being written).
    dir.setFilter(QDir::Files);
    QStringList names;
    const QFileInfoList entries = dir.entryInfoList();
    for (const QFileInfo &entry : entries) {
        if (entry.isFile())
            names << entry.fileName();
    }
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString BackupCopies::ProposedName(const QDateTime &now) const
{
    return Tvesk_dm::ProgramId + FormatDateTimePattern(m_dm.config().BackupName, now);
}

QString BackupCopies::FileOf(const QString &name) const
{
    return Folder() + QLatin1Char('/') + name + Extension;
}

bool BackupCopies::Exists(const QString &name) const
{
    return CopyNameError(name).isEmpty() && QFileInfo::exists(FileOf(name));
}

BackupCopies::Outcome BackupCopies::Create(const QString &name)
{
    Outcome r;
    if (const QString wrong = CopyNameError(name); !wrong.isEmpty()) {
        r.error = wrong;
        r.reconnect.outcome = Tvesk_dm::ConnectResult::Connected;
        return r;
    }
    const QString dbPath = m_dm.config().GetDbPath();
    const QString target = FileOf(name);

    ConnectionPause pause(m_dm, m_data);
    const SafeCopyResult copy = CopyFileLocked(dbPath, target);
    r.reconnect = pause.Resume();
    r.done = copy.ok();
    if (copy.status == SafeCopyResult::SourceBusy)
        r.error = DatabaseBusyMessage(pause.Config(), dbPath);
    else if (!copy.ok())
        r.error = copy.message;
    return r;
}

QString BackupCopies::checkedFile(const QString &fileName, QString &error) const
{
    if (const QString wrong = CopyNameError(fileName); !wrong.isEmpty()) {
        error = wrong;
        return QString();
    }
    const QString path = Folder() + QLatin1Char('/') + fileName;
    if (!QFileInfo(path).isFile()) {
        error = QStringLiteral("Резервная копия ") + fileName + QStringLiteral(" не найдена");
        return QString();
    }
    return path;
}

BackupCopies::Outcome BackupCopies::Restore(const QString &fileName)
{
    Outcome r;
    r.reconnect.outcome = Tvesk_dm::ConnectResult::Connected;
    const QString source = checkedFile(fileName, r.error);
    if (source.isEmpty())
        return r;
    const QString dbPath = m_dm.config().GetDbPath();

    ConnectionPause pause(m_dm, m_data);
    // The copy is opened on an attachment of its own, never together with the working file.
    const DatabaseIdentity identity = CheckDatabaseIdentity(m_dm, source);
    if (!identity.ok()) {
        r.error = identity.message;
        r.reconnect = pause.Resume();
        return r;
    }
    SafeCopyOptions options;
    options.lockTarget = true;
    options.keepTargetMode = true;
    const SafeCopyResult copy = CopyFileLocked(source, dbPath, options);
    r.reconnect = pause.Resume();
    r.done = copy.ok();
    if (copy.status == SafeCopyResult::SourceBusy)
        r.error = QStringLiteral("Резервная копия ") + fileName + QStringLiteral(" открыта другой программой");
    else if (copy.status == SafeCopyResult::TargetBusy)
        r.error = DatabaseBusyMessage(pause.Config(), dbPath);
    else if (!copy.ok())
        r.error = copy.message;
    return r;
}

bool BackupCopies::Remove(const QString &fileName)
{
    QString error;
    const QString path = checkedFile(fileName, error);
    return !path.isEmpty() && QFile::remove(path);
}
