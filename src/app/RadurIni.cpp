/*
 * Loads the program's settings from its ini file and turns them into usable paths and a connection
 * string. The program folder comes first, because the ini path and the relative settings hang on
 * it. read then fills the public fields, putting defaults where values are empty. The fields keep
 * paths as written; the Get methods resolve them on each call against the current program folder.
 */
#include "app/RadurIni.h"

#include "common/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStringList>

RadurIni::RadurIni(const QString &programDir, const QString &programId) : m_programId(programId)
{
    // An empty folder falls back to the executable's own, which Qt can tell only once an
    // application object exists.
    setProgramDir(programDir.isEmpty() && QCoreApplication::instance() ? QCoreApplication::applicationDirPath()
                                                                       : programDir);
}

void RadurIni::setProgramDir(const QString &dir)
{
    // Absolute: a database path below the program folder goes to a server as it stands, and a
    // server cannot know the folder a relative path was meant from.
    m_programDir = dir.isEmpty() ? dir : QDir(dir).absolutePath();
    // Other paths are built by appending a separator and a name, so a trailing one would be
    // doubled. The size test keeps a lone "/" from becoming empty.
    while (m_programDir.size() > 1 &&
           (m_programDir.endsWith(QLatin1Char('/')) || m_programDir.endsWith(QLatin1Char('\\'))))
        m_programDir.chop(1);
}

QString RadurIni::iniPath() const
{
    return m_programDir + QLatin1Char('/') + m_programId + QStringLiteral(".ini");
}

QString RadurIni::tempDir() const
{
    return m_programDir + QStringLiteral("/temp/");
}

QStringList RadurIni::splitServer(const QString &value)
{
    // Splits at "/" and blanks outside quotes: db1/3051 gives "db1" and "3051", while db1/ gives
    // "db1" and an empty part. Quotes protect both separators.
    QStringList parts;
    QString cur;
    bool pending = false; // a part has begun (possibly empty, after a "/")
    int i = 0;
    const int n = value.size();
    while (i < n) {
        const QChar c = value[i];
        if (c == QLatin1Char('"')) {
            ++i;
            while (i < n) {
                if (value[i] == QLatin1Char('"')) {
                    // A doubled quote inside quotes stands for one quote character; a single one
                    // ends the quoted stretch.
                    if (i + 1 < n && value[i + 1] == QLatin1Char('"')) {
                        cur += QLatin1Char('"');
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                cur += value[i++];
            }
            pending = true;
        } else if (c == QLatin1Char('/')) {
            parts << cur;
            cur.clear();
            pending = true; // what follows a "/" is a part even if it is empty
            ++i;
        } else if (c.isSpace()) {
            if (!cur.isEmpty()) {
                parts << cur;
                cur.clear();
                pending = false;
            }
            ++i;
        } else {
            cur += c;
            pending = true;
            ++i;
        }
    }
    if (pending || !cur.isEmpty())
        parts << cur;
    return parts;
}

QString RadurIni::normalisePort(const QString &fromServer, const QString &portKey)
{
    // A non-empty port key wins even when it is unusable: "3051" from the server with the key
    // "abc" gives 3050, not 3051.
    QString port = portKey.isEmpty() ? fromServer : portKey;
    bool ok = false;
    const int v = port.trimmed().toInt(&ok);
    if (!ok || v == 0)
        return QStringLiteral("3050");
    return port;
}

QString RadurIni::resolvePath(const QString &programDir, const QString &value, bool prefixDoubleBackslash)
{
    QString v = value;
    // One leading backslash means below the program folder: "\backup" with "C:/app" gives
    // "C:/app/backup". A network path such as "\\host\dir" is left alone unless
    // prefixDoubleBackslash is set. This must be tested before the separators are converted, since
    // a leading "/" gets no prefix.
    const bool single = v.startsWith(QLatin1Char('\\')) && !v.startsWith(QStringLiteral("\\\\"));
    if (single || (prefixDoubleBackslash && v.startsWith(QLatin1Char('\\'))))
        v = programDir + v;
    v.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return v;
}

bool RadurIni::read()
{
    if (m_makesTempDir)
        QDir().mkpath(tempDir()); // a folder that cannot be made is not reported

    const QString path = iniPath();
    IniFile ini(path);
    auto val = [&ini](const char *section, const char *key) {
        return ini.value(QLatin1String(section), QLatin1String(key));
    };

    DbMode = val("db", "mode");
    // Any value other than the exact embedded mode word is cleared, so the mode is either that
    // word or empty.
    if (DbMode != QLatin1String(kEmbeddedMode))
        DbMode.clear();

    const QStringList server = splitServer(val("db", "server"));
    DbServer = server.value(0);
    if (DbServer.isEmpty())
        DbServer = QStringLiteral("127.0.0.1");
    // value(1) yields an empty string when the server setting has no second part, which leads to
    // the default port.
    DbPort = normalisePort(server.value(1), val("db", "port"));

    auto orDefault = [](const QString &v, const QString &d) { return v.isEmpty() ? d : v; };
    // The default folders start with a single backslash, so resolvePath places them below the
    // program folder.
    DbPath = orDefault(val("db", "path"), QStringLiteral("\\data\\") + m_programId + QStringLiteral(".fdb"));
    BackupDir = orDefault(val("backup", "dir"), QStringLiteral("\\backup"));
    BackupName = orDefault(val("backup", "name"), QStringLiteral("yyyymmddhh"));
    ArchiveDir = orDefault(val("archive", "dir"), QStringLiteral("\\archive"));
    ArchiveName = orDefault(val("archive", "name"), QStringLiteral("yyyymmdd"));
    BufferDir = orDefault(val("buffer", "dir"), QStringLiteral("\\buffer"));

    // False only tells that there is no ini file; the fields hold the defaults by then and can be
    // used.
    return QFileInfo::exists(path);
}

QString RadurIni::GetDbPath() const
{
    return resolvePath(m_programDir, DbPath, true);
}
QString RadurIni::GetBackupDir() const
{
    return resolvePath(m_programDir, BackupDir, false);
}
QString RadurIni::GetArchiveDir() const
{
    return resolvePath(m_programDir, ArchiveDir, false);
}
QString RadurIni::GetBufferDir() const
{
    return resolvePath(m_programDir, BufferDir, false);
}

bool RadurIni::IsLocal() const
{
    // The names are compared exactly, so this computer's own host name or another loopback address
    // counts as remote.
    return DbMode == QLatin1String(kEmbeddedMode) || DbServer == QLatin1String("127.0.0.1") ||
           DbServer == QLatin1String("localhost");
}

QString RadurIni::connectionName() const
{
    if (isEmbedded())
        return GetDbPath();
    return DbServer + QLatin1Char('/') + DbPort + QLatin1Char(':') + GetDbPath();
}
