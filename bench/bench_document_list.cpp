// Opening the document list on a large database: fills a fresh database with 100 000
// documents and 2 000 clients, then measures the time to open qRADUR through RADUR_SEL
// with every row fetched and its display fields computed, beside the time isql-fb needs to
// fetch the rows of the same procedure, and the resident memory the open dataset takes.
//
//   bench_document_list [DOCUMENTS] [CLIENTS]

#include "BenchData.h"

#include "data/DatabaseCreator.h"
#include "data/dm_u.h"
#include "fbapi/FbConnection.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int documents = args.size() > 1 ? args[1].toInt() : 100000;
    const int clients = args.size() > 2 ? args[2].toInt() : 2000;

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.fdb"));
    {
        FbConnection db;
        DatabaseCreator::createFile(db, path);
        std::printf("filling %d documents, %d clients...\n", documents, clients);
        bench::fillDocuments(db, documents, clients);
        db.close();
    }

    // isql first and twice: the second run reads from a warm file cache, as ours will.
    const QString sql = QStringLiteral("select * from RADUR_SEL(null, null, null, null, null);");
    bench::isqlSeconds(path, sql);
    const double isql = bench::isqlSeconds(path, sql);

    FbConnection db;
    FbConnectParams p;
    p.database = path;
    db.open(p);
    TDm dm(&db);
    const long before = bench::residentKb();
    // Warm the engine's cache the same way before measuring.
    dm.qRADUR.open();
    dm.qRADUR.close();

    QElapsedTimer t;
    t.start();
    dm.qRADUR.open();
    const double ours = t.nsecsElapsed() / 1e9;
    const long after = bench::residentKb();

    std::printf("rows fetched:              %d\n", dm.qRADUR.recordCount());
    std::printf("qRADUR open (fetch+calc):  %.3f s\n", ours);
    std::printf("isql-fb fetch:             %.3f s\n", isql);
    std::printf("ratio:                     %.2f (goal <= 1.5)\n", ours / isql);
    std::printf("dataset store:             %.1f MB\n", dm.qRADUR.store().bytesUsed() / 1048576.0);
    std::printf("resident memory, process:  %.1f MB with the list open, %.1f MB before the first open "
                "(goal <= 150 MB)\n",
                after / 1024.0, before / 1024.0);
    return 0;
}
