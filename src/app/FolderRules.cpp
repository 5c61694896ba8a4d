#include "app/FolderRules.h"

#include <QDir>
#include <QFileInfo>

namespace FolderRules
{

State state(const QString &folder)
{
    if (folder.size() <= 3)
        return Refused;
    return QFileInfo(folder).isDir() ? Exists : Missing;
}

bool make(const QString &folder)
{
    return QDir().mkpath(folder) && QFileInfo(folder).isDir();
}

QString refusedText()
{
    return QStringLiteral("Неправильно указан каталог");
}

QString missingText(const QString &folder)
{
    return QStringLiteral("Каталог ") + folder + QStringLiteral(" не существует");
}

QString createQuestion(bool backup)
{
    return backup ? QStringLiteral("Создать") : QStringLiteral("Создать?");
}

QString madeText(bool made)
{
    return made ? QStringLiteral("Каталог создан") : QStringLiteral("Каталог НЕ создан");
}

} // namespace FolderRules
