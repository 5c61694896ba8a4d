/*
 * Turns errno values into the reasons shown to the user, and separately gives the system's own
 * text for them. Both functions work from the number passed in and never read errno, so a caller
 * must save it before another call can change it. PlatformFiles::ErrorText takes its words from
 * here.
 */
#include "framework/SystemErrorText.h"

#include <cerrno>
#include <cstring>

// Meant for a failed call only: 0 has no case of its own and would come out as a system error with
// number 0.
QString systemErrorText(int errnoValue)
{
    switch (errnoValue) {
    case ENOSPC:
        return QStringLiteral("нет места на диске");
    case EDQUOT:
        return QStringLiteral("превышена дисковая квота");
    case EFBIG:
        return QStringLiteral("файл превысил допустимый размер");
    case EACCES:
    case EPERM:
        return QStringLiteral("нет доступа");
    case EROFS:
        return QStringLiteral("диск доступен только для чтения");
    case ENOENT:
        return QStringLiteral("нет такого файла или папки");
    case EISDIR:
        return QStringLiteral("это папка, а не файл");
    case ENOTDIR:
        return QStringLiteral("часть пути не является папкой");
    case EIO:
        return QStringLiteral("ошибка ввода-вывода");
    case EEXIST:
        return QStringLiteral("файл уже существует");
    case ENAMETOOLONG:
        return QStringLiteral("слишком длинное имя файла");
    // The limit of this process and that of the whole system read the same to the user.
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EBUSY:
        return QStringLiteral("файл или устройство заняты");
#if EWOULDBLOCK != EAGAIN
    // Compiled only where the two numbers differ, since equal case labels do not compile.
    case EWOULDBLOCK:
#endif
    case EAGAIN:
        // LockedFile::open meets this number when another holder has the lock.
        return QStringLiteral("файл открыт другой программой");
    case ETXTBSY:
        return QStringLiteral("файл занят запущенной программой");
    case ELOOP:
        return QStringLiteral("слишком много символических ссылок в пути");
    case EXDEV:
        return QStringLiteral("файл нельзя перенести на другой диск");
    case ENOTEMPTY:
        return QStringLiteral("папка не пуста");
    case ENOMEM:
        return QStringLiteral("не хватает памяти");
    case EINVAL:
        return QStringLiteral("недопустимое значение");
    case EBADF:
        return QStringLiteral("файл не открыт");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("нет такого устройства");
    case ESTALE:
        return QStringLiteral("сетевой файл больше не доступен");
    case ETIMEDOUT:
        return QStringLiteral("время ожидания истекло");
    case EINTR:
        return QStringLiteral("операция прервана");
    case EOVERFLOW:
        return QStringLiteral("значение слишком велико");
    case EMLINK:
        return QStringLiteral("слишком много ссылок на файл");
    case EOPNOTSUPP:
        return QStringLiteral("операция не поддерживается");
    default:
        // Keeps the number, so an unlisted error can still be looked up.
        return QStringLiteral("системная ошибка %1").arg(errnoValue);
    }
}

QString systemErrorOriginal(int errnoValue)
{
    // Copied into a QString at once, because a later strerror call may overwrite its buffer.
    return QString::fromLocal8Bit(std::strerror(errnoValue));
}
