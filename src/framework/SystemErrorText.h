#pragma once

// The reason of a failed system call in Russian, for the messages the user reads: every file
// routine of the program says why a file could not be written or read in these words
// ("нет места на диске"), never in the system's own English. The system's text (strerror) is
// still worth keeping where the program writes an error log; systemErrorOriginal() gives it.
//
//     throw Error(QStringLiteral("Не удалось записать файл %1: %2").arg(path, systemErrorText(errno)));

#include <QString>

// The Russian reason of the error number; an unknown number gives "системная ошибка N".
QString systemErrorText(int errnoValue);

// The system's own text of the error number (strerror), for the error log.
QString systemErrorOriginal(int errnoValue);
