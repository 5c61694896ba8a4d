// The operations report ("Ведомость операций", pr_opera) over a large book into PDF: fills a
// fresh database with 100 000 documents, runs the report as its card does (PR_SALDO and
// PR_OPERA fetched, display fields computed), lays out the template and writes the PDF, and
// prints the time of each step, the pages per second and the whole beside the time isql-fb
// needs to fetch the same procedures' rows, with the peak resident memory.
//
//   bench_report_opera [DOCUMENTS] [CLIENTS]

#include "BenchData.h"

#include "app/AppData.h"
#include "data/DatabaseCreator.h"
#include "data/ProgramDatasets.h"
#include "fbapi/FbConnection.h"
#include "printing/ReportCatalog.h"
#include "printing/ReportOutput.h"
#include "printing/ReportSources.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    InstallProgramReports();
    const QStringList args = app.arguments();
    const int documents = args.size() > 1 ? args[1].toInt() : 100000;
    const int clients = args.size() > 2 ? args[2].toInt() : 2000;

    // A program folder: its ini in embedded mode, the database, the template.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data/radur.fdb"));
    QDir().mkpath(dir.filePath(QStringLiteral("data")));
    QDir().mkpath(dir.filePath(QStringLiteral("reports")));
    QFile::copy(QStringLiteral(RADUR_SOURCE_DIR "/reports/pr_opera.fr3"),
                dir.filePath(QStringLiteral("reports/pr_opera.fr3")));
    {
        QFile ini(dir.filePath(QStringLiteral("radur.ini")));
        ini.open(QIODevice::WriteOnly);
        ini.write("[db]\r\nmode=fbembed\r\npath=" + path.toUtf8() + "\r\n");
    }
    {
        FbConnection db;
        DatabaseCreator::createFile(db, path);
        std::printf("filling %d documents, %d clients...\n", documents, clients);
        bench::fillDocuments(db, documents, clients);
        db.close();
    }

    // isql first and twice: the second run reads from a warm file cache, as ours will.
    const QString sql = QStringLiteral("select * from PR_SALDO(null, null);\nselect * from PR_OPERA(null, null);");
    bench::isqlSeconds(path, sql);
    double isqlCpu = 0;
    const double isql = bench::isqlSeconds(path, sql, &isqlCpu);

    AppData vdm(dir.path());
    const AppData::ConnectResult connected = vdm.ConnectDb();
    if (!connected.ok()) {
        std::printf("%s\n", connected.message.toUtf8().constData());
        return 1;
    }
    ProgramDatasets dm(&vdm.db());
    vdm.AttachReportData(dm);
    dm.qS_OFFIC.open();
    const ReportInfo &opera = *FindReport(QStringLiteral("pr_opera"));
    // Warm the engine's cache the same way before measuring.
    dm.qPR_OPERA.open();
    dm.qPR_OPERA.close();
    const long before = bench::residentKb();

    QElapsedTimer t;
    t.start();
    double c0 = bench::cpuSeconds();
    RunReport(dm, opera, ReportParams{});
    const double fetch = t.nsecsElapsed() / 1e9;
    double c1 = bench::cpuSeconds();
    const double fetchCpu = c1 - c0;
    t.restart();
    const report::Prepared prepared = PrepareProgramTemplate(vdm, dm, opera.id, ReportTemplateVariables(dm, opera));
    const double layout = t.nsecsElapsed() / 1e9;
    c0 = bench::cpuSeconds();
    const double layoutCpu = c0 - c1;
    t.restart();
    const QString pdf = dir.filePath(QStringLiteral("pr_opera.pdf"));
    WriteReportFile(prepared, pdf);
    const double write = t.nsecsElapsed() / 1e9;
    const double writeCpu = bench::cpuSeconds() - c0;
    const double whole = fetch + layout + write;
    const double wholeCpu = fetchCpu + layoutCpu + writeCpu;
    const int pages = int(prepared.pages.size());

    std::printf("rows:                        %d\n", dm.qPR_OPERA.recordCount());
    std::printf("pages:                       %d\n", pages);
    std::printf("                              elapsed    processor\n");
    std::printf("report datasets (fetch+calc): %7.3f s  %7.3f s\n", fetch, fetchCpu);
    std::printf("layout into pages:            %7.3f s  %7.3f s\n", layout, layoutCpu);
    std::printf("PDF written (%5.1f MB):       %7.3f s  %7.3f s\n", QFileInfo(pdf).size() / 1048576.0, write, writeCpu);
    std::printf("whole report:                 %7.3f s  %7.3f s, %.0f pages/s\n", whole, wholeCpu, pages / whole);
    std::printf("isql-fb fetch:                %7.3f s  %7.3f s\n", isql, isqlCpu);
    std::printf("ratio:                        %7.2f    %7.2f   (goal <= 3)\n", whole / isql, wholeCpu / isqlCpu);
    std::printf("resident memory, peak:       %.1f MB (%.1f MB before the report; goal <= 300 MB)\n",
                bench::peakResidentKb() / 1024.0, before / 1024.0);
    return 0;
}
