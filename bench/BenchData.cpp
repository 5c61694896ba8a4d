/*
 * Fills Firebird tables with generated rows and measures time and memory. Each fill is one execute
 * block statement, so the loop runs in the engine and no row is sent from here. Memory comes from
 * /proc/self/status and processor time from getrusage. A timed isql-fb run writes its script to a
 * temporary file and takes the difference in the children's processor time around the process.
 */
#include "BenchData.h"

#include "fbapi/FbConnection.h"
#include "ground/CodePages.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace bench
{

namespace
{
// Gives the number after key, or 0 when the file does not open or no line starts with key. The key
// includes its colon: "VmRSS:  5120 kB" is cut to "5120 kB" and yields 5120.
long statusKb(const QByteArray &key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : f.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').first().toLong();
    }
    return 0;
}
double seconds(const timeval &tv)
{
    return double(tv.tv_sec) + double(tv.tv_usec) / 1e6;
}

// The system counts a child here only after it has ended and been waited for, so the second
// reading must follow waitForFinished.
double childCpu()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}
} // namespace

double cpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return seconds(u.ru_utime) + seconds(u.ru_stime);
}

long residentKb()
{
    return statusKb("VmRSS:");
}

long peakResidentKb()
{
    return statusKb("VmHWM:");
}

void fillClients(FbConnection &db, int clients)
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
}

// Every value but NMR follows from i. With 2000 clients, i = 5 gives 'kt', day 5, client K5,
// number 6, sum 185.55 and mark 1. Here clients is a divisor, so it must not be 0 when rows are
// inserted.
void addDocuments(FbConnection &db, int first, int count, int clients)
{
    db.executeImmediate(
        QStringLiteral("execute block as declare i integer = %1; begin "
                       "while (i < %2) do begin "
                       "insert into RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, NAZNA, STS) values ("
                       "gen_id(entity_id, 1), "
                       "decode(mod(:i, 4), 0, 'kp', 1, 'kt', 2, 'dt', 'dp'), "
                       "dateadd(mod(:i, 365) day to date '2015-01-01'), 'K' || mod(:i, %3), "
                       "dateadd(mod(:i, 365) day to date '2015-01-01'), mod(:i, 100000) + 1, "
                       "mod(:i * 37, 100000) + 0.55, "
                       "'Оплата по счету № ' || :i || ' за услуги связи, в т.ч. НДС 18%', mod(:i, 2)); "
                       "i = i + 1; end end")
            .arg(first)
            .arg(first + count)
            .arg(clients));
}

void fillDocuments(FbConnection &db, int documents, int clients)
{
    fillClients(db, clients);
    addDocuments(db, 0, documents, clients);
}

double isqlSeconds(const QString &path, const QString &sql, double *cpu)
{
    // The text is encoded to match the -ch WIN1251 option of the run. Only a newline follows sql,
    // so the caller supplies the closing semicolon.
    return isqlScriptSeconds(path, "set count on;\n" + CodePages::ToWindows1251(sql) + "\n", cpu);
}

double isqlScriptSeconds(const QString &path, const QByteArray &text, double *cpu)
{
    QTemporaryDir dir;
    const QString script = dir.filePath(QStringLiteral("q.sql"));
    QFile f(script);
    f.open(QIODevice::WriteOnly);
    f.write(text);
    f.close();
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    const double childBefore = childCpu();
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("isql-fb"),
            {QStringLiteral("-q"), QStringLiteral("-user"), QStringLiteral("SYSDBA"), QStringLiteral("-ch"),
             QStringLiteral("WIN1251"), QStringLiteral("-i"), script, path});
    // No time limit: a large fetch may take minutes. The wall time includes starting the process
    // and attaching to the database.
    p.waitForFinished(-1);
    const double wall = t.nsecsElapsed() / 1e9;
    if (cpu)
        *cpu = childCpu() - childBefore;
    return wall;
}

} // namespace bench
