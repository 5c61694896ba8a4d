// The statement import on a real database: the register rows it makes from statements as banks
// send them, the clients and book entries it finds, and that a file it cannot read leaves the
// previous register as it was.

#include "documents/DocumentFilter.h"
#include "documents/DocumentTotals.h"
#include "exchange/ExchangeError.h"
#include "exchange/StatementImport.h"
#include "fbapi/FbStatement.h"
#include "support/ProgramDbFixture.h"
#include "support/StatementFiles.h"

#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace TestStatement;

// Readable failure messages for texts.
static void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace
{

const Party kVektor = counterparty("6671045297", "40702810816540001234", "ООО \"ВЕКТОР ПЛЮС\"");
const Party kLuch = counterparty("6658123457", "40702810900000000777", "АО \"ЛУЧ\"");

class StatementImportDb : public ProgramDbFixture
{
protected:
    void SetUp() override
    {
        ProgramDbFixture::SetUp();
        setOrganisation(db());
    }

    FbConnection &db() { return dm.db(); }

    QString file(const QByteArray &bytes, const QString &name = QStringLiteral("kl_to_1c.txt"))
    {
        const QString path = pf.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(bytes);
        return path;
    }

    StatementImportResult import(const QList<Doc> &docs, ClientBank::CodePage cp = ClientBank::CodePage::Windows)
    {
        return ImportStatement(db(), file(bytes(lines(docs))), cp);
    }

    // The register as the window lists it, one text per row.
    QStringList rows()
    {
        QStringList out;
        FbStatement st(db(), "select OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET, STS, SIMP, DAT_B, PLATE, INN, "
                             "KPP, R_SCH, BANK, BIK, K_SCH, NAZNA from BANKB_SEL");
        st.execute();
        while (st.next()) {
            QStringList cells;
            for (int i = 0; i < st.columnCount(); ++i)
                cells << (st.isNull(i) ? QStringLiteral("<null>") : value::toText(st.value(i)));
            out << cells.join('|');
        }
        return out;
    }
};

} // namespace

TEST_F(StatementImportDb, MakesARowPerDocumentOfOurs)
{
    addCounterparty(db(), "ВЕКТОР", kVektor.inn, kVektor.account);
    Party nameOnly = kLuch;
    nameOnly.name1.clear();
    Party noBank2 = kLuch;
    noBank2.bank2.clear();
    const StatementImportResult r = import({
        incoming("417", "13.03.2015", "118000.00", "16.03.2015", kVektor),
        outgoing("12", "14.03.2015", "1500", "16.03.2015", noBank2),
        incoming("5", "15.03.2015", "10.5", "16.03.2015", nameOnly),
    });
    EXPECT_EQ(r.sections, 3);
    EXPECT_EQ(r.loaded, 3);
    EXPECT_EQ(r.encoding, StatementEncoding::Windows1251);
    EXPECT_TRUE(r.notes.isEmpty());
    EXPECT_EQ(rows(), QStringList({
                          // received: the counterparty is the payer, found in the clients book
                          "dt|16.03.2015|ВЕКТОР|13.03.2015|417|118000.00|<null>|*||<null>|ООО \"ВЕКТОР ПЛЮС\"|"
                          "6671045297|667101001|40702810816540001234|ОАО \"УРАЛЬСКИЙ БАНК\" г. Екатеринбург|"
                          "046577321|30101810400000000321|Оплата по счету",
                          // written off: the counterparty is the recipient; an empty bank 2 leaves the blank
                          "kt|16.03.2015|<null>|14.03.2015|12|1500.00|<null>|*||<null>|АО \"ЛУЧ\"|6658123457|"
                          "667101001|40702810900000000777|ОАО \"УРАЛЬСКИЙ БАНК\" |046577321|"
                          "30101810400000000321|Оплата по счету",
                          // without name 1 the name with its INN prefix is taken
                          "dt|16.03.2015|<null>|15.03.2015|5|10.50|<null>|*||<null>|ИНН 6658123457|6658123457|"
                          "667101001|40702810900000000777|ОАО \"УРАЛЬСКИЙ БАНК\" г. Екатеринбург|046577321|"
                          "30101810400000000321|Оплата по счету",
                      }));
}

TEST_F(StatementImportDb, DropsDocumentsOfAnotherOrganisationOrAccount)
{
    Party otherInn = us();
    otherInn.inn = "7700000001";
    Party otherAccount = us();
    otherAccount.account = "40702810500000099999";
    Doc wrongInn = outgoing("1", "14.03.2015", "1", "16.03.2015", kLuch);
    wrongInn.payer = otherInn;
    Doc wrongAccount = incoming("2", "14.03.2015", "2", "16.03.2015", kLuch);
    wrongAccount.recipient = otherAccount;
    Doc noDate = incoming("3", "14.03.2015", "3", "", kLuch);
    Doc ours = incoming("4", "14.03.2015", "4", "16.03.2015", kLuch);
    const StatementImportResult r = import({wrongInn, wrongAccount, noDate, ours});
    EXPECT_EQ(r.sections, 4);
    EXPECT_EQ(r.loaded, 1);
    EXPECT_EQ(r.otherOrganisation, 2);
    EXPECT_EQ(r.withoutDirection, 1);
    ASSERT_EQ(rows().size(), 1);
    EXPECT_TRUE(rows()[0].startsWith("dt|16.03.2015|<null>|14.03.2015|4|4.00|")) << rows()[0].toStdString();
    const QStringList report = StatementImportReport(r);
    EXPECT_TRUE(report.contains("Не загружены документы другой организации или другого счета: 2"));
    EXPECT_TRUE(report.filter("документ № 3 без даты списания и поступления").size() == 1);
}

TEST_F(StatementImportDb, APaymentBetweenOurOwnAccountsIsTakenForOurSide)
{
    Party ourOther = us();
    ourOther.account = "40702810500000054321";
    // The statement of our main account: the money leaves it for our other account.
    Doc transfer = outgoing("7", "16.03.2015", "5000.00", "16.03.2015", ourOther);
    // The same payment seen from the other account, in the same file: received there, on an
    // account that is not the one of the books.
    Doc otherSide = incoming("7", "16.03.2015", "5000.00", "16.03.2015", us());
    otherSide.recipient = ourOther;
    otherSide.payer = us();
    // A bank that fills both dates: the later line would say received, but only the payer side
    // is our account.
    Doc bothDates = transfer;
    bothDates.number = "8";
    bothDates.received = "17.03.2015";
    const StatementImportResult r = import({transfer, otherSide, bothDates});
    EXPECT_EQ(r.loaded, 2);
    EXPECT_EQ(r.otherOrganisation, 1);
    const QStringList got = rows();
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(got[0].startsWith("kt|16.03.2015|<null>|16.03.2015|7|5000.00|")) << got[0].toStdString();
    EXPECT_TRUE(got[1].startsWith("kt|16.03.2015|<null>|16.03.2015|8|5000.00|")) << got[1].toStdString();
    EXPECT_TRUE(got[1].contains("|40702810500000054321|")); // the counterparty is our other account
}

TEST_F(StatementImportDb, FindsTheBookEntryItStandsFor)
{
    addCounterparty(db(), "ВЕКТОР", kVektor.inn, kVektor.account);
    addSchet(db(), "62.01");
    addSchet(db(), "60.01");
    // A statement entry already booked under the statement date: matched, nothing to accept.
    addBookEntry(db(), "dt", QDate(2015, 3, 16), "ВЕКТОР", QDate(2015, 3, 13), "417", Money(11800000), "62.01");
    // Our payment order, booked on the day it was written: matched, still to be moved to the
    // statement date.
    addBookEntry(db(), "kp", QDate(2015, 3, 14), "ВЕКТОР", QDate(2015, 3, 14), "  12", Money(150000), "60.01");
    // Same number and amount but another date: no match.
    addBookEntry(db(), "kp", QDate(2015, 3, 14), "ВЕКТОР", QDate(2015, 3, 10), "13", Money(100), "60.01");
    const StatementImportResult r = import({
        incoming("417", "13.03.2015", "118000.00", "16.03.2015", kVektor),
        outgoing("12 ", "14.03.2015", "1500.00", "16.03.2015", kVektor),
        outgoing("13", "14.03.2015", "1.00", "16.03.2015", kVektor),
    });
    EXPECT_EQ(r.loaded, 3);
    const QStringList got = rows();
    ASSERT_EQ(got.size(), 3);
    EXPECT_TRUE(got[0].startsWith("dt|16.03.2015|ВЕКТОР|13.03.2015|417|118000.00|62.01||dat|16.03.2015|"))
        << got[0].toStdString();
    EXPECT_TRUE(got[1].startsWith("kt|16.03.2015|ВЕКТОР|14.03.2015|12|1500.00|60.01|*|dat|14.03.2015|"))
        << got[1].toStdString();
    EXPECT_TRUE(got[2].startsWith("kt|16.03.2015|ВЕКТОР|14.03.2015|13|1.00|<null>|*||<null>|")) << got[2].toStdString();
}

TEST_F(StatementImportDb, ManyClientsReadTheBookOnceWithTheSameAnswers)
{
    // More clients than are looked up one by one: the matcher reads the whole book instead.
    QList<Doc> docs;
    for (int i = 0; i < 40; ++i) {
        const QString inn = QString("66%1").arg(i, 8, 10, QLatin1Char('0'));
        const QString account = QString("407028109%1").arg(i, 11, 10, QLatin1Char('0'));
        addCounterparty(db(), QString("К%1").arg(i), inn, account);
        if (i % 2 == 0)
            addBookEntry(db(), "dt", QDate(2015, 3, 16), QString("К%1").arg(i), QDate(2015, 3, 13), QString::number(i),
                         Money(100 + i));
        docs << incoming(QString::number(i), "13.03.2015", Money(100 + i).toPlainString(), "16.03.2015",
                         counterparty(inn, account, "Клиент"));
    }
    EXPECT_EQ(import(docs).loaded, 40);
    const QStringList got = rows();
    ASSERT_EQ(got.size(), 40);
    for (int i = 0; i < 40; ++i) {
        const bool booked = got.filter(QString("|К%1|13.03.2015|%2|").arg(i).arg(i)).value(0).contains("|dat|");
        EXPECT_EQ(booked, i % 2 == 0) << i;
    }
}

TEST_F(StatementImportDb, TwoIdenticalSectionsGiveTwoRowsAndASecondImportTheSameRegister)
{
    const QList<Doc> docs{incoming("1", "13.03.2015", "10.00", "16.03.2015", kLuch),
                          incoming("1", "13.03.2015", "10.00", "16.03.2015", kLuch)};
    import(docs);
    const QStringList first = rows();
    EXPECT_EQ(first.size(), 2);
    import(docs);
    EXPECT_EQ(rows(), first);
}

TEST_F(StatementImportDb, AFileThatCannotBeReadLeavesThePreviousRegister)
{
    import({incoming("1", "13.03.2015", "10.00", "16.03.2015", kLuch)});
    const QStringList before = rows();
    ASSERT_EQ(before.size(), 1);

    // A good section, then a line far too long before the end of the file.
    QStringList longLine = lines({incoming("2", "13.03.2015", "20.00", "16.03.2015", kLuch)});
    longLine.insert(longLine.size() - 1, QString(70 * 1024, 'x'));
    const QByteArray broken = bytes(longLine);
    for (const QByteArray &bad : {QByteArray(), QByteArray("PK\x03\x04\x00\x00", 6), broken}) {
        const QString path = file(bad, "bad.txt");
        try {
            ImportStatement(db(), path, ClientBank::CodePage::Windows);
            ADD_FAILURE() << "no error";
        } catch (const ExchangeError &e) {
            EXPECT_TRUE(e.message().contains(path)) << e.message().toStdString();
        }
        EXPECT_EQ(rows(), before);
    }
    EXPECT_THROW(ImportStatement(db(), pf.filePath("missing.txt"), ClientBank::CodePage::Windows), ExchangeError);
    EXPECT_EQ(rows(), before);
}

TEST_F(StatementImportDb, UnreadableValuesAreReportedAndTheRowLeftUnmarked)
{
    Doc d = incoming("1", "13.03.2015", "десять", "16.03.2015", kLuch);
    Doc longNumber = incoming("1234567890", "31.02.2015", "10.00", "16.03.2015", kLuch);
    const StatementImportResult r = import({d, longNumber});
    EXPECT_EQ(r.loaded, 2);
    const QStringList got = rows();
    ASSERT_EQ(got.size(), 2);
    EXPECT_TRUE(got[0].startsWith("dt|16.03.2015|<null>|13.03.2015|1|0.00|<null>||")) << got[0].toStdString();
    EXPECT_TRUE(got[1].startsWith("dt|16.03.2015|<null>|<null>|12345678|10.00|<null>|*|")) << got[1].toStdString();
    const QStringList report = StatementImportReport(r);
    EXPECT_EQ(report.filter("сумма \"десять\" не прочитана").size(), 1);
    EXPECT_EQ(report.filter("сумма не прочитана, документ загружен без метки").size(), 1);
    EXPECT_EQ(report.filter("дата документа \"31.02.2015\" не прочитана").size(), 1);
    EXPECT_EQ(report.filter("номер \"1234567890\" длиннее 8 знаков").size(), 1);
    EXPECT_TRUE(StatementImportHasRemarks(r));
}

TEST_F(StatementImportDb, ReadsDosAndUtf8Files)
{
    addCounterparty(db(), "ВЕКТОР", kVektor.inn, kVektor.account);
    const QList<Doc> docs{incoming("417", "13.03.2015", "118000.00", "16.03.2015", kVektor)};
    const QString dos = file(bytes(lines(docs, "DOS"), "IBM866", "\n"), "dos.txt");
    StatementImportResult r = ImportStatement(db(), dos, ClientBank::CodePage::Windows);
    EXPECT_EQ(r.encoding, StatementEncoding::Ibm866);
    EXPECT_TRUE(rows().value(0).contains("|ВЕКТОР|")) << rows().value(0).toStdString();
    EXPECT_TRUE(rows().value(0).contains("ООО \"ВЕКТОР ПЛЮС\"|"));

    const QString utf8 = file("\xEF\xBB\xBF" + bytes(lines(docs), "UTF-8"), "utf8.txt");
    r = ImportStatement(db(), utf8, ClientBank::CodePage::Dos);
    EXPECT_EQ(r.encoding, StatementEncoding::Utf8);
    EXPECT_TRUE(rows().value(0).contains("|ВЕКТОР|"));
}

// A register the user has worked on: the rows of an import, a client set by hand on one and the
// mark taken off the other.
namespace
{

class RegisterKeptDb : public StatementImportDb
{
protected:
    void SetUp() override
    {
        StatementImportDb::SetUp();
        addCounterparty(db(), "ЛУЧ", kLuch.inn, kLuch.account);
        import({incoming("1", "13.03.2015", "10.00", "16.03.2015", kVektor),
                outgoing("2", "13.03.2015", "20.00", "16.03.2015", kVektor)});
        db().execute("update BANKB set KLIEN = 'ЛУЧ' where DOKU = '1'");
        db().execute("update BANKB set STS = '' where DOKU = '2'");
        before = rows();
        ASSERT_EQ(before.size(), 2);
    }

    // The message of the refusal of `path`, or "<loaded>".
    QString refusal(const QString &path, ClientBank::CodePage cp = ClientBank::CodePage::Windows)
    {
        try {
            ImportStatement(db(), path, cp);
        } catch (const ExchangeError &e) {
            return e.message();
        }
        return "<loaded>";
    }

    QStringList before;
};

struct RefusedFile {
    const char *what;
    QByteArray bytes;
    QStringList message; // each of these is in the message
};

QStringList withoutLast(QStringList l, int n = 1)
{
    l.erase(l.end() - n, l.end());
    return l;
}

} // namespace

// Every file that is refused leaves the register as it was, and the message says why.
TEST_F(RegisterKeptDb, AFileRefusedOrWithoutDocumentsLeavesTheRegister)
{
    const QList<Doc> one{incoming("7", "14.03.2015", "70.00", "17.03.2015", kLuch)};
    Party otherAccount = us();
    otherAccount.account = "40702810500000099999";
    Doc foreign = incoming("8", "14.03.2015", "80.00", "17.03.2015", kLuch);
    foreign.recipient = otherAccount;
    const RefusedFile files[] = {
        {"cut after its last document",
         bytes(withoutLast(lines(one))),
         {"неполный (оборван при передаче): нет строки \"КонецФайла\". Файл не загружен."}},
        {"cut inside its last document",
         bytes(withoutLast(lines(one), 8)),
         {"неполный (оборван при передаче): документ со строки 15 не завершен строкой \"КонецДокумента\"."}},
        {"its last document without end",
         bytes(withoutLast(lines(one), 2) << "КонецФайла"),
         {"документ со строки 15 не завершен строкой \"КонецДокумента\""}},
        {"cut in the header", bytes(lines(one).mid(0, 6)), {"нет строки \"КонецФайла\""}},
        {"for another account",
         bytes(lines({foreign})),
         {"(Windows-1251): в нем нет документов для реестра, файл не загружен.", "Загружено документов: 0 из 1",
          "Не загружены документы другой организации или другого счета: 1",
          "Загружаются документы организации с ИНН 7721538648 по счету 40702810500000012345."}},
        {"without documents", bytes(lines({})), {"в нем нет документов для реестра", "Загружено документов: 0 из 0"}},
        {"only a document without dates",
         bytes(lines({incoming("9", "14.03.2015", "1.00", "", kLuch)})),
         {"в нем нет документов для реестра", "документ № 9 без даты списания и поступления не загружен"}},
        {"in another code page",
         bytes(lines(one), "KOI8-R"),
         {"не прочитаны ни в кодировке Windows-1251, ни в DOS (866), ни в UTF-8", "Файл не загружен."}},
    };
    for (const RefusedFile &f : files) {
        const QString path = file(f.bytes, "refused.txt");
        const QString message = refusal(path);
        EXPECT_TRUE(message.startsWith("Файл '" + path + "'")) << f.what << ": " << message.toStdString();
        for (const QString &part : f.message)
            EXPECT_TRUE(message.contains(part)) << f.what << ": " << message.toStdString();
        EXPECT_EQ(rows(), before) << f.what;
    }
}

// A file of another organisation is refused with a message, not a report: it names as many of
// its sections as the notes may hold and counts the rest.
TEST_F(RegisterKeptDb, ARefusalNamesAHundredSectionsAndCountsTheRest)
{
    Party otherAccount = us();
    otherAccount.account = "40702810500000099999";
    QList<Doc> docs;
    for (int i = 1; i <= 105; ++i) {
        Doc d = incoming(QString::number(i), "14.03.2015", "1.00", "17.03.2015", kLuch);
        d.recipient = otherAccount;
        docs << d;
    }
    const QStringList message = refusal(file(bytes(lines(docs)), "foreign.txt")).split('\n');
    const QStringList named = message.filter(" не загружен (");
    ASSERT_EQ(named.size(), 100);
    EXPECT_EQ(named.first(), "строка 15: документ № 1 по другому счету (счет получателя 40702810500000099999) не "
                             "загружен (дата 14.03.2015, сумма 1,00)");
    EXPECT_TRUE(named.last().contains("документ № 100 ")) << named.last().toStdString();
    EXPECT_TRUE(message.contains("... и еще не загруженных документов: 5")) << message.join('\n').toStdString();
    EXPECT_EQ(rows(), before);
}

// After an export in DOS the card says DOS; a Windows statement is still read as one.
TEST_F(RegisterKeptDb, TheFilesOwnCodePageWinsOverTheCards)
{
    const QList<Doc> one{incoming("7", "14.03.2015", "70.00", "17.03.2015", kLuch)};
    const StatementImportResult r = ImportStatement(db(), file(bytes(lines(one))), ClientBank::CodePage::Dos);
    EXPECT_EQ(r.encoding, StatementEncoding::Windows1251);
    EXPECT_EQ(r.loaded, 1);
    EXPECT_TRUE(r.notes.isEmpty());
    ASSERT_EQ(rows().size(), 1);
    EXPECT_TRUE(rows()[0].startsWith("dt|17.03.2015|ЛУЧ|14.03.2015|7|70.00|")) << rows()[0].toStdString();
    EXPECT_TRUE(rows()[0].contains("|АО \"ЛУЧ\"|")) << rows()[0].toStdString();
}

// The file is read and judged before the register is touched; then it is replaced at once.
TEST_F(RegisterKeptDb, ReadingTouchesNothingAndTheReplacementIsWhole)
{
    const StatementImportResult r =
        ReadStatementImport(db(),
                            file(bytes(lines({incoming("7", "14.03.2015", "70.00", "17.03.2015", kLuch),
                                              incoming("8", "14.03.2015", "80.00", "17.03.2015", kLuch)}))),
                            ClientBank::CodePage::Windows);
    EXPECT_EQ(r.loaded, 2);
    EXPECT_EQ(r.rows.size(), 2);
    EXPECT_EQ(rows(), before);
    ReplaceRegister(db(), r);
    const QStringList after = rows();
    ASSERT_EQ(after.size(), 2);
    EXPECT_TRUE(after[0].startsWith("dt|17.03.2015|ЛУЧ|14.03.2015|7|70.00|")) << after[0].toStdString();
    EXPECT_TRUE(after[1].startsWith("dt|17.03.2015|ЛУЧ|14.03.2015|8|80.00|")) << after[1].toStdString();
}

// An amount of zero or below is no payment to accept unchecked: loaded without its mark.
TEST_F(StatementImportDb, AnAmountOfZeroOrBelowIsLoadedUnmarked)
{
    const struct {
        const char *amount;
        const char *stored;
        const char *note; // empty: marked, no note
    } cases[] = {
        {"-5", "-5.00", "документ № 1: сумма -5.00 не больше нуля, документ загружен без метки"},
        {"0", "0.00", "документ № 1: сумма 0.00 не больше нуля, документ загружен без метки"},
        {"-0.00", "0.00", "документ № 1: сумма 0.00 не больше нуля, документ загружен без метки"},
        {"0.01", "0.01", ""},
    };
    for (const auto &c : cases) {
        const StatementImportResult r = import({incoming("1", "14.03.2015", c.amount, "17.03.2015", kLuch)});
        const QStringList got = rows();
        ASSERT_EQ(got.size(), 1) << c.amount;
        const QString mark = *c.note ? "" : "*";
        EXPECT_TRUE(got[0].startsWith(QString("dt|17.03.2015|<null>|14.03.2015|1|%1|<null>|%2|").arg(c.stored, mark)))
            << c.amount << ": " << got[0].toStdString();
        const QStringList report = StatementImportReport(r);
        if (*c.note) {
            EXPECT_EQ(report.filter(c.note).size(), 1) << c.amount << ": " << report.join('\n').toStdString();
        } else {
            EXPECT_FALSE(StatementImportHasRemarks(r)) << c.amount;
        }
    }
}

namespace
{

// The statement of 16.03.2015 for the balance checks, and the book before it: 1 000.00 at the
// start, 500.00 received on 10.03 and an order of 300.00 on 14.03 make 1 200.00 at the end of
// 15.03; the entry of 16.03 is the statement's own day and does not count.
class StatementBalanceDb : public StatementImportDb
{
protected:
    void SetUp() override
    {
        StatementImportDb::SetUp();
        db().execute("update S_OFFIC set SALDO = 1000");
        addCounterparty(db(), "ВЕКТОР", kVektor.inn, kVektor.account);
        addBookEntry(db(), "dt", QDate(2015, 3, 10), "ВЕКТОР", QDate(2015, 3, 9), "1", Money(50000));
        addBookEntry(db(), "kp", QDate(2015, 3, 14), "ВЕКТОР", QDate(2015, 3, 14), "2", Money(30000));
        addBookEntry(db(), "kt", QDate(2015, 3, 16), "ВЕКТОР", QDate(2015, 3, 16), "3", Money(7700));
    }

    // Received 118 000.00 and 40.00 (the latter without dates: not loaded, but on our account),
    // written off 1 500.00 and 500.00 (the latter from our account under another INN: not
    // loaded either); 5 000.00 received on another account of ours does not count.
    static QList<Doc> docs()
    {
        Party otherInn = us();
        otherInn.inn = "7700000001";
        Doc foreignInn = outgoing("13", "16.03.2015", "500.00", "16.03.2015", kLuch);
        foreignInn.payer = otherInn;
        Party ourOther = us();
        ourOther.account = "40702810500000054321";
        Doc otherAccount = incoming("15", "16.03.2015", "5000.00", "16.03.2015", kLuch);
        otherAccount.recipient = ourOther;
        return {incoming("417", "13.03.2015", "118000.00", "16.03.2015", kVektor),
                outgoing("12", "14.03.2015", "1500.00", "16.03.2015", kLuch), foreignInn,
                incoming("14", "16.03.2015", "40.00", "", kLuch), otherAccount};
    }

    StatementImportResult importWith(const QList<Balance> &blocks)
    {
        return ImportStatement(db(), file(bytes(linesWithBalances(docs(), blocks))), ClientBank::CodePage::Windows);
    }
};

const QString kOurOther = QStringLiteral("40702810500000054321");

} // namespace

// Each check on its own, then several accounts: a mismatch is a line with the figures, and the
// import stands whatever the lines say.
TEST_F(StatementBalanceDb, ChecksTheBalanceOfTheOrganisationsAccount)
{
    const struct {
        const char *what;
        QList<Balance> blocks;
        QStringList lines;
    } cases[] = {
        {"all adds up", {{"16.03.2015", "16.03.2015", OurAccount, "1200.00", "118040.00", "2000.00", "117240.00"}}, {}},
        {"the closing balance is not the sum",
         {{"16.03.2015", "16.03.2015", OurAccount, "1200.00", "118040.00", "2000.00", "117250.00"}},
         {"Остаток на конец по выписке 117 250,00 не равен начальному 1 200,00 + поступило 118 040,00 − списано "
          "2 000,00 = 117 240,00"}},
        {"the documents do not make the total received",
         {{"16.03.2015", "16.03.2015", OurAccount, "1200.00", "118000.00", "2000.00", "117200.00"}},
         {"Обороты: поступило по документам 118 040,00, по выписке 118 000,00"}},
        {"the documents do not make the total written off",
         {{"16.03.2015", "16.03.2015", OurAccount, "1200.00", "118040.00", "1500.00", "117740.00"}},
         {"Обороты: списано по документам 2 000,00, по выписке 1 500,00"}},
        {"the book has another balance the day before",
         {{"16.03.2015", "16.03.2015", OurAccount, "1000.00", "118040.00", "2000.00", "117040.00"}},
         {"Остаток на начало по выписке 1 000,00, по книге на 15.03.2015 1 200,00"}},
        {"a block of our other account and one of ours",
         {{"16.03.2015", "16.03.2015", kOurOther, "0.00", "0.00", "0.00", "99.00"},
          {"16.03.2015", "16.03.2015", OurAccount, "1200.00", "118040.00", "2000.00", "117240.00"}},
         {}},
        {"a block a day: the second day has no documents",
         {{"16.03.2015", "16.03.2015", OurAccount, "1200.00", "118040.00", "2000.00", "117240.00"},
          {"17.03.2015", "17.03.2015", OurAccount, "117240.00", "10.00", "0.00", "117250.00"}},
         {"Обороты: поступило по документам 0,00, по выписке 10,00 (выписка за 17.03.2015)"}},
        {"only our other account's block", {{"16.03.2015", "", kOurOther, "5", "6", "7", "8"}}, {}},
        {"no balance block", {}, {}},
    };
    for (const auto &c : cases) {
        const StatementImportResult r = importWith(c.blocks);
        EXPECT_EQ(r.balanceLines, c.lines) << c.what;
        EXPECT_EQ(r.loaded, 2) << c.what;
        EXPECT_EQ(rows().size(), 2) << c.what;
        // In the report right under the count.
        const QStringList report = StatementImportReport(r);
        EXPECT_EQ(report.mid(2, c.lines.size()), c.lines) << c.what;
        EXPECT_EQ(report.filter(QRegularExpression("^(Остаток|Обороты)")), c.lines) << c.what;
    }
}

// The book's balance is the one the totals card shows: orders count, and nothing else of the
// statement's first day does.
TEST_F(StatementBalanceDb, TheBooksBalanceIsTheTotalsCards)
{
    DocumentFilter period;
    period.DF_ = QDate(2015, 3, 16);
    period.DT_ = QDate(2015, 3, 31);
    EXPECT_EQ(ComputeDocumentTotals(db(), period).SALDO_F, Money(120000));
    // Another document before the statement moves the book's balance and so the line.
    addBookEntry(db(), "kt", QDate(2015, 3, 15), "ВЕКТОР", QDate(2015, 3, 15), "4", Money(12345));
    const StatementImportResult r =
        importWith({{"16.03.2015", "16.03.2015", OurAccount, "1200.00", "118040.00", "2000.00", "117240.00"}});
    EXPECT_EQ(r.balanceLines, QStringList{"Остаток на начало по выписке 1 200,00, по книге на 15.03.2015 1 076,55"});
}

// Every section that gave no row is named with its number, date, amount and reason.
TEST_F(StatementImportDb, TheReportNamesEverySectionNotLoaded)
{
    Party otherInn = us();
    otherInn.inn = "7700000001";
    Party otherAccount = us();
    otherAccount.account = "40702810500000099999";
    Party noInn = us();
    noInn.inn.clear();
    Doc wrongInn = outgoing("1", "14.03.2015", "1500", "16.03.2015", kLuch);
    wrongInn.payer = otherInn;
    Doc wrongAccount = incoming("2", "14.03.2015", "2", "16.03.2015", kLuch);
    wrongAccount.recipient = otherAccount;
    Doc unreadable = incoming("", "31.02.2015", "два", "", kLuch);
    Doc withoutInn = incoming("4", "14.03.2015", "1234567.8", "16.03.2015", kLuch);
    withoutInn.recipient = noInn;
    Doc ours = incoming("5", "14.03.2015", "5", "16.03.2015", kLuch);
    const StatementImportResult r = import({wrongInn, wrongAccount, unreadable, withoutInn, ours});
    EXPECT_EQ(r.loaded, 1);
    ASSERT_EQ(r.dropped.size(), 4);
    const QStringList report = StatementImportReport(r);
    const QStringList expected{
        "строка 15: документ № 1 другой организации (ИНН плательщика 7700000001) не загружен (дата 14.03.2015, "
        "сумма 1 500,00)",
        "строка 47: документ № 2 по другому счету (счет получателя 40702810500000099999) не загружен (дата "
        "14.03.2015, сумма 2,00)",
        "строка 79: документ № (без номера) без даты списания и поступления не загружен (дата не прочитана, сумма "
        "не прочитана)",
        "строка 111: документ № 4 другой организации (ИНН получателя не указан) не загружен (дата 14.03.2015, "
        "сумма 1 234 567,80)",
    };
    EXPECT_EQ(report.filter(" не загружен ("), expected) << report.join('\n').toStdString();
    // Under the counts, before the notes on unreadable values.
    const qsizetype first = report.indexOf(expected[0]);
    EXPECT_EQ(report.mid(first - 2, 2), QStringList({"Не загружены документы другой организации или другого счета: 3",
                                                     "Не загружены документы без даты списания и поступления: 1"}));
    EXPECT_EQ(report.mid(first + 4), QStringList({"строка 81: дата документа \"31.02.2015\" не прочитана",
                                                  "строка 82: сумма \"два\" не прочитана"}));
}
