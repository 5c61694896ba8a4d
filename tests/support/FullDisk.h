#pragma once

// A full disk for the tests, without root and without a disk of its own.
//
// ScopedFileSizeLimit lowers the process's file size limit (RLIMIT_FSIZE): a write that would
// make any file larger fails with EFBIG, exactly where a full disk fails with ENOSPC. The signal
// the system sends then (SIGXFSZ) is ignored while the limit stands; both are put back after.
// Only for tests without a database: the database engine in the same process would fail too.
//
// ScopedFullDisk makes every write of the program's file writer (SafeFile::Writer) fail with
// ENOSPC, for tests in which a database engine writes its own files meanwhile.
//
// leftovers() lists a folder's files, hidden ones (the writer's temporary files) included;
// russianOnly() tells whether a message has no Latin letters besides the names given.

#include "ground/SafeFile.h"

#include <QDir>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cerrno>
#include <csignal>
#include <sys/resource.h>

class ScopedFileSizeLimit
{
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        m_ok = getrlimit(RLIMIT_FSIZE, &m_previous) == 0;
        if (m_ok) {
            rlimit lower = m_previous;
            lower.rlim_cur = bytes;
            m_ok = setrlimit(RLIMIT_FSIZE, &lower) == 0;
        }
    }
    ~ScopedFileSizeLimit()
    {
        if (m_ok)
            setrlimit(RLIMIT_FSIZE, &m_previous);
        std::signal(SIGXFSZ, m_signal);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit &) = delete;
    ScopedFileSizeLimit &operator=(const ScopedFileSizeLimit &) = delete;

    bool ok() const { return m_ok; }

private:
    rlimit m_previous{};
    bool m_ok = false;
    void (*m_signal)(int) = SIG_DFL;
};

class ScopedFullDisk
{
public:
    ScopedFullDisk() : m_fault([](SafeFile::Step step) { return step == SafeFile::Step::Write ? ENOSPC : 0; }) {}

private:
    SafeFile::ScopedFault m_fault;
};

inline QStringList leftovers(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
}

// True when `message`, less every text in `names` (file names) and every absolute path in it,
// has no Latin letter.
inline bool russianOnly(QString message, const QStringList &names)
{
    for (const QString &name : names)
        message.remove(name);
    message.remove(QRegularExpression(QStringLiteral("/[^\\s():]+")));
    for (const QChar c : message) {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return false;
    }
    return !message.trimmed().isEmpty();
}
