/*
 * Creates a database file at the one path given, with status 2 for wrong arguments and 1 when the
 * creation itself fails; no open program database is involved, so it derives from CliCommand
 * directly.
 */
#include "cli/CreateDbCommand.h"

#include "cli/CliOptions.h"
#include "data/DatabaseCreator.h"

#include <QFileInfo>

int CreateDbCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    const CliOptions options(args, {}, {QStringLiteral("--demo")});
    if (!options.error().isEmpty() || options.positional().size() != 1) {
        if (!options.error().isEmpty())
            err << options.error() << '\n';
        err << "Использование: radur-cli create-db [--demo] ПУТЬ\n";
        return 2;
    }
    // Made absolute so that the closing message names the full location even for a relative
    // argument.
    const QString path = QFileInfo(options.positional().first()).absoluteFilePath();
    const bool demo = options.has(QStringLiteral("--demo"));
    if (QString error; !DatabaseCreator::createFileWithDemo(path, demo, error)) {
        err << error << '\n';
        return 1;
    }
    out << "База данных создана: " << path << '\n';
    if (demo)
        out << "Загружены демонстрационные данные\n";
    return 0;
}
