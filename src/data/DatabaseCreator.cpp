#include "data/DatabaseCreator.h"

#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "fbapi/ScriptRunner.h"
#include "ground/CodePages.h"
#include "common/PlatformFiles.h"

#include <QFile>
#include <QFileInfo>

namespace DatabaseCreator
{

QStringList scriptPaths()
{
    return {QStringLiteral(":/database/create.sql"), QStringLiteral(":/database/codes.sql")};
}

namespace
{

// The scripts are ASCII (create.sql) or Windows-1251 (the code lists).
QString readScript(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw FbError(QStringLiteral("Не найден сценарий создания базы данных: %1").arg(path));
    return CodePages::FromWindows1251(f.readAll());
}

// Runs the scripts on the database `params` names, one after the other, stopping at the first
// failing statement. Returns the empty text on success, otherwise the engine's message with the
// beginning of the statement that failed.
QString runScripts(const FbConnectParams &params, const QStringList &paths)
{
    ScriptRunner runner;
    QString firstError;
    ScriptRunner::Callbacks cb;
    cb.error = [&firstError](const QString &statement, const FbError &e) {
        if (firstError.isEmpty())
            firstError = e.text() + QStringLiteral("\n") + statement.left(200);
    };
    QString lastLog; // the runner reports a failed attachment only through its log
    cb.log = [&lastLog](const QString &text) { lastLog = text; };
    runner.setCallbacks(cb);
    bool ok = runner.connect(params);
    if (!ok)
        firstError = lastLog;
    for (const QString &path : paths) {
        if (!ok)
            break;
        ok = runner.execScriptText(readScript(path));
    }
    runner.disconnect();
    if (ok)
        return QString();
    return firstError.isEmpty() ? QStringLiteral("ошибка выполнения сценария") : firstError;
}

} // namespace

void create(FbConnection &db, const FbConnectParams &params)
{
    const bool localFile = params.embedded;
    if (localFile && QFileInfo::exists(params.database))
        throw FbError(QStringLiteral("Файл уже существует: %1").arg(params.database));

    // Whatever fails from here on (a disk that fills while the engine writes the new file, a
    // script), nothing of the new database stays behind: a second attempt must not be refused
    // as an existing file, nor find a half-made database.
    const auto removeWhatWasMade = [&] {
        db.close();
        if (localFile)
            QFile::remove(params.database);
    };
    QString error;
    try {
        db.create(params, 8192);
        // The engine gives a new database file a fixed mode (0660); it is the user's file and
        // follows the user's umask like any other.
        if (localFile)
            PlatformFiles::ApplyCreationMask(params.database);
        db.close();
        error = runScripts(params, scriptPaths());
        if (error.isEmpty())
            db.open(params);
    } catch (const FbError &e) {
        error = e.text();
    } catch (...) {
        removeWhatWasMade();
        throw;
    }
    if (!error.isEmpty()) {
        removeWhatWasMade();
        throw FbError(QStringLiteral("Не удалось создать базу данных %1:\n%2").arg(params.database, error));
    }
}

QString demoScriptPath()
{
    return QStringLiteral(":/database/demo.sql");
}

void loadDemo(const FbConnectParams &params)
{
    const QString error = runScripts(params, {demoScriptPath()});
    if (!error.isEmpty())
        throw FbError(
            QStringLiteral("Не удалось загрузить демонстрационные данные в %1:\n%2").arg(params.database, error));
}

void createFile(FbConnection &db, const QString &path)
{
    FbConnectParams p;
    p.database = path;
    p.embedded = true;
    create(db, p);
}

bool createFileWithDemo(const QString &path, bool demo, QString &error)
{
    bool created = false;
    try {
        FbConnection db;
        createFile(db, path);
        created = true;
        const FbConnectParams params = db.params();
        db.close();
        if (demo)
            loadDemo(params);
    } catch (const FbError &e) {
        if (created)
            QFile::remove(path);
        error = e.text();
        return false;
    }
    return true;
}

} // namespace DatabaseCreator
