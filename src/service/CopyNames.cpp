/*
 * Checks a copy's name before it is joined to a folder path, returning the first objection found
 * or an empty string.
 */
#include "service/CopyNames.h"

QString CopyNameError(const QString &name)
{
    if (name.trimmed().isEmpty())
        return QStringLiteral("Не указано имя");
    const QString wrong = QStringLiteral("Недопустимое имя \"") + name + QStringLiteral("\"");
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')))
        return wrong + QStringLiteral(": имя не может содержать \"/\" и \"\\\"");
    // A single inner dot passes, because BackupCopies::checkedFile() sends whole file names such
    // as "a.fdb" through here.
    if (name.contains(QStringLiteral("..")) || name.startsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char('.')))
        return wrong + QStringLiteral(": имя не может начинаться или кончаться точкой и содержать \"..\"");
    for (const QChar ch : name) {
        if (ch.category() == QChar::Other_Control)
            return wrong;
    }
    return QString();
}
