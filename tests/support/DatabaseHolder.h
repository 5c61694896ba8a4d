#pragma once

// Another process with a database open, as another running copy of the program or a server
// would have it: isql-fb attached to the database and waiting for input. With a plain path the
// embedded engine of isql-fb holds the file (and its lock) until the holder goes.

#include <QProcess>
#include <QString>

class DatabaseHolder
{
public:
    // database: a path (embedded) or "server/port:path"; password for a server.
    explicit DatabaseHolder(const QString &database, const QString &password = QString());
    ~DatabaseHolder();
    DatabaseHolder(const DatabaseHolder &) = delete;
    DatabaseHolder &operator=(const DatabaseHolder &) = delete;

    // Waits until the file at `path` is locked by the holder (a few seconds at most).
    bool waitUntilHeld(const QString &path);
    // Ends the process; the file is free afterwards.
    void release();

private:
    QProcess m_isql;
};
