/*
 * Turns log lines into Windows-1251 bytes and hands them to SafeFile, one call for each entry.
 * Both add and addException keep the entry in m_lines, pass it to write, and run the optional
 * callbacks before and after. The flag m_started links the calls: it decides whether a write may
 * still replace the file.
 */
#include "app/ErrorLog.h"

#include "ground/CodePages.h"
#include "ground/SafeFile.h"

#include <QDir>
#include <QFileInfo>

ErrorLog::ErrorLog() : m_fileName(QStringLiteral("VeskLog.log")) {}

QString ErrorLog::filePath() const
{
    // With no base folder set, a relative name is returned as it is.
    if (QFileInfo(m_fileName).isAbsolute() || m_baseDir.isEmpty())
        return m_fileName;
    return QDir(m_baseDir).filePath(m_fileName);
}

bool ErrorLog::write(const QStringList &lines)
{
    QString text;
    for (const QString &l : lines) {
        // A message may hold line breaks of its own; the file keeps one kind, CR LF.
        QString line = l;
        // CR LF is first reduced to LF; without this step the next replace would turn it into CR
        // CR LF.
        line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        line.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        text += line;
        text += QStringLiteral("\r\n");
    }
    const QByteArray bytes = CodePages::ToWindows1251(text);
    bool ok;
    // m_started is set only after a success, so a failed first write is tried again as a
    // replacement.
    if (!m_addLog && !m_started)
        ok = SafeFile::replace(filePath(), bytes);
    else
        ok = SafeFile::append(filePath(), bytes);
    if (ok)
        m_started = true;
    return ok;
}

bool ErrorLog::add(const QString &line)
{
    if (onBeforeAdd)
        onBeforeAdd(line);
    // Kept even when the write below fails, so lines() can hold more than the file.
    m_lines.append(line);
    const bool ok = write({line});
    if (onAfterAdd)
        onAfterAdd(line);
    return ok;
}

bool ErrorLog::addException(const QString &message, const QDateTime &when)
{
    const QString rule(50, QLatin1Char('='));
    const QStringList entry = {QString(),
                               rule,
                               QStringLiteral("  Vesk · Банк ") + when.toString(QStringLiteral("(dd.MM.yyyy hh:mm)")),
                               QStringLiteral("Исключение: "),
                               message,
                               rule};
    if (onBeforeAdd)
        for (const QString &line : entry)
            onBeforeAdd(line);
    m_lines += entry;
    const bool ok = write(entry);
    if (onAfterAdd)
        for (const QString &line : entry)
            onAfterAdd(line);
    return ok;
}
