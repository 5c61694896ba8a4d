#pragma once

// The date-time patterns of the settings (the backup name "yyyymmddhh", the archive name
// "yyyymmdd"): the usual notation of such settings, letters compared without regard to case.
//
//   yyyy (also yyy) four-digit year, yy (also y) two digits; mm month, m without a leading zero,
//   mmm and mmmm the month's short and full name; dd day, d without a leading zero, ddd and dddd
//   the weekday's short and full name; hh hour, h; nn minutes, n; ss seconds, s; zzz
//   milliseconds, z. "mm" or "m" right after an hour stands for the minutes. "/" writes ".",
//   ":" writes ":", a text in single or double quotes is written as it stands, every other
//   character too.
//
//   FormatDateTimePattern("yyyymmddhh", 05.10.2015 17:04) == "2015100517"

#include <QDateTime>
#include <QString>

QString FormatDateTimePattern(const QString &pattern, const QDateTime &moment);
