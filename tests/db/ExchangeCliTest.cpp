// radur-cli's bank exchange commands on a program folder: the statement import prints the
// register as the card fills it, the acceptance prints what became of each marked row.

#include "app/AppData.h"
#include "documents/DocumentLock.h"
#include "support/CliRun.h"
#include "support/FullDisk.h"
#include "support/ProgramFolder.h"
#include "support/StatementFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <unistd.h>

using namespace TestStatement;

namespace
{

// Runs radur-cli's exchange commands against a temporary program folder and checks exit status,
// stdout, stderr, the files written and the database rows. SetUp fills the database, a test may
// add book entries, runCli runs a command, and a fresh AppData then reads back what was stored.
// Status 0 means done, 1 that the work was refused or left incomplete, and 2 that the command line
// itself was wrong. The folder and its database are the state shared by the steps of a test, so a
// later command sees the registers, remembered paths and sent marks left by earlier ones.
const Party kVektor = counterparty("6671045297", "40702810816540001234", "ООО \"ВЕКТОР ПЛЮС\"");
// SetUp leaves this party out of the counterparty book, so its statement rows get no client and
// cannot be accepted. A test that needs it as a client has to add it.
const Party kLuch = counterparty("6658123457", "40702810900000000777", "АО \"ЛУЧ\"");

// GoogleTest builds a new fixture object for each test, so pf and its database start afresh and no
// test depends on the rows of another.
class ExchangeCli : public ::testing::Test
{
protected:
    // Puts the organisation and one known counterparty into the database. The connection is local
    // and ends with this method, before a test runs its first command. A fatal failure here keeps
    // the test body from running.
    void SetUp() override
    {
        AppData dm(pf.path());
        ASSERT_TRUE(dm.ConnectDb().ok());
        setOrganisation(dm.db());
        addCounterparty(dm.db(), "ВЕКТОР", kVektor.inn, kVektor.account);
    }

    // Writes the bytes under one fixed name and returns the path. The file is closed when f is
    // destroyed on return, so the command reads the complete content. A second call replaces the
    // first file, so paths from two calls are equal.
    QString file(const QByteArray &bytes)
    {
        const QString path = pf.filePath("kl_to_1c.txt");
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }

    ProgramFolder pf;
};

} // namespace

// Follows one statement through import and two acceptances. The row whose account is in the
// counterparty book becomes a document, the other is refused and stays in the register.
TEST_F(ExchangeCli, ImportPrintsTheRegisterAndAcceptTakesTheMarkedRows)
{
    // The statement is in code page 866 with bare line feeds, and the command gets no --codepage,
    // so the import has to recognise the encoding from the file itself.
    const QString path = file(bytes(lines({incoming("417", "13.03.2015", "118000.00", "16.03.2015", kVektor),
                                           outgoing("12", "14.03.2015", "1500", "17.03.2015", kLuch)},
                                          "DOS"),
                                    "IBM866", "\n"));
    CliResult r = runCli({"import-statement", path, "--dir", pf.path()});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The date column holds the last date passed to the helper, not the document date: 417 is
    // dated 13.03 but listed under 16.03. Money coming in is dt and money going out is kt, "1500"
    // is printed as 1500.00, and the second row has an empty client because its party is not in
    // the book.
    EXPECT_EQ(r.out, "Операция\tДата\tНомер\tСумма\tИНН\tСчет\tКлиент\tSIMP\n"
                     "dt\t16.03.2015\t417\t118000.00\t6671045297\t40702810816540001234\tВЕКТОР\t\n"
                     "kt\t17.03.2015\t12\t1500.00\t6658123457\t40702810900000000777\t\t\n");
    EXPECT_EQ(r.err, "");
    {
        AppData dm(pf.path());
        ASSERT_TRUE(dm.ConnectDb().ok());
        // The file and the code page are remembered as the card remembers them.
        const QVariantMap office = dm.db().queryRow("select PATH2, KODIR from S_OFFIC");
        EXPECT_EQ(office.value("PATH2"), path);
        // The stored value is Windows although this statement was in 866, so KODIR does not tell
        // which encoding the last file was read in.
        EXPECT_EQ(office.value("KODIR"), "Windows");
    }

    // No step marks the rows in between, so the import itself leaves them marked for acceptance.
    r = runCli({"accept", "--dir", pf.path()});
    // A refused row does not fail the command: the status stays 0, the reason stands in the row,
    // and the general explanation goes to stderr.
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Итог\tОперация\tДата\tНомер\tСумма\tКлиент\tКорр.счет\tПричина\n"
                     "создан\tdt\t16.03.2015\t417\t118000.00\tВЕКТОР\t\t\n"
                     "отказ\tkt\t17.03.2015\t12\t1500.00\t\t\tне заполнен клиент\n");
    EXPECT_EQ(r.err, "Не все отмеченные документы приняты.\nВозможные причины: \n"
                     "не заполнены клиент и/или корр.счет в документах\n");

    // A second run finds only the refused row.
    r = runCli({"accept", "--dir", pf.path()});
    // Two line ends are the heading and one row. Document 417 is gone from the list because the
    // first run created it.
    EXPECT_EQ(r.out.count('\n'), 2);
}

// A file that is not a statement must fail before the register is touched, so a good import comes
// first to give the register a row that could be lost.
TEST_F(ExchangeCli, ABadFileLeavesTheRegisterAndSaysWhy)
{
    ASSERT_EQ(runCli({"import-statement", file(bytes(lines({incoming("1", "13.03.2015", "1", "16.03.2015", kLuch)}))),
                      "--dir", pf.path()})
                  .status,
              0);
    // The length is given because the bytes include a zero. Without it the array would end there,
    // with 3 bytes instead of 5. The file also replaces the good statement on disk, which no
    // longer matters once that is loaded.
    const QString bad = file(QByteArray("MZ\x90\x00\x03", 5));
    const CliResult r = runCli({"import-statement", bad, "--codepage", "DOS", "--dir", pf.path()});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("Файл '" + bad + "', строка 1: двоичные данные")) << r.err.toStdString();
    AppData dm(pf.path());
    ASSERT_TRUE(dm.ConnectDb().ok());
    // The one row comes from the first import. A count of 0 would mean that the register was
    // cleared before the new file had been checked.
    EXPECT_EQ(dm.db().queryValue("select count(*) from BANKB").toInt(), 1);

    // An unknown code page name and a missing file argument are errors of the command line, hence
    // status 2 and not the 1 given for bad content.
    EXPECT_EQ(runCli({"import-statement", bad, "--codepage", "KOI8", "--dir", pf.path()}).status, 2);
    EXPECT_EQ(runCli({"import-statement", "--dir", pf.path()}).status, 2);
}

// A file that is cut, or gives nothing for the register, is refused: the register and what the
// user did to it stay, the message says why, the status is 1, and nothing is remembered.
TEST_F(ExchangeCli, ARefusedStatementKeepsTheRegisterAndFails)
{
    // The good statement and the refused ones have different file names, so that PATH2 can show
    // below which of them was remembered last.
    const QString good = file(bytes(lines({incoming("1", "13.03.2015", "1", "16.03.2015", kLuch)})));
    ASSERT_EQ(runCli({"import-statement", good, "--dir", pf.path()}).status, 0);
    {
        AppData dm(pf.path());
        ASSERT_TRUE(dm.ConnectDb().ok());
        // Stands for the user's work on the register: a client filled in by hand and the mark
        // taken off. The import sets neither value this way for this party, so a silent reload
        // would be noticed.
        dm.db().execute("update BANKB set KLIEN = 'ВЕКТОР', STS = ''");
    }
    Party otherAccount = us();
    otherAccount.account = "40702810500000099999";
    // The recipient is our organisation with another account number. The document is well formed
    // but does not concern the account the register is kept for, so nothing remains to load.
    Doc foreign = incoming("2", "13.03.2015", "2", "16.03.2015", kLuch);
    foreign.recipient = otherAccount;
    QStringList cut = lines({incoming("3", "13.03.2015", "3", "16.03.2015", kLuch)});
    cut.removeLast(); // "КонецФайла"
    const struct {
        const char *what;
        QByteArray bytes;
        const char *reason;
    } cases[] = {
        {"cut", bytes(cut), "неполный (оборван при передаче): нет строки \"КонецФайла\""},
        {"another account", bytes(lines({foreign})), "в нем нет документов для реестра"},
    };
    for (const auto &c : cases) {
        const QString path = pf.filePath("refused.txt");
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        // Closing writes out the buffered bytes. Otherwise the command could find an empty or
        // partial file and fail for another reason than the one in the table.
        f.close();
        const CliResult r = runCli({"import-statement", path, "--dir", pf.path()});
        EXPECT_EQ(r.status, 1) << c.what;
        EXPECT_EQ(r.out, "") << c.what;
        EXPECT_TRUE(r.err.startsWith("Файл '" + path + "'")) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.reason)) << c.what << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith("Реестр загруженных документов не изменен.\n")) << c.what;
        AppData dm(pf.path());
        ASSERT_TRUE(dm.ConnectDb().ok());
        // Looks for the row together with the user's changes. The plain count after it catches the
        // other failure, where the old row survives but new ones are added.
        EXPECT_EQ(
            dm.db().queryValue("select count(*) from BANKB where KLIEN = 'ВЕКТОР' and STS = '' and DOKU = '1'").toInt(),
            1)
            << c.what;
        EXPECT_EQ(dm.db().queryValue("select count(*) from BANKB").toInt(), 1) << c.what;
        EXPECT_EQ(dm.db().queryValue("select PATH2 from S_OFFIC").toString(), good) << c.what;
    }
}

// The code page remembered from an export in DOS does not turn a Windows statement into nothing.
TEST_F(ExchangeCli, AWindowsStatementAfterAnExportInDos)
{
    {
        AppData dm(pf.path());
        ASSERT_TRUE(dm.ConnectDb().ok());
        addBookEntry(dm.db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(100));
        // An order without a payment purpose fails the checks before export, and the command would
        // then end with 1 and leave KODIR as it was.
        givePurposes(dm.db());
    }
    const CliResult exported = runCli({"--dir", pf.path(), "export-clientbank", pf.filePath("klient_bank.txt"),
                                       "--codepage", "DOS", "--from", "01.03.2015", "--to", "31.03.2015"});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    {
        AppData dm(pf.path());
        ASSERT_TRUE(dm.ConnectDb().ok());
        // Confirms the starting point: unless DOS is really remembered here, the import below
        // would prove nothing.
        ASSERT_EQ(dm.db().queryValue("select KODIR from S_OFFIC").toString(), "DOS");
    }
    // No --codepage is given again. If the remembered DOS overruled what the file says, the
    // Windows text would be misread and the row would not appear.
    const QString path = file(bytes(lines({incoming("417", "13.03.2015", "118000.00", "16.03.2015", kVektor)})));
    const CliResult r = runCli({"import-statement", path, "--dir", pf.path()});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Операция\tДата\tНомер\tСумма\tИНН\tСчет\tКлиент\tSIMP\n"
                     "dt\t16.03.2015\t417\t118000.00\t6671045297\t40702810816540001234\tВЕКТОР\t\n");
    EXPECT_EQ(r.err, "");
}

// Covers the filters and output paths of both exports: the client-bank file takes payment orders
// of a period, while the ledger takes documents of other kinds too.
TEST_F(ExchangeCli, ExportsTakeTheDocumentListsFilter)
{
    {
        AppData dm(pf.path());
        ASSERT_TRUE(dm.ConnectDb().ok());
        // Amounts are in hundredths, so 123450 is 1234-50. Of the three entries, 13 falls outside
        // March and 7 is not a payment order, which leaves one for the first export.
        addBookEntry(dm.db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(123450));
        addBookEntry(dm.db(), "kp", QDate(2015, 4, 2), "ВЕКТОР", QDate(2015, 4, 2), "13", Money(100));
        addBookEntry(dm.db(), "dt", QDate(2015, 3, 5), "ВЕКТОР", QDate(2015, 3, 4), "7", Money(999));
        givePurposes(dm.db());
    }
    const QString file = pf.filePath("out/klient_bank.txt");
    CliResult r = runCli({"--dir", pf.path(), "export-clientbank", file, "--codepage", "DOS", "--from", "01.03.2015",
                          "--to", "31.03.2015"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Выгружено 1  [п/п] на сумму 1234-50 \n");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("=DOS\r\n"));
    EXPECT_TRUE(bytes.contains("\r\n\x8D\xAE\xAC\xA5\xE0=12\r\n")); // "Номер=12" in 866
    EXPECT_FALSE(bytes.contains("=13\r\n"));

    const QString dbf = pf.filePath("tovik.dbf");
    r = runCli({"--dir", pf.path(), "export-ledger", "--client", "ВЕКТОР", "--out", dbf});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Данные выгружены: 3 док. в " + dbf + "\n");
    QFile d(dbf);
    // A header of 225 bytes, three records of 292 and one end byte make 1102. The header is 32
    // bytes, six field descriptors of 32 and a terminator. No dates are given, so April's document
    // counts as well.
    EXPECT_EQ(d.size(), 225 + 3 * 292 + 1);

    // A missing exchange folder is made for the ledger file as for the client-bank file.
    ASSERT_FALSE(QFileInfo::exists(pf.filePath("buffer")));
    // Without --out the ledger goes to buffer/tovik.dbf inside the program folder.
    r = runCli({"--dir", pf.path(), "export-ledger", "--client", "ВЕКТОР"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Данные выгружены: 3 док. в " + pf.filePath("buffer/tovik.dbf") + "\n");
    EXPECT_EQ(QFileInfo(pf.filePath("buffer/tovik.dbf")).size(), 225 + 3 * 292 + 1);

    // One that cannot be made (a file holds its name): said, nothing written, status 1.
    ASSERT_TRUE(QDir(pf.filePath("buffer")).removeRecursively());
    QFile blocker(pf.filePath("buffer"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    r = runCli({"--dir", pf.path(), "export-ledger"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.contains("Невозможно создать каталог '" + pf.filePath("buffer") + "'")) << r.err.toStdString();
    EXPECT_FALSE(r.out.contains("Данные выгружены"));
    // A value that --marked does not accept and a missing output path both end with status 2.
    EXPECT_EQ(runCli({"--dir", pf.path(), "export-clientbank", file, "--marked", "2"}).status, 2);
    EXPECT_EQ(runCli({"--dir", pf.path(), "export-clientbank"}).status, 2);
}

// A full disk, or a folder that may not be written, while the client-bank file or the ledger file
// is written: the earlier file stays byte for byte, nothing is left beside it, radur-cli says in
// Russian which file and why, exits with 1 and never prints "Выгружено" or "Данные выгружены".
TEST_F(ExchangeCli, AFailedExportLeavesTheEarlierFileAndSaysWhy)
{
    {
        AppData dm(pf.path());
        ASSERT_TRUE(dm.ConnectDb().ok());
        addBookEntry(dm.db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(123450));
        givePurposes(dm.db());
    }
    const bool administrator = ::geteuid() == 0; // folder modes do not stop the administrator
    const QString out = pf.filePath("out");
    ASSERT_TRUE(QDir().mkpath(out));
    const QByteArray earlier = "earlier file\r\n";
    // One failure to provoke: the file name inside out, the command without its --dir part, the
    // way writing is made to fail, and the reason expected at the end of the message.
    struct Case {
        const char *file;
        QStringList command;
        bool lockedFolder;
        const char *reason;
    };
    const Case cases[] = {
        {"klient_bank.txt",
         {"export-clientbank", out + "/klient_bank.txt", "--codepage", "DOS"},
         false,
         "нет места на диске"},
        {"tovik.dbf", {"export-ledger", "--out", out + "/tovik.dbf"}, false, "нет места на диске"},
        {"klient_bank.txt", {"export-clientbank", out + "/klient_bank.txt"}, true, "нет доступа"},
        {"tovik.dbf", {"export-ledger", "--out", out + "/tovik.dbf"}, true, "нет доступа"},
    };
    for (const Case &c : cases) {
        // Skips just the two locked-folder cases. The full-disk cases still run for the
        // administrator.
        if (c.lockedFolder && administrator)
            continue;
        const QString file = out + "/" + c.file;
        QFile f(file);
        // The earlier file is made anew in each round, before the failure is set up, because the
        // previous round removed it.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(earlier);
        f.close();
        CliResult r;
        if (c.lockedFolder) {
            // Without write permission no file can be created or renamed in the folder, while the
            // earlier one can still be found and read.
            ASSERT_TRUE(QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
            r = runCli(QStringList{"--dir", pf.path()} + c.command);
            // Write permission comes back before the checks, since a failing assertion would leave
            // the test with the folder locked. The removal at the end of the round needs it too.
            QFile::setPermissions(out, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        } else {
            // The full disk lasts for this block alone, so the test's own writing in the next
            // round is not affected.
            const ScopedFullDisk full;
            r = runCli(QStringList{"--dir", pf.path()} + c.command);
        }
        const std::string what = c.command.first().toStdString() + " " + c.reason;
        EXPECT_EQ(r.status, 1) << what;
        EXPECT_EQ(r.out, "") << what;
        EXPECT_EQ(r.err, "Невозможно записать файл '" + file + "': " + QString::fromUtf8(c.reason) + "\n") << what;
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), earlier) << what;
        f.close();
        // The folder must hold the earlier file and nothing else, so an unfinished temporary file
        // would show up here.
        EXPECT_EQ(leftovers(out), QStringList{c.file}) << what;
        ASSERT_TRUE(f.remove());
    }
    // No file written, no order marked as sent.
    AppData dm(pf.path());
    ASSERT_TRUE(dm.ConnectDb().ok());
    EXPECT_EQ(dm.db().queryValue("select count(*) from RADUR where DVYG is not null").toInt(), 0);
}

// An order is sent once: export-clientbank leaves out what was written before unless --all is
// given, and its summary counts what it wrote. When the marks cannot be written the file stands,
// and that is said with status 1.
TEST_F(ExchangeCli, ExportClientBankSendsAnOrderOnceUnlessAll)
{
    // Key of order 14, kept because the lock below is taken by the record's key and not by the
    // document number.
    int held = 0;
    {
        AppData dm(pf.path());
        ASSERT_TRUE(dm.ConnectDb().ok());
        addBookEntry(dm.db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(123450));
        addBookEntry(dm.db(), "kp", QDate(2015, 3, 3), "ВЕКТОР", QDate(2015, 3, 3), "13", Money(100));
        held = addBookEntry(dm.db(), "kp", QDate(2015, 3, 5), "ВЕКТОР", QDate(2015, 3, 5), "14", Money(50));
        // A filled DVYG is what makes an order count as sent, so order 12 starts as already
        // exported.
        dm.db().execute("update RADUR set DVYG = '2015-03-04 17:00:00' where DOKU = '12'");
        givePurposes(dm.db());
    }
    const QString file = pf.filePath("klient_bank.txt");
    // Collects the order numbers in the sequence they have in the file. Five letters and the
    // equals sign take 6 bytes in this encoding, so mid(6) starts at the number, and trimmed drops
    // the carriage return left by splitting at line feeds.
    const auto numbers = [&file] {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QStringList n;
        for (const QByteArray &line : f.readAll().split('\n'))
            if (line.startsWith("\xCD\xEE\xEC\xE5\xF0=")) // "Номер=" in 1251
                n << QString::fromLatin1(line.mid(6).trimmed());
        return n;
    };
    // Returns the numbers of the orders marked as sent, joined by commas. It opens its own
    // connection, so it sees what the command committed. The inner query sorts the numbers before
    // they are joined.
    const auto marks = [this] {
        AppData dm(pf.path());
        EXPECT_TRUE(dm.ConnectDb().ok());
        return dm.db()
            .queryValue("select list(DOKU, ',') from (select DOKU from RADUR where DVYG is not null "
                        "order by DOKU)")
            .toString();
    };

    // Another user has order 14 open: the file is written, the marks are not, and it is said.
    {
        AppData other(pf.path());
        ASSERT_TRUE(other.ConnectDb().ok());
        // The lock belongs to a second connection that stays open while the command runs. Leaving
        // the block releases it, which the next run relies on.
        DocumentLock card(other.db());
        ASSERT_TRUE(card.acquire(held));
        const CliResult r = runCli({"--dir", pf.path(), "export-clientbank", file});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.out, "");
        // The sum is 1-00 for order 13 and 0-50 for order 14. The usual summary is missing from
        // stdout because the marks failed.
        EXPECT_EQ(r.err, "Файл выгружен (2  [п/п] на сумму 1-50), но отметки о выгрузке в документах не записаны: "
                         "Редактируемая запись заблокирована другим пользователем. "
                         "Эти документы не отмечены как выгруженные.\n");
        EXPECT_EQ(numbers(), (QStringList{"13", "14"}));
        // Order 13 was not locked, yet it is not marked either: the marks are written together or
        // not at all.
        EXPECT_EQ(marks(), "12");
    }

    // Both orders are still unsent, so the same command writes them again, and this time the marks
    // succeed.
    CliResult r = runCli({"--dir", pf.path(), "export-clientbank", file});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Выгружено 2  [п/п] на сумму 1-50 \n");
    EXPECT_EQ(numbers(), (QStringList{"13", "14"}));
    EXPECT_EQ(marks(), "12,13,14");

    r = runCli({"--dir", pf.path(), "export-clientbank", file});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // With nothing left to send the sum is empty text, which leaves two spaces before the line
    // end. The file is still rewritten, now without orders.
    EXPECT_EQ(r.out, "Выгружено 0  [п/п] на сумму  \n");
    EXPECT_TRUE(numbers().isEmpty());

    r = runCli({"--dir", pf.path(), "export-clientbank", file, "--all"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Order 12 joins in again: 1234-50 + 1-00 + 0-50 = 1236-00.
    EXPECT_EQ(r.out, "Выгружено 3  [п/п] на сумму 1236-00 \n");
    EXPECT_EQ(numbers(), (QStringList{"12", "13", "14"}));
    EXPECT_EQ(runCli({"--dir", pf.path(), "export-clientbank", file, "--all", "x"}).status, 2);
}

// What does not add up and what was not loaded go to stderr with the rest of the report; the
// register is loaded all the same and the status is 0.
TEST_F(ExchangeCli, ImportTellsTheBalanceAndTheSectionsNotLoadedOnStderr)
{
    {
        AppData dm(pf.path());
        ASSERT_TRUE(dm.ConnectDb().ok());
        // Sets the book's balance to 900 against the 1000 the statement opens with, so that this
        // comparison fails as well.
        dm.db().execute("update S_OFFIC set SALDO = 900");
    }
    // Each figure is chosen to miss. 1000 + 118000 - 0 gives 119000, not the stated 119500. The
    // documents bring in 118000 + 3 = 118003 against 118000, so the undated document counts in the
    // turnover though it is not loaded.
    const QString path = file(bytes(
        linesWithBalances({incoming("417", "13.03.2015", "118000.00", "16.03.2015", kVektor),
                           incoming("3", "14.03.2015", "3", "", kLuch)},
                          {{"16.03.2015", "16.03.2015", OurAccount, "1000.00", "118000.00", "0.00", "119500.00"}})));
    const CliResult r = runCli({"import-statement", path, "--dir", pf.path()});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "Операция\tДата\tНомер\tСумма\tИНН\tСчет\tКлиент\tSIMP\n"
                     "dt\t16.03.2015\t417\t118000.00\t6671045297\t40702810816540001234\tВЕКТОР\t\n");
    // The book balance is taken for 15.03, the day before the statement begins. The number 52 is a
    // line of the generated file, so it moves if the helper writes more or fewer lines.
    EXPECT_EQ(r.err, "Файл '" + path +
                         "' (Windows-1251)\n"
                         "Загружено документов: 1 из 2\n"
                         "Остаток на конец по выписке 119 500,00 не равен начальному 1 000,00 + поступило 118 000,00 − "
                         "списано 0,00 = 119 000,00\n"
                         "Обороты: поступило по документам 118 003,00, по выписке 118 000,00\n"
                         "Остаток на начало по выписке 1 000,00, по книге на 15.03.2015 900,00\n"
                         "Не загружены документы без даты списания и поступления: 1\n"
                         "строка 52: документ № 3 без даты списания и поступления не загружен (дата 14.03.2015, "
                         "сумма 3,00)\n");
}

// Orders the bank would refuse are listed on stderr, one line each, and nothing is written: the
// earlier file stays, a missing folder is not made, no order is marked. --force writes them all
// the same, with the list as warnings, and ends with 0.
TEST_F(ExchangeCli, ExportClientBankRefusesOrdersThatFailTheirChecksUnlessForced)
{
    {
        AppData dm(pf.path());
        ASSERT_TRUE(dm.ConnectDb().ok());
        addCounterparty(dm.db(), "ЛУЧ", kLuch.inn, kLuch.account); // invented: wrong INN and account key
        addBookEntry(dm.db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(123450));
        // The position matters: order 12 gets its purpose here, while order 13, added afterwards,
        // stays without one. Order 15 receives a purpose separately, so that its INN and account
        // are its only faults.
        givePurposes(dm.db());
        addBookEntry(dm.db(), "kp", QDate(2015, 3, 3), "ВЕКТОР", QDate(2015, 3, 3), "13", Money(100)); // no purpose
        addBookEntry(dm.db(), "kp", QDate(2015, 3, 3), "ЛУЧ", QDate(2015, 3, 3), "15", Money(5));
        dm.db().execute("update RADUR set NAZNA = 'Оплата' where DOKU = '15'");
    }
    // One line for each failing order, with several reasons joined by a semicolon. The same text
    // opens the refusal and is the whole of stderr under --force.
    const QString expectedList =
        "п/п № 13 от 03.03.2015 на 1-00: Не указано назначение платежа\n"
        "п/п № 15 от 03.03.2015 на 0-05: ИНН получателя 6658123457: неверное контрольное число; "
        "Счет получателя 40702810900000000777: неверный контрольный ключ (БИК 046577321)\n";
    const auto marked = [this] {
        AppData dm(pf.path());
        EXPECT_TRUE(dm.ConnectDb().ok());
        return dm.db().queryValue("select count(*) from RADUR where DVYG is not null").toInt();
    };

    const QString file = pf.filePath("klient_bank.txt");
    const QByteArray earlier = "earlier file\r\n";
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(earlier);
    }
    CliResult r = runCli({"--dir", pf.path(), "export-clientbank", file});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "");
    // The 2 counts orders, not reasons: order 15 alone has two. Order 12 passes its checks but is
    // held back with the others.
    EXPECT_EQ(r.err, expectedList + "Файл не выгружен: ошибки в платежных поручениях (2). Чтобы выгрузить файл "
                                    "несмотря на ошибки, укажите --force.\n");
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), earlier);
    f.close();
    EXPECT_EQ(marked(), 0);

    // The checks come before the folder is made, so a refused export leaves no empty directory
    // behind.
    r = runCli({"--dir", pf.path(), "export-clientbank", pf.filePath("new/klient_bank.txt")});
    EXPECT_EQ(r.status, 1);
    EXPECT_FALSE(QFileInfo::exists(pf.filePath("new")));

    // The filter leaves only the good order: nothing to say, the file is written.
    r = runCli({"--dir", pf.path(), "export-clientbank", pf.filePath("good.txt"), "--to", "02.03.2015"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.err, "");
    EXPECT_EQ(r.out, "Выгружено 1  [п/п] на сумму 1234-50 \n");

    r = runCli({"--dir", pf.path(), "export-clientbank", file, "--force"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, expectedList);
    // Orders 13 and 15 make 1-00 + 0-05 = 1-05. --force passes over the failed checks but not the
    // sent mark, so order 12 is left out.
    EXPECT_EQ(r.out, "Выгружено 2  [п/п] на сумму 1-05 \n");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray written = f.readAll();
    EXPECT_TRUE(written.contains("\r\n\xCD\xEE\xEC\xE5\xF0=13\r\n")); // "Номер=13" in 1251
    EXPECT_TRUE(written.contains("\r\n\xCD\xEE\xEC\xE5\xF0=15\r\n"));
    // Order 12 was marked by the filtered export, 13 and 15 by the forced one.
    EXPECT_EQ(marked(), 3);
}
