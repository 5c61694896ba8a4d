#pragma once

// Installation media for the installer's tests, in a temporary folder: setup.ini, the program
// tree radur/ (a small stand-in program file, radur.ini, a copy of the test template database,
// the report templates, the update scripts of the repository, the empty folders) and fb/. The
// runs copy files and open databases exactly as from the real media; the real media made by the
// build is tested end to end by running its setup.
//
// Also the helpers the tests share: an older installation made from the fixture script, a
// checksum of the documents read back by isql-fb, the context with a desktop folder of the test.

#include "setup/SetupContext.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class SetupMedia
{
public:
    SetupMedia();

    QString path() const { return m_dir.path(); }
    QString tree() const { return m_dir.filePath(QStringLiteral("radur")); }
    // The context of the media; launchers go to <temp>/Desktop.
    SetupContext context() const;
    QString desktop() const { return m_dir.filePath(QStringLiteral("Desktop")); }
    // A folder of the temporary folder that does not exist yet.
    QString newFolder(const QString &name) const { return m_dir.filePath(name); }
    // Adds an update script to the media's tree (text in Windows-1251).
    void addScript(const QString &name, const QString &text) const;

private:
    QTemporaryDir m_dir;
};

namespace SetupTestUtil
{
QByteArray fileHash(const QString &path);
// Runs a script file with the program's script runner on the database; throws on an error.
void runScriptFile(const QString &database, const QString &scriptFile);
// The demo data loaded into the database.
void loadDemo(const QString &database);
// What isql-fb prints for the query (an independent reader of the database).
QString isql(const QString &database, const QString &sql);
// Count and checksum of the rows of the documents, the register and the books, as isql-fb reads
// them.
QString documentsDigest(const QString &database);
// The fixture of an older installation: the program installed from the media, its database
// replaced by one with the demo data turned into the version of 01.09.2014, a backup copy.
void makeOlderInstallation(const SetupMedia &media, const QString &folder);
QString sourceDir();
} // namespace SetupTestUtil
