// Opening the document list on a large database: fills a fresh database with 100 000
// documents and 2 000 clients, then measures the time to open qRADUR through RADUR_SEL
// with every row fetched and its display fields computed, beside the time isql-fb needs to
// fetch the rows of the same procedure, and the resident memory the open dataset takes.
//
//   bench_document_list [DOCUMENTS] [CLIENTS]

#include "data/DatabaseCreator.h"
#include "data/dm_u.h"
#include "fbapi/FbConnection.h"
#include "IsqlRun.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <cstdio>

namespace
{

long residentKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return 0;
}

void fill(FbConnection &db, int documents, int clients)
{
    db.executeImmediate(
        QStringLiteral(
            "execute block as declare i integer = 0; begin "
            "while (i < %1) do begin "
            "insert into S_KLIEN (NMR, KLIEN, NAMEP, PLATE, INN, KPP, R_SCH, RADUR, BIK, K_SCH) values ("
            "gen_id(entity_id, 1), 'K' || :i, 'Клиент ' || :i, 'Общество с ограниченной ответственностью Клиент ' || "
            ":i, "
            "'7707083893', '770701001', '40702810938000000001', 'ПАО Банк', '044525225', '30101810400000000225'); "
            "i = i + 1; end end")
            .arg(clients));
    db.executeImmediate(
        QStringLiteral("execute block as declare i integer = 0; begin "
                       "while (i < %1) do begin "
                       "insert into RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, NAZNA, STS) values ("
                       "gen_id(entity_id, 1), "
                       "decode(mod(:i, 4), 0, 'kp', 1, 'kt', 2, 'dt', 'dp'), "
                       "dateadd(mod(:i, 365) day to date '2015-01-01'), 'K' || mod(:i, %2), "
                       "dateadd(mod(:i, 365) day to date '2015-01-01'), mod(:i, 100000) + 1, "
                       "mod(:i * 37, 100000) + 0.55, "
                       "'Оплата по счету № ' || :i || ' за услуги связи, в т.ч. НДС 18%', mod(:i, 2)); "
                       "i = i + 1; end end")
            .arg(documents)
            .arg(clients));
}

// Seconds isql-fb needs to fetch every row of the procedure (output thrown away).
double isqlSeconds(const QString &path)
{
    return ::isqlSeconds(path, "set count on;\nselect * from RADUR_SEL(null, null, null, null, null);\n");
}

} // namespace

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
        fill(db, documents, clients);
        db.close();
    }

    // isql first and twice: the second run reads from a warm file cache, as ours will.
    isqlSeconds(path);
    const double isql = isqlSeconds(path);

    FbConnection db;
    FbConnectParams p;
    p.database = path;
    db.open(p);
    TDm dm(&db);
    const long before = residentKb();
    // Warm the engine's cache the same way before measuring.
    dm.qRADUR.open();
    dm.qRADUR.close();

    QElapsedTimer t;
    t.start();
    dm.qRADUR.open();
    const double ours = t.nsecsElapsed() / 1e9;
    const long after = residentKb();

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
