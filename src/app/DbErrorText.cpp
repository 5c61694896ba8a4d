#include "app/DbErrorText.h"

namespace
{

struct CodeText {
    long long code;
    const char *text;
};

// The wording (spelling and missing blanks included) is the program's own and is kept as
// users know it.
constexpr CodeText kTexts[] = {
    {335544333, "Невозможно продолжать работу,так как обнаружена ошибка в структуре базы данных"},
    {335544335, "Невозможно продолжать работу,так как обнаружена ошибка в структуре базы данных"},
    {335544343, "Обращение к несуществующей функции базы данных"},
    {335544344, "Неправильно указан путь к базе данных"},
    {335544345, "Редактируемая запись заблокирована другим пользователем"},
    {335544349, "Ошибка уникальности"},
    {335544375, "Сервер базы данных недоступен"},
    {335544466, "Нельзя удалить запись,т.к. на нее ссылаются другие записи"},
    {335544472, "Неправильное имя пользователя или пароль сервера баз данных"},
    {335544528, "Другой пользователь перевёл базу данных в однопользовательский режим работы"},
    {335544558, "Наименование не может быть пустым"},
    {335544652, "Запрос,расчитаннный на возврат одной строки,вернул несколько строк"},
    {335544653, "Невозможно подключиться к базе данных паролей"},
    {335544665, "Нарушение уникального индекса таблицы базы данных"},
};

constexpr long long kNetworkError = 335544721;

} // namespace

QString DbErrorText(long long gdsCode, const QString &libraryText, const QString &databaseName)
{
    if (gdsCode == kNetworkError)
        return QStringLiteral("Недоступен сервер Firebird (") + databaseName + QLatin1Char(')');
    for (const CodeText &ct : kTexts) {
        if (ct.code == gdsCode)
            return QString::fromUtf8(ct.text);
    }
    return libraryText;
}
