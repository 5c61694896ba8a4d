// The document list on a large database: fills a fresh database with 100 000 documents and
// 2 000 clients, then measures, in one run, what the user waits for beside two floors:
//
//   floors   isql-fb fetching every row of RADUR_SEL, and the raw fetch of the same rows through
//            the Firebird interface into one reused message buffer with no conversion at all
//            (the physical limit of any client);
//   the list qRADUR opened through RADUR_SEL (every row fetched), the list window DocumentListWindow
//            opened on it (offscreen) and on its last row, a jump to the first and back to the
//            last row, the full refresh after a card saved a document (the procedure run again,
//            the cursor kept on the document), the re-read of that one row, and the resident
//            memory of the process with the window open.
//
//   bench_document_list [DOCUMENTS] [CLIENTS]

#include "BenchData.h"

#include "app/AppContext.h"
#include "app/AppData.h"
#include "data/DatabaseCreator.h"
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
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <ctime>
#include <cstdio>
#include <functional>
#include <memory>

namespace
{

// isql-fb fetching every row of the procedure: the floor.
const QString kIsqlFetch = QStringLiteral("set count on;\nselect * from RADUR_SEL(null, null, null, null, null);\n");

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

// The best wall-clock time of the rounds and the best processor time (every thread of the
// process, the embedded engine's included): on a busy machine the second shows what the work
// costs, the first also how long it waited for a processor.
struct Measure {
    double wall = 1e9;
    double cpu = 1e9;
};

double processCpuSeconds()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) + double(ts.tv_nsec) / 1e9;
}

void timed(Measure &m, const std::function<void()> &work)
{
    QElapsedTimer t;
    const double cpu0 = processCpuSeconds();
    t.start();
    work();
    m.wall = std::min(m.wall, t.nsecsElapsed() / 1e9);
    m.cpu = std::min(m.cpu, processCpuSeconds() - cpu0);
}

void line(const char *what, const Measure &m, const Measure &floor, const char *goal)
{
    std::printf("%-44s %7.3f s %5.2f x   %7.3f s %5.2f x   %s\n", what, m.wall, m.wall / floor.wall, m.cpu,
                m.cpu / floor.cpu, goal);
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const int documents = args.size() > 1 ? args[1].toInt() : 100000;
    const int clients = args.size() > 2 ? args[2].toInt() : 2000;
    const int runs = 5;

    // A program folder with its database, as the program has it.
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("data"));
    const QString path = dir.filePath(QStringLiteral("data/radur.fdb"));
    {
        QFile ini(dir.filePath(QStringLiteral("radur.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[db]\r\nmode=fbembed\r\n");
    }
    {
        FbConnection db;
        DatabaseCreator::createFile(db, path);
        std::printf("filling %d documents, %d clients...\n", documents, clients);
        std::fflush(stdout);
        bench::fillDocuments(db, documents, clients);
        db.close();
    }

    // isql first and twice: the second run reads from a warm file cache, as ours will.
    bench::isqlSeconds(path, kIsqlFetch);
    const double isql = std::min(bench::isqlSeconds(path, kIsqlFetch), bench::isqlSeconds(path, kIsqlFetch));

    AppData vdm(dir.path());
    if (!vdm.ConnectDb().ok()) {
        std::fprintf(stderr, "cannot open the database\n");
        return 1;
    }
    const long before = bench::residentKb();
    ProgramDatasets dm(&vdm.db());
    AppContext context(vdm, dm);
    context.SetWorkDate(QDate(2015, 12, 31));
    Dataset &q = dm.qRADUR;

    int rows = 0;
    rawFetch(vdm.db()); // warms the engine's cache
    OpenDocumentList(q, DocumentFilter());
    q.close();

    // The machine is shared: every measure is taken in each of several rounds, one after the
    // other, and the best of each counts, so that the floor and what is compared with it see the
    // same load.
    std::unique_ptr<DocumentListWindow> list;
    Measure raw, open, window, jump, refresh, reread;
    long withWindow = 0;
    bool onLast = true, kept = true;
    for (int round = 0; round < runs; ++round) {
        timed(raw, [&] { rows = rawFetch(vdm.db()); });
        timed(open, [&] { OpenDocumentList(q, DocumentFilter()); });
        q.close();
        // The window, opened on the last row as the user gets it from the menu.
        list.reset();
        timed(window, [&] {
            list = std::make_unique<DocumentListWindow>(nullptr, context);
            list->resize(1000, 700);
            list->show();
            QCoreApplication::processEvents();
        });
        withWindow = std::max(withWindow, bench::residentKb());
        timed(jump, [&] {
            auto *grid = list->findChild<ListGrid *>(QStringLiteral("g"));
            grid->setFocus();
            QTest::keyClick(grid, Qt::Key_Home, Qt::ControlModifier);
            QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
            QCoreApplication::processEvents();
        });
        onLast = onLast && q.recNo() == q.recordCount() - 1;

        // One edit as a card saves it, in the middle of the list; then the two ways to show it.
        q.moveTo(q.recordCount() / 2);
        const QVariant key = q.value(QStringLiteral("NMR"));
        q.edit();
        q.setValue(QStringLiteral("NAZNA"), QStringLiteral("Изменено карточкой %1").arg(round));
        q.post();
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

    std::printf("rows: %d (%d in the list); best of %d rounds\n", rows, q.recordCount(), runs);
    std::printf("%-44s %-19s %-19s\n", "", "   wall-clock", "   processor");
    line("raw fetch (Firebird interface, no conversion)", raw, raw, "(the floor)");
    std::printf("%-44s %7.3f s %5.2f x\n", "isql-fb fetching the same rows", isql, isql / raw.wall);
    line("qRADUR open (every row fetched, last row)", open, raw, "");
    line("document list window open, on the last row", window, raw, "goal <= 1.30 x");
    line("jump to the first and back to the last row", jump, raw, onLast ? "" : "(NOT on the last row)");
    line("full refresh after a card, cursor kept", refresh, raw, kept ? "goal <= 1.30 x" : "(cursor LOST)");
    std::printf("%-44s %7.1f ms            %7.1f ms           goal <= 50 ms\n", "re-read of the one edited row",
                reread.wall * 1000, reread.cpu * 1000);
    std::printf("%-44s %7.1f MB  (%.1f MB before; goal <= 150 MB)\n", "resident memory with the window open",
                withWindow / 1024.0, before / 1024.0);
    std::printf("%-44s %7.1f MB\n", "dataset store", q.store().bytesUsed() / 1048576.0);
    list.reset();
    return 0;
}
