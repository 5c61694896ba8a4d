#include "cli/CreateDbCommand.h"

#include "cli/CliOptions.h"
#include "data/DatabaseCreator.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"

#include <QFile>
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
    const QString path = QFileInfo(options.positional().first()).absoluteFilePath();
    const bool demo = options.has(QStringLiteral("--demo"));
    bool created = false;
    try {
        FbConnection db;
        DatabaseCreator::createFile(db, path);
        created = true;
        const FbConnectParams params = db.params();
        db.close();
        if (demo)
            DatabaseCreator::loadDemo(params);
    } catch (const FbError &e) {
        // a database that was asked for with demo data and did not get it is removed again,
        // so that a second attempt is not refused as an existing file
        if (created)
            QFile::remove(path);
        err << e.text() << '\n';
        return 1;
    }
    out << "База данных создана: " << path << '\n';
    if (demo)
        out << "Загружены демонстрационные данные\n";
    return 0;
}
