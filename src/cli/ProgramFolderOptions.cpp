/*
 * Checks the command line and the program folder for commands that work on one. The reading
 * functions put their message on err and return false, so a caller has just an exit status left to
 * choose. ReadProgramConfig looks for the folder before it reads the settings.
 */
#include "cli/ProgramFolderOptions.h"

#include "app/AppData.h"
#include "cli/CliCommand.h"

#include <QDir>
#include <QFileInfo>

QString PositionalCountError(const CliOptions &opts, int min, int max)
{
    const QStringList &positional = opts.positional();
    if (positional.size() < min)
        return QStringLiteral("Не хватает аргументов");
    // mid(max) starts at the first surplus argument: with max 1, "a b c" is answered with "b c" at
    // the end of the message.
    if (positional.size() > max)
        return QStringLiteral("Лишние аргументы: ") + positional.mid(max).join(QLatin1Char(' '));
    return QString();
}

bool ReadProgramFolderOptions(const CliCommand &command, const QStringList &args, const QStringList &flags,
                              int minPositional, int maxPositional, CliOptions &opts, QTextStream &err)
{
    opts = CliOptions(args, {QStringLiteral("--dir")}, flags);
    QString error = opts.error();
    // The count is checked once the options have parsed without error, so one message comes out,
    // followed by the usage line.
    if (error.isEmpty())
        error = PositionalCountError(opts, minPositional, maxPositional);
    if (error.isEmpty())
        return true;
    err << error << '\n' << "Использование: radur-cli " << command.name() << ' ' << command.usage() << '\n';
    return false;
}

bool ProgramFolderFound(const AppData &dm, QTextStream &err)
{
    const QString folder = dm.config().programDir();
    if (QFileInfo(folder).isDir())
        return true;
    err << "Папка программы не найдена: " << QDir::toNativeSeparators(folder) << '\n';
    return false;
}

bool ReadProgramConfig(AppData &dm, QTextStream &err)
{
    if (!ProgramFolderFound(dm, err))
        return false;
    if (dm.config().read())
        return true;
    err << AppData::ProgramId << ".ini  не найден\n";
    return false;
}
