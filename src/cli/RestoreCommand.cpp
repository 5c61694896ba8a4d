/*
 * Replaces the working database with a named backup copy. The arguments are checked first (status
 * 2 when wrong), then the settings are read and BackupCopies does the restoring; a failure of
 * either gives status 1.
 */
#include "cli/RestoreCommand.h"

#include "cli/ProgramFolderOptions.h"
#include "app/AppData.h"
#include "service/BackupCopies.h"

int RestoreCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CliOptions opts({}, {});
    if (!ReadProgramFolderOptions(*this, args, {}, 1, 1, opts, err))
        return 2;
    AppData dm(opts.value(QStringLiteral("--dir")));
    if (!ReadProgramConfig(dm, err))
        return 1;
    // The name as the list shows it, or without its ending.
    QString fileName = opts.positional().first();
    // "copy1" gets the ending added, while a name already ending in it, in capitals too, stays as
    // typed.
    if (!fileName.endsWith(BackupCopies::Extension, Qt::CaseInsensitive))
        fileName += BackupCopies::Extension;
    const BackupCopies::Outcome r = BackupCopies(dm).Restore(fileName);
    if (!r.done) {
        err << r.error << '\n';
        return 1;
    }
    out << "База данных восстановлена из резервной копии " << fileName << '\n'
        << "Прежние данные сохранены в резервной копии " << r.safetyCopy << '\n';
    return 0;
}
