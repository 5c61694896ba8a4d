#include "app/ErrorLog.h"

#include "ground/CodePages.h"
#include "ground/SafeFile.h"

#include <QDir>
#include <QFileInfo>

ErrorLog::ErrorLog() : fileName_(QStringLiteral("VeskLog.log")) {}

QString ErrorLog::filePath() const
{
    if (QFileInfo(fileName_).isAbsolute() || baseDir_.isEmpty())
        return fileName_;
    return QDir(baseDir_).filePath(fileName_);
}

bool ErrorLog::write(const QStringList &lines)
{
    QString text;
    for (const QString &l : lines) {
        // A message may hold line breaks of its own; the file keeps one kind, CR LF.
        QString line = l;
        line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        line.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        text += line;
        text += QStringLiteral("\r\n");
    }
    const QByteArray bytes = CodePages::ToWindows1251(text);
    bool ok;
    if (!addLog_ && !started_)
        ok = SafeFile::replace(filePath(), bytes);
    else
        ok = SafeFile::append(filePath(), bytes);
    if (ok)
        started_ = true;
    return ok;
}

bool ErrorLog::add(const QString &line)
{
    if (onBeforeAdd)
        onBeforeAdd(line);
    lines_.append(line);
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
    lines_ += entry;
    const bool ok = write(entry);
    if (onAfterAdd)
        for (const QString &line : entry)
            onAfterAdd(line);
    return ok;
}
