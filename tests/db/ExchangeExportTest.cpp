// The two exports on a real database, from the rows of the document list's dataset: the
// client-bank file read back by a reader of the tests, and the ledger DBF read back by a DBF
// reader of the tests that follows the field descriptors of the file.

#include "exchange/ClientBankExport.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExportChecks.h"
#include "exchange/LedgerDbf.h"
#include "support/BankDirectoryFiles.h"
#include "support/ExchangeFileReader.h"
#include "support/ProgramDbFixture.h"
#include "support/StatementFiles.h"
#include "documents/DocumentLock.h"
#include "fbapi/FbStatement.h"
#include "refbooks/BankDirectory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QStringDecoder>

#include <gtest/gtest.h>

using namespace TestStatement;

namespace
{

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A dBASE III reader: the header, then the fields as the descriptors give them.
struct DbfTable {
    int records = -1;
    QStringList fields;
    QList<QStringList> rows; // texts up to the first zero byte, decoded from Windows-1251
    QList<char> flags;
    bool endMarker = false;
};

DbfTable readDbf(const QByteArray &b)
{
    DbfTable t;
    if (b.size() < 32 || b[0] != 3)
        return t;
    const auto u16 = [&b](int at) { return int(quint8(b[at])) | (int(quint8(b[at + 1])) << 8); };
    t.records = int(quint8(b[4])) | (int(quint8(b[5])) << 8) | (int(quint8(b[6])) << 16) | (int(quint8(b[7])) << 24);
    const int headerLength = u16(8);
    const int recordLength = u16(10);
    QList<int> lengths;
    for (int at = 32; at + 32 <= headerLength && b[at] != '\x0D'; at += 32) {
        t.fields << QString::fromLatin1(b.mid(at, 11).constData());
        lengths << int(quint8(b[at + 16]));
    }
    QStringDecoder dec("windows-1251");
    for (int r = 0; r < t.records; ++r) {
        const int at = headerLength + r * recordLength;
        t.flags << b[at];
        QStringList row;
        int offset = at + 1;
        for (int len : lengths) {
            const QByteArray field = b.mid(offset, len);
            row << dec.decode(QByteArray(field.constData(), qsizetype(qstrnlen(field.constData(), size_t(len)))));
            offset += len;
        }
        t.rows << row;
    }
    t.endMarker = b.size() == headerLength + t.records * recordLength + 1 && b.endsWith('\x1A');
    return t;
}

class ExchangeExportDb : public ProgramDbFixture
{
protected:
    void SetUp() override
    {
        ProgramDbFixture::SetUp();
        setOrganisation(db());
        addCounterparty(db(), "ВЕКТОР", "6671045297", "40702810816540001234", "ООО \"ВЕКТОР ПЛЮС\"");
        addCounterparty(db(), "ЛУЧ", "6658123457", "40702810900000000777", "АО \"ЛУЧ\"");
    }

    FbConnection &db() { return dm.db(); }

    // The document list as it shows `from`..`to`.
    Dataset &list(const QDate &from = QDate(), const QDate &to = QDate(), const QVariant &klien = QVariant())
    {
        Dataset &ds = data.qRADUR;
        ds.close();
        ds.setParam("DF_", from.isValid() ? QVariant(from) : QVariant());
        ds.setParam("DT_", to.isValid() ? QVariant(to) : QVariant());
        ds.setParam("KLIEN_", klien);
        ds.open();
        return ds;
    }
};

} // namespace

TEST_F(ExchangeExportDb, ClientBankFileOfTheListsPaymentOrders)
{
    addBookEntry(db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(123450));
    addBookEntry(db(), "dt", QDate(2015, 3, 3), "ВЕКТОР", QDate(2015, 3, 1), "7", Money(999)); // not an order
    addBookEntry(db(), "dp", QDate(2015, 3, 3), "ЛУЧ", QDate(2015, 3, 1), "8", Money(999));    // a request
    addBookEntry(db(), "kp", QDate(2015, 3, 4), "ЛУЧ", QDate(2015, 2, 27), "13", Money(5));
    addBookEntry(db(), "kp", QDate(2015, 4, 1), "ЛУЧ", QDate(2015, 4, 1), "14", Money(5)); // outside the period
    Dataset &ds = list(QDate(2015, 3, 1), QDate(2015, 3, 31));
    ds.moveTo(2);

    const ClientBankExportResult counted = CountPaymentOrders(ds);
    EXPECT_EQ(counted.count, 2);
    EXPECT_EQ(PaymentOrdersText(counted), "2  [п/п] на сумму 1234-55 ");

    const QString path = pf.filePath("klient_bank.txt");
    const ClientBankExportResult r =
        ExportClientBank(db(), ds, path, ClientBank::CodePage::Windows, QDateTime(QDate(2015, 3, 5), QTime(10, 0)));
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.total, Money(123455));
    EXPECT_EQ(ClientBankExportMessage(r), "Выгружено 2  [п/п] на сумму 1234-55 ");
    EXPECT_EQ(ds.recNo(), 2); // the list keeps its row

    const ExchangeFileContent c = readExchangeFile(readAll(path), "windows-1251");
    EXPECT_TRUE(c.crlfEverywhere);
    EXPECT_TRUE(c.endsWithFileEnd);
    ASSERT_EQ(c.sections.size(), 2);
    EXPECT_EQ(c.headerValue("ДатаНачала"), "27.02.2015");
    EXPECT_EQ(c.headerValue("ДатаКонца"), "02.03.2015");
    EXPECT_EQ(c.headerValue("РасчСчет"), OurAccount);
    EXPECT_EQ(c.value(0, "Номер"), "12");
    EXPECT_EQ(c.value(0, "Сумма"), "1234.50");
    EXPECT_EQ(c.value(0, "Плательщик"), "ИНН " + OurInn + " " + OurName);
    EXPECT_EQ(c.value(0, "ПолучательИНН"), "6671045297");
    EXPECT_EQ(c.value(0, "Получатель1"), "ООО \"ВЕКТОР ПЛЮС\"");
    EXPECT_EQ(c.value(0, "ПолучательБанк1"), "ОАО \"УРАЛЬСКИЙ БАНК\"");
    EXPECT_EQ(c.value(1, "Номер"), "13");
    EXPECT_EQ(c.value(1, "ПолучательСчет"), "40702810900000000777");
    EXPECT_EQ(c.value(1, "Сумма"), "0.05");
}

TEST_F(ExchangeExportDb, AnOrderWithoutClientStopsTheExportAndKeepsTheOldFile)
{
    addBookEntry(db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(100));
    addBookEntry(db(), "kp", QDate(2015, 3, 3), "", QDate(2015, 3, 3), "13", Money(100));
    const QString path = pf.filePath("klient_bank.txt");
    QFile old(path);
    old.open(QIODevice::WriteOnly);
    old.write("old file");
    old.close();
    try {
        ExportClientBank(db(), list(), path, ClientBank::CodePage::Dos);
        FAIL() << "no error";
    } catch (const ExchangeError &e) {
        EXPECT_EQ(e.message(), "Платежное поручение № 13 от 03.03.2015: не указан клиент. Файл не выгружен.");
    }
    EXPECT_EQ(readAll(path), "old file");
    EXPECT_EQ(QDir(pf.path()).entryList({"klient_bank.txt*"}, QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(ExchangeExportDb, AnUnwritableFolderIsReported)
{
    const QString path = pf.filePath("no/such/folder/klient_bank.txt");
    try {
        ExportClientBank(db(), list(), path, ClientBank::CodePage::Windows);
        FAIL() << "no error";
    } catch (const ExchangeError &e) {
        EXPECT_TRUE(e.message().startsWith("Невозможно записать файл '" + path + "'")) << e.message().toStdString();
    }
}

// The sent mark of each document, by number: the time it was written, or "-" when never sent.
QMap<QString, QString> sentMarks(FbConnection &db)
{
    QMap<QString, QString> marks;
    FbStatement st(db, "select DOKU, DVYG from RADUR");
    st.execute();
    while (st.next())
        marks.insert(st.value(0).toString(),
                     st.isNull(1) ? QString("-") : st.value(1).toDateTime().toString("dd.MM.yyyy hh:mm:ss"));
    return marks;
}

// An order is sent once: the export marks the orders it wrote with its time, and by default
// leaves the marked ones out; asked to, it writes them again with the new time.
TEST_F(ExchangeExportDb, ClientBankMarksWhatItWroteAndSendsAnOrderOnce)
{
    addBookEntry(db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(10000));
    addBookEntry(db(), "dt", QDate(2015, 3, 3), "ВЕКТОР", QDate(2015, 3, 1), "7", Money(999)); // not an order
    addBookEntry(db(), "dp", QDate(2015, 3, 3), "ЛУЧ", QDate(2015, 3, 1), "8", Money(999));    // a request
    addBookEntry(db(), "kp", QDate(2015, 3, 4), "ЛУЧ", QDate(2015, 3, 4), "13", Money(500));
    addBookEntry(db(), "kp", QDate(2015, 4, 1), "ЛУЧ", QDate(2015, 4, 1), "14", Money(700)); // outside the list
    const QString path = pf.filePath("klient_bank.txt");
    const QDateTime first(QDate(2015, 3, 5), QTime(10, 15, 30));
    ClientBankExportResult r =
        ExportClientBank(db(), list(QDate(2015, 3, 1), QDate(2015, 3, 31)), path, ClientBank::CodePage::Windows, first);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.alreadySent, 0);
    EXPECT_EQ(r.markError, "");
    EXPECT_EQ(sentMarks(db()),
              (QMap<QString, QString>{
                  {"12", "05.03.2015 10:15:30"}, {"7", "-"}, {"8", "-"}, {"13", "05.03.2015 10:15:30"}, {"14", "-"}}));

    // A new order joins the list; the whole year is listed now.
    addBookEntry(db(), "kp", QDate(2015, 3, 6), "ВЕКТОР", QDate(2015, 3, 6), "15", Money(300));
    Dataset &year = list(QDate(2015, 1, 1), QDate(2015, 12, 31));
    const struct {
        SentOrders sent;
        int count;
        const char *text;
    } counts[] = {{SentOrders::Skip, 2, "2  [п/п] на сумму 10-00 "},
                  {SentOrders::Include, 4, "4  [п/п] на сумму 115-00 "}};
    for (const auto &c : counts) {
        const ClientBankExportResult counted = CountPaymentOrders(year, c.sent);
        EXPECT_EQ(counted.count, c.count);
        EXPECT_EQ(counted.alreadySent, 2);
        EXPECT_EQ(PaymentOrdersText(counted), c.text);
    }

    // By default only the orders not sent yet, in the list's order: 15 (booked in March), then 14.
    const QDateTime second(QDate(2015, 3, 6), QTime(9, 0));
    r = ExportClientBank(db(), year, path, ClientBank::CodePage::Windows, second);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.total, Money(1000));
    EXPECT_EQ(r.alreadySent, 2);
    EXPECT_EQ(ClientBankExportMessage(r), "Выгружено 2  [п/п] на сумму 10-00 ");
    ExchangeFileContent c = readExchangeFile(readAll(path), "windows-1251");
    ASSERT_EQ(c.sections.size(), 2);
    EXPECT_EQ(c.value(0, "Номер"), "15");
    EXPECT_EQ(c.value(1, "Номер"), "14");
    EXPECT_EQ(sentMarks(db()).value("12"), "05.03.2015 10:15:30") << "a skipped order keeps its mark";
    EXPECT_EQ(sentMarks(db()).value("15"), "06.03.2015 09:00:00");

    // Nothing left to send: an empty file, no mark changed.
    list(QDate(2015, 1, 1), QDate(2015, 12, 31));
    r = ExportClientBank(db(), year, path, ClientBank::CodePage::Windows, QDateTime(QDate(2015, 3, 7), QTime(8, 0)));
    EXPECT_EQ(r.count, 0);
    EXPECT_EQ(r.alreadySent, 4);
    EXPECT_EQ(readExchangeFile(readAll(path), "windows-1251").sections.size(), 0);
    EXPECT_EQ(sentMarks(db()).value("15"), "06.03.2015 09:00:00");

    // All of them again, marked anew.
    const QDateTime third(QDate(2015, 3, 9), QTime(11, 45));
    r = ExportClientBank(db(), year, path, ClientBank::CodePage::Windows, third, SentOrders::Include);
    EXPECT_EQ(r.count, 4);
    EXPECT_EQ(r.alreadySent, 4);
    EXPECT_EQ(readExchangeFile(readAll(path), "windows-1251").sections.size(), 4);
    for (const char *doku : {"12", "13", "14", "15"})
        EXPECT_EQ(sentMarks(db()).value(doku), "09.03.2015 11:45:00") << doku;
    EXPECT_EQ(sentMarks(db()).value("7"), "-");
}

// A file that was not written marks nothing: an order without client stops the export before the
// file, a folder that cannot be written fails it.
TEST_F(ExchangeExportDb, AFailedClientBankFileMarksNothing)
{
    addBookEntry(db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(100));
    EXPECT_THROW(
        ExportClientBank(db(), list(), pf.filePath("no/such/folder/klient_bank.txt"), ClientBank::CodePage::Windows),
        ExchangeError);
    EXPECT_EQ(sentMarks(db()).value("12"), "-");
    addBookEntry(db(), "kp", QDate(2015, 3, 3), "", QDate(2015, 3, 3), "13", Money(100));
    EXPECT_THROW(ExportClientBank(db(), list(), pf.filePath("klient_bank.txt"), ClientBank::CodePage::Windows),
                 ExchangeError);
    EXPECT_EQ(sentMarks(db()), (QMap<QString, QString>{{"12", "-"}, {"13", "-"}}));
    EXPECT_FALSE(QFileInfo::exists(pf.filePath("klient_bank.txt")));
}

// The marks are written together after the file stands: when one of them cannot be written (another
// user has that order open in its card), none is kept, the file stays, and the reason comes back.
TEST_F(ExchangeExportDb, RefusedMarksLeaveTheFileAndAreTold)
{
    addBookEntry(db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(100));
    const int held = addBookEntry(db(), "kp", QDate(2015, 3, 3), "ЛУЧ", QDate(2015, 3, 3), "13", Money(250));
    DocumentLock card(db());
    ASSERT_TRUE(card.acquire(held));
    const QString path = pf.filePath("klient_bank.txt");
    const ClientBankExportResult r = ExportClientBank(db(), list(), path, ClientBank::CodePage::Windows);
    EXPECT_EQ(r.count, 2);
    EXPECT_EQ(r.markError, "Редактируемая запись заблокирована другим пользователем");
    EXPECT_EQ(SentMarkFailureMessage(r),
              "Файл выгружен (2  [п/п] на сумму 3-50), но отметки о выгрузке в документах не записаны: "
              "Редактируемая запись заблокирована другим пользователем. Эти документы не отмечены как выгруженные.");
    EXPECT_EQ(readExchangeFile(readAll(path), "windows-1251").sections.size(), 2);
    EXPECT_EQ(sentMarks(db()), (QMap<QString, QString>{{"12", "-"}, {"13", "-"}}));

    // Once the card is closed the orders are still to be sent, and now they are marked.
    card.release();
    EXPECT_EQ(ExportClientBank(db(), list(), path, ClientBank::CodePage::Windows).markError, "");
    EXPECT_NE(sentMarks(db()).value("13"), "-");
}

TEST_F(ExchangeExportDb, LedgerFileOfEveryRowOfTheList)
{
    addBookEntry(db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(150000));
    addBookEntry(db(), "dt", QDate(2015, 3, 3), "ЛУЧ", QDate(2015, 3, 1), "7", Money(999));
    addBookEntry(db(), "dp", QDate(2015, 3, 4), "ЛУЧ", QDate(), "8", Money(0));
    db().execute("update RADUR set NAZNA = 'Оплата', NDS = 'НДС 18%' where DOKU = '12'");
    const QString path = LedgerFilePath(pf.path());
    EXPECT_EQ(ExportLedger(list(), path, QDate(2015, 10, 5)), 3);
    const QByteArray bytes = readAll(path);
    const DbfTable t = readDbf(bytes);
    EXPECT_EQ(t.records, 3);
    EXPECT_EQ(t.fields, QStringList({"OPER", "KLIEN", "DATA", "DOKU", "SUMMA", "OSNOV"}));
    EXPECT_TRUE(t.endMarker);
    EXPECT_EQ(t.flags, QList<char>({'\0', '\0', '\0'}));
    ASSERT_EQ(t.rows.size(), 3);
    EXPECT_EQ(t.rows[0], QStringList({"k", "ВЕКТОР", "20150302", "12", "1500.00", "Оплата В том числе: НДС 18%"}));
    EXPECT_EQ(t.rows[1], QStringList({"d", "ЛУЧ", "20150301", "7", "9.99", ""}));
    EXPECT_EQ(t.rows[2], QStringList({"d", "ЛУЧ", "", "8", "0.00", ""}));
    EXPECT_EQ(bytes.mid(1, 3), QByteArray("\x0F\x0A\x05", 3));

    // An empty list: the 226 bytes of an empty table.
    EXPECT_EQ(ExportLedger(list(QDate(2020, 1, 1)), path, QDate(2015, 10, 5)), 0);
    EXPECT_EQ(readAll(path).size(), 226);
}

// radur-cli writes the ledger file straight from the database: byte for byte the file of the
// list's rows, whatever the filter.
TEST_F(ExchangeExportDb, TheLedgerFromTheDatabaseIsTheFileOfTheList)
{
    addSchet(db(), "60.01");
    addBookEntry(db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(150000), "60.01");
    addBookEntry(db(), "dt", QDate(2015, 3, 2), "ЛУЧ", QDate(2015, 3, 1), "  7 ", Money(999));
    addBookEntry(db(), "dp", QDate(2015, 3, 4), "ЛУЧ", QDate(), "8", Money(0));
    addBookEntry(db(), "kt", QDate(), "ВЕКТОР", QDate(2015, 2, 1), "9", Money(99999999));
    addBookEntry(db(), "kp", QDate(2015, 3, 1), "ЛУЧ", QDate(2015, 3, 1), "10", Money(5));
    db().execute("update RADUR set NAZNA = :N, NDS = 'НДС 18% - 1.00', STS = 1 where DOKU = '12'",
                 {{"N", QString(190, QChar(0x0416)) + "\r\nвторая строка"}});
    db().execute("update RADUR set NAZNA = 'Оплата «срочно»' where DOKU = '10'");

    struct Case {
        const char *what;
        QDate from, to;
        QVariant klien, schet, sts;
    };
    const Case cases[] = {
        {"everything", {}, {}, {}, {}, {}},  {"a period", QDate(2015, 3, 1), QDate(2015, 3, 2), {}, {}, {}},
        {"a client", {}, {}, "ЛУЧ", {}, {}}, {"a sub-account", {}, {}, {}, "60.01", {}},
        {"marked only", {}, {}, {}, {}, 1},  {"nothing", QDate(2020, 1, 1), {}, {}, {}, {}},
    };
    const QString fromList = pf.filePath("list.dbf");
    const QString direct = pf.filePath("direct.dbf");
    for (const Case &c : cases) {
        Dataset &ds = list(c.from, c.to, c.klien);
        ds.close();
        ds.setParam("SCHET_", c.schet);
        ds.setParam("STS_", c.sts);
        ds.open();
        const int n = ExportLedger(ds, fromList, QDate(2015, 10, 5));
        const QVariantMap params{{"DF_", c.from.isValid() ? QVariant(c.from) : QVariant()},
                                 {"DT_", c.to.isValid() ? QVariant(c.to) : QVariant()},
                                 {"KLIEN_", c.klien},
                                 {"SCHET_", c.schet},
                                 {"STS_", c.sts}};
        EXPECT_EQ(ExportLedger(db(), params, direct, QDate(2015, 10, 5)), n) << c.what;
        EXPECT_EQ(readAll(direct), readAll(fromList)) << c.what;
    }
}

TEST_F(ExchangeExportDb, ALedgerAmountThatDoesNotFitKeepsTheOldFile)
{
    addBookEntry(db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(150000));
    addBookEntry(db(), "dt", QDate(2015, 3, 3), "ЛУЧ", QDate(2015, 3, 1), "7", Money(1000000000));
    const QString path = LedgerFilePath(pf.path());
    QFile old(path);
    old.open(QIODevice::WriteOnly);
    old.write("old file");
    old.close();
    EXPECT_THROW(ExportLedger(list(), path), ExchangeError);
    EXPECT_EQ(readAll(path), "old file");
    EXPECT_THROW(ExportLedger(db(), QVariantMap(), path), ExchangeError); // straight from the database
    EXPECT_EQ(readAll(path), "old file");
    EXPECT_EQ(QDir(pf.path()).entryList({"tovik.dbf*"}, QDir::Files | QDir::Hidden).size(), 1);
}

// The checks run over the orders the export would write, from the rows of the list: the sent
// ones only when they are written again, an order without client as failing, the client's
// requisites from the book, the code lists from the database, and the recipient's bank only once
// a directory is loaded. The list keeps its row.
TEST_F(ExchangeExportDb, ChecksBeforeTheClientBankFile)
{
    addBookEntry(db(), "kp", QDate(2015, 3, 2), "ВЕКТОР", QDate(2015, 3, 2), "12", Money(123450));
    givePurposes(db());
    addBookEntry(db(), "kp", QDate(2015, 3, 3), "ВЕКТОР", QDate(2015, 3, 3), "13", Money(100)); // sent, no purpose
    db().execute("update RADUR set DVYG = '2015-03-04 17:00:00' where DOKU = '13'");
    addBookEntry(db(), "kp", QDate(2015, 3, 4), "", QDate(2015, 3, 4), "14", Money(5));
    addBookEntry(db(), "dt", QDate(2015, 3, 4), "", QDate(2015, 3, 4), "7", Money(5)); // not an order
    const int tax = addBookEntry(db(), "kp", QDate(2015, 3, 5), "ВЕКТОР", QDate(2015, 3, 5), "15", Money(700));
    db().execute("update RADUR set NAZNA = 'НДФЛ', STT = '31', KBK = '18210102010011000110', OKATO = '4539000', "
                 "OSNPL = 'ТП', NPER = 'МС.03.2015', TYPPL = 'НС' where NMR = :NMR",
                 {{"NMR", tax}});
    Dataset &ds = list();
    ds.moveTo(1);

    const auto lines = [](const QList<FailedOrder> &failed) { return FailedOrdersText(failed).toStdString(); };
    const QString noClient = "п/п № 14 от 04.03.2015 на 0-05: Не указан клиент";
    const QString budget = "п/п № 15 от 05.03.2015 на 7-00: Статус составителя \"31\" не из списка; "
                           "ОКТМО 4539000: должно быть 8 или 11 цифр";
    EXPECT_EQ(lines(CheckClientBankExport(db(), ds)), QStringList({noClient, budget}).join("\n").toStdString());
    EXPECT_EQ(lines(CheckClientBankExport(db(), ds, SentOrders::Include)),
              QStringList({"п/п № 13 от 03.03.2015 на 1-00: Не указано назначение платежа", noClient, budget})
                  .join("\n")
                  .toStdString());
    EXPECT_EQ(ds.recNo(), 1);

    // With the directory loaded the recipient's bank is looked up: closed since July.
    const QString directory = pf.filePath("ed807.xml");
    ASSERT_TRUE(
        WriteBytes(directory, MadeDirectory({Made("046577321", "ОАО УРАЛЬСКИЙ БАНК", "Екатеринбург",
                                                  "30101810400000000321", 20, QString(), QString(), "2025-07-01")})));
    const BankLoadResult loaded = LoadBankDirectory(db(), directory);
    ASSERT_TRUE(loaded.ok) << loaded.error.toStdString();
    const QString closed = "Банк получателя БИК 046577321 закрыт с 01.07.2025";
    EXPECT_EQ(lines(CheckClientBankExport(db(), ds)),
              (QStringList{"п/п № 12 от 02.03.2015 на 1234-50: " + closed, noClient,
                           "п/п № 15 от 05.03.2015 на 7-00: " + closed +
                               "; Статус составителя \"31\" не из списка; ОКТМО 4539000: должно быть 8 или 11 цифр"})
                  .join("\n")
                  .toStdString());

    // A directory without the bank: not found.
    ASSERT_TRUE(WriteBytes(directory, MadeDirectory({Made("044525987", "ПАО БАНК ПРИМЕР")})));
    ASSERT_TRUE(LoadBankDirectory(db(), directory).ok);
    const QList<FailedOrder> failed = CheckClientBankExport(db(), ds);
    ASSERT_EQ(failed.size(), 3);
    EXPECT_EQ(failed[0].reasons, QStringList{"Банк получателя БИК 046577321 не найден в справочнике БИК"});
    EXPECT_EQ(failed[0].number, "12");
    EXPECT_EQ(failed[0].amount, Money(123450));
}
