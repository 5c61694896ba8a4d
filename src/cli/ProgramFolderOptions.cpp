#include "cli/ProgramFolderOptions.h"

#include "app/AppData.h"
#include "cli/CliCommand.h"

#include <QDir>
#include <QFileInfo>

bool ReadProgramFolderOptions(const CliCommand &command, const QStringList &args, const QStringList &flags,
                              int minPositional, int maxPositional, CliOptions &opts, QTextStream &err)
{
    opts = CliOptions(args, {QStringLiteral("--dir")}, flags);
    QString error = opts.error();
    if (error.isEmpty() && opts.positional().size() < minPositional)
        error = QStringLiteral("Не хватает аргументов");
    if (error.isEmpty() && opts.positional().size() > maxPositional)
        error = QStringLiteral("Лишние аргументы: ") + opts.positional().mid(maxPositional).join(QLatin1Char(' '));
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
