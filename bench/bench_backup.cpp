// Backup and restore of a large database beside cp of the same file, in the same run. A program
// folder gets a database grown to the size asked for (documents as the other benchmarks have
// them; the grown file is kept as <bench data>/bench_backup-<SIZE>mb.fdb and reused, delete it
// to grow it again). Then, in interleaved rounds:
//   - `cp` of the backup copy to a new file and over an existing file of the same size, each
//     followed by `sync` of the copy (our copies count as made only once they are on the disk),
//     and a bare `cp` to a new file, which leaves the copy in the file cache;
//   - a backup copy (BackupCopies::Create in this process, with the program's connection open:
//     it is closed, the file copied locked through a temporary file, flushed, renamed, and the
//     connection reopened);
//   - a restore of that copy as a whole process, `radur-cli --dir FOLDER restore NAME` (this
//     process's connection closed meanwhile): the copy checked on an attachment of its own, the
//     restored file written and flushed, the working file kept as the safety copy, the restored
//     file renamed over it. The safety copy is removed and the disk synced between rounds,
//     untimed;
//   - the parts: the copy checked on an attachment, the connection closed and reopened.
// Medians of the wall-clock time and of the processor time of the started processes, with the
// ratios the goals are set on: a restore to cp + sync of the same file (to a new file, and over
// an existing one), a backup to cp + sync to a new file.
//
//   bench_backup [SIZE_MB] [ROUNDS] [FOLDER]      (defaults: 500 MB, 5 rounds, a temporary folder in /tmp)

#include "BenchData.h"
#include "BigBook.h"

#include "app/AppData.h"
#include "data/DatabaseCreator.h"
#include "data/ProgramDatasets.h"
#include "fbapi/FbConnection.h"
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

#include <sys/resource.h>

namespace
{

double childCpuSeconds()
{
    rusage u{};
    getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct Figure {
    std::vector<double> wall;
    std::vector<double> cpu; // of the started processes
    void time(const std::function<bool()> &work, bool &ok)
    {
        const double cpuBefore = childCpuSeconds();
        QElapsedTimer t;
        t.start();
        ok = work() && ok;
        wall.push_back(t.nsecsElapsed() / 1e9);
        cpu.push_back(childCpuSeconds() - cpuBefore);
    }
};

bool run(const QString &program, const QStringList &args, QByteArray *output = nullptr)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    const bool ok = p.waitForFinished(-1) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    const QByteArray out = p.readAll();
    if (output)
        *output = out;
    else if (!ok)
        std::fprintf(stderr, "%s %s: %s\n", qPrintable(program), qPrintable(args.join(' ')), out.constData());
    return ok;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The database grown to `sizeMb` at `path`, made when missing.
bool grownDatabase(const QString &path, qint64 sizeMb)
{
    if (QFileInfo(path).isFile())
        return true;
    const QString growing = path + QStringLiteral(".growing");
    QFile::remove(growing);
    FbConnection db;
    DatabaseCreator::createFile(db, growing);
    std::printf("growing the database to %lld MB...\n", sizeMb);
    std::fflush(stdout);
    const int clients = 5000;
    bench::fillClients(db, clients);
    int next = 0;
    while (QFileInfo(growing).size() < sizeMb * 1024 * 1024) {
        bench::addDocuments(db, next, 200000, clients);
        next += 200000;
        // The file grows as pages are written; the engine's cache holds the rest until then.
        db.reconnect();
    }
    db.close();
    std::printf("documents: %d\n", next);
    return QFile::rename(growing, path);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    const qint64 sizeMb = args.size() > 1 ? args[1].toLongLong() : 500;
    const int rounds = std::max(1, args.size() > 2 ? args[2].toInt() : 5);
    QTemporaryDir tmp(args.size() > 3 ? args[3] + QStringLiteral("/bench_backup-XXXXXX") : QString());
    if (!tmp.isValid()) {
        std::fprintf(stderr, "no temporary folder\n");
        return 1;
    }
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/radur-cli");
    if (!QFileInfo(cli).isExecutable()) {
        std::fprintf(stderr, "no radur-cli beside the benchmark: build the radur-cli target\n");
        return 1;
    }
    const QString folder = tmp.path();
    QDir(folder).mkpath(QStringLiteral("data"));
    QDir(folder).mkpath(QStringLiteral("backup"));
    QFile ini(folder + QStringLiteral("/radur.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[db]\r\nmode=fbembed\r\n");
    ini.close();

    QDir().mkpath(bench::benchDataDir());
    const QString kept = bench::benchDataDir() + QStringLiteral("/bench_backup-%1mb.fdb").arg(sizeMb);
    const QString dbPath = folder + QStringLiteral("/data/radur.fdb");
    if (!grownDatabase(kept, sizeMb) || !QFile::copy(kept, dbPath)) {
        std::fprintf(stderr, "the database could not be made\n");
        return 1;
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
    const QString copy = copies.FileOf(QStringLiteral("bench"));
    const QString cpTarget = folder + QStringLiteral("/data/cp.fdb");
    const auto syncAll = [] { run(QStringLiteral("sync"), {}); };

    Figure cp, cpSync, cpOverSync, backup, restore, checks, pauses;
    bool ok = copies.Create(QStringLiteral("bench")).done;
    for (int round = 0; round < rounds && ok; ++round) {
        QFile::remove(cpTarget);
        syncAll();
        cp.time([&] { return run(QStringLiteral("cp"), {copy, cpTarget}); }, ok);
        QFile::remove(cpTarget);
        syncAll();
        cpSync.time(
            [&] {
                return run(QStringLiteral("cp"), {copy, cpTarget}) && run(QStringLiteral("sync"), {cpTarget});
            },
            ok);
        // Over an existing file of the same size: cp truncates it, which frees its blocks first.
        syncAll();
        cpOverSync.time(
            [&] {
                return run(QStringLiteral("cp"), {copy, cpTarget}) && run(QStringLiteral("sync"), {cpTarget});
            },
            ok);
        QFile::remove(cpTarget);
        syncAll();
        backup.time([&] { return copies.Create(QStringLiteral("bench")).done; }, ok);
        syncAll();
        {
            ConnectionPause pause(dm, &data);
            QByteArray said;
            restore.time(
                [&] {
                    return run(cli,
                               {QStringLiteral("--dir"), folder, QStringLiteral("restore"), QStringLiteral("bench")},
                               &said);
                },
                ok);
            if (!pause.Resume().ok())
                ok = false;
            if (!ok)
                std::fprintf(stderr, "restore: %s\n", said.constData());
        }
        for (const QString &name : copies.List()) {
            if (name.contains(QStringLiteral("_до_восстановления")))
                copies.Remove(name);
        }
        syncAll();
        checks.time([&] { return CheckDatabaseIdentity(dm, copy).ok(); }, ok);
        pauses.time(
            [&] {
                ConnectionPause pause(dm, &data);
                return pause.Resume().ok();
            },
            ok);
    }
    QFile::remove(cpTarget);
    if (!ok || !dm.Connected()) {
        std::fprintf(stderr, "a copy failed\n");
        return 1;
    }

    std::printf("medians of %d rounds, %.0f MB (wall-clock; processor time of the started processes):\n", rounds, mb);
    const auto line = [](const char *what, const Figure &f) {
        std::printf("%-44s %7.3f s   cpu %6.3f s\n", what, median(f.wall), median(f.cpu));
    };
    line("cp to a new file", cp);
    line("cp to a new file + sync", cpSync);
    line("cp over an existing file + sync", cpOverSync);
    line("copy checked on an attachment (in process)", checks);
    line("connection closed and reopened (in process)", pauses);
    line("backup (BackupCopies::Create, in process)", backup);
    line("restore (radur-cli restore, whole process)", restore);
    std::printf("backup:  %.2f x cp + sync (goal <= 1.3), %.2f x bare cp\n", median(backup.wall) / median(cpSync.wall),
                median(backup.wall) / median(cp.wall));
    std::printf("restore: %.2f x cp + sync to a new file, %.2f x cp + sync over the file (goal <= 1.3)\n",
                median(restore.wall) / median(cpSync.wall), median(restore.wall) / median(cpOverSync.wall));
    return 0;
}
