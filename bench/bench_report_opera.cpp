// The operations report ("Ведомость операций", pr_opera) over a large book in every format the
// program writes (PDF, RTF as .doc, XLSX, HTML), as the user makes it: each run is a whole
// `radur-cli report pr_opera --out FILE` process. Beside each, in the same rounds and as a process
// of its own as well, the floor: the raw fetch of the report's rows (PR_SALDO and PR_OPERA)
// through the Firebird interface into one reused message buffer, nothing converted. The
// database is made once (documents inserted by the engine) and kept for later runs in
// $RADUR_BENCH_DIR (default <build>/bench-data). Printed per format, medians of the rounds:
// wall-clock and processor time of the process (every thread, the embedded engine's included),
// each beside the floor's, the peak resident memory and the file's size.
//
//   bench_report_opera [DOCUMENTS] [ROUNDS] [FORMATS]      e.g. 100000 3 pdf,doc,xlsx,htm
//   bench_report_opera --floor FOLDER                     (the floor, run by the bench itself)

#include "BenchData.h"

#include "app/AppData.h"
#include "data/DatabaseCreator.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbStatement.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// The report's period: the whole year of the book.
const QDate kFrom(2015, 1, 1), kTo(2015, 12, 31);

// The floor: every row of the report's two procedures into the statement's one message buffer.
int rawFetch(const QString &folder)
{
    AppData vdm(folder);
    const AppData::ConnectResult connected = vdm.ConnectDb();
    if (!connected.ok()) {
        std::fprintf(stderr, "%s\n", connected.message.toUtf8().constData());
        return 1;
    }
    int rows = 0;
    for (const char *sql :
         {"select SALDO_F, SALDO_T from PR_SALDO(:DF_, :DT_)",
          "select OPER, DAT_R, KLIEN_NAMEP, DATA, DOKU, SUMMA, SCHET, NAZNA from PR_OPERA(:DF_, :DT_)"}) {
        FbStatement st(vdm.db(), QString::fromLatin1(sql));
        st.setParam(QStringLiteral("DF_"), kFrom);
        st.setParam(QStringLiteral("DT_"), kTo);
        st.execute();
        while (st.next())
            ++rows;
    }
    std::printf("%d\n", rows);
    return 0;
}

struct Run {
    double wall = 0, cpu = 0;
    double peakMb = 0;
    int status = -1;
};

// Runs a program to its end: wall-clock and processor time, peak resident memory.
Run runProcess(const QString &program, const QStringList &args)
{
    std::vector<QByteArray> store{QFile::encodeName(program)};
    for (const QString &a : args)
        store.push_back(a.toUtf8());
    std::vector<char *> argv;
    for (QByteArray &s : store)
        argv.push_back(s.data());
    argv.push_back(nullptr);
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int sink = ::open("/dev/null", O_WRONLY);
        ::dup2(sink, STDOUT_FILENO);
        ::execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    Run r;
    r.wall = t.nsecsElapsed() / 1e9;
    r.cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    r.peakMb = usage.ru_maxrss / 1024.0;
    r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return r;
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 3 && args[1] == QLatin1String("--floor"))
        return rawFetch(args[2]);
    const int documents = args.size() > 1 ? args[1].toInt() : 100000;
    const int rounds = std::max(1, args.size() > 2 ? args[2].toInt() : 3);
    const QStringList formats =
        (args.size() > 3 ? args[3] : QStringLiteral("pdf,doc,xlsx,htm")).split(QLatin1Char(','));
    const int clients = 2000;

    // The program folder, kept between runs: its ini in embedded mode, the database, the template.
    const QString base = qEnvironmentVariableIsEmpty("RADUR_BENCH_DIR")
                             ? QCoreApplication::applicationDirPath() + QStringLiteral("/../bench-data")
                             : qEnvironmentVariable("RADUR_BENCH_DIR");
    const QString folder = QDir(base).absoluteFilePath(QStringLiteral("opera-%1").arg(documents));
    const QString path = folder + QStringLiteral("/data/radur.fdb");
    QDir().mkpath(folder + QStringLiteral("/data"));
    QDir().mkpath(folder + QStringLiteral("/reports"));
    QDir().mkpath(folder + QStringLiteral("/out"));
    QFile::remove(folder + QStringLiteral("/reports/pr_opera.fr3"));
    QFile::copy(QStringLiteral(RADUR_SOURCE_DIR "/reports/pr_opera.fr3"),
                folder + QStringLiteral("/reports/pr_opera.fr3"));
    {
        QFile ini(folder + QStringLiteral("/radur.ini"));
        ini.open(QIODevice::WriteOnly);
        ini.write("[db]\r\nmode=fbembed\r\npath=" + path.toUtf8() + "\r\n");
    }
    if (!QFileInfo::exists(path)) {
        std::printf("filling %d documents, %d clients into %s...\n", documents, clients, qPrintable(path));
        std::fflush(stdout);
        FbConnection db;
        DatabaseCreator::createFile(db, path + QStringLiteral(".new"));
        bench::fillDocuments(db, documents, clients);
        db.close();
        QFile::rename(path + QStringLiteral(".new"), path);
    }

    const QString self = QCoreApplication::applicationFilePath();
    const QString cli = QCoreApplication::applicationDirPath() + QStringLiteral("/radur-cli");
    const auto cliArgs = [&](const QString &format) {
        return QStringList{QStringLiteral("--dir"),  folder,
                           QStringLiteral("report"), QStringLiteral("pr_opera"),
                           QStringLiteral("--from"), kFrom.toString(QStringLiteral("dd.MM.yyyy")),
                           QStringLiteral("--to"),   kTo.toString(QStringLiteral("dd.MM.yyyy")),
                           QStringLiteral("--out"),  folder + QStringLiteral("/out/pr_opera.") + format};
    };
    runProcess(self, {QStringLiteral("--floor"), folder}); // a warm file cache for everybody

    struct Series {
        std::vector<double> wall, cpu, peak;
        int status = 0;
    };
    Series floor;
    std::vector<Series> series(std::size_t(formats.size()));
    for (int round = 0; round < rounds; ++round) {
        // Floor and formats interleaved, so that the load of the machine falls on all alike.
        for (qsizetype f = 0; f <= formats.size(); ++f) {
            Series &s = f == 0 ? floor : series[std::size_t(f - 1)];
            const Run r = f == 0 ? runProcess(self, {QStringLiteral("--floor"), folder})
                                 : runProcess(cli, cliArgs(formats[f - 1]));
            s.wall.push_back(r.wall);
            s.cpu.push_back(r.cpu);
            s.peak.push_back(r.peakMb);
            s.status = std::max(s.status, r.status);
        }
        std::printf("round %d of %d done\n", round + 1, rounds);
        std::fflush(stdout);
    }

    const double floorWall = median(floor.wall), floorCpu = median(floor.cpu);
    std::printf("\npr_opera over %d documents, medians of %d rounds; whole processes\n", documents, rounds);
    std::printf("%-34s %9s %7s %9s %7s %9s %9s\n", "", "wall", "x raw", "processor", "x raw", "peak", "file");
    std::printf("%-34s %7.3f s %7.2f %7.3f s %7.2f %6.0f MB\n", "raw fetch of the rows (the floor)", floorWall, 1.0,
                floorCpu, 1.0, median(floor.peak));
    double pdfSize = 0;
    for (qsizetype f = 0; f < formats.size(); ++f) {
        const Series &s = series[std::size_t(f)];
        const double size = QFileInfo(folder + QStringLiteral("/out/pr_opera.") + formats[f]).size() / 1048576.0;
        if (formats[f] == QLatin1String("pdf"))
            pdfSize = size;
        const QString name =
            QStringLiteral("radur-cli report, .%1%2").arg(formats[f], s.status ? QStringLiteral(" FAILED") : QString());
        std::printf("%-34s %7.3f s %7.2f %7.3f s %7.2f %6.0f MB %6.1f MB\n", qPrintable(name), median(s.wall),
                    median(s.wall) / floorWall, median(s.cpu), median(s.cpu) / floorCpu, median(s.peak), size);
    }
    if (pdfSize > 0)
        for (qsizetype f = 0; f < formats.size(); ++f)
            if (formats[f] != QLatin1String("pdf"))
                std::printf(".%s file / PDF file: %.2f\n", qPrintable(formats[f]),
                            QFileInfo(folder + QStringLiteral("/out/pr_opera.") + formats[f]).size() / 1048576.0 /
                                pdfSize);
    std::printf("goals: every format <= 3 x raw, peak <= 300 MB, RTF <= 5 x PDF\n");
    return 0;
}
