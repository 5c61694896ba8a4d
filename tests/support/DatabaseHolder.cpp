/*
 * Starts isql-fb on a database and leaves its input open, which keeps it running until release()
 * or the destructor ends it.
 */
#include "support/DatabaseHolder.h"

#include "common/PlatformFiles.h"

#include <QThread>

DatabaseHolder::DatabaseHolder(const QString &database, const QString &password)
{
    QStringList args{QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA")};
    if (!password.isEmpty())
        args << QStringLiteral("-password") << password;
    args << database;
    m_isql.start(QStringLiteral("isql-fb"), args);
    m_isql.waitForStarted();
}

DatabaseHolder::~DatabaseHolder()
{
    release();
}

bool DatabaseHolder::waitUntilHeld(const QString &path)
{
    // 200 probes 25 ms apart give about 5 seconds; an isql-fb that has exited ends the wait at
    // once.
    for (int i = 0; i < 200 && m_isql.state() == QProcess::Running; ++i) {
        PlatformFiles::LockedFile probe;
        if (probe.open(path) == PlatformFiles::LockedFile::Busy)
            return true;
        probe.close();
        QThread::msleep(25);
    }
    return false;
}

void DatabaseHolder::release()
{
    if (m_isql.state() == QProcess::NotRunning)
        return;
    m_isql.closeWriteChannel(); // isql ends at the end of its input and detaches
    // A process that outlasts 5 seconds is killed, then waited for again.
    if (!m_isql.waitForFinished(5000)) {
        m_isql.kill();
        m_isql.waitForFinished(5000);
    }
}
