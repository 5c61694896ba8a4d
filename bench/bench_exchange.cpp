// The bank exchange as a user runs it, each figure beside its floor measured in the same run,
// every one a whole process, medians over several interleaved rounds (wall clock and processor
// time, since the machine may be shared):
//
//  - `radur-cli import-statement` of a statement of 20 000 sections (2 000 clients) against a
//    book of 50 000 documents and against one of 1 000 000, beside a process that runs one
//    prepared INSERT of the same rows into BANKB (one transaction, the old rows deleted first).
//    Goals: at most 2 times the insert; the large book at most 1.3 times the small one.
//  - `radur-cli export-clientbank` of the 10 000 payment orders of 50 days of the large book,
//    beside a process that fetches the same rows of RADUR_SEL through the engine's interface
//    into one buffer, nothing converted. Goals: at most 1.5 times the fetch; peak resident
//    memory at most 3 times the file.
//  - `radur-cli export-ledger` of the 100 000 documents of 400 days, beside the raw fetch of the
//    same rows. Goal: at most 1.3 times the fetch.
//
// The program folders, databases and the statement are made once and kept in
// $RADUR_BENCH_DIR/exchange (default <build>/bench-data/exchange).
//
//   bench_exchange [ROUNDS] [import]           (RADUR_BENCH_CLI: the radur-cli to time; "import":
//                                               the import into the book of 50 000 alone)
//   bench_exchange --fetch DATABASE SQL        (the fetch floor, run as a child)
//   bench_exchange --insert DATABASE ROWS      (the insert floor, run as a child)

#include "BenchData.h"

#include "data/DatabaseCreator.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbStatement.h"
#include "fbapi/FbTransaction.h"
#include "ground/CodePages.h"
#include "ground/Value.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>

// Times whole child processes and prints the median figures of each beside those of a floor.
// main() builds the books and the statement, runs everything once to warm up, then in every round
// starts radur-cli and this same program again in its --fetch or --insert mode through run(). Each
// Run goes into a Series, and print() and ratio() reduce the Series to medians at the end. The
// order of the warm-up matters: the import has to fill the register before saveRegister() can copy
// its rows for the insert floor. The generated book and the generated statement share index
// formulas, so a change to one has to be made in the other.
extern char **environ;

namespace
{

// fill() stores this INN and the account below in the office record, and statement() writes them
// as our side of every section, so both must keep using the same constants.
const QString kOurInn = QStringLiteral("7721538648");
const QString kOurAccount = QStringLiteral("40702810500000012345");

// Ten digits: 66 and the client's index padded to eight, so client 24 gets 6600000024. The SQL in
// fill() builds the same text with lpad, and the two must agree for a section's counterparty to be
// a client of the book.
QString clientInn(int i)
{
    return QStringLiteral("66%1").arg(i, 8, 10, QLatin1Char('0'));
}

// Twenty digits: a fixed prefix of nine and the index padded to eleven. It mirrors the R_SCH
// expression in fill() and must change together with it.
QString clientAccount(int i)
{
    return QStringLiteral("407028109%1").arg(i, 11, 10, QLatin1Char('0'));
}

// 2 000 clients; `documents` book entries, 250 a day from 1 January 2015, four in five of them
// payment orders, the rest statement entries received.
void fill(FbConnection &db, int clients, int documents, int first)
{
    // The office and the clients are set up with the first chunk only; later chunks add documents
    // alone, so the clients are not inserted twice.
    if (first == 0) {
        db.execute(QStringLiteral("update S_OFFIC set INN = :I, R_SCH = :R, PLATE = 'ООО \"Ромашка\"', KPP = "
                                  "'772101001', RADUR = 'ПАО Банк', BIK = '044525987', K_SCH = '30101810900000000987'"),
                   {{QStringLiteral("I"), kOurInn}, {QStringLiteral("R"), kOurAccount}});
        db.executeImmediate(
            QStringLiteral("execute block as declare i integer = 0; begin while (i < %1) do begin "
                           "insert into S_KLIEN (NMR, KLIEN, NAMEP, PLATE, INN, KPP, R_SCH, RADUR, BIK, K_SCH) values ("
                           "gen_id(entity_id, 1), 'K' || :i, 'Клиент ' || :i, "
                           "'Общество с ограниченной ответственностью Клиент ' || :i, "
                           "'66' || lpad(:i, 8, '0'), '667101001', '407028109' || lpad(:i, 11, '0'), 'ОАО Банк', "
                           "'046577321', '30101810400000000321'); i = i + 1; end end")
                .arg(clients));
    }
    // Every field follows from the index i, which lets statement() recompute an entry without
    // reading the book. For i = 24 the day is 24 / 250 = 0 (1 January 2015), 24 mod 5 = 4 makes it
    // 'dt', the client is K24, the number is 25 and the amount 24 * 37 + 0.55 = 888.55. The index
    // runs from `first` up to but not including first + documents, so consecutive chunks neither
    // overlap nor leave a gap.
    db.executeImmediate(
        QStringLiteral("execute block as declare i integer = %3; begin while (i < %1) do begin "
                       "insert into RADUR (NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, NAZNA, NDS, STS, OCHER, UIN) "
                       "values (gen_id(entity_id, 1), iif(mod(:i, 5) = 4, 'dt', 'kp'), "
                       "dateadd(:i / 250 day to date '2015-01-01'), 'K' || mod(:i, %2), "
                       "dateadd(:i / 250 day to date '2015-01-01'), mod(:i, 100000) + 1, mod(:i * 37, 100000) + 0.55, "
                       "'Оплата по счету № ' || :i || ' за услуги связи', 'НДС 18% - 12.34', 0, '5', '0'); "
                       "i = i + 1; end end")
            .arg(first + documents)
            .arg(clients)
            .arg(first));
}

// A statement of `sections` documents as a bank writes it, every counterparty a client; one in
// four stands for an entry of the book.
QByteArray statement(int sections, int clients)
{
    QString text;
    text.reserve(sections * 1300);
    text += QStringLiteral("1CClientBankExchange\r\nВерсияФормата=1.02\r\nКодировка=Windows\r\n"
                           "Отправитель=Клиент-банк\r\nПолучатель=Бухгалтерия\r\nДатаНачала=01.01.2015\r\n"
                           "ДатаКонца=31.12.2015\r\nРасчСчет=") +
            kOurAccount + QStringLiteral("\r\n");
    // With 20 000 sections the highest booked index is 19 996 * 2 = 39 992, which lies inside the
    // book of 50 000 as well as the large one. More than 25 000 sections would refer to entries
    // the small book does not hold.
    for (int s = 0; s < sections; ++s) {
        const int i = s * 2; // a book entry's index for the matching ones
        // Section 12 is booked with i = 24: 24 % 5 = 4 makes it incoming, the client is 24, the
        // number 25 and the amount 888.55, just as fill() wrote entry 24.
        const bool booked = s % 4 == 0;
        // A booked one has the direction of its entry (payment orders go out).
        const bool in = booked ? i % 5 == 4 : s % 2 == 0;
        // The index is even and so is the number of clients main() passes, so only the
        // even-numbered half of the 2 000 clients appears in the statement.
        const int c = i % clients;
        const QDate date = QDate(2015, 1, 1).addDays(i / 250);
        // Book numbers run from 1 to 100 000, so numbers from 500 000 up cannot coincide with the
        // number of an entry. Section 13, for example, gets number 500013 and the amount 113.00.
        const QString number = QString::number(booked ? (i % 100000) + 1 : 500000 + s);
        const QString amount = booked ? QString::number((i * 37) % 100000) + QStringLiteral(".55")
                                      : QString::number(100 + s) + QStringLiteral(".00");
        const QString dateText = date.toString(QStringLiteral("dd.MM.yyyy"));
        const QString them = QStringLiteral("ООО \"Клиент %1\"").arg(c);
        // One party's block of lines. `side` is the prefix of each key, so the same code writes
        // the payer's and the recipient's fields.
        const auto party = [&](const QString &side, const QString &inn, const QString &account, const QString &name) {
            return side + QStringLiteral("Счет=") + account + QStringLiteral("\r\n") + side + QStringLiteral("=ИНН ") +
                   inn + QLatin1Char(' ') + name + QStringLiteral("\r\n") + side + QStringLiteral("ИНН=") + inn +
                   QStringLiteral("\r\n") + side + QStringLiteral("КПП=667101001\r\n") + side + QStringLiteral("1=") +
                   name + QStringLiteral("\r\n") + side + QStringLiteral("РасчСчет=") + account +
                   QStringLiteral("\r\n") + side + QStringLiteral("Банк1=ОАО Банк\r\n") + side +
                   QStringLiteral("Банк2=г. Екатеринбург\r\n") + side + QStringLiteral("БИК=046577321\r\n") + side +
                   QStringLiteral("Корсчет=30101810400000000321\r\n");
        };
        text += QStringLiteral("СекцияДокумент=Платежное поручение\r\nНомер=") + number + QStringLiteral("\r\nДата=") +
                dateText + QStringLiteral("\r\nСумма=") + amount + QStringLiteral("\r\n");
        // On an incoming document the client pays and we receive, and only the date of receipt is
        // filled; on an outgoing one the parties change places and only the date of debit is
        // filled. The other date keeps its key with an empty value.
        if (in) {
            text += party(QStringLiteral("Плательщик"), clientInn(c), clientAccount(c), them);
            text += QStringLiteral("ДатаСписано=\r\n");
            text += party(QStringLiteral("Получатель"), kOurInn, kOurAccount, QStringLiteral("ООО \"Ромашка\""));
            text += QStringLiteral("ДатаПоступило=") + dateText + QStringLiteral("\r\n");
        } else {
            text += party(QStringLiteral("Плательщик"), kOurInn, kOurAccount, QStringLiteral("ООО \"Ромашка\""));
            text += QStringLiteral("ДатаСписано=") + dateText + QStringLiteral("\r\n");
            text += party(QStringLiteral("Получатель"), clientInn(c), clientAccount(c), them);
            text += QStringLiteral("ДатаПоступило=\r\n");
        }
        text += QStringLiteral("ВидОплаты=01\r\nСтатусСоставителя=\r\nОчередность=5\r\nНазначениеПлатежа=Оплата по "
                               "счету № ") +
                QString::number(s) + QStringLiteral(" за услуги связи. В том числе НДС 18%\r\nКонецДокумента\r\n");
    }
    text += QStringLiteral("КонецФайла\r\n");
    // The bytes have to be in the encoding that the header's Кодировка=Windows line announces.
    return CodePages::ToWindows1251(text);
}

FbConnectParams embedded(const QString &database)
{
    FbConnectParams p;
    p.database = database;
    p.password = QStringLiteral("masterkey");
    return p;
}

// The order is a contract between saveRegister(), which selects these columns, and insertFloor(),
// which binds the saved values by position. A new or moved column also needs its parameter at the
// same place in the VALUES list there, and kSumma checked.
const char *kRegisterColumns = "OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, NAZNA, STS, SIMP, DAT_B, PLATE, INN, "
                               "KPP, R_SCH, BANK, BIK, K_SCH";

constexpr int kSumma = 5; // the amount's place in kRegisterColumns

// The rows the import wrote, for the insert floor.
void saveRegister(const QString &database, const QString &path)
{
    // Reads back what an import has left in the register, so an import into this database must
    // have run before.
    FbConnection db;
    db.open(embedded(database));
    FbStatement st(db, QStringLiteral("select %1 from BANKB_SEL").arg(QLatin1String(kRegisterColumns)));
    st.execute();
    QList<QVariantList> rows;
    while (st.next()) {
        QVariantList row;
        for (int i = 0; i < st.columnCount(); ++i) {
            const QVariant v = st.value(i);
            // Amounts travel as kopecks (the stream knows no Money).
            row << (v.metaType() == QMetaType::fromType<Money>() ? QVariant(v.value<Money>().kopecks) : v);
        }
        rows << row;
    }
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    QDataStream out(&f);
    out << rows;
}

// Runs in the child process, so its time includes reading the rows file and attaching to the
// database as well as the inserts.
int insertFloor(const QString &database, const QString &rowsPath)
{
    QFile f(rowsPath);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    QDataStream in(&f);
    QList<QVariantList> rows;
    in >> rows;
    FbConnection db;
    db.open(embedded(database));
    FbTransaction tr(db, FbTransaction::Write);
    FbStatement del(db), ins(db);
    // The delete and the inserts share one transaction, so each run replaces the register as a
    // whole and the table holds the same number of rows however many rounds are run.
    del.prepare(QStringLiteral("delete from BANKB"));
    del.setTransaction(&tr);
    ins.prepare(QStringLiteral("insert into BANKB (NMR, %1) values (gen_id(entity_id, 1), :OPER, :DAT_R, :KLIEN, "
                               ":DATA, :DOKU, :SUMMA, :SCHET, :NAZNA, :STS, :SIMP, :DAT_B, :PLATE, :INN, :KPP, "
                               ":R_SCH, :BANK, :BIK, :K_SCH)")
                    .arg(QLatin1String(kRegisterColumns)));
    ins.setTransaction(&tr);
    tr.start();
    del.execute();
    // The statement is prepared once and only its parameters change from row to row. NMR comes
    // from the generator and has no parameter, so value i of the row is parameter i. The amount at
    // kSumma is turned back from kopecks into Money: 88855 becomes 888.55.
    for (const QVariantList &row : rows) {
        for (int i = 0; i < row.size(); ++i)
            ins.setParam(i, i == kSumma ? QVariant::fromValue(Money(row[i].toLongLong())) : row[i]);
        ins.execute();
    }
    tr.commit();
    std::printf("%lld\n", qlonglong(rows.size()));
    return 0;
}

int fetchFloor(const QString &database, const QString &sql)
{
    FbConnection db;
    db.open(embedded(database));
    FbStatement st(db, sql);
    st.execute();
    qint64 n = 0;
    // Rows are only counted; value() is not called, so no column is turned into a QVariant here.
    while (st.next())
        ++n;
    std::printf("%lld\n", n);
    return 0;
}

// What one child process cost: elapsed seconds, user plus system processor seconds, and peak
// resident memory in kilobytes, the unit Linux uses for ru_maxrss.
struct Run {
    double wall = 0;
    double cpu = 0;
    long peakKb = 0;
};

// Starts args[0] with the remaining arguments and waits for it to end. args[0] must be a path,
// because posix_spawn does not search PATH. A child that cannot be started or that fails ends the
// whole benchmark, so no figure comes from a failed run.
Run run(const QStringList &args, const QString &log = QStringLiteral("/dev/null"))
{
    // `bytes` owns the characters that argv points into, so it has to be complete before the
    // pointers are taken and must live until the child has been started.
    std::vector<QByteArray> bytes;
    for (const QString &a : args)
        bytes.push_back(a.toLocal8Bit());
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const QByteArray out = log.toLocal8Bit();
    // Only standard output goes to the log; standard error stays that of the benchmark, so a
    // failing child's message is still visible.
    posix_spawn_file_actions_addopen(&actions, 1, out.constData(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    timespec t0{}, t1{};
    // The clock starts before the spawn and stops after the wait, so process start, attachment and
    // exit are all part of the wall time. The monotonic clock is not moved by changes of the
    // system date.
    clock_gettime(CLOCK_MONOTONIC, &t0);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) {
        std::fprintf(stderr, "cannot start %s\n", argv[0]);
        std::exit(1);
    }
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage u{};
    // wait4 reports the usage of this child alone. getrusage with RUSAGE_CHILDREN would add up all
    // the children waited for so far, and its peak would be that of the largest one.
    wait4(pid, &status, 0, &u);
    clock_gettime(CLOCK_MONOTONIC, &t1);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "failed: %s\n", qPrintable(args.join(QLatin1Char(' '))));
        std::exit(1);
    }
    Run r;
    // The nanosecond difference may be negative and still sums correctly: from 1.9 s to 2.1 s
    // gives 1 - 0.8 = 0.2 s.
    r.wall = double(t1.tv_sec - t0.tv_sec) + double(t1.tv_nsec - t0.tv_nsec) / 1e9;
    r.cpu = double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    r.peakKb = u.ru_maxrss;
    return r;
}

// Takes a copy, so sorting leaves the Series in the order of the rounds. An even count yields the
// upper of the two middle values: 1, 2, 3, 4 gives 3. The input must not be empty, which main()
// ensures by running at least one round.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// Collects the runs of one command over the rounds. Times are kept one by one for the median,
// while the memory figure is the highest of any round.
struct Series {
    std::vector<double> wall, cpu;
    long peakKb = 0;
    void add(const Run &r)
    {
        wall.push_back(r.wall);
        cpu.push_back(r.cpu);
        peakKb = std::max(peakKb, r.peakKb);
    }
};

// The wall and processor medians are taken separately and may come from different rounds.
void print(const char *what, const Series &s)
{
    std::printf("  %-46s %7.3f s wall %7.3f s cpu  %6ld MB peak\n", what, median(s.wall), median(s.cpu),
                s.peakKb / 1024);
}

// Divides the median of `a` by the median of `b`, not round by round. The goal is only printed for
// the reader; missing it does not change the exit status.
void ratio(const char *what, const Series &a, const Series &b, double goal)
{
    std::printf("  %-46s %7.2f wall %7.2f cpu   (goal <= %.1f)\n", what, median(a.wall) / median(b.wall),
                median(a.cpu) / median(b.cpu), goal);
}

// A program folder (embedded database) with `documents` documents, made once.
QString programFolder(const QString &root, const QString &name, int documents, int clients)
{
    const QString folder = root + QLatin1Char('/') + name;
    const QString path = folder + QStringLiteral("/data/radur.fdb");
    // The empty file `complete` is written last, so a folder without it comes from an interrupted
    // build and is made anew. A folder that has it is returned as it stands, whatever counts are
    // passed: after a change to fill() or to the counts, delete the folder to get a new book.
    if (QFileInfo::exists(folder + QStringLiteral("/complete")))
        return folder;
    QDir(folder).removeRecursively();
    QDir().mkpath(folder + QStringLiteral("/data"));
    QFile ini(folder + QStringLiteral("/radur.ini"));
    ini.open(QIODevice::WriteOnly);
    ini.write("[db]\r\nmode=fbembed\r\n");
    ini.close();
    std::printf("making %s: %d documents, %d clients...\n", qPrintable(folder), documents, clients);
    std::fflush(stdout);
    FbConnection db;
    DatabaseCreator::createFile(db, path);
    // Chunks of at most 200 000 documents: 1 000 000 takes five calls with `first` at 0, 200 000
    // and so on, while 50 000 takes one call of 50 000. `first` carries the index on, so the dates
    // and clients continue across chunks.
    for (int first = 0; first < documents; first += 200000) {
        fill(db, clients, std::min(200000, documents - first), first);
        db.reconnect();
    }
    db.close();
    QFile(folder + QStringLiteral("/complete")).open(QIODevice::WriteOnly);
    return folder;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    // The child modes are handled before anything else, so a floor process does not look for or
    // build the benchmark's data.
    if (args.size() == 4 && args[1] == QLatin1String("--fetch"))
        return fetchFloor(args[2], args[3]);
    if (args.size() == 4 && args[1] == QLatin1String("--insert"))
        return insertFloor(args[2], args[3]);
    // Text that is not a number converts to 0 and so gives one round. `import` is recognised only
    // after the number of rounds, as in "bench_exchange 3 import".
    const int rounds = args.size() > 1 ? std::max(1, args[1].toInt()) : 5;
    const bool importOnly = args.size() > 2 && args[2] == QLatin1String("import");

    const QString binDir = QCoreApplication::applicationDirPath();
    // RADUR_BENCH_CLI times another build of radur-cli (an earlier one, for figures before a change).
    QString cli = qEnvironmentVariable("RADUR_BENCH_CLI");
    if (cli.isEmpty())
        cli = binDir + QStringLiteral("/radur-cli");
    const QString self = QCoreApplication::applicationFilePath();
    QString root = qEnvironmentVariable("RADUR_BENCH_DIR");
    if (root.isEmpty())
        root = QDir(binDir + QStringLiteral("/../bench-data")).absolutePath();
    root += QStringLiteral("/exchange");
    QDir().mkpath(root);

    const int clients = 2000;
    const QString small = programFolder(root, QStringLiteral("book50k"), 50000, clients);
    // Left empty for `import`, which spares making the large book. The paths and argument lists
    // built from it below are then not used, because that branch returns before they are needed.
    const QString big = importOnly ? QString() : programFolder(root, QStringLiteral("book1m"), 1000000, clients);
    const QString statementPath = root + QStringLiteral("/kl_to_1c.txt");
    // An existing statement is reused, so after a change to statement() this file has to be
    // deleted for the change to take effect.
    if (!QFileInfo::exists(statementPath)) {
        QFile f(statementPath);
        f.open(QIODevice::WriteOnly);
        f.write(statement(20000, clients));
    }
    const QString smallDb = small + QStringLiteral("/data/radur.fdb");
    const QString bigDb = big + QStringLiteral("/data/radur.fdb");
    const QString rowsPath = root + QStringLiteral("/register.rows");
    const QString cbFile = root + QStringLiteral("/klient_bank.txt");
    const QString dbfFile = root + QStringLiteral("/tovik.dbf");
    const auto importInto = [&](const QString &folder) {
        return run({cli, QStringLiteral("--dir"), folder, QStringLiteral("import-statement"), statementPath});
    };
    // 1 January to 19 February is 31 + 19 = 50 days; at 250 entries a day that is 12 500
    // documents, four in five of them payment orders, which gives the 10 000 of the heading
    // printed below.
    const QStringList exportArgs{cli,
                                 QStringLiteral("--dir"),
                                 big,
                                 QStringLiteral("export-clientbank"),
                                 cbFile,
                                 QStringLiteral("--from"),
                                 QStringLiteral("01.01.2015"),
                                 QStringLiteral("--to"),
                                 QStringLiteral("19.02.2015")};
    // 1 January 2015 to 4 February 2016 is 365 + 35 = 400 days, or 100 000 documents at 250 a day.
    const QStringList ledgerArgs{cli,
                                 QStringLiteral("--dir"),
                                 big,
                                 QStringLiteral("export-ledger"),
                                 QStringLiteral("--out"),
                                 dbfFile,
                                 QStringLiteral("--from"),
                                 QStringLiteral("01.01.2015"),
                                 QStringLiteral("--to"),
                                 QStringLiteral("04.02.2016")};
    // The periods here repeat those of exportArgs and ledgerArgs in ISO form; changing one without
    // the other would set an export beside a floor for a different period.
    const QString fetch50 = QStringLiteral("select * from RADUR_SEL('2015-01-01', '2015-02-19', null, null, null)");
    const QString fetch400 = QStringLiteral("select * from RADUR_SEL('2015-01-01', '2016-02-04', null, null, null)");

    // Warm: every program once, and the rows for the insert floor.
    importInto(small);
    // Must follow the import into the small book, whose result it copies to the file that every
    // --insert run reads.
    saveRegister(smallDb, rowsPath);
    if (importOnly) {
        run({self, QStringLiteral("--insert"), smallDb, rowsPath});
        Series importSmall, insert;
        for (int round = 0; round < rounds; ++round) {
            insert.add(run({self, QStringLiteral("--insert"), smallDb, rowsPath}));
            importSmall.add(importInto(small));
        }
        std::printf("\nstatement import, 20 000 sections, %d rounds:\n", rounds);
        print("prepared INSERT of the same rows", insert);
        print("import, book of 50 000", importSmall);
        ratio("import (50 000) / insert", importSmall, insert, 2.0);
        return 0;
    }
    // These first runs are not timed into any Series. The two exports also create the files whose
    // sizes are printed next and used for the memory ratio.
    importInto(big);
    run(exportArgs);
    run(ledgerArgs);
    run({self, QStringLiteral("--fetch"), bigDb, fetch50});
    run({self, QStringLiteral("--fetch"), bigDb, fetch400});
    run({self, QStringLiteral("--insert"), smallDb, rowsPath});
    std::printf("statement: %.1f MB, client-bank file %.1f MB, ledger file %.1f MB; %d rounds\n",
                QFileInfo(statementPath).size() / 1048576.0, QFileInfo(cbFile).size() / 1048576.0,
                QFileInfo(dbfFile).size() / 1048576.0, rounds);

    Series importSmall, importBig, insert, exportCb, fetchCb, ledger, fetchLedger;
    // Each floor runs next to the command it is compared with, so a slow spell of the machine
    // tends to touch both sides of a ratio.
    for (int round = 0; round < rounds; ++round) {
        insert.add(run({self, QStringLiteral("--insert"), smallDb, rowsPath}));
        importSmall.add(importInto(small));
        importBig.add(importInto(big));
        fetchCb.add(run({self, QStringLiteral("--fetch"), bigDb, fetch50}));
        exportCb.add(run(exportArgs));
        fetchLedger.add(run({self, QStringLiteral("--fetch"), bigDb, fetch400}));
        ledger.add(run(ledgerArgs));
    }
    std::printf("\nstatement import, 20 000 sections:\n");
    print("prepared INSERT of the same rows", insert);
    print("import, book of 50 000", importSmall);
    print("import, book of 1 000 000", importBig);
    ratio("import (50 000) / insert", importSmall, insert, 2.0);
    // The insert floor is measured in the small book's database only, and the import into the
    // large book is set against that same figure.
    ratio("import (1 000 000) / insert", importBig, insert, 2.0);
    ratio("import 1 000 000 / import 50 000", importBig, importSmall, 1.3);
    std::printf("\nclient-bank export, 10 000 payment orders (%.1f MB):\n", QFileInfo(cbFile).size() / 1048576.0);
    print("raw fetch of the same rows", fetchCb);
    print("radur-cli export-clientbank", exportCb);
    ratio("export / fetch", exportCb, fetchCb, 1.5);
    // The peak is in kilobytes, hence the factor 1024: 30 720 KB against a file of 10 MB gives
    // 3.0. It is the highest peak of all the timed rounds, not a median.
    std::printf("  %-46s %7.2f                (goal <= 3.0)\n", "peak resident / file size",
                exportCb.peakKb * 1024.0 / QFileInfo(cbFile).size());
    std::printf("\nledger DBF, 100 000 documents (%.1f MB):\n", QFileInfo(dbfFile).size() / 1048576.0);
    print("raw fetch of the same rows", fetchLedger);
    print("radur-cli export-ledger", ledger);
    ratio("ledger / fetch", ledger, fetchLedger, 1.3);
    return 0;
}
