/*
 * Puts a failed system call or file operation into a short Russian phrase that callers can place
 * after their own text. fileErrorText draws on three sources in turn: the path on disk when the
 * file is not open, then the errno number, then Qt's own error code. Nothing here reads errno
 * itself, so the caller has to hand the number over.
 */
#include "ground/SystemErrorText.h"

#include <QFileDevice>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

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
    case EMFILE:
    case ENFILE:
        return QStringLiteral("открыто слишком много файлов");
    case EBUSY:
        return QStringLiteral("файл или устройство заняты");
#if EWOULDBLOCK != EAGAIN
    // Where both names have the same number, as on Linux, a second label would be a duplicate case
    // and would not compile.
    case EWOULDBLOCK:
#endif
    case EAGAIN:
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
    // Zero lands here too and gives "системная ошибка 0", so fileErrorText tests for 0 before it
    // passes its number on.
    default:
        return QStringLiteral("системная ошибка %1").arg(errnoValue);
    }
}

QString systemErrorOriginal(int errnoValue)
{
    // strerror may reuse its buffer on the next call; the QString keeps a copy of its own.
    return QString::fromLocal8Bit(std::strerror(errnoValue));
}

QString fileErrorText(const QFileDevice &file, int errnoValue)
{
    const QFileInfo info(file.fileName());
    const QFileDevice::FileError error = file.error();
    const bool opening = error == QFileDevice::OpenError || !file.isOpen();
    // Without a file name in the path there is nothing to look up on disk, so errno and Qt's code
    // decide alone.
    if (opening && !info.fileName().isEmpty()) {
        // A path that runs through a plain file also counts as missing; ENOTDIR is kept because it
        // names that cause more exactly.
        if (!info.exists())
            return systemErrorText(errnoValue == ENOTDIR ? ENOTDIR : ENOENT);
        if (info.isDir())
            return systemErrorText(EISDIR);
    }
    // errno goes before Qt's code because it is finer: ENOSPC gives "нет места на диске", where
    // WriteError alone would give "ошибка записи".
    if (errnoValue != 0)
        return systemErrorText(errnoValue);
    switch (error) {
    case QFileDevice::ReadError:
        return QStringLiteral("ошибка чтения");
    case QFileDevice::WriteError:
        return QStringLiteral("ошибка записи");
    case QFileDevice::FatalError:
        return QStringLiteral("неустранимая ошибка файла");
    case QFileDevice::ResourceError:
        return QStringLiteral("не хватает места на диске или памяти");
    case QFileDevice::OpenError:
        // Reached only with errnoValue 0, so the access rights on disk are the one remaining clue
        // to the cause.
        if (opening && !info.isReadable())
            return systemErrorText(EACCES);
        return QStringLiteral("файл не открывается");
    case QFileDevice::AbortError:
        return QStringLiteral("операция прервана");
    case QFileDevice::TimeOutError:
        return QStringLiteral("время ожидания истекло");
    case QFileDevice::RemoveError:
        return QStringLiteral("файл не удаляется");
    case QFileDevice::RenameError:
        return QStringLiteral("файл не переименовывается");
    case QFileDevice::PositionError:
        return QStringLiteral("ошибка позиционирования в файле");
    case QFileDevice::ResizeError:
        return QStringLiteral("размер файла не меняется");
    case QFileDevice::PermissionsError:
        return systemErrorText(EACCES);
    case QFileDevice::CopyError:
        return QStringLiteral("ошибка копирования файла");
    // These two name no cause and share the closing phrase with any value outside the enumeration.
    case QFileDevice::UnspecifiedError:
    case QFileDevice::NoError:
        break;
    }
    return QStringLiteral("неизвестная ошибка");
}
