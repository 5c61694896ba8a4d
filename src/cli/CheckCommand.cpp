#include "cli/CheckCommand.h"

#include "app/AppData.h"
#include "cli/CliOptions.h"
#include "cli/ProgramFolderOptions.h"

int CheckCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    CliOptions opts(args, {QStringLiteral("--dir")});
    if (!opts.error().isEmpty() || !opts.positional().isEmpty()) {
        err << (opts.error().isEmpty() ? QStringLiteral("Лишние аргументы") : opts.error()) << '\n'
            << "Использование: radur-cli check [--dir ПАПКА_ПРОГРАММЫ]\n";
        return 2;
    }
    AppData dm(opts.value(QStringLiteral("--dir")));
    // A check changes nothing: no temp folder, and none at all in a folder that is not there.
    if (!ProgramFolderFound(dm, err))
        return 1;
    dm.config().setMakesTempDir(false);
    const AppData::ConnectResult r = dm.ConnectDb();
    if (!r.ok()) {
        err << r.message << '\n';
        return 1;
    }
    out << "OK\n";
    return 0;
}
