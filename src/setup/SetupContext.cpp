/*
 * Turns the parsed setup.ini into the data the installer's steps share, derives paths and titles
 * from it, and passes log lines on to whoever listens.
 */
#include "setup/SetupContext.h"

#include "app/AppData.h"
#include "setup/SetupIni.h"

#include <QDir>

SetupContext SetupContext::FromIni(const QString &setupDir, const SetupIni &ini)
{
    SetupContext c;
    c.setupDir = setupDir;
    c.programId = ini.name;
    c.version = ini.vers;
    c.title = ini.proj;
    c.linkName = ini.link;
    c.linkDesc = ini.desc;
    c.root = ini.root;
    const QByteArray env = qgetenv("RADUR_DB_PASSWORD");
    c.password = env.isEmpty() ? AppData::DefaultDbPassword : QString::fromLocal8Bit(env);
    return c;
}

const FamilyMember &SetupContext::member() const
{
    // Needs an id that FamilyTable knows; SetupIni reports any other through error(), which has to
    // be empty before a context is built.
    return *FamilyTable::find(programId);
}

QString SetupContext::programTree() const
{
    return setupDir + QLatin1Char('/') + programId;
}

QString SetupContext::engineDir() const
{
    return setupDir + QStringLiteral("/fb");
}

// With home "/home/u" and id "radur", the root "~/apps/" gives "/home/u/apps/Radur" and the root
// "/" gives "/Radur", not "//Radur".
QString SetupContext::proposedPath() const
{
    QString base = root;
    // "~" in front: the user's home folder, where a user may install without extra rights.
    if (base == QLatin1String("~") || base.startsWith(QStringLiteral("~/")))
        base = QDir::homePath() + base.mid(1);
    while (base.size() > 1 && (base.endsWith(QLatin1Char('/')) || base.endsWith(QLatin1Char('\\'))))
        base.chop(1);
    const QString name = programId.left(1).toUpper() + programId.mid(1);
    return base == QLatin1String("/") ? base + name : base + QLatin1Char('/') + name;
}

QString SetupContext::windowTitle() const
{
    return QStringLiteral("  ") + title + QStringLiteral(" от ") + SetupDates::format(version);
}

void ProgressLog::clear()
{
    m_lines.clear();
    if (onClear)
        onClear();
}

void ProgressLog::add(const QString &line)
{
    // Stored before the callback runs, so a listener that reads lines() finds the new line there.
    m_lines << line;
    if (onLine)
        onLine(line);
}
