/*
 * Keeps generated databases on disk and hands out their paths. bigBook derives a folder name from
 * the row counts and a digest, returns at once if the database is there, and otherwise creates and
 * fills it under a working name before renaming it. copyOf duplicates a kept book into a folder
 * whose rows may be changed. Failures while making or copying a book end the process with status
 * 2, so a returned BigBook needs no error check.
 */
#include "BigBook.h"

#include "data/DatabaseCreator.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#ifndef RADUR_BENCH_DEFAULT_DIR
#define RADUR_BENCH_DEFAULT_DIR "bench-data"
#endif

namespace bench
{

namespace
{

// Changes whenever the rows the book is filled with change, so that an old book is not reused.
constexpr const char *kFillVersion = "bigbook-1";

// A short digest of the creation scripts and of the fill: the schema the book was made with.
QString schemaDigest()
{
    QCryptographicHash h(QCryptographicHash::Sha1);
    h.addData(QByteArray(kFillVersion));
    for (const QString &path : DatabaseCreator::scriptPaths()) {
        QFile f(path);
        if (f.open(QIODevice::ReadOnly))
            h.addData(f.readAll());
    }
    // Ten hex digits keep the folder name short; any change in a script's bytes, even in a
    // comment, gives a new digest and so a new book.
    return QString::fromLatin1(h.result().toHex().left(10));
}

// Makes the folder usable as a program folder with the embedded engine. An existing file is
// overwritten.
void writeIni(const QString &folder)
{
    QFile ini(folder + QStringLiteral("/radur.ini"));
    if (!ini.open(QIODevice::WriteOnly) || ini.write("[db]\r\nmode=fbembed\r\n") < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(ini.fileName()));
        std::exit(2);
    }
}

[[noreturn]] void fail(const QString &what)
{
    std::fprintf(stderr, "%s\n", what.toLocal8Bit().constData());
    std::exit(2);
}

} // namespace

QString benchDataDir()
{
    const QString env = qEnvironmentVariable("RADUR_BENCH_DIR");
    // A relative path, including the built-in default, is resolved against the current directory,
    // so the paths stay valid if that changes later.
    return QDir(env.isEmpty() ? QStringLiteral(RADUR_BENCH_DEFAULT_DIR) : env).absolutePath();
}

// The 20 sub-accounts are fixed because addBookDocuments picks them with mod(i, 20); the two
// numbers must change together.
void fillBookClients(FbConnection &db, int clients)
{
    db.executeImmediate(
        QStringLiteral(
            "execute block as declare i integer = 0; begin "
            "while (i < 20) do begin "
            "insert into S_SCHET (NMR, SCHET, NAMEV) values (gen_id(entity_id, 1), 'S' || :i, 'Субсчет ' || :i); "
            "i = i + 1; end "
            "i = 0; "
            "while (i < %1) do begin "
            "insert into S_KLIEN (NMR, KLIEN, NAMEP, PLATE, INN, KPP, R_SCH, RADUR, BIK, K_SCH) values ("
            "gen_id(entity_id, 1), 'K' || :i, 'Клиент ' || :i, 'Общество с ограниченной ответственностью Клиент ' || "
            ":i, '7707083893', '770701001', '40702810938000000001', 'ПАО Банк', '044525225', "
            "'30101810400000000225'); "
            "i = i + 1; end end")
            .arg(clients));
}

// The cast keeps i * 7919 in 64 bits, as the product leaves the 32-bit range at i = 271182. 7919
// and 3653 share no factor, so 3653 consecutive documents fall on 3653 different days; i = 1 gets
// day 613. Since 20 is a multiple of 4, a sub-account always goes with the same operation: S2 has
// only 'dt', and S3, S7, S11, S15 and S19 have no documents.
void addBookDocuments(FbConnection &db, int first, int count, int clients)
{
    // Day (i * 7919) mod 3653 from 2015-01-01: ten years, every day used, rows out of date order.
    db.executeImmediate(
        QStringLiteral("execute block as declare i integer = %1; declare d date; begin "
                       "while (i < %2) do begin "
                       "d = dateadd(mod(cast(:i as bigint) * 7919, 3653) day to date '2015-01-01'); "
                       "insert into RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, NAZNA, STS) values ("
                       "gen_id(entity_id, 1), "
                       "decode(mod(:i, 4), 0, 'kp', 1, 'kt', 2, 'dt', 'dp'), "
                       ":d, 'K' || mod(:i, %3), :d, mod(:i, 100000) + 1, "
                       "mod(:i * 37, 100000) + 0.55, "
                       "iif(mod(:i, 4) = 3, '', 'S' || mod(:i, 20)), "
                       "'Оплата по счету № ' || :i || ' за услуги связи, в т.ч. НДС 18%', mod(:i, 2)); "
                       "i = i + 1; end end")
            .arg(first)
            .arg(first + count)
            .arg(clients));
}

BigBook bigBook(int documents, int clients)
{
    BigBook book;
    book.documents = documents;
    book.clients = clients;
    const QString root = benchDataDir();
    const QString name = QStringLiteral("book-%1d-%2c-%3").arg(documents).arg(clients).arg(schemaDigest());
    book.folder = root + QLatin1Char('/') + name;
    book.database = book.folder + QStringLiteral("/data/radur.fdb");
    // The database file under the final name is the whole test for a finished book; its contents
    // are not looked at.
    if (QFileInfo::exists(book.database))
        return book;

    // Made under a working name and renamed when complete: an interrupted run leaves no book
    // that looks finished.
    const QString part = book.folder + QStringLiteral(".part");
    QDir(part).removeRecursively();
    if (!QDir().mkpath(part + QStringLiteral("/data")))
        fail(QStringLiteral("cannot make %1").arg(part));
    writeIni(part);
    std::fprintf(stderr, "making the book of %d documents, %d clients in %s ...\n", documents, clients,
                 qPrintable(book.folder));
    QElapsedTimer t;
    t.start();
    try {
        FbConnection db;
        DatabaseCreator::createFile(db, part + QStringLiteral("/data/radur.fdb"));
        fillBookClients(db, clients);
        const int batch = 100000;
        // The last batch may be shorter: 250000 documents are added as 100000, 100000 and 50000.
        for (int first = 0; first < documents; first += batch) {
            addBookDocuments(db, first, std::min(batch, documents - first), clients);
            std::fprintf(stderr, "  %d documents (%.0f s)\n", std::min(first + batch, documents), t.elapsed() / 1000.0);
        }
        // Firebird does not update an index's stored selectivity as rows are inserted, so it is
        // recomputed after the fill for the optimizer to see the real spread of dates.
        db.executeImmediate(QStringLiteral("set statistics index IX_RADUR_DAT_R"));
        // The connection is closed before the rename, so the engine no longer holds the file when
        // its folder moves.
        db.close();
    } catch (const FbError &e) {
        fail(QStringLiteral("cannot make the book: %1").arg(e.text()));
    }
    if (!QDir().rename(part, book.folder))
        fail(QStringLiteral("cannot rename %1").arg(part));
    return book;
}

// Whatever folder held before is deleted, so it must not be the book's own folder or a parent of
// it. The counts carry over from book.
BigBook copyOf(const BigBook &book, const QString &folder)
{
    BigBook copy = book;
    copy.folder = folder;
    copy.database = folder + QStringLiteral("/data/radur.fdb");
    QDir(folder).removeRecursively();
    if (!QDir().mkpath(folder + QStringLiteral("/data")))
        fail(QStringLiteral("cannot make %1").arg(folder));
    writeIni(folder);
    if (!QFile::copy(book.database, copy.database))
        fail(QStringLiteral("cannot copy %1").arg(book.database));
    // QFile::copy also copies the permissions; this leaves the copy writable even if the kept book
    // was made read-only.
    QFile::setPermissions(copy.database, QFile::ReadOwner | QFile::WriteOwner);
    return copy;
}

} // namespace bench
