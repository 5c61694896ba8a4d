#pragma once

// Writing files so that they are never cut short. A full disk, a quota or a size limit makes a
// write fail part-way; the program's files must then stay as they were, and the caller must
// learn that it failed.
//
//     QString why;
//     if (!SafeFile::replace(iniPath, bytes, &why)) report(why);   // the old file stays whole
//     SafeFile::append(logPath, entry);                              // whole entry, or none of it
//
// replace() writes under a temporary name beside the file, checks that every byte reached the
// disk (Qt's QSaveFile alone renames a short file after a failed flush), and only then puts the
// new file in place. append() adds to the end of the file without reading or rewriting it: any
// number of processes may append to the same file, each entry lands whole (the file is locked
// for the moment of the write) and an entry that did not fit is taken back again.

#include <QByteArray>
#include <QString>

namespace SafeFile
{

// The file's whole new content. False (errorText: the system's reason) leaves the old file.
bool replace(const QString &path, const QByteArray &bytes, QString *errorText = nullptr);

// Appends `bytes` to the file, made when missing. False (errorText: the reason) leaves the file
// as it was before the call.
bool append(const QString &path, const QByteArray &bytes, QString *errorText = nullptr);

} // namespace SafeFile
