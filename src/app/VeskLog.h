#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <functional>

// The error log: keeps the lines of a text file (Windows-1251, CR LF) in memory and
// rewrites the whole file after every added line. With `addLog` on, the lines already in
// the file are read in before the first line of a run is added, so the file grows from run
// to run; a file that cannot be read is written anew with this run's lines.
class TVeskLog
{
public:
    TVeskLog();

    // File name; a relative name lies in `baseDir` (the program folder).
    QString fileName() const { return fileName_; }
    void setFileName(const QString &name) { fileName_ = name; }
    void setBaseDir(const QString &dir) { baseDir_ = dir; }
    bool addLog() const { return addLog_; }
    void setAddLog(bool on) { addLog_ = on; }

    // Notifications around each added line (not used by the program itself).
    std::function<void(const QString &)> onBeforeAdd;
    std::function<void(const QString &)> onAfterAdd;

    // Adds one line (an empty line is allowed) and rewrites the file. Returns false when
    // the file could not be written; the line stays in memory.
    bool add(const QString &line);

    // The six-line entry for an exception: an empty line, 50 "=", the program caption with
    // the local time "(dd.mm.yyyy hh:nn)", "Исключение: ", the message, 50 "=".
    bool addException(const QString &message, const QDateTime &when = QDateTime::currentDateTime());

    QString filePath() const;
    const QStringList &lines() const { return lines_; }

private:
    void loadOnce();
    bool write() const;

    QString fileName_;
    QString baseDir_;
    bool addLog_ = true;
    bool loaded_ = false;
    QStringList lines_;
};
