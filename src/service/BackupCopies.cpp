#include "service/BackupCopies.h"

#include "app/FolderRules.h"
#include "common/DateTimePattern.h"
#include "common/SafeFileCopy.h"
#include "service/ConnectionPause.h"
#include "service/CopyNames.h"
#include "service/DatabaseIdentity.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace
{

// Gives the file its time back: opening a copy with the engine (to check it) writes its header,
// and the list tells the copies apart by the time they were made.
void restoreTime(const QString &path, const QDateTime &time)
{
    if (!time.isValid() || QFileInfo(path).lastModified() == time)
        return;
    QFile f(path);
    if (f.open(QIODevice::ReadOnly))
        f.setFileTime(time, QFileDevice::FileModificationTime);
}

} // namespace

const QString BackupCopies::Extension = QStringLiteral(".fdb");

BackupCopies::BackupCopies(AppData &dm, ProgramDatasets *data) : m_dm(dm), m_data(data) {}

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
    return AppData::ProgramId + FormatDateTimePattern(m_dm.config().BackupName, now);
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
        r.reconnect.outcome = AppData::ConnectResult::Connected;
        return r;
    }
    ConnectionPause pause(m_dm, m_data);
    bool busy = false;
    r.error = copyOut(name, pause, busy);
    r.reconnect = pause.Resume();
    r.done = r.error.isEmpty();
    return r;
}

QString BackupCopies::copyOut(const QString &name, const ConnectionPause &pause, bool &busy) const
{
    const QString dbPath = pause.Config().GetDbPath();
    const SafeCopyResult copy = CopyFileLocked(dbPath, FileOf(name));
    busy = copy.status == SafeCopyResult::SourceBusy;
    if (busy)
        return DatabaseBusyMessage(pause.Config(), dbPath);
    if (!copy.ok())
        return copy.message.isEmpty() ? QStringLiteral("Не удалось скопировать ") + dbPath : copy.message;
    return QString();
}

QString BackupCopies::SafetyName(SafetyReason reason, const QDateTime &now) const
{
    const QString base = ProposedName(now) + (reason == SafetyReason::Restore ? QStringLiteral("_до_восстановления")
                                                                              : QStringLiteral("_до_удаления"));
    QString name = base;
    for (int n = 2; QFileInfo::exists(FileOf(name)); ++n)
        name = base + QLatin1Char('_') + QString::number(n);
    return name;
}

QString BackupCopies::prepareFolder() const
{
    const QString folder = Folder();
    switch (FolderRules::state(folder)) {
    case FolderRules::Refused:
        return FolderRules::refusedText() + QStringLiteral(": ") + folder;
    case FolderRules::Missing:
        if (!FolderRules::make(folder))
            return FolderRules::madeText(false) + QStringLiteral(": ") + folder;
        break;
    case FolderRules::Exists:
        break;
    }
    return QString();
}

BackupCopies::Outcome BackupCopies::CreateSafetyCopy(SafetyReason reason)
{
    Outcome r;
    r.reconnect.outcome = AppData::ConnectResult::Connected;
    r.error = prepareFolder();
    if (!r.error.isEmpty())
        return r;
    const QString name = SafetyName(reason);
    r = Create(name);
    if (r.done)
        r.safetyCopy = name + Extension;
    return r;
}

QString BackupCopies::SafetyFailedText(SafetyReason reason, const QString &error)
{
    return QStringLiteral("Резервная копия текущих данных НЕ создана, ") +
           (reason == SafetyReason::Restore ? QStringLiteral("восстановление не выполнено: ")
                                            : QStringLiteral("данные не удалены: ")) +
           error;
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
    r.reconnect.outcome = AppData::ConnectResult::Connected;
    const QString source = checkedFile(fileName, r.error);
    if (source.isEmpty())
        return r;
    const QString dbPath = m_dm.config().GetDbPath();

    ConnectionPause pause(m_dm, m_data);
    const QDateTime made = QFileInfo(source).lastModified();
    // The copy is opened on an attachment of its own, never together with the working file.
    const DatabaseIdentity identity = CheckDatabaseIdentity(m_dm, source);
    restoreTime(source, made);
    if (!identity.ok()) {
        r.error = identity.message;
        r.reconnect = pause.Resume();
        return r;
    }
    // The working data are kept as a backup copy of their own (the safety copy) before the copy
    // takes their place, and without it nothing is replaced. The restored file is written and
    // flushed first; the working file then gets the safety copy's name as a second name and the
    // restored file its own, which leaves the old data to the safety copy alone without copying
    // them (or, where the backup folder is on another file system, they are copied there).
    const QString safety = SafetyName(SafetyReason::Restore);
    SafeCopyOptions options;
    options.lockTarget = true;
    options.keepTargetMode = true;
    options.keepReplacedAs = FileOf(safety);
    const SafeCopyResult copy = CopyFileLocked(source, dbPath, options);
    r.reconnect = pause.Resume();
    r.done = copy.ok();
    if (r.done)
        r.safetyCopy = safety + Extension;
    if (copy.status == SafeCopyResult::SourceBusy)
        r.error = QStringLiteral("Резервная копия ") + fileName + QStringLiteral(" открыта другой программой");
    else if (copy.status == SafeCopyResult::TargetBusy)
        r.error = DatabaseBusyMessage(pause.Config(), dbPath);
    else if (copy.status == SafeCopyResult::KeepFailed)
        r.error = SafetyFailedText(SafetyReason::Restore, copy.message);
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
