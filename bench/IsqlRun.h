#pragma once

// The floor of the benchmarks: how long isql-fb, the engine's own command-line client, needs
// for a script against a database file (its output thrown away). The caller's own connection
// must be closed while it runs: the embedded engine holds the file for one process.

#include <QByteArray>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

// Seconds isql-fb needs to run `script` (Windows-1251 text) on the database `path`.
inline double isqlSeconds(const QString &path, const QByteArray &script)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("script.sql"));
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write(script);
    f.close();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("isql-fb"),
            {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-ch"),
             QStringLiteral("WIN1251"), QStringLiteral("-i"), file, path});
    p.waitForFinished(-1);
    return t.nsecsElapsed() / 1e9;
}
