#include "common/IniFile.h"

#include "ground/CodePages.h"
#include "ground/SafeFile.h"
#include "ground/SystemErrorText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace
{

// The name of a "[name]" line, or a null text when the line is no section header.
QString sectionNameOf(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'['))
        return QString();
    const qsizetype close = trimmed.indexOf(u']');
    if (close < 0)
        return QString();
    const QString name = trimmed.mid(1, close - 1).trimmed();
    return name.isNull() ? QStringLiteral("") : name; // "[]" is a section, with an empty name
}

// Splits a key=value line; false for comments and lines without "=" or without a key.
bool splitEntry(const QString &line, QString &key, QString &value)
{
    const QString trimmed = line.trimmed();
    if (trimmed.startsWith(u';'))
        return false;
    const qsizetype eq = trimmed.indexOf(u'=');
    if (eq <= 0)
        return false;
    key = trimmed.left(eq).trimmed();
    value = trimmed.mid(eq + 1).trimmed();
    return !key.isEmpty();
}

bool sameName(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

QString singleLine(QString text)
{
    text.replace(u'\r', u' ');
    text.replace(u'\n', u' ');
    return text;
}

// Why the file could not be read, in Russian with its name. Qt's file class keeps the system's
// error number to itself, so it is asked of the system once more.
QString readFailure(const QString &fileName)
{
    int error = EIO;
    if (QFileInfo(fileName).isDir()) {
        error = EISDIR;
    } else {
        const int fd = ::open(QFile::encodeName(fileName).constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            error = errno;
        else
            ::close(fd);
    }
    return QStringLiteral("Не удалось прочитать файл %1: %2")
        .arg(QDir::toNativeSeparators(fileName), systemErrorText(error));
}

} // namespace

IniFile::IniFile(const QString &fileName) : m_fileName(fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return;
    m_exists = true;
    if (!file.open(QIODevice::ReadOnly)) {
        m_readError = readFailure(fileName);
        return;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        m_readError = readFailure(fileName);
        return;
    }
    // A file saved by a text editor as UTF-8 says so with its byte order mark; it is read as such
    // and written back in Windows-1251 like every other.
    static const QByteArray utf8Bom("\xEF\xBB\xBF");
    const QString text =
        bytes.startsWith(utf8Bom) ? QString::fromUtf8(bytes.mid(utf8Bom.size())) : CodePages::FromWindows1251(bytes);
    m_lines = text.split(u'\n');
    for (QString &line : m_lines) {
        if (line.endsWith(u'\r'))
            line.chop(1);
    }
    // The line end after the last line is no line of its own.
    if (!m_lines.isEmpty() && m_lines.last().isEmpty())
        m_lines.removeLast();
}

IniFile::Range IniFile::findSection(const QString &section) const
{
    Range range;
    for (qsizetype i = 0; i < m_lines.size(); ++i) {
        const QString name = sectionNameOf(m_lines[i]);
        if (name.isNull())
            continue;
        if (range.header >= 0) {
            range.end = i;
            return range;
        }
        if (sameName(name, section))
            range.header = i;
    }
    if (range.header >= 0)
        range.end = m_lines.size();
    return range;
}

qsizetype IniFile::findKey(const Range &range, const QString &key) const
{
    QString lineKey;
    QString lineValue;
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        if (splitEntry(m_lines[i], lineKey, lineValue) && sameName(lineKey, key))
            return i;
    }
    return -1;
}

QList<IniFile::Entry> IniFile::readSection(const QString &section) const
{
    QList<Entry> entries;
    const Range range = findSection(section);
    if (range.header < 0)
        return entries;
    QString key;
    QString value;
    for (qsizetype i = range.header + 1; i < range.end; ++i) {
        if (splitEntry(m_lines[i], key, value))
            entries.append({key, value});
    }
    return entries;
}

QStringList IniFile::sectionNames() const
{
    QStringList names;
    for (const QString &line : m_lines) {
        const QString name = sectionNameOf(line);
        if (!name.isNull())
            names.append(name);
    }
    return names;
}

bool IniFile::hasSection(const QString &section) const
{
    return findSection(section).header >= 0;
}

bool IniFile::hasKey(const QString &section, const QString &key) const
{
    const Range range = findSection(section);
    return range.header >= 0 && findKey(range, key) >= 0;
}

QString IniFile::value(const QString &section, const QString &key, const QString &defaultValue) const
{
    const Range range = findSection(section);
    if (range.header < 0)
        return defaultValue;
    const qsizetype line = findKey(range, key);
    if (line < 0)
        return defaultValue;
    QString lineKey;
    QString lineValue;
    splitEntry(m_lines[line], lineKey, lineValue);
    return lineValue;
}

void IniFile::setValue(const QString &section, const QString &key, const QString &value)
{
    const QString cleanKey = singleLine(key).trimmed();
    const QString cleanValue = singleLine(value);
    const Range range = findSection(section);
    if (range.header < 0) {
        m_lines.append(u'[' + singleLine(section).trimmed() + u']');
        m_lines.append(cleanKey + u'=' + cleanValue);
        return;
    }
    const qsizetype line = findKey(range, key);
    if (line >= 0) {
        // The key keeps the spelling the file gave it.
        QString lineKey;
        QString lineValue;
        splitEntry(m_lines[line], lineKey, lineValue);
        m_lines[line] = lineKey + u'=' + cleanValue;
        return;
    }
    // After the section's last non-blank line, so a blank line before the next section stays there.
    qsizetype insertAt = range.end;
    while (insertAt > range.header + 1 && m_lines[insertAt - 1].trimmed().isEmpty())
        --insertAt;
    m_lines.insert(insertAt, cleanKey + u'=' + cleanValue);
}

bool IniFile::save(QString *errorText)
{
    // Writing what little was read from a file that could not be read would destroy it.
    if (!m_readError.isEmpty()) {
        if (errorText)
            *errorText = m_readError;
        return false;
    }
    QByteArray bytes;
    for (const QString &line : std::as_const(m_lines)) {
        bytes += CodePages::ToWindows1251(line);
        bytes += "\r\n";
    }
    if (!SafeFile::replace(m_fileName, bytes, errorText))
        return false;
    m_exists = true;
    m_readError.clear();
    return true;
}
