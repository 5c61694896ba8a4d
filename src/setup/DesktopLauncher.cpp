/*
 * Writes desktop launchers and reads back which program they start. CreateDesktopShortcut ties the
 * parts together: it searches the folder for a launcher whose target is the same program, and only
 * if there is none picks a free file name and has CreateShortcut write it. An Exec value carries
 * two layers of escaping, argument quoting inside and value escaping outside. Reading must
 * therefore undo them in the opposite order, unescapeValue before firstArgument.
 */
#include "setup/DesktopLauncher.h"

#include "ground/SafeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace
{

const QString kEnding = QStringLiteral(".desktop");

// A value of a desktop entry: backslash, line breaks and tabs escaped.
QString escapeValue(const QString &value)
{
    QString out;
    for (const QChar c : value) {
        if (c == QLatin1Char('\\'))
            out += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n'))
            out += QStringLiteral("\\n");
        else if (c == QLatin1Char('\r'))
            out += QStringLiteral("\\r");
        else if (c == QLatin1Char('\t'))
            out += QStringLiteral("\\t");
        else
            out += c;
    }
    return out;
}

// Reverses escapeValue and also accepts "\s" for a space. For an unlisted escape the backslash is
// dropped and the character kept; a lone backslash at the very end stays as it is.
QString unescapeValue(const QString &value)
{
    QString out;
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar c = value[i];
        if (c == QLatin1Char('\\') && i + 1 < value.size()) {
            const QChar n = value[++i];
            out += n == QLatin1Char('n')   ? QChar(QLatin1Char('\n'))
                   : n == QLatin1Char('t') ? QChar(QLatin1Char('\t'))
                   : n == QLatin1Char('r') ? QChar(QLatin1Char('\r'))
                   : n == QLatin1Char('s') ? QChar(QLatin1Char(' '))
                                           : n;
        } else {
            out += c;
        }
    }
    return out;
}

// One argument of an Exec line: always quoted, with the characters the desktop entry format reserves
// inside quotes escaped, and "%" doubled (field codes).
QString quoteArgument(const QString &arg)
{
    // For example, /opt/a$b 5% becomes "/opt/a\$b 5%%" with its quotes; escapeValue later doubles
    // the backslash, so the file holds \\$.
    QString out = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        if (c == QLatin1Char('%'))
            out += QLatin1Char('%');
        out += c;
    }
    return out + QLatin1Char('"');
}

// The first argument of an Exec line (after the value's own unescaping).
QString firstArgument(const QString &exec)
{
    QString out;
    qsizetype i = 0;
    while (i < exec.size() && exec[i].isSpace())
        ++i;
    // A quoted argument runs to the next unescaped quote, or to the end of the text if none
    // follows; an unquoted one ends at the first space.
    if (i < exec.size() && exec[i] == QLatin1Char('"')) {
        for (++i; i < exec.size() && exec[i] != QLatin1Char('"'); ++i) {
            // Stepping over the backslash takes the next character literally, so an escaped quote
            // does not end the argument.
            if (exec[i] == QLatin1Char('\\') && i + 1 < exec.size())
                ++i;
            out += exec[i];
        }
    } else {
        for (; i < exec.size() && !exec[i].isSpace(); ++i)
            out += exec[i];
    }
    // Undoes the doubling from quoteArgument; a single "%" is left alone.
    return out.replace(QStringLiteral("%%"), QStringLiteral("%"));
}

// Brings a path to one comparable form. The canonical path resolves symbolic links but is empty
// for a file that does not exist, so a launcher to a removed program is compared by its cleaned
// absolute path instead.
QString samePath(const QString &path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

QString DesktopLauncher::DesktopFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

bool DesktopLauncher::CreateShortcut(const QString &target, const QString &file, const QString &description,
                                     const QString &arguments, QString *error)
{
    const QFileInfo program(target);
    QString exec = quoteArgument(program.absoluteFilePath());
    // The arguments are appended as given, so the caller must already have quoted them and doubled
    // any "%".
    if (!arguments.isEmpty())
        exec += QLatin1Char(' ') + arguments;
    // Only the last ending is cut: "Radur 2.1.desktop" gives the name "Radur 2.1".
    const QString name = QFileInfo(file).completeBaseName();
    QString text = QStringLiteral("[Desktop Entry]\n"
                                  "Type=Application\n"
                                  "Version=1.0\n");
    text += QStringLiteral("Name=") + escapeValue(name) + QLatin1Char('\n');
    text += QStringLiteral("Comment=") + escapeValue(description) + QLatin1Char('\n');
    // This is the second layer: the backslashes that quoteArgument added are themselves escaped
    // here.
    text += QStringLiteral("Exec=") + escapeValue(exec) + QLatin1Char('\n');
    text += QStringLiteral("Path=") + escapeValue(program.absolutePath()) + QLatin1Char('\n');
    text += QStringLiteral("Terminal=false\n");

    QString why;
    if (!SafeFile::replace(file, text.toUtf8(), &why)) {
        if (error)
            *error = why;
        return false;
    }
    // Desktops start only launchers that are executable (the user's own, trusted files).
    QFile::setPermissions(file, QFile::permissions(file) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    return true;
}

QString DesktopLauncher::ReadShortcutTarget(const QString &file)
{
    QFile f(file);
    // A file above 1 MiB counts as no launcher, which keeps a huge file with this ending from
    // being read into memory.
    if (!f.open(QIODevice::ReadOnly) || f.size() > 1024 * 1024)
        return QString();
    bool inEntry = false;
    const QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    for (QString line : lines) {
        line = line.trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Other groups, such as those of desktop actions, may have an Exec key of their own;
            // each group header switches the flag, so only the main entry counts.
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        if (inEntry && line.startsWith(QLatin1String("Exec"))) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // The exact comparison rejects longer keys that merely begin with "Exec", while spaces
            // around "=" are tolerated.
            if (eq > 0 && line.left(eq).trimmed() == QLatin1String("Exec"))
                return firstArgument(unescapeValue(line.mid(eq + 1).trimmed()));
        }
    }
    return QString();
}

QString DesktopLauncher::CreateDesktopShortcut(const QString &desktopDir, const QString &target,
                                               const QString &linkName, const QString &description, QString *error)
{
    const QString folder = desktopDir.isEmpty() ? DesktopFolder() : desktopDir;
    // mkpath also succeeds when the folder already exists.
    if (!QDir().mkpath(folder)) {
        if (error)
            *error = QStringLiteral("Невозможно создать каталог ") + folder;
        return QString();
    }
    const QDir dir(folder);
    const QString program = samePath(target);
    const QFileInfoList launchers =
        dir.entryInfoList({QStringLiteral("*") + kEnding}, QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // The files come sorted by name, so with several launchers of the same program the first by
    // name is returned. Its name and description are left untouched, even if they differ from
    // those asked for.
    for (const QFileInfo &launcher : launchers) {
        const QString points = ReadShortcutTarget(launcher.filePath());
        if (!points.isEmpty() && samePath(points) == program)
            return launcher.filePath();
    }
    QString file = dir.filePath(linkName + kEnding);
    // exists() follows links and is false for a dangling one, so isSymLink() is asked as well;
    // otherwise such a name would pass as free. If "Radur.desktop" is taken, "Radur (2).desktop"
    // is tried next.
    for (int n = 2; QFileInfo::exists(file) || QFileInfo(file).isSymLink(); ++n)
        file = dir.filePath(linkName + QStringLiteral(" (%1)").arg(n) + kEnding);
    if (!CreateShortcut(target, file, description, QString(), error))
        return QString();
    return file;
}
