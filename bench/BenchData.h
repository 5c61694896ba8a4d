#pragma once

// What the benchmarks share: a large book of documents in a fresh database, the time isql-fb
// needs to fetch the rows of a statement (the reference every figure is set beside), and the
// process's memory.

#include <QByteArray>
#include <QString>

class FbConnection;

namespace bench
{

// `documents` documents over a year and `clients` clients, inserted by the engine itself.
void fillDocuments(FbConnection &db, int documents, int clients);

// The two halves of fillDocuments, for a book grown in batches (one transaction each):
// `clients` clients K0, K1, ...; documents number `first` to `first + count - 1`.
void fillClients(FbConnection &db, int clients);
void addDocuments(FbConnection &db, int first, int count, int clients);

// Seconds isql-fb needs to run `sql` (every row fetched, the output thrown away) on the
// database file `path`; `cpu`, when given, gets the processor seconds it used (on a busy machine
// the fairer figure).
double isqlSeconds(const QString &path, const QString &sql, double *cpu = nullptr);
// The same for a script already in Windows-1251, run as it stands.
double isqlScriptSeconds(const QString &path, const QByteArray &script, double *cpu = nullptr);

// Processor seconds this process has used so far.
double cpuSeconds();

// Resident memory now, and at its peak, in kilobytes.
long residentKb();
long peakResidentKb();

} // namespace bench
