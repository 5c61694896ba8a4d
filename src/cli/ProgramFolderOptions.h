#pragma once

// What the sub-commands working on a program folder share: their options ("--dir FOLDER", flags,
// a number of positional arguments) and the folder's settings read as the program reads them.

#include "cli/CliOptions.h"

#include <QTextStream>

class CliCommand;
class AppData;

// "Не хватает аргументов" or "Лишние аргументы: ..." for fewer than `min` or more than `max`
// positional arguments; empty when their number fits.
QString PositionalCountError(const CliOptions &opts, int min, int max);

// Reads `args` into `opts`; false, with the message and the usage on `err`, when an option is
// unknown or the positional arguments are fewer than minPositional or more than maxPositional.
bool ReadProgramFolderOptions(const CliCommand &command, const QStringList &args, const QStringList &flags,
                              int minPositional, int maxPositional, CliOptions &opts, QTextStream &err);

// True when the data module's program folder (--dir, or radur-cli's own folder) is a folder;
// otherwise false with "Папка программы не найдена: <folder>" on `err`. Every command asks this
// before it reads the folder's settings, which would create the folder's temp/ (and with it a
// mistyped folder) and then only say that radur.ini is missing.
bool ProgramFolderFound(const AppData &dm, QTextStream &err);

// Reads the ini file of the data module's program folder; false with the program's message
// (a missing program folder first, as ProgramFolderFound says it).
bool ReadProgramConfig(AppData &dm, QTextStream &err);
