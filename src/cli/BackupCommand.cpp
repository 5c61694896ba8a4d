/*
 * Makes one backup copy in a fixed order: arguments, settings, folder, name, copy. Each step ends
 * the run with a message if it fails, so Create() is reached only with a usable folder and a
 * permitted name. Status 2 means wrong arguments, 1 a failure later on, 0 a finished copy.
 */
#include "cli/BackupCommand.h"

#include "cli/ProgramFolderOptions.h"
#include "app/FolderRules.h"
#include "app/AppData.h"
#include "service/BackupCopies.h"

int BackupCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CliOptions opts({}, {});
    if (!ReadProgramFolderOptions(*this, args, {QStringLiteral("--force")}, 0, 1, opts, err))
        return 2;
    AppData dm(opts.value(QStringLiteral("--dir")));
    if (!ReadProgramConfig(dm, err))
        return 1;
    BackupCopies copies(dm);
    const QString folder = copies.Folder();
    switch (FolderRules::state(folder)) {
    case FolderRules::Refused:
        err << FolderRules::refusedText() << ": " << folder << '\n';
        return 1;
    case FolderRules::Missing:
        if (!FolderRules::make(folder)) {
            err << FolderRules::madeText(false) << ": " << folder << '\n';
            return 1;
        }
        break;
    case FolderRules::Exists:
        break;
    }

    const QString name = opts.positional().isEmpty() ? copies.ProposedName() : opts.positional().first();
    // Asked before Create(), so without --force an existing copy is left untouched, whether its
    // name was given or proposed.
    if (copies.Exists(name) && !opts.has(QStringLiteral("--force"))) {
        err << "Резервная копия " << name << BackupCopies::Extension
            << " уже существует; заменить её: radur-cli backup " << name << " --force\n";
        return 1;
    }
    const BackupCopies::Outcome r = copies.Create(name);
    if (!r.done) {
        err << r.error << '\n' << "Резервная копия данных НЕ создана\n";
        return 1;
    }
    out << "Резервная копия данных создана: " << name << BackupCopies::Extension << '\n';
    return 0;
}
