#include "cli/CreateDbCommand.h"

#include "data/DatabaseCreator.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"

#include <QFileInfo>

int CreateDbCommand::run(const QStringList &args, QTextStream &out, QTextStream &err)
{
    if (args.size() != 1 || args.first().startsWith(QLatin1String("--"))) {
        err << "Использование: radur-cli create-db ПУТЬ\n";
        return 2;
    }
    const QString path = QFileInfo(args.first()).absoluteFilePath();
    try {
        FbConnection db;
        DatabaseCreator::createFile(db, path);
        db.close();
    } catch (const FbError &e) {
        err << e.text() << '\n';
        return 1;
    }
    out << "База данных создана: " << path << '\n';
    return 0;
}
