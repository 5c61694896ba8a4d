#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The error log (Windows-1251, CR LF). Every line is appended to the end of the file, which is
// never read back or rewritten: the entries of earlier runs stay as they are, two programs
// writing the same log keep each other's entries, an entry of six lines lands whole (or, when
// the disk is full, not at all), and a log of many megabytes costs nothing more per entry.
// With `addLog` off the first line of a run starts the file anew.
class ErrorLog
{
public:
    ErrorLog();

    // File name; a relative name lies in `baseDir` (the program folder).
    QString fileName() const { return m_fileName; }
    void setFileName(const QString &name) { m_fileName = name; }
    void setBaseDir(const QString &dir) { m_baseDir = dir; }
    bool addLog() const { return m_addLog; }
    void setAddLog(bool on) { m_addLog = on; }

    // Notifications around each added line (not used by the program itself).
    std::function<void(const QString &)> onBeforeAdd;
    std::function<void(const QString &)> onAfterAdd;

    // Appends one line (an empty line is allowed). False when it could not be written; the
    // file is then as it was.
    bool add(const QString &line);

    // The six-line entry for an exception, written in one piece: an empty line, 50 "=", the
    // program caption with the local time "(dd.mm.yyyy hh:nn)", "Исключение: ", the message,
    // 50 "=".
    bool addException(const QString &message, const QDateTime &when = QDateTime::currentDateTime());

    QString filePath() const;
    // The lines this log object added in this run.
    const QStringList &lines() const { return m_lines; }

private:
    bool write(const QStringList &lines);

    QString m_fileName;
    QString m_baseDir;
    bool m_addLog = true;
    bool m_started = false; // a line of this run was written
    QStringList m_lines;
};
