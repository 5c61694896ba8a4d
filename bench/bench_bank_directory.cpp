// Loading the central bank's directory of BIKs into a fresh database: a full directory of 3 000
// entries and then a file of 300 changes, beside the floor measured in the same rounds: one
// prepared INSERT of the same 3 000 rows on one transaction (the table emptied first, as the
// load does). Medians of the rounds, wall-clock and processor time.
//
// Goal: the full load at most 1.5 times the floor.
//
//   bench_bank_directory [ENTRIES] [ROUNDS]

#include "BenchData.h"

#include "data/DatabaseCreator.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbStatement.h"
#include "fbapi/FbTransaction.h"
#include "ground/CodePages.h"
#include "refbooks/BankDirectory.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

namespace
{

// Nine digits: 04 and i padded with zeros to seven, so 12 gives 040000012. Different i up to
// 9999999 give different codes of equal length.
QString bik(int i)
{
    return QStringLiteral("04%1").arg(i, 7, 10, QLatin1Char('0'));
}

// Builds the XML for entries numbered first to first + entries - 1. A change file differs from a
// full one in its InfoTypeCode and in the ChangeType attribute on each entry; the other values
// depend on i alone, so the same i gives the same bank in both.
QByteArray directory(int entries, int first, bool changes)
{
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"WINDOWS-1251\"?>\n<ED807 xmlns=\"urn:cbr-ru:ed:v2.0\" "
                               "EDDate=\"2026-12-17\" BusinessDay=\"2026-12-17\" InfoTypeCode=\"%1\">\n")
                    .arg(changes ? QStringLiteral("SIRR") : QStringLiteral("FIRR"));
    for (int i = first; i < first + entries; ++i) {
        // The two-string arg fills %1 and %2 in one pass. The next call then takes the lowest
        // marker left, %3, in all its places, and the last takes %4, so the order of the calls
        // matters. For i = 12 the account is 30101810 followed by 000000000012.
        x += QStringLiteral("<BICDirectoryEntry BIC=\"%1\"%2>\n"
                            "<ParticipantInfo NameP=\"Публичное акционерное общество Банк номер %3\" RegN=\"%3\" "
                            "CntrCd=\"RU\" Rgn=\"45\" Ind=\"117997\" Tnp=\"г\" Nnp=\"Москва\" Adr=\"ул Вавилова, %3\" "
                            "DateIn=\"1991-01-01\" PtType=\"20\" Srvcs=\"5\" XchType=\"1\" UID=\"%1\" "
                            "ParticipantStatus=\"PSAC\"/>\n"
                            "<SWBICS SWBIC=\"BANKRUMM\" DefaultSWBIC=\"1\"/>\n"
                            "<Accounts Account=\"30101810%4\" RegulationAccountType=\"CRSA\" CK=\"39\" "
                            "AccountCBRBIC=\"044525000\" DateIn=\"1991-01-01\" AccountStatus=\"ACAC\"/>\n"
                            "</BICDirectoryEntry>\n")
                 .arg(bik(i), changes ? QStringLiteral(" ChangeType=\"CHGD\"") : QString())
                 .arg(i)
                 .arg(i, 12, 10, QLatin1Char('0'));
    }
    x += QStringLiteral("</ED807>\n");
    // The bytes must be in the encoding that the XML declaration names.
    return CodePages::ToWindows1251(x);
}

// The delete, the inserts and the commit share one write transaction, and the insert is prepared
// once and run for each row. Preparing both statements is part of the measured time. From the
// second round on, the delete also has the rows of the previous round to remove.
void insertFloor(FbConnection &db, int entries)
{
    FbTransaction tr(db, FbTransaction::Write);
    FbStatement clear(db), insert(db);
    clear.prepare(QStringLiteral("delete from S_BANK"));
    clear.setTransaction(&tr);
    insert.prepare(QStringLiteral("insert into S_BANK (BIK, NAMEP, TNP, NNP, PTTYPE, KORSC, DELETED, DATEOUT, RSTR, "
                                  "DLOAD) values (:BIK, :NAMEP, :TNP, :NNP, :PTTYPE, :KORSC, :DELETED, :DATEOUT, "
                                  ":RSTR, :DLOAD)"));
    insert.setTransaction(&tr);
    tr.start();
    clear.execute();
    for (int i = 0; i < entries; ++i) {
        // Parameters are set by position, in the order of the names in the values list, so a
        // column added there shifts the numbers after it.
        insert.setParam(0, bik(i));
        insert.setParam(1, QStringLiteral("Публичное акционерное общество Банк номер %1").arg(i));
        insert.setParam(2, QStringLiteral("г"));
        insert.setParam(3, QStringLiteral("Москва"));
        insert.setParam(4, 20);
        insert.setParam(5, QStringLiteral("30101810%1").arg(i, 12, 10, QLatin1Char('0')));
        insert.setParam(6, 0);
        insert.setParam(7, QVariant());
        insert.setParam(8, QString());
        // The same day as EDDate in the generated XML.
        insert.setParam(9, QDate(2026, 12, 17));
        insert.execute();
    }
    tr.commit();
}

// Takes the list by value, so sorting leaves the caller's order alone. The list must not be empty.
// An even count gives the upper of the two middle values: index 3 of 7, index 2 of 4.
double median(QList<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int entries = argc > 1 ? atoi(argv[1]) : 3000;
    const int rounds = argc > 2 ? atoi(argv[2]) : 7;

    // Declared before the connection and so destroyed after it: the database is closed by the time
    // its folder is removed.
    QTemporaryDir dir;
    FbConnection db;
    DatabaseCreator::createFile(db, dir.filePath(QStringLiteral("bench.fdb")));

    const QString full = dir.filePath(QStringLiteral("full.xml"));
    const QString changes = dir.filePath(QStringLiteral("changes.xml"));
    // The change file covers a tenth of the entries, starting a third of the way in: with 3000
    // entries, numbers 1000 to 1299, all of them present in the full file.
    for (const auto &[path, bytes] : {std::pair{full, directory(entries, 0, false)},
                                      std::pair{changes, directory(entries / 10, entries / 3, true)}}) {
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            return 1;
    }

    QList<double> floorWall, floorCpu, loadWall, loadCpu, changeWall, changeCpu;
    // The order within a round matters: the change file is applied to the directory that the full
    // load has just put in place. Running the floor in the same round exposes it to the same
    // machine load as the figures it is compared with.
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        // Processor time is read before the timer starts and after the wall time is taken, so
        // these readings stay out of the wall figure.
        double c = bench::cpuSeconds();
        t.start();
        insertFloor(db, entries);
        floorWall << t.nsecsElapsed() / 1e9;
        floorCpu << bench::cpuSeconds() - c;

        c = bench::cpuSeconds();
        t.restart();
        const BankLoadResult loaded = LoadBankDirectory(db, full);
        loadWall << t.nsecsElapsed() / 1e9;
        loadCpu << bench::cpuSeconds() - c;

        c = bench::cpuSeconds();
        t.restart();
        const BankLoadResult changed = LoadBankDirectory(db, changes);
        changeWall << t.nsecsElapsed() / 1e9;
        changeCpu << bench::cpuSeconds() - c;
        // Checked after the timed sections. A load that reports success but a different number of
        // entries also stops the run, since its time could not be compared with the floor.
        if (!loaded.ok || !changed.ok || loaded.loaded != entries) {
            std::fprintf(stderr, "load failed: %s%s\n", qPrintable(loaded.error), qPrintable(changed.error));
            return 1;
        }
    }

    std::printf("bank directory, %d entries, medians of %d rounds\n", entries, rounds);
    std::printf("%-48s %9s %9s %8s %8s\n", "measure", "wall s", "cpu s", "x floor", "cpu x");
    // Ratios are taken against the floor medians, so the floor's own line shows 1.00 in both
    // columns.
    auto line = [&](const char *what, double wall, double cpu) {
        std::printf("%-48s %9.3f %9.3f %8.2f %8.2f\n", what, wall, cpu, wall / median(floorWall),
                    cpu / median(floorCpu));
    };
    line("prepared INSERT of the same rows (floor)", median(floorWall), median(floorCpu));
    line("full directory loaded", median(loadWall), median(loadCpu));
    line("change file of a tenth of the entries loaded", median(changeWall), median(changeCpu));
    // The peak covers the whole process, including building the XML texts in memory, and is
    // rounded down to whole megabytes.
    std::printf("peak resident memory %ld MB\n", bench::peakResidentKb() / 1024);
    return 0;
}
