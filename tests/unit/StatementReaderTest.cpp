#include "exchange/ExchangeError.h"
#include "exchange/StatementReader.h"

#include <QIODevice>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace
{

// One payment received, as a bank writes it.
QStringList receivedPayment(const QString &encodingLine = "Кодировка=Windows")
{
    return {"1CClientBankExchange",
            "ВерсияФормата=1.02",
            encodingLine,
            "Отправитель=Клиент-банк",
            "Получатель=Бухгалтерия",
            "ДатаНачала=16.03.2015",
            "РасчСчет=40702810500000012345",
            "СекцияРасчСчет",
            "НачальныйОстаток=150000.00",
            "КонецРасчСчет",
            "СекцияДокумент=Платежное поручение",
            "Номер=417",
            "Дата=13.03.2015",
            "Сумма=118000.00",
            "ПлательщикСчет=40702810816540001234",
            "Плательщик=ИНН 6671045297 ООО \"ВЕКТОР ПЛЮС\"",
            "ПлательщикИНН=6671045297",
            "Плательщик1=ООО \"ВЕКТОР ПЛЮС\"",
            "ПлательщикБанк1=ОАО \"УРАЛЬСКИЙ БАНК\"",
            "ПлательщикБанк2=г. Екатеринбург",
            "ПлательщикБИК=046577321",
            "ПлательщикКорсчет=30101810400000000321",
            "ПлательщикКПП=667101001",
            "ПолучательСчет=40702810500000012345",
            "ДатаПоступило=16.03.2015",
            "ПолучательИНН=7721538648",
            "Получатель1=ООО \"РОМАШКА-СЕВЕР\"",
            "НазначениеПлатежа=Оплата по счету № 5 от 01.03.2015",
            "КонецДокумента",
            "КонецФайла"};
}

QByteArray encode(const QStringList &lines, const char *codec, const char *eol = "\r\n")
{
    QStringEncoder encoder(codec);
    return encoder.encode(lines.join(QString::fromLatin1(eol)) + QString::fromLatin1(eol));
}

struct Read {
    QList<StatementSection> sections;
    StatementEncoding encoding = StatementEncoding::Windows1251;
    QList<StatementNote> notes;
    bool fileEnd = false;
};

Read read(const QByteArray &bytes, ClientBank::CodePage card = ClientBank::CodePage::Windows)
{
    Read r;
    StatementReader reader(card);
    reader.readBytes(bytes, "выписка.txt", [&r](const StatementSection &s) { r.sections << s; });
    r.encoding = reader.encoding();
    r.notes = reader.notes();
    r.fileEnd = reader.sawFileEnd();
    return r;
}

// The message of the error reading `bytes` gives, or "<no error>".
QString errorOf(const QByteArray &bytes)
{
    try {
        read(bytes);
    } catch (const ExchangeError &e) {
        return e.message();
    }
    return "<no error>";
}

// A seekable device of `size` bytes made on the fly: `prefix`, then `fill` repeated.
class GeneratedDevice : public QIODevice
{
public:
    GeneratedDevice(QByteArray prefix, char fill, qint64 size) : m_prefix(std::move(prefix)), m_fill(fill), m_size(size)
    {
        open(QIODevice::ReadOnly);
    }
    qint64 size() const override { return m_size; }
    qint64 maxRead = 0;

protected:
    qint64 readData(char *data, qint64 maxlen) override
    {
        maxRead = std::max(maxRead, maxlen);
        const qint64 n = std::min(maxlen, m_size - pos());
        for (qint64 i = 0; i < n; ++i) {
            const qint64 at = pos() + i;
            data[i] = at < m_prefix.size() ? m_prefix[at] : m_fill;
        }
        return std::max<qint64>(n, 0);
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray m_prefix;
    char m_fill;
    qint64 m_size;
};

} // namespace

TEST(StatementReaderTest, ReadsASectionAsABankWritesIt)
{
    const Read r = read(encode(receivedPayment(), "windows-1251"));
    ASSERT_EQ(r.sections.size(), 1);
    const StatementSection &s = r.sections[0];
    EXPECT_EQ(s.startLine, 11);
    EXPECT_EQ(s.endLine, 29);
    EXPECT_EQ(s.number, "417");
    EXPECT_EQ(s.date, QDate(2015, 3, 13));
    EXPECT_EQ(s.amount, Money(11800000));
    EXPECT_TRUE(s.amountRead);
    EXPECT_EQ(s.operation, "dt");
    EXPECT_EQ(s.received, QDate(2015, 3, 16));
    EXPECT_EQ(s.payer.name, "ИНН 6671045297 ООО \"ВЕКТОР ПЛЮС\"");
    EXPECT_EQ(s.payer.name1, "ООО \"ВЕКТОР ПЛЮС\"");
    EXPECT_EQ(s.payer.inn, "6671045297");
    EXPECT_EQ(s.payer.kpp, "667101001");
    EXPECT_EQ(s.payer.account, "40702810816540001234");
    EXPECT_EQ(s.payer.bank1, "ОАО \"УРАЛЬСКИЙ БАНК\"");
    EXPECT_EQ(s.payer.bank2, "г. Екатеринбург");
    EXPECT_EQ(s.payer.bik, "046577321");
    EXPECT_EQ(s.payer.corrAccount, "30101810400000000321");
    EXPECT_EQ(s.recipient.inn, "7721538648");
    EXPECT_EQ(s.recipient.account, "40702810500000012345");
    // The header's "Получатель=" belongs to the file, not to the first document.
    EXPECT_EQ(s.recipient.name, "");
    EXPECT_EQ(s.purpose, "Оплата по счету № 5 от 01.03.2015");
    EXPECT_TRUE(r.fileEnd);
    for (const StatementNote &n : r.notes)
        ADD_FAILURE() << n.line << ": " << n.text.toStdString();
}

// The same statement in every shape banks send it.
struct ShapeCase {
    const char *what;
    const char *codec;
    const char *eol;
    const char *encodingLine;
    ClientBank::CodePage card;
    bool bom;
    StatementEncoding expected;
};

// Failures name the case, not its bytes.
void PrintTo(const ShapeCase &c, std::ostream *os)
{
    *os << c.what;
}

class StatementShapeTest : public ::testing::TestWithParam<ShapeCase>
{
};

TEST_P(StatementShapeTest, ReadsTheSameDocument)
{
    const ShapeCase &c = GetParam();
    QByteArray bytes = encode(receivedPayment(QString::fromUtf8(c.encodingLine)), c.codec, c.eol);
    if (c.bom)
        bytes.prepend("\xEF\xBB\xBF");
    const Read r = read(bytes, c.card);
    EXPECT_EQ(r.encoding, c.expected) << c.what;
    ASSERT_EQ(r.sections.size(), 1) << c.what;
    EXPECT_EQ(r.sections[0].payer.name1, "ООО \"ВЕКТОР ПЛЮС\"") << c.what;
    EXPECT_EQ(r.sections[0].purpose, "Оплата по счету № 5 от 01.03.2015") << c.what;
    EXPECT_EQ(r.sections[0].endLine, 29) << c.what;
}

using CP = ClientBank::CodePage;
using SE = StatementEncoding;
const ShapeCase kShapes[] = {
    {"1251, CR LF", "windows-1251", "\r\n", "Кодировка=Windows", CP::Windows, false, SE::Windows1251},
    {"1251, LF only", "windows-1251", "\n", "Кодировка=Windows", CP::Windows, false, SE::Windows1251},
    {"1251, CR only", "windows-1251", "\r", "Кодировка=Windows", CP::Windows, false, SE::Windows1251},
    {"866 said in the header", "IBM866", "\r\n", "Кодировка=DOS", CP::Windows, false, SE::Ibm866},
    {"866 said in the header in lower case", "IBM866", "\n", "кодировка = dos", CP::Windows, false, SE::Ibm866},
    {"866 chosen on the card", "IBM866", "\r\n", "Кодировка=Windows", CP::Dos, false, SE::Ibm866},
    {"UTF-8 with a byte-order mark", "UTF-8", "\r\n", "Кодировка=Windows", CP::Windows, true, SE::Utf8},
    {"UTF-8 without a mark, header says Windows", "UTF-8", "\n", "Кодировка=Windows", CP::Windows, false, SE::Utf8},
    {"UTF-8 although the card says DOS", "UTF-8", "\r\n", "Кодировка=DOS", CP::Dos, false, SE::Utf8},
    {"UTF-8 said in the header, card DOS", "UTF-8", "\n", "Кодировка=UTF-8", CP::Dos, false, SE::Utf8},
    // The file's own line decides over the card: after an export in DOS a Windows statement
    // is still read as Windows, and the other way round.
    {"1251 said in the header, card DOS", "windows-1251", "\r\n", "Кодировка=Windows", CP::Dos, false, SE::Windows1251},
    {"866 said in the header, card Windows", "IBM866", "\r\n", "Кодировка=DOS", CP::Windows, false, SE::Ibm866},
    // A file that names no code page: the card's choice when the file reads in it...
    {"no code page named, 866 on the card", "IBM866", "\r\n", "Отправитель=Банк", CP::Dos, false, SE::Ibm866},
    {"no code page named, 1251 on the card", "windows-1251", "\r\n", "Отправитель=Банк", CP::Windows, false,
     SE::Windows1251},
    // ... and the code page its keys read in when it does not.
    {"no code page named, 1251 against the card", "windows-1251", "\r\n", "Отправитель=Банк", CP::Dos, false,
     SE::Windows1251},
    {"no code page named, 866 against the card", "IBM866", "\n", "Отправитель=Банк", CP::Windows, false, SE::Ibm866},
    // A name the file cannot be read in, or an unknown one, is passed over the same way.
    {"1251 that says DOS, card DOS", "windows-1251", "\r\n", "Кодировка=DOS", CP::Dos, false, SE::Windows1251},
    {"866 that says Windows, card Windows", "IBM866", "\r\n", "Кодировка=Windows", CP::Windows, false, SE::Ibm866},
    {"an unknown name, 1251, card DOS", "windows-1251", "\r\n", "Кодировка=KOI8", CP::Dos, false, SE::Windows1251},
};

INSTANTIATE_TEST_SUITE_P(Shapes, StatementShapeTest, ::testing::ValuesIn(kShapes));

TEST(StatementReaderTest, KeysAreForgivingButTheEndMarkerIsExact)
{
    QStringList lines = receivedPayment();
    lines[11] = "НОМЕР=417";              // upper case
    lines[12] = "  дата = 13.03.2015 \t"; // blanks and a tab around key and value
    lines[13] = "сумма=118000,00";        // decimal comma
    const Read r = read(encode(lines, "windows-1251", "\n"));
    ASSERT_EQ(r.sections.size(), 1);
    EXPECT_EQ(r.sections[0].number, "417");
    EXPECT_EQ(r.sections[0].date, QDate(2015, 3, 13));
    EXPECT_EQ(r.sections[0].amount, Money(11800000));

    // "конецдокумента" does not end the section: the next one's lines overwrite it, and the one
    // section ends at the real marker.
    QStringList two = receivedPayment();
    two.insert(28, "конецдокумента");
    two.insert(29, "Номер=418");
    const Read r2 = read(encode(two, "windows-1251"));
    ASSERT_EQ(r2.sections.size(), 1);
    EXPECT_EQ(r2.sections[0].number, "418");
}

TEST(StatementReaderTest, TheLaterReadableDateLineDecidesTheDirection)
{
    QStringList lines = receivedPayment();
    lines.insert(15, "ДатаСписано=17.03.2015"); // before ДатаПоступило: received wins
    Read r = read(encode(lines, "windows-1251"));
    ASSERT_EQ(r.sections.size(), 1);
    EXPECT_EQ(r.sections[0].operation, "dt");
    EXPECT_EQ(r.sections[0].writtenOff, QDate(2015, 3, 17));

    lines.insert(27, "ДатаСписано=18.03.2015"); // after it: written off wins
    r = read(encode(lines, "windows-1251"));
    EXPECT_EQ(r.sections[0].operation, "kt");
    EXPECT_EQ(r.sections[0].writtenOff, QDate(2015, 3, 18));

    // An empty or unreadable date line changes nothing.
    QStringList empty = receivedPayment();
    empty.insert(26, "ДатаСписано=");
    empty.insert(27, "ДатаСписано=32.03.2015");
    r = read(encode(empty, "windows-1251"));
    EXPECT_EQ(r.sections[0].operation, "dt");
    ASSERT_EQ(r.notes.size(), 1);
    EXPECT_EQ(r.notes[0].line, 28);
}

TEST(StatementReaderTest, UnreadableValuesAreNotedAndTheSectionKept)
{
    QStringList lines = receivedPayment();
    lines[12] = "Дата=13/03/2015";
    lines[13] = "Сумма=сто рублей";
    const Read r = read(encode(lines, "windows-1251"));
    ASSERT_EQ(r.sections.size(), 1);
    EXPECT_FALSE(r.sections[0].date.isValid());
    EXPECT_FALSE(r.sections[0].amountRead);
    EXPECT_EQ(r.sections[0].amount, Money());
    ASSERT_EQ(r.notes.size(), 2);
    EXPECT_EQ(r.notes[0].line, 13);
    EXPECT_TRUE(r.notes[0].text.contains("13/03/2015"));
    EXPECT_EQ(r.notes[1].line, 14);
    EXPECT_TRUE(r.notes[1].text.contains("сто рублей"));
}

TEST(StatementReaderTest, ATruncatedFileGivesItsCompleteSectionsOnly)
{
    QStringList lines = receivedPayment();
    lines.removeLast();                                // КонецФайла
    QStringList second = receivedPayment().mid(10, 8); // a section cut off in the middle
    lines << second;
    const Read r = read(encode(lines, "windows-1251"));
    ASSERT_EQ(r.sections.size(), 1);
    ASSERT_EQ(r.notes.size(), 2);
    EXPECT_EQ(r.notes[0].line, 30); // where the unfinished document begins
    EXPECT_EQ(r.notes[1].line, 0);  // no end of file
    EXPECT_FALSE(r.fileEnd);
}

// What the reader tells of a file's shape, for the import to judge it.
TEST(StatementReaderTest, TellsWhereAFileIsCut)
{
    const QStringList whole = receivedPayment();   // the section: lines 11..29, end of file 30
    const QStringList section = whole.mid(10, 19); // "СекцияДокумент" .. "КонецДокумента"
    const QStringList head = whole.mid(0, 10);     // up to the balance block
    const struct {
        const char *what;
        QStringList lines;
        int sections;
        bool fileEnd;
        int unfinishedLine;
    } cases[] = {
        {"whole", whole, 1, true, 0},
        {"no end of file", head + section, 1, false, 0},
        {"cut inside the last section", head + section + section.mid(0, 5), 1, false, 30},
        {"cut right after a section marker", head + section + section.mid(0, 1), 1, false, 30},
        {"end of file inside the last section", head + section + section.mid(0, 5) + QStringList{"КонецФайла"}, 1, true,
         30},
        {"a section without its end before another", head + section.mid(0, 5) + section + QStringList{"КонецФайла"}, 1,
         true, 0},
        {"cut inside the header", head.mid(0, 4), 0, false, 0},
    };
    for (const auto &c : cases) {
        StatementReader reader(ClientBank::CodePage::Windows);
        int sections = 0;
        reader.readBytes(encode(c.lines, "windows-1251"), "выписка.txt", [&](const StatementSection &) { ++sections; });
        EXPECT_EQ(sections, c.sections) << c.what;
        EXPECT_EQ(reader.sawFileEnd(), c.fileEnd) << c.what;
        EXPECT_EQ(reader.unfinishedLine(), c.unfinishedLine) << c.what;
        EXPECT_FALSE(reader.codePageUnread()) << c.what;
    }
}

TEST(StatementReaderTest, AFileInAnotherCodePageIsToldApart)
{
    // KOI8-R: none of the format's keys reads in Windows-1251, 866 or UTF-8.
    StatementReader koi(ClientBank::CodePage::Windows);
    int sections = 0;
    koi.readBytes(encode(receivedPayment(), "KOI8-R"), "выписка.txt", [&](const StatementSection &) { ++sections; });
    EXPECT_EQ(sections, 0);
    EXPECT_TRUE(koi.codePageUnread());
    EXPECT_FALSE(koi.sawFileEnd());

    // A file of Latin keys only gives the code page nothing to go by: it is not "another one".
    StatementReader latin(ClientBank::CodePage::Windows);
    latin.readBytes("1CClientBankExchange\r\nVersion=1\r\n", "выписка.txt", [](const StatementSection &) {});
    EXPECT_FALSE(latin.codePageUnread());
}

TEST(StatementReaderTest, TwoIdenticalSectionsAreTwoSections)
{
    QStringList lines = receivedPayment();
    lines.removeLast();
    lines << receivedPayment().mid(10);
    EXPECT_EQ(read(encode(lines, "windows-1251")).sections.size(), 2);
}

TEST(StatementReaderTest, NothingAfterTheEndOfTheFileIsRead)
{
    QByteArray bytes = encode(receivedPayment(), "windows-1251");
    bytes += QByteArray("\x00\x01\x02 garbage", 12);
    EXPECT_EQ(read(bytes).sections.size(), 1);
}

TEST(StatementReaderTest, BadFilesEndWithAMessageNamingFileAndLine)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        const char *message;
    };
    QByteArray withNul = encode(receivedPayment(), "windows-1251");
    withNul.insert(withNul.indexOf("\r\n") + 2, '\0');
    const Case cases[] = {
        {"empty", QByteArray(), "Файл 'выписка.txt' пуст"},
        {"blank lines only", "\r\n  \r\n\n", "Файл 'выписка.txt' пуст"},
        {"another format", "<?xml version=\"1.0\"?>\r\n<doc/>\r\n", "Файл 'выписка.txt', строка 1: \"<?xml"},
        {"binary",
         QByteArray("\x7F"
                    "ELF\x02\x01\x01\x00\x00",
                    9),
         "строка 1: двоичные данные"},
        {"a zero byte in line 2", withNul, "строка 2: двоичные данные"},
    };
    for (const Case &c : cases) {
        EXPECT_TRUE(errorOf(c.bytes).startsWith(QString::fromUtf8(c.message)) ||
                    errorOf(c.bytes).contains(QString::fromUtf8(c.message)))
            << c.what << ": " << errorOf(c.bytes).toStdString();
    }
}

TEST(StatementReaderTest, AHundredMegabyteLineStopsWithoutHoldingIt)
{
    GeneratedDevice device("1CClientBankExchange\r\nНазначениеПлатежа=", 'x', 100LL * 1024 * 1024);
    StatementReader reader(ClientBank::CodePage::Windows);
    try {
        reader.readDevice(device, "/tmp/big.txt", [](const StatementSection &) {});
        FAIL() << "no error";
    } catch (const ExchangeError &e) {
        EXPECT_TRUE(e.message().startsWith("Файл '/tmp/big.txt', строка 2: строка длиннее 65536 байт"))
            << e.message().toStdString();
    }
    // It gave up after little more than the limit, not at the end of the line.
    EXPECT_LE(device.pos(), 3 * StatementReader::MaxLineBytes);
}

TEST(StatementReaderTest, DatesAndAmounts)
{
    const struct {
        const char *text;
        QDate date;
    } dates[] = {
        {"13.03.2015", QDate(2015, 3, 13)},
        {"1.3.2015", QDate(2015, 3, 1)},
        {"13.03.15", QDate(2015, 3, 13)},
        {"31.12.99", QDate(1999, 12, 31)},
        {"29.02.2015", QDate()},
        {"2015-03-13", QDate()},
        {"13.03.2015 10:00", QDate()},
        {"", QDate()},
        {"1.1.201", QDate()},
        {"00.01.2015", QDate()},
        {"aa.bb.cccc", QDate()},
    };
    for (const auto &d : dates)
        EXPECT_EQ(StatementReader::parseDate(QString::fromUtf8(d.text)), d.date) << d.text;

    const struct {
        const char *text;
        bool ok;
        qint64 kopecks;
    } amounts[] = {
        {"118000.00", true, 11800000},
        {"118000,5", true, 11800050},
        {"100", true, 10000},
        {"1 234.56", true, 123456},
        {".5", true, 50},
        {"100.000", true, 10000},
        {"100.001", false, 0},
        {"12a", false, 0},
        {"", false, 0},
        {"-", false, 0},
        {".", false, 0},
        {"9999999999999.99", true, 999999999999999},
        {"10000000000000.00", false, 0},
        {"-5.10", true, -510},
        {"1.2.3", false, 0},
    };
    for (const auto &a : amounts) {
        Money m(-1);
        EXPECT_EQ(StatementReader::parseAmount(QString::fromUtf8(a.text), m), a.ok) << a.text;
        if (a.ok) {
            EXPECT_EQ(m.kopecks, a.kopecks) << a.text;
        }
    }
}

// The balance blocks are kept as read, one per block, and their keys never make a document.
TEST(StatementReaderTest, ReadsTheBalanceBlocks)
{
    QStringList lines = receivedPayment();
    const QStringList blocks{"СекцияРасчСчет", "ДатаНачала=16.03.2015", "ДатаКонца=17.03.2015",
                             "РасчСчет=40702810500000012345", "НачальныйОстаток=150000.00", "ВсегоПоступило=118000",
                             "ВсегоСписано=0.5", "КонечныйОстаток=267999.50", "КонецРасчСчет",
                             // Keys as some banks spell them; an amount that does not read, or is
                             // empty, is left out.
                             "секциярасчсчет", " РасчСчет = 40702810500000099999 ", "НачальныйОстаток=много",
                             "ВсегоПоступило=", "конецрасчсчет",
                             // A block a document section follows without its end: taken as far as read.
                             "СекцияРасчСчет", "ДатаНачала=18.03.2015", "РасчСчет=40702810500000012345",
                             "КонечныйОстаток=-10.00"};
    // In place of the fixture's own block (lines 8 to 11).
    lines = lines.mid(0, 7) + blocks + lines.mid(10);
    StatementReader reader(ClientBank::CodePage::Windows);
    QList<StatementSection> sections;
    reader.readBytes(encode(lines, "windows-1251"), "выписка.txt", [&](const StatementSection &s) { sections << s; });
    ASSERT_EQ(sections.size(), 1);
    EXPECT_EQ(sections[0].number, "417");
    EXPECT_EQ(sections[0].startLine, 26);

    const QList<StatementBalance> &b = reader.balances();
    ASSERT_EQ(b.size(), 3);
    EXPECT_EQ(b[0].startLine, 8);
    EXPECT_EQ(b[0].start, QDate(2015, 3, 16));
    EXPECT_EQ(b[0].end, QDate(2015, 3, 17));
    EXPECT_EQ(b[0].account, "40702810500000012345");
    EXPECT_EQ(b[0].opening, Money(15000000));
    EXPECT_EQ(b[0].credited, Money(11800000));
    EXPECT_EQ(b[0].debited, Money(50));
    EXPECT_EQ(b[0].closing, Money(26799950));

    EXPECT_EQ(b[1].account, "40702810500000099999");
    EXPECT_FALSE(b[1].start.isValid());
    EXPECT_FALSE(b[1].opening.has_value());
    EXPECT_FALSE(b[1].credited.has_value());
    EXPECT_FALSE(b[1].closing.has_value());

    EXPECT_EQ(b[2].start, QDate(2015, 3, 18));
    EXPECT_EQ(b[2].closing, Money(-1000));
    EXPECT_FALSE(b[2].opening.has_value());

    QStringList notes;
    for (const StatementNote &n : reader.notes())
        notes << QString("%1: %2").arg(n.line).arg(n.text);
    // An empty figure is one not given.
    EXPECT_EQ(notes, QStringList({"19: НачальныйОстаток \"много\" не прочитан"}));
}

// A section that the next one (or a balance block) cuts before its end is not handed over; the
// note names it as far as it was read.
TEST(StatementReaderTest, ASectionCutByTheNextIsNamedInItsNote)
{
    QStringList lines = receivedPayment();
    const QStringList cutByDocument{"СекцияДокумент=Платежное поручение", "Номер=5", "Дата=14.03.2015", "Сумма=1234.5"};
    const QStringList cutByBlock{"СекцияДокумент=Платежное поручение", "Дата=32.03.2015"};
    // Before the fixture's balance block (line 8) and before its document (line 11).
    lines = lines.mid(0, 7) + cutByBlock + lines.mid(7, 3) + cutByDocument + lines.mid(10);
    const Read r = read(encode(lines, "windows-1251"));
    ASSERT_EQ(r.sections.size(), 1);
    EXPECT_EQ(r.sections[0].number, "417");
    QStringList notes;
    for (const StatementNote &n : r.notes)
        notes << QString("%1: %2").arg(n.line).arg(n.text);
    // In the order they were found: the cut is known when the block begins.
    EXPECT_EQ(notes, QStringList({"9: дата документа \"32.03.2015\" не прочитана",
                                  "8: документ № (без номера) без строки \"КонецДокумента\" не загружен (дата не "
                                  "прочитана, сумма не прочитана)",
                                  "13: документ № 5 без строки \"КонецДокумента\" не загружен (дата 14.03.2015, "
                                  "сумма 1 234,50)"}));
}
