/*
 * Takes one scope word before the database is opened, hands the deletion to ClearDataSafely and
 * turns its outcome into printed lines and an exit status.
 */
#include "cli/ClearCommand.h"

#include "cli/ProgramFolderOptions.h"

bool ClearCommand::readArguments(const CliOptions &options, QString &error)
{
    error = PositionalCountError(options, 1, 1);
    if (error.isEmpty() && !ParseClearScope(options.positional().first(), m_scope))
        error = QStringLiteral("Укажите DOC (все документы) или ALL (документы и справочники)");
    return error.isEmpty();
}

int ClearCommand::work(QTextStream &out, QTextStream &err)
{
    const ClearOutcome r = ClearDataSafely(appData(), nullptr, m_scope);
    // Reported before the outcome is tested, so a run that fails after the copy was made still
    // names that copy.
    if (!r.safetyCopy.isEmpty())
        out << "Прежние данные сохранены в резервной копии " << r.safetyCopy << '\n';
    if (!r.done) {
        err << r.error << '\n';
        return 1;
    }
    for (const ClearedTable &t : r.tables)
        out << t.caption << " (" << t.table << "): " << t.rows << '\n';
    out << (m_scope == ClearScope::All ? "Все документы и справочники удалены" : "Все документы удалены") << '\n';
    return 0;
}
