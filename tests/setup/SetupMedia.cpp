/*
 * Lays out a small installation medium on disk for the setup tests and gives them helpers to
 * change, read and compare the databases installed from it. The constructor fills the folders from
 * the source tree, and context() turns them into the settings a setup run takes.
 * makeOlderInstallation joins the pieces: it installs from the medium, loads the demo rows and
 * then runs a script over them. Failed writes, scripts and installs throw std::runtime_error, so a
 * test stops at the step that broke.
 */
#include "SetupMedia.h"

#include "data/DatabaseCreator.h"
#include "fbapi/FbConnection.h"
#include "fbapi/ScriptRunner.h"
#include "ground/CodePages.h"
#include "common/FileRoutines.h"
#include "setup/SetupContext.h"
#include "setup/SetupIni.h"
#include "setup/SetupRuns.h"
#include "support/ProgramFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

// Replaces an existing file and throws on a short write. QFile creates no folders, so the parent
// must exist.
void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write " + path.toStdString());
}

} // namespace

// The path is fixed when the tests are built; the macro must be a string literal for
// QStringLiteral to accept it.
QString SetupTestUtil::sourceDir()
{
    return QStringLiteral(RADUR_SOURCE_DIR);
}

SetupMedia::SetupMedia()
{
    const QString src = SetupTestUtil::sourceDir();
    QFile::copy(src + QStringLiteral("/src/setup/media/setup.ini"), m_dir.filePath(QStringLiteral("setup.ini")));
    // The folders come first, because the copies and writeFile below need them in place.
    QDir d(tree());
    for (const char *folder : {"archive", "backup", "buffer", "data", "reports", "temp", "update"})
        d.mkpath(QLatin1String(folder));
    // A stand-in program: the runs copy it like any program file.
    writeFile(d.filePath(QStringLiteral("radur")), "#!/bin/sh\necho radur 05.10.2015\n");
    // A newly written file has no execute right, so it is added here for the program.
    QFile::setPermissions(d.filePath(QStringLiteral("radur")),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadUser | QFile::ExeUser);
    QFile::copy(src + QStringLiteral("/src/setup/media/radur.ini"), d.filePath(QStringLiteral("radur.ini")));
    FileRoutines::CopyTree(src + QStringLiteral("/reports/"), d.filePath(QStringLiteral("reports")), false);
    FileRoutines::CopyTree(src + QStringLiteral("/database/update/"), d.filePath(QStringLiteral("update")), false);
    const ProgramFolder fresh;
    QFile::copy(fresh.dbPath(), d.filePath(QStringLiteral("data/radur.fdb")));
    // QFile::copy carries over the rights of its source, so reading and writing by the owner are
    // set explicitly.
    QFile::setPermissions(d.filePath(QStringLiteral("data/radur.fdb")), QFile::ReadOwner | QFile::WriteOwner);
    QDir(m_dir.path()).mkpath(QStringLiteral("fb"));
    writeFile(m_dir.filePath(QStringLiteral("fb/README")), "the engine of the media\n");
}

// Reads the ini again on each call. The desktop folder is set after FromIni so that it replaces
// whatever that chose.
SetupContext SetupMedia::context() const
{
    const SetupIni ini(path());
    SetupContext c = SetupContext::FromIni(path(), ini);
    c.desktopDir = desktop();
    return c;
}

// Scripts are stored in Windows-1251, the encoding runScriptFile also decodes. A script of the
// same name is overwritten.
void SetupMedia::addScript(const QString &name, const QString &text) const
{
    writeFile(tree() + QStringLiteral("/update/") + name, CodePages::ToWindows1251(text));
}

// SHA-256 in hex. An unreadable file gives an empty array, whereas an empty file still gives 64
// characters.
QByteArray SetupTestUtil::fileHash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result().toHex();
}

// Runs the script over an embedded connection and collects the statements that failed, so the
// exception can quote them.
void SetupTestUtil::runScriptFile(const QString &database, const QString &scriptFile)
{
    QFile f(scriptFile);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + scriptFile.toStdString());
    ScriptRunner runner;
    QStringList errors;
    ScriptRunner::Callbacks cb;
    cb.error = [&](const QString &statement, const FbError &) { errors << statement; };
    runner.setCallbacks(cb);
    FbConnectParams p;
    p.database = database;
    p.embedded = true;
    if (!runner.connect(p) || !runner.execScriptText(CodePages::FromWindows1251(f.readAll())))
        throw std::runtime_error("script failed: " + errors.join(QStringLiteral(" | ")).toStdString());
    runner.disconnect();
}

void SetupTestUtil::loadDemo(const QString &database)
{
    FbConnectParams p;
    p.database = database;
    p.embedded = true;
    DatabaseCreator::loadDemo(p);
}

// Feeds the SQL through standard input and returns the output followed by the error text, so a
// failed statement shows up in the result.
QString SetupTestUtil::isql(const QString &database, const QString &sql)
{
    QProcess p;
    p.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
                                        QStringLiteral("-user"), QStringLiteral("SYSDBA"), database});
    p.waitForStarted();
    p.write(sql.toUtf8() + "\n");
    // The end of input makes isql quit; without it the wait below would run its full 60 seconds.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    return QString::fromUtf8(p.readAllStandardOutput()) + QString::fromUtf8(p.readAllStandardError());
}

// One line per table with its name, row count and hash, so a difference between two digests shows
// which table changed.
QString SetupTestUtil::documentsDigest(const QString &database)
{
    QString digest;
    for (const char *table : {"RADUR", "BANKB", "S_KLIEN", "S_SCHET", "S_NAZNA", "S_KBK", "S_OKATO"}) {
        const QString name = QLatin1String(table);
        const QString count = isql(database, QStringLiteral("select count(*) from ") + name + QLatin1Char(';'));
        // Ordering by NMR keeps the hash independent of how the rows are stored.
        const QString rows = isql(database, QStringLiteral("select * from ") + name + QStringLiteral(" order by NMR;"));
        // The count is the last word of the isql output: a heading, a rule and 60 give "60".
        digest += name + QLatin1Char(' ') + count.simplified().section(QLatin1Char(' '), -1) + QLatin1Char(' ') +
                  QString::fromLatin1(QCryptographicHash::hash(rows.toUtf8(), QCryptographicHash::Sha256).toHex()) +
                  QLatin1Char('\n');
    }
    return digest;
}

// The order matters: the database exists only after the install, and the script must find the demo
// rows already there.
void SetupTestUtil::makeOlderInstallation(const SetupMedia &media, const QString &folder)
{
    ProgressLog log;
    if (!SetupRuns::RunInstall(media.context(), folder, log))
        throw std::runtime_error("install failed: " + log.lines().join(QLatin1Char('\n')).toStdString());
    const QString db = folder + QStringLiteral("/data/radur.fdb");
    loadDemo(db);
    runScriptFile(db, sourceDir() + QStringLiteral("/tests/data/radur_20140901.sql"));
    writeFile(folder + QStringLiteral("/backup/radur2014090110.fdb"), "a backup copy\n");
}
