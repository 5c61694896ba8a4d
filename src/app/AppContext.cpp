#include "app/AppContext.h"

#include "app/AppData.h"
#include "app/FolderRules.h"

AppContext::AppContext(AppData &appData, ProgramDatasets &datasets, QObject *parent)
    : QObject(parent), m_appData(appData), m_dm(datasets)
{
}

void AppContext::SetWorkDate(const QDate &date)
{
    m_workDate = date;
    emit workDateChanged(date);
}

QVariant AppContext::PeriodStart()
{
    return m_period.start(m_appData);
}

QVariant AppContext::PeriodEnd()
{
    return m_period.end(m_appData);
}

void AppContext::SetPeriodStart(const QVariant &date)
{
    m_period.setStart(date);
}

void AppContext::SetPeriodEnd(const QVariant &date)
{
    m_period.setEnd(date);
}

bool AppContext::CheckBackupFolder()
{
    return CheckFolder(m_appData.config().GetBackupDir(), true);
}

bool AppContext::CheckArchiveFolder()
{
    return CheckFolder(m_appData.config().GetArchiveDir(), false);
}

bool AppContext::CheckFolder(const QString &folder, bool backup)
{
    // The message lines do not wrap: a long text puts its advice on a line of its own.
    const auto refuse = [&](const QString &text) {
        const qsizetype cut = text.lastIndexOf(QStringLiteral(". "));
        const QString first = cut < 0 ? QString() : text.left(cut + 1);
        const QString second = cut < 0 ? text : text.mid(cut + 2);
        if (m_folderDialogs.refuse)
            m_folderDialogs.refuse(backup, first, second);
        return false;
    };
    const FolderRules::State state = FolderRules::state(folder);
    if (state == FolderRules::Refused)
        return refuse(FolderRules::refusedText());
    // A copy folder set by hand to the data or program folder would list the working database
    // as a copy (and delete it with one): neither window opens on such a folder.
    const QString overlap =
        FolderRules::copyFolderError(backup ? FolderRules::BackupFolder : FolderRules::ArchiveFolder, folder,
                                     FolderRules::keptFolders(m_appData.config()));
    if (!overlap.isEmpty())
        return refuse(overlap);
    if (state == FolderRules::Exists)
        return true;
    if (!m_folderDialogs.askMake ||
        !m_folderDialogs.askMake(FolderRules::missingText(folder), FolderRules::createQuestion(backup)))
        return false;
    const bool made = FolderRules::make(folder);
    if (m_folderDialogs.tell)
        m_folderDialogs.tell(FolderRules::madeText(made));
    return made;
}
