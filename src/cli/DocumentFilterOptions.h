#pragma once

// The options with which radur-cli commands choose documents as the list's filter does:
// --from dd.mm.yyyy, --to dd.mm.yyyy, --client CODE, --account CODE, --marked 0|1. A command
// lists them with its own options and reads the filter back:
//
//     CliOptions opts(args, DocumentFilterOptions::valueOptions() + QStringList{"--dir"});
//     DocumentFilter filter;
//     QString error;
//     if (!DocumentFilterOptions::read(opts, filter, error)) { err << error; return 2; }

#include "documents/DocumentFilter.h"

#include <QString>
#include <QStringList>

class CliOptions;

namespace DocumentFilterOptions
{

// "--from", "--to", "--client", "--account", "--marked".
QStringList valueOptions();
// How they read in a usage line.
QString usage();
// The filter the options give (an option not given: no restriction). False with a Russian
// message for a date that is no date, a --from after the --to or a mark other than 0 or 1.
bool read(const CliOptions &options, DocumentFilter &filter, QString &error);

} // namespace DocumentFilterOptions
