/*
 * Keeps the whole log in lines_ and treats the file as its copy. Each add() first makes sure the
 * old lines were loaded, then appends and has write() produce the complete file again;
 * addException() is built from such calls.
 */
#include "app/VeskLog.h"

#include "framework/CodePages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

TVeskLog::TVeskLog() : fileName_(QStringLiteral("VeskLog.log")) {}

QString TVeskLog::filePath() const
{
    if (QFileInfo(fileName_).isAbsolute() || baseDir_.isEmpty())
        return fileName_;
    return QDir(baseDir_).filePath(fileName_);
}

void TVeskLog::loadOnce()
{
    if (loaded_)
        return;
    // Set before addLog_ is looked at, so the choice in force at the first add() holds for the
    // object's life.
    loaded_ = true;
    if (!addLog_)
        return;
    QFile f(filePath());
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return; // an unreadable file is written anew with this run's lines
    QString text = CodePages::FromWindows1251(f.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Without this the final line break would yield an extra empty line: "a\nb\n" must split into
    // two lines, not three.
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    // A file holding only CR LF has empty text here but a size of 2, and counts as one empty line;
    // a zero-byte file adds none.
    if (!text.isEmpty() || f.size() > 0)
        lines_ = text.split(QLatin1Char('\n'));
}

bool TVeskLog::write() const
{
    // QSaveFile replaces the log only at commit(), so a failed write leaves the previous file
    // intact.
    QSaveFile f(filePath());
    if (!f.open(QIODevice::WriteOnly))
        return false;
    QString text;
    for (const QString &l : lines_) {
        // A message may hold line breaks of its own; the file keeps one kind, CR LF.
        QString line = l;
        // CR LF is reduced to LF first; otherwise the next step would turn it into CR CR LF.
        line.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        line.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
        text += line;
        text += QStringLiteral("\r\n");
    }
    f.write(CodePages::ToWindows1251(text));
    return f.commit();
}

bool TVeskLog::add(const QString &line)
{
    loadOnce();
    if (onBeforeAdd)
        onBeforeAdd(line);
    lines_.append(line);
    const bool ok = write();
    if (onAfterAdd)
        onAfterAdd(line);
    return ok;
}

bool TVeskLog::addException(const QString &message, const QDateTime &when)
{
    const QString rule(50, QLatin1Char('='));
    bool ok = add(QString());
    // add() stands left of && so that every line is added even after an earlier write failed.
    ok = add(rule) && ok;
    ok = add(QStringLiteral("  Vesk · Банк ") + when.toString(QStringLiteral("(dd.MM.yyyy hh:mm)"))) && ok;
    ok = add(QStringLiteral("Исключение: ")) && ok;
    ok = add(message) && ok;
    ok = add(rule) && ok;
    return ok;
}
