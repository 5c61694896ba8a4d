#include "app/DbErrorText.h"

#include "fbapi/FbError.h"
#include "fbapi/FbStatusCodes.h"
#include "ground/SystemErrorText.h"

#include <QRegularExpression>

#include <cerrno>

namespace
{

struct CodeText {
    long long code;
    const char *text;
};

// The wording (spelling and missing blanks included) is the program's own and is kept as
// users know it.
constexpr CodeText kTexts[] = {
    {FbStatus::BugCheck, "Невозможно продолжать работу,так как обнаружена ошибка в структуре базы данных"},
    {FbStatus::DbCorrupt, "Невозможно продолжать работу,так как обнаружена ошибка в структуре базы данных"},
    {FbStatus::InvalidBlr, "Обращение к несуществующей функции базы данных"},
    {FbStatus::IoError, "Неправильно указан путь к базе данных"},
    {FbStatus::LockConflict, "Редактируемая запись заблокирована другим пользователем"},
    {FbStatus::NoDup, "Ошибка уникальности"},
    {FbStatus::Unavailable, "Сервер базы данных недоступен"},
    {FbStatus::ForeignKey, "Нельзя удалить запись,т.к. на нее ссылаются другие записи"},
    {FbStatus::Login, "Неправильное имя пользователя или пароль сервера баз данных"},
    {FbStatus::Shutdown, "Другой пользователь перевёл базу данных в однопользовательский режим работы"},
    {FbStatus::CheckConstraint, "Наименование не может быть пустым"},
    {FbStatus::SingSelectErr, "Запрос,расчитаннный на возврат одной строки,вернул несколько строк"},
    {FbStatus::PswAttach, "Невозможно подключиться к базе данных паролей"},
    {FbStatus::UniqueKeyViolation, "Нарушение уникального индекса таблицы базы данных"},
};

// The books a document's foreign keys point into.
struct ForeignKeyBook {
    const char *constraint;
    const char *book;
};
constexpr ForeignKeyBook kForeignKeyBooks[] = {
    {"FK_RADUR_KLIEN", "Клиенты"},
    {"FK_RADUR_SCHET", "Корр.счета"},
};

// The value in a "Problematic key value is ("KLIEN_FK" = 'K9')" line of the library's text.
QString problematicKey(const QString &text)
{
    static const QRegularExpression re(QStringLiteral("=\\s*'((?:[^']|'')*)'\\s*\\)"));
    const QRegularExpressionMatch m = re.match(text);
    return m.hasMatch() ? m.captured(1).replace(QStringLiteral("''"), QStringLiteral("'")) : QString();
}

QString missingParentText(const FbError &e)
{
    QString book;
    for (const QString &arg : e.arguments()) {
        for (const ForeignKeyBook &fk : kForeignKeyBooks) {
            if (arg.compare(QLatin1String(fk.constraint), Qt::CaseInsensitive) == 0)
                book = QString::fromUtf8(fk.book);
        }
    }
    const QString key = problematicKey(e.text());
    if (book.isEmpty())
        return QStringLiteral("Запись ссылается на отсутствующую запись справочника");
    if (key.isEmpty())
        return QStringLiteral("Код не найден в справочнике \"%1\"").arg(book);
    return QStringLiteral("Код \"%1\" не найден в справочнике \"%2\"").arg(key, book);
}

// "expected length 20, actual 25" of the truncation limits, when the engine gives them.
QString truncationText(const FbError &e)
{
    static const QRegularExpression re(QStringLiteral("expected length (\\d+), actual (\\d+)"));
    const QRegularExpressionMatch m = re.match(e.text());
    if (!m.hasMatch())
        return QStringLiteral("Слишком длинное значение: оно не помещается в поле базы данных");
    return QStringLiteral("Слишком длинное значение: в поле помещается %1 символов, введено %2")
        .arg(m.captured(1), m.captured(2));
}

// The column of a "validation error for column "S_KLIEN"."NMR", value "*** null ***""; `missing`
// when the value is NULL (a required column left empty).
QString notValidText(const FbError &e, bool missing)
{
    static const QRegularExpression re(QStringLiteral("column (?:\"[^\"]*\"\\.)?\"([^\"]+)\""));
    const QRegularExpressionMatch m = re.match(e.text());
    const QString column = m.hasMatch() ? m.captured(1) : QString();
    if (missing)
        return column.isEmpty() ? QStringLiteral("Не заполнено обязательное поле")
                                : QStringLiteral("Не заполнено обязательное поле %1").arg(column);
    return column.isEmpty() ? QStringLiteral("Недопустимое значение поля")
                            : QStringLiteral("Недопустимое значение поля %1").arg(column);
}

// The file the engine names among its arguments (the first one that is a path), else the
// connection's database name.
QString fileOf(const FbError &e, const QString &databaseName)
{
    for (const QString &arg : e.arguments()) {
        if (arg.contains(QLatin1Char('/')) || arg.contains(QLatin1Char('\\')))
            return arg;
    }
    return databaseName;
}

// The system's reason at the end of an engine's I/O error ("Is a directory"), as its errno; 0
// when the text names none of them.
int systemReason(const QString &text)
{
    static const int kReasons[] = {ENOENT, EISDIR, EACCES, EPERM,  EROFS, ENOSPC, ENOTDIR, ENAMETOOLONG, EIO,    EBUSY,
                                   ELOOP,  EMFILE, ENFILE, EDQUOT, EFBIG, ENXIO,  ENODEV,  EOVERFLOW,    ETXTBSY};
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (const int reason : kReasons) {
        const QString original = systemErrorOriginal(reason);
        for (const QString &line : lines) {
            if (line.trimmed().compare(original, Qt::CaseInsensitive) == 0)
                return reason;
        }
    }
    return 0;
}

QString notDatabaseText(const QString &file)
{
    return QStringLiteral("Файл %1 не является базой данных программы").arg(file);
}

// An I/O error of the engine on the database file: a file too short to be a database (an
// empty or a text file) is no database; a reason the system gave is said in Russian. A path
// that leads nowhere keeps the program's text about the wrong path.
QString ioErrorText(const FbError &e, const QString &databaseName)
{
    const QString file = fileOf(e, databaseName);
    if (e.isNotADatabase())
        return notDatabaseText(file);
    const int reason = systemReason(e.text());
    if (reason == 0 || reason == ENOENT)
        return QString();
    if (reason == EISDIR)
        return QStringLiteral("Путь к базе данных %1 указывает на папку, а не на файл").arg(file);
    return QStringLiteral("Файл базы данных %1 не открывается: %2").arg(file, systemErrorText(reason));
}

} // namespace

QString DbErrorText(long long gdsCode, const QString &libraryText, const QString &databaseName)
{
    // No answer in time from a server that took the connection counts as unreachable too.
    if (gdsCode == FbStatus::NetworkError || gdsCode == FbStatus::ConnectReject)
        return QStringLiteral("Недоступен сервер Firebird (") + databaseName + QLatin1Char(')');
    for (const CodeText &ct : kTexts) {
        if (ct.code == gdsCode)
            return QString::fromUtf8(ct.text);
    }
    return libraryText;
}

QString DbErrorText(const FbError &error, const QString &databaseName)
{
    const FbErrorKind kind = error.kind();
    if (kind == FbErrorKind::LockConflict)
        return DbErrorText(FbStatus::LockConflict, error.text(), databaseName);
    // A value that does not fit its column, also when it comes from a parameter.
    if (kind == FbErrorKind::ValueTooLong)
        return truncationText(error);
    if (error.hasCode(FbStatus::NumericOutOfRange))
        return QStringLiteral("Число слишком велико для поля базы данных");
    if (error.hasCode(FbStatus::DateRangeExceeded))
        return QStringLiteral("Дата вне допустимого диапазона");
    // A path longer than the engine takes fails inside the engine with its own English text.
    if (error.text().contains(QLatin1String("length exceeds predefined limit")))
        return QStringLiteral("Слишком длинный путь к базе данных: %1").arg(databaseName);
    if (kind == FbErrorKind::MissingParent)
        return missingParentText(error);
    // A table the program knows and the database lacks: a database that the update of the program
    // has not reached (an older copy restored, a database moved in from elsewhere).
    if (error.hasCode(FbStatus::DsqlRelationErr)) {
        QString table;
        for (const QString &arg : error.arguments()) {
            if (!arg.isEmpty() && arg.at(0).isLetter())
                table = arg;
        }
        return QStringLiteral("В базе данных нет таблицы %1: база данных не обновлена для этой версии программы "
                              "(обновите ее программой установки)")
            .arg(table);
    }
    switch (error.code()) {
    case FbStatus::CheckConstraint:
        // The program's own checks (CHK_<book>_<name column>) are all about an empty name.
        for (const QString &arg : error.arguments()) {
            if (arg.startsWith(QLatin1String("CHK_"), Qt::CaseInsensitive))
                return DbErrorText(FbStatus::CheckConstraint, error.text(), databaseName);
        }
        return QStringLiteral("Значение не прошло проверку базы данных");
    case FbStatus::NotValid:
        return notValidText(error, kind == FbErrorKind::Required);
    case FbStatus::IoError:
        if (error.isHeldByAnotherProcess())
            return QStringLiteral("База данных используется другой программой");
        if (const QString text = ioErrorText(error, databaseName); !text.isEmpty())
            return text;
        break;
    case FbStatus::BadDbFormat:
        return notDatabaseText(fileOf(error, databaseName));
    case FbStatus::NoPriv:
        // The engine opens a database for writing only: a read-only file, a read-only disk.
        if (error.text().contains(QLatin1String("read-write access to database")))
            return QStringLiteral("Нет права записи в файл базы данных %1").arg(fileOf(error, databaseName));
        break;
    default:
        break;
    }
    return DbErrorText(error.code(), error.text(), databaseName);
}
