#include "support/ProgramFolder.h"

#include "data/DatabaseCreator.h"
#include "fbapi/FbConnection.h"

#include <QDir>
#include <QFile>

#include <stdexcept>

namespace
{

// Making a database runs the whole creation script, which takes seconds; every test gets a
// copy of one made once instead: the one CTest made before the tests (RADUR_TEST_TEMPLATE),
// or else one made at the first use in this process.
QString templateDatabase()
{
    const QString made = QString::fromLocal8Bit(qgetenv("RADUR_TEST_TEMPLATE"));
    if (!made.isEmpty() && QFile::exists(made))
        return made;
    static QTemporaryDir dir;
    static const QString path = [] {
        const QString p = dir.filePath(QStringLiteral("template.fdb"));
        FbConnection db;
        DatabaseCreator::createFile(db, p);
        db.close();
        return p;
    }();
    return path;
}

} // namespace

ProgramFolder::ProgramFolder(bool withDatabase, const QStringList &iniLines)
{
    if (!m_dir.isValid())
        throw std::runtime_error("no temporary folder");
    writeIni(iniLines);
    if (withDatabase) {
        QDir(m_dir.path()).mkpath(QStringLiteral("data"));
        if (!QFile::copy(templateDatabase(), dbPath()))
            throw std::runtime_error("cannot copy the template database");
        QFile::setPermissions(dbPath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    }
}

void ProgramFolder::writeIni(const QStringList &lines)
{
    QFile f(m_dir.filePath(QStringLiteral("radur.ini")));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write radur.ini");
    for (const QString &l : lines)
        f.write(l.toLatin1() + "\r\n");
}

void ProgramFolder::removeIni()
{
    QFile::remove(m_dir.filePath(QStringLiteral("radur.ini")));
}

void ProgramFolder::exec(const QString &sql) const
{
    FbConnection db;
    FbConnectParams p;
    p.database = dbPath();
    p.embedded = true;
    db.open(p);
    db.execute(sql);
    db.close();
}

QString testServer()
{
    return QString::fromLocal8Bit(qgetenv("RADUR_TEST_SERVER"));
}

QString testPassword()
{
    const QByteArray p = qgetenv("RADUR_TEST_PASSWORD");
    return p.isEmpty() ? QStringLiteral("quorrelix") : QString::fromLocal8Bit(p);
}
