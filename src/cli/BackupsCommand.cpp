/*
 * Reads the program folder's settings and prints the names BackupCopies lists for them.
 */
#include "cli/BackupsCommand.h"

#include "cli/ProgramFolderOptions.h"
#include "app/AppData.h"
#include "service/BackupCopies.h"

int BackupsCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CliOptions opts({}, {});
    if (!ReadProgramFolderOptions(*this, args, {}, 0, 0, opts, err))
        return 2;
    AppData dm(opts.value(QStringLiteral("--dir")));
    // Must precede the reading of the settings, because RadurIni::read() creates the temp folder
    // by default.
    dm.config().setMakesTempDir(false); // a listing changes nothing in the program folder
    if (!ReadProgramConfig(dm, err))
        return 1;
    for (const QString &name : BackupCopies(dm).List())
        out << name << '\n';
    return 0;
}
