/*
 * Chooses the update scripts newer than the installed version and runs them in order against one
 * database file. run() takes the names from select(), has readScript() turn each file into uniform
 * text, and executes it through a runner made for that script alone. Errors reach run() through
 * callbacks, which write them to the log and count them. The first script that cannot be read,
 * connected or run without error ends the sequence with false; nothing here undoes the scripts
 * before it.
 */
#include "setup/UpdateScripts.h"

#include "fbapi/FbError.h"
#include "fbapi/ScriptRunner.h"
#include "ground/CodePages.h"
#include "common/FileRoutines.h"
#include "ground/SystemErrorText.h"
#include "setup/SetupContext.h"

#include <QFile>

#include <algorithm>
#include <cerrno>

QStringList UpdateScripts::select(const QString &scriptDir, const QString &installedVersion)
{
    QStringList names;
    FileRoutines::ListFiles(FileRoutines::AddTrailingSeparator(scriptDir) + QStringLiteral("*.sql"), names);
    std::sort(names.begin(), names.end(),
              [](const QString &a, const QString &b) { return QString::compare(a, b, Qt::CaseInsensitive) < 0; });
    QStringList applying;
    for (const QString &name : std::as_const(names)) {
        // Text comparison orders yyyymmdd values as dates. With "20240115" installed, 20240115.sql
        // is left out and 20240116_a.sql applies. An empty version is less than any name, so it
        // selects every script.
        if (installedVersion < name.left(8))
            applying << name;
    }
    return applying;
}

namespace
{

// The script as the runner gets it: "RECONNECT;" in front, every line ended by CR LF.
bool readScript(const QString &path, QString &text, QString &error)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // Taken at once, because building the message could change errno.
        const int reason = errno;
        error = QStringLiteral("Невозможно прочитать файл ") + path + QStringLiteral(": ") + fileErrorText(f, reason);
        return false;
    }
    // Accepts LF and CR LF endings alike. "A;\r\nB;\n" splits into "A;\r", "B;" and an empty last
    // piece; that piece is dropped, the CR cut, and the result is "RECONNECT;\r\nA;\r\nB;\r\n".
    QStringList lines = CodePages::FromWindows1251(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    for (QString &line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    lines.prepend(QStringLiteral("RECONNECT;"));
    text = lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
    return true;
}

} // namespace

bool UpdateScripts::run(const QString &scriptDir, const QString &dbPath, const QString &installedVersion,
                        const QString &password, ProgressLog &log)
{
    const QString folder = FileRoutines::AddTrailingSeparator(scriptDir);
    for (const QString &name : select(scriptDir, installedVersion)) {
        QString script, readError;
        if (!readScript(folder + name, script, readError)) {
            log.add(QString());
            log.step(readError);
            return false;
        }
        int errors = 0;
        ScriptRunner runner;
        ScriptRunner::Callbacks cb;
        cb.log = [&](const QString &text) {
            log.add(QString());
            log.step(text);
        };
        cb.error = [&](const QString &statement, const FbError &e) {
            ++errors;
            log.add(QString());
            log.step(name + QStringLiteral(": ") + e.text());
            log.add(QString());
            // Whitespace is collapsed so the statement stays on one log line, and its length is
            // limited to 200 characters.
            log.step(statement.simplified().left(200));
        };
        runner.setCallbacks(cb);
        FbConnectParams params;
        params.database = dbPath;
        params.embedded = true;
        params.password = password;
        params.charset = QStringLiteral("WIN1251");
        if (!runner.connect(params)) {
            log.add(QString());
            log.step(QStringLiteral("Невозможно открыть базу данных ") + dbPath);
            return false;
        }
        runner.execScriptText(script);
        runner.disconnect();
        // Either count fails the run, so a later script never meets a database in which an earlier
        // one had errors.
        if (errors != 0 || runner.errorCount() != 0)
            return false;
    }
    return true;
}
