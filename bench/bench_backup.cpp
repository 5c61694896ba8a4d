// Backup and restore of a large database beside cp of the same file, in the same run: makes a
// program folder with a database grown to the size asked for (documents as the other benchmarks have them), then
// times, in alternating rounds, `cp` of the database file to a new file and over an existing
// one (as a restore replaces the working file), each also followed by `sync` of the copy (our
// copies are flushed to the disk before they count as made), a backup copy
// (BackupCopies::Create with the program's connection open: it is closed, the file copied locked
// through a temporary file, flushed, renamed, and the connection reopened) and a restore of
// that copy (checked on its own attachment, copied over the working file the same way,
// reconnected). The medians are printed with their ratios to the cp that does the same work: a
// backup to cp to a new file, a restore to cp over the file it replaces; each to the bare cp,
// which leaves the copy in the file cache, and to cp + sync, which makes it as durable as ours.
//
//   bench_backup [SIZE_MB] [FOLDER]      (defaults: 500 MB, a temporary folder in /tmp)

#include "BenchData.h"

#include "app/AppData.h"
#include "data/DatabaseCreator.h"
#include "data/ProgramDatasets.h"
#include "fbapi/FbConnection.h"
#include "common/SafeFileCopy.h"
#include "service/BackupCopies.h"
#include "service/ConnectionPause.h"
#include "service/DatabaseIdentity.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace
{

double seconds(const std::function<bool()> &work, bool &ok)
{
    QElapsedTimer t;
    t.start();
    ok = work() && ok;
    return t.nsecsElapsed() / 1e9;
}

bool run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qint64 sizeMb = args.size() > 1 ? args[1].toLongLong() : 500;
    QTemporaryDir tmp(args.size() > 2 ? args[2] + QStringLiteral("/bench_backup-XXXXXX") : QString());
    if (!tmp.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString folder = tmp.path();
    QDir(folder).mkpath(QStringLiteral("data"));
    QDir(folder).mkpath(QStringLiteral("backup"));
    QFile ini(folder + QStringLiteral("/radur.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[db]\r\nmode=fbembed\r\n");
    ini.close();

    const QString dbPath = folder + QStringLiteral("/data/radur.fdb");
    {
        FbConnection db;
        DatabaseCreator::createFile(db, dbPath);
        std::printf("growing the database to %lld MB...\n", sizeMb);
        std::fflush(stdout);
        const int clients = 5000;
        bench::fillClients(db, clients);
        int next = 0;
        while (QFileInfo(dbPath).size() < sizeMb * 1024 * 1024) {
            bench::addDocuments(db, next, 200000, clients);
            next += 200000;
            // The file grows as pages are written; the engine's cache holds the rest until then.
            db.reconnect();
        }
        db.close();
        std::printf("documents: %d\n", next);
    }
    const double mb = QFileInfo(dbPath).size() / 1048576.0;
    std::printf("database file: %.1f MB (%s)\n", mb, qPrintable(dbPath));

    AppData dm(folder);
    ProgramDatasets data(&dm.db());
    if (!dm.ConnectDb().ok()) {
        std::fprintf(stderr, "the database did not open\n");
        return 1;
    }
    data.qS_OFFIC.open();
    BackupCopies copies(dm, &data);
    const QString cpTarget = folder + QStringLiteral("/backup/cp.fdb");

    const QString plainTarget = folder + QStringLiteral("/backup/plain.fdb");

    std::vector<double> cp, cpSync, cpOver, cpOverSync, backup, restore, plain, pauses, checks, over;
    bool ok = true;
    const int rounds = 3;
    for (int round = 0; round < rounds; ++round) {
        QFile::remove(cpTarget);
        QFile::remove(copies.FileOf(QStringLiteral("bench")));
        // cp reads the file while the program is connected: the engine's writes are in the file.
        cp.push_back(seconds([&] { return run(QStringLiteral("cp"), {dbPath, cpTarget}); }, ok));
        QFile::remove(cpTarget);
        cpSync.push_back(seconds(
            [&] {
                return run(QStringLiteral("cp"), {dbPath, cpTarget}) && run(QStringLiteral("sync"), {cpTarget});
            },
            ok));
        // Over an existing file of the same size: cp truncates it, which frees its blocks first.
        cpOver.push_back(seconds([&] { return run(QStringLiteral("cp"), {dbPath, cpTarget}); }, ok));
        cpOverSync.push_back(seconds(
            [&] {
                return run(QStringLiteral("cp"), {dbPath, cpTarget}) && run(QStringLiteral("sync"), {cpTarget});
            },
            ok));
        QFile::remove(cpTarget);
        backup.push_back(seconds([&] { return copies.Create(QStringLiteral("bench")).done; }, ok));
        restore.push_back(seconds([&] { return copies.Restore(QStringLiteral("bench.fdb")).done; }, ok));
        // The parts of a backup: the copy routine alone (on the backup copy, which no engine
        // holds), and closing and reopening the connection with the organisation dataset.
        QFile::remove(plainTarget);
        plain.push_back(
            seconds([&] { return CopyFileLocked(copies.FileOf(QStringLiteral("bench")), plainTarget).ok(); }, ok));
        // The parts of a restore: the copy checked on an attachment of its own, and the copy
        // routine replacing a file as it replaces the working database (locked, owner kept).
        checks.push_back(
            seconds([&] { return CheckDatabaseIdentity(dm, copies.FileOf(QStringLiteral("bench"))).ok(); }, ok));
        SafeCopyOptions replace;
        replace.lockTarget = true;
        replace.keepTargetMode = true;
        over.push_back(seconds(
            [&] { return CopyFileLocked(copies.FileOf(QStringLiteral("bench")), plainTarget, replace).ok(); }, ok));
        pauses.push_back(seconds(
            [&] {
                ConnectionPause pause(dm, &data);
                return pause.Resume().ok();
            },
            ok));
    }
    QFile::remove(cpTarget);
    QFile::remove(plainTarget);
    if (!ok || !dm.Connected()) {
        std::fprintf(stderr, "a copy failed\n");
        return 1;
    }

    const double base = median(cp);
    std::printf("medians of %d rounds, %.0f MB:\n", rounds, mb);
    std::printf("cp:                         %.3f s\n", base);
    std::printf("cp + sync:                  %.3f s (%.2f x cp)\n", median(cpSync), median(cpSync) / base);
    std::printf("cp over the file:           %.3f s\n", median(cpOver));
    std::printf("cp over the file + sync:    %.3f s\n", median(cpOverSync));
    std::printf("copy routine alone:         %.3f s (%.2f x cp)\n", median(plain), median(plain) / base);
    std::printf("copy routine over a file:   %.3f s (%.2f x cp)\n", median(over), median(over) / base);
    std::printf("copy checked (attachment):  %.3f s\n", median(checks));
    std::printf("connection closed, reopened: %.3f s\n", median(pauses));
    std::printf("backup (BackupCopies):      %.3f s (%.2f x cp, %.2f x cp + sync; goal <= 1.3)\n", median(backup),
                median(backup) / base, median(backup) / median(cpSync));
    std::printf("restore (BackupCopies):     %.3f s (%.2f x cp over the file, %.2f x cp over the file + sync; "
                "goal <= 1.3)\n",
                median(restore), median(restore) / median(cpOver), median(restore) / median(cpOverSync));
    return 0;
}
