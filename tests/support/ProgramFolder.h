#pragma once

// A program folder for tests: radur.ini and, on request, a fresh database made by the
// program's own creation scripts at data/radur.fdb (embedded mode).

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class ProgramFolder
{
public:
    // withDatabase: make data/radur.fdb; iniLines: the ini file (embedded mode by default).
    explicit ProgramFolder(bool withDatabase = true, const QStringList &iniLines = {"[db]", "mode=fbembed"});

    QString path() const { return m_dir.path(); }
    QString dbPath() const { return m_dir.filePath(QStringLiteral("data/radur.fdb")); }
    QString filePath(const QString &name) const { return m_dir.filePath(name); }
    void writeIni(const QStringList &lines);
    void removeIni();

    // Runs one statement on the database through a connection of its own, committed.
    void exec(const QString &sql) const;

private:
    QTemporaryDir m_dir;
};

// The tests' own server started by the test script ("127.0.0.1/3053"), or empty when none runs.
QString testServer();
// The SYSDBA password of the test server and of the program's default setting.
QString testPassword();
