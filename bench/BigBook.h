#pragma once

// A large book of documents for the benchmarks, made once and kept between runs.
//
//     const bench::BigBook book = bench::bigBook(1000000);   // made on the first call only
//     // book.folder: a program folder (radur.ini in embedded mode, data/radur.fdb)
//     // book.database: the database file
//
// The book lives under $RADUR_BENCH_DIR (default <build>/bench-data) in a folder named after
// the number of documents and clients and a digest of the database creation scripts, so a
// changed schema makes a new book instead of measuring an old one. A folder whose filling did
// not finish (no "complete" mark) is made again.
//
// What the book holds: `clients` clients K0, K1, ...; sub-accounts S0 to S19; documents whose
// book date (DAT_R) is spread over ten years (2015 to 2024) and inserted out of date order
// (document i gets day (i * 7919) mod 3653), the four operations in turn, client K(i mod
// clients), sub-account S(i mod 20) for three documents of four and none for the fourth, the
// mark STS = i mod 2, a purpose text of about 60 characters. Benchmarks only read it: a
// benchmark that changes rows works on a copy (copyOf).

#include <QString>

class FbConnection;

namespace bench
{

struct BigBook {
    QString folder;   // program folder
    QString database; // <folder>/data/radur.fdb
    int documents = 0;
    int clients = 0;
};

// The folder of kept benchmark data: $RADUR_BENCH_DIR, or <build>/bench-data.
QString benchDataDir();

// The kept book of `documents` documents and `clients` clients, made when missing (progress on
// stderr). Exits the process with a message when it cannot be made.
BigBook bigBook(int documents, int clients = 2000);

// A copy of the book's program folder in `folder` (made or replaced), for a benchmark that
// changes rows.
BigBook copyOf(const BigBook &book, const QString &folder);

// The rows of the book as the benchmarks fill it, for a caller that fills a database of its own
// (one transaction for documents first .. first + count - 1).
void fillBookClients(FbConnection &db, int clients);
void addBookDocuments(FbConnection &db, int first, int count, int clients);

} // namespace bench
