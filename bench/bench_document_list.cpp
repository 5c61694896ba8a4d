// The document list on a book of a million documents (bench/BigBook, made once and kept):
//
//   radur-cli documents with each filter (client, sub-account, mark, one month) as a whole
//   process, beside its floor: bench_floor fetching the same rows with the best plain query
//   (WHERE col = value ORDER BY DAT_R, NMR) as a whole process too, run in turn with it;
//
//   the list in this process (offscreen): the raw fetch of every RADUR_SEL row through the
//   Firebird interface into one reused buffer (the floor), the dataset qRADUR opened on it, the
//   list window DocumentListWindow opened on its last row, the full refresh after a card (the
//   procedure run again, the cursor kept), the re-read of the one saved row, and the resident
//   memory with the window open.
//
// Medians of several rounds, the floor and what is set beside it measured in turn in each round;
// wall-clock and processor time (the steadier figure on a shared machine).
//
//   bench_document_list [DOCUMENTS] [ROUNDS] [PART]  (default 1000000 documents, 3 rounds; PART
//                                                    "cli" or "list" measures that part alone)

#include "BenchData.h"
#include "BigBook.h"

#include "app/AppContext.h"
#include "app/AppData.h"
#include "data/ProgramDatasets.h"
#include "documents/DocumentFilter.h"
#include "documents/DocumentList.h"
#include "documents/ui/DocumentListWindow.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbStatement.h"
#include "uikit/ListGrid.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{

// The columns of RADUR_SEL, for the plain queries of the floors.
const char *kColumns = "NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, STT, SCHET, VIDPL, NAZNA, NDS, VIDOP, NAZNP, "
                       "NOMGB, DATAP, OCHER, RPOLE, KBK, OKATO, OSNPL, NPER, NDOK, DDOK, TYPPL, UIN, STS";

struct Figures {
    std::vector<double> wall, cpu;
    long peakKb = 0;
    void add(double w, double c)
    {
        wall.push_back(w);
        cpu.push_back(c);
    }
    static double median(std::vector<double> v)
    {
        if (v.empty())
            return 0;
        std::sort(v.begin(), v.end());
        return v[v.size() / 2];
    }
    double w() const { return median(wall); }
    double c() const { return median(cpu); }
};

// Runs a program to its end with its output thrown away: wall-clock, processor time and peak
// memory of that process alone.
bool runProcess(const std::vector<QByteArray> &argv, Figures &f)
{
    std::vector<char *> args;
    for (const QByteArray &a : argv)
        args.push_back(const_cast<char *>(a.constData()));
    args.push_back(nullptr);
    QElapsedTimer t;
    t.start();
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        execv(args[0], args.data());
        _exit(127);
    }
    int status = 0;
    rusage u{};
    wait4(pid, &status, 0, &u);
    const double wall = t.nsecsElapsed() / 1e9;
    const double cpu =
        double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    f.add(wall, cpu);
    f.peakKb = std::max(f.peakKb, long(u.ru_maxrss));
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void timed(Figures &m, const std::function<void()> &work)
{
    QElapsedTimer t;
    const double cpu0 = processCpuSeconds();
    t.start();
    work();
    m.add(t.nsecsElapsed() / 1e9, processCpuSeconds() - cpu0);
}

void line(const char *what, const Figures &m, const Figures &floor, const char *goal)
{
    std::printf("  %-50s %7.3f s %5.2f x  %7.3f s %5.2f x  %s\n", what, m.w(), m.w() / floor.w(), m.c(),
                m.c() / floor.c(), goal);
}

// The raw fetch: every row of RADUR_SEL into the statement's one message buffer, nothing
// converted.
int rawFetch(FbConnection &db)
{
    FbStatement st(db, QStringLiteral("select * from RADUR_SEL(:DF_, :DT_, :KLIEN_, :SCHET_, :STS_)"));
    st.execute();
    int rows = 0;
    while (st.next())
        ++rows;
    return rows;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int documents = args.size() > 1 ? args[1].toInt() : 1000000;
    const int rounds = args.size() > 2 ? args[2].toInt() : 3;
    const QString part = args.size() > 3 ? args[3] : QString();
    const bench::BigBook book = bench::bigBook(documents);
    const QString bin = QCoreApplication::applicationDirPath();
    const QByteArray cli = QFile::encodeName(bin + QStringLiteral("/radur-cli"));
    const QByteArray floorProgram = QFile::encodeName(bin + QStringLiteral("/bench_floor"));
    if (!QFileInfo::exists(QString::fromLocal8Bit(cli)) || !QFileInfo::exists(QString::fromLocal8Bit(floorProgram))) {
        std::fprintf(stderr, "radur-cli and bench_floor must be built beside this program\n");
        return 1;
    }
    std::printf("book: %d documents, %d clients (%s)\n", book.documents, book.clients, qPrintable(book.folder));

    // radur-cli documents with each filter beside the plain query of the same rows.
    struct Case {
        const char *what;
        std::vector<QByteArray> options;
        QByteArray where;
        std::vector<QByteArray> values;
    };
    const std::vector<Case> cases = {
        {"--client K1", {"--client", "K1"}, "KLIEN = ?", {"K1"}},
        {"--account S2", {"--account", "S2"}, "SCHET = ?", {"S2"}},
        {"--marked 1", {"--marked", "1"}, "STS = ?", {"1"}},
        {"--from 01.03.2016 --to 31.03.2016",
         {"--from", "01.03.2016", "--to", "31.03.2016"},
         "DAT_R BETWEEN ? AND ?",
         {"2016-03-01", "2016-03-31"}},
    };
    const QByteArray dir = QFile::encodeName(book.folder);
    const QByteArray db = QFile::encodeName(book.database);
    std::printf("\nradur-cli documents, whole process, median of %d rounds   wall-clock  x floor  processor  x floor\n",
                rounds);
    for (const Case &c : cases) {
        if (part == QLatin1String("list"))
            break;
        std::vector<QByteArray> cliArgs = {cli, "--dir", dir, "documents"};
        cliArgs.insert(cliArgs.end(), c.options.begin(), c.options.end());
        const QByteArray sql =
            QByteArray("select ") + kColumns + " from RADUR where " + c.where + " order by DAT_R, NMR";
        std::vector<QByteArray> floorArgs = {floorProgram, "fetch", db, sql};
        floorArgs.insert(floorArgs.end(), c.values.begin(), c.values.end());
        Figures floor, run;
        bool ok = runProcess(floorArgs, floor) && runProcess(cliArgs, run); // warm the file cache
        floor = Figures();
        run = Figures();
        for (int r = 0; r < rounds && ok; ++r)
            ok = runProcess(floorArgs, floor) && runProcess(cliArgs, run);
        if (!ok) {
            std::printf("  %s: a run FAILED\n", c.what);
            continue;
        }
        std::printf("  %s\n", c.what);
        line("floor: bench_floor fetch (plain query)", floor, floor, "");
        line("radur-cli documents", run, floor, "goal <= 1.50 x");
        std::printf("  %-50s %7.1f MB peak (floor %.1f MB)\n", "", run.peakKb / 1024.0, floor.peakKb / 1024.0);
    }
    std::fflush(stdout);
    if (part == QLatin1String("cli"))
        return 0;

    // The list in this process.
    AppData vdm(book.folder);
    if (!vdm.ConnectDb().ok()) {
        std::fprintf(stderr, "cannot open the database\n");
        return 1;
    }
    const long before = bench::residentKb();
    ProgramDatasets dm(&vdm.db());
    AppContext context(vdm, dm);
    context.SetWorkDate(QDate(2024, 12, 31));
    Dataset &q = dm.qRADUR;
    int rows = rawFetch(vdm.db()); // warms the engine's cache

    std::unique_ptr<DocumentListWindow> list;
    Figures raw, open, window, refresh, reread;
    long withWindow = 0;
    bool onLast = true, kept = true;
    for (int round = 0; round < rounds; ++round) {
        timed(raw, [&] { rows = rawFetch(vdm.db()); });
        timed(open, [&] { OpenDocumentList(q, DocumentFilter()); });
        q.close();
        list.reset();
        timed(window, [&] {
            list = std::make_unique<DocumentListWindow>(nullptr, context);
            list->resize(1000, 700);
            list->show();
            QCoreApplication::processEvents();
        });
        withWindow = std::max(withWindow, bench::residentKb());
        onLast = onLast && q.recNo() == q.recordCount() - 1;

        // One edit as a card saves it, in the middle of the list; then the two ways to show it.
        q.moveTo(q.recordCount() / 2);
        const QVariant key = q.value(QStringLiteral("NMR"));
        timed(refresh, [&] {
            list->RefreshList(key);
            QCoreApplication::processEvents();
        });
        kept = kept && q.value(QStringLiteral("NMR")) == key;
        timed(reread, [&] {
            q.refresh();
            QCoreApplication::processEvents();
        });
    }
    std::printf("\nthe list in one process, %d rows (%d in the list), median of %d rounds\n", rows, q.recordCount(),
                rounds);
    line("raw fetch of RADUR_SEL (the floor)", raw, raw, "");
    line("qRADUR open (every row fetched, last row)", open, raw, "");
    line("document list window open, on the last row", window, raw, onLast ? "goal <= 1.30 x" : "NOT on the last row");
    line("full refresh after a card, cursor kept", refresh, raw, kept ? "goal <= 1.30 x" : "cursor LOST");
    std::printf("  %-50s %7.1f ms          %7.1f ms\n", "re-read of the one saved row", reread.w() * 1000,
                reread.c() * 1000);
    std::printf("  %-50s %7.1f MB (%.1f MB before; goal <= 350 MB); peak %.1f MB\n",
                "resident memory with the window open", withWindow / 1024.0, before / 1024.0,
                bench::peakResidentKb() / 1024.0);
    std::printf("  %-50s %7.1f MB\n", "dataset store", q.store().bytesUsed() / 1048576.0);
    list.reset();
    return 0;
}
