#pragma once

// The reason of a failed system call in Russian, for the messages the user reads: every file
// routine of the program says why a file could not be written or read in these words
// ("нет места на диске"), never in the system's own English. The system's text (strerror) is
// still worth keeping where the program writes an error log; systemErrorOriginal() gives it.
//
//     throw Error(QStringLiteral("Не удалось записать файл %1: %2").arg(path, systemErrorText(errno)));

#include <QString>

class QFileDevice;

// The Russian reason of the error number; an unknown number gives "системная ошибка N".
QString systemErrorText(int errnoValue);

// The system's own text of the error number (strerror), for the error log.
QString systemErrorOriginal(int errnoValue);

// The Russian reason why `file` failed to open, read or write, in place of its errorString()
// (the system's or Qt's English). `errnoValue` is errno taken right after the failed call (0 when
// it is not known); the state of the file on the disk decides where it tells more: a missing
// file, a folder, a file the user may not read or write.
QString fileErrorText(const QFileDevice &file, int errnoValue);
