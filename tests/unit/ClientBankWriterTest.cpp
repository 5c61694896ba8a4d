/*
 * Checks the writer of the "1CClientBankExchange" text file, which turns payment orders between an
 * organisation and its clients into a header, one section per order and an end line. The fixtures
 * describe two orders, and kExpected spells out the file for them; the tests compare against it
 * directly, read the file back with a separate reader, or change one value and look at one line.
 * The writer is used in two ways: orders are collected and fetched through lines() or bytes(), or
 * they go to a device as they are added, which needs the date range beforehand and finish() at the
 * end.
 */
#include "exchange/ClientBankWriter.h"
#include "exchange/ExchangeError.h"
#include "support/ExchangeFileReader.h"

#include <QBuffer>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace
{

// The payer. Values are given by position: account, INN, KPP, name, bank, BIK, corr. account, as
// the expected lines show. A change in the order of the fields of ClientBankParty has to be
// followed here and in client().
ClientBankParty organisation()
{
    return {"40702810500000012345", "7721538648", "772101001",           "ООО \"РОМАШКА-СЕВЕР\"",
            "ПАО \"БАНК ПРИМЕР\"",  "044525987",  "30101810900000000987"};
}

// The recipient. The bank text holds a CR LF on purpose; it must come out as a single blank, or
// the value would break into two lines of the file.
ClientBankParty client()
{
    return {"40702810816540001234",
            "6671045297",
            "667101001",
            "ООО \"ВЕКТОР ПЛЮС\"",
            "ОАО \"УРАЛЬСКИЙ БАНК ПРИМЕР\"\r\nг. Екатеринбург",
            "046577321",
            "30101810400000000321"};
}

// An order without a payer status (STT), so its section has no budget lines. Money counts kopecks:
// 123450 is written as 1234.50. The purpose has a line break, and the VAT text is to be joined to
// it after "В том числе:".
ClientBankOrder ordinaryOrder()
{
    ClientBankOrder o;
    o.DOKU = "12";
    o.DATA = QDate(2015, 3, 13);
    o.SUMMA = Money(123450);
    o.NAZNA = "Оплата по счету 5\r\nза март";
    o.NDS = "НДС 18% - 188.31";
    o.UIN = "0";
    o.OCHER = "5";
    return o;
}

// With STT filled, the section gains eight budget lines. The number, date and type of the tax
// document stay unset here, which is why the file has "0" for them. The order is added second but
// dated earlier than the first one, so the range in the header has to be a true minimum and
// maximum.
ClientBankOrder budgetOrder()
{
    ClientBankOrder o;
    o.DOKU = "13";
    o.DATA = QDate(2015, 3, 10);
    o.SUMMA = Money(150000);
    o.NAZNA = "НДФЛ за март";
    o.VIDPL = "Срочно";
    o.STT = "02";
    o.KBK = "18210102010011000110";
    o.OKATO = "45390000";
    o.OSNPL = "ТП";
    o.NPER = "МС.03.2015";
    o.OCHER = "5";
    return o;
}

// A fixed moment keeps the bytes reproducible. The hour and minute of one digit show the padding
// with zeros.
const QDateTime kCreated(QDate(2015, 3, 17), QTime(9, 5, 12));

// The file of the two orders above, line by line as the bank expects it.
const QStringList kExpected{
    "1CClientBankExchange",
    "ВерсияФормата=1.02",
    "Кодировка=Windows",
    "Отправитель=  Vesk · Банк",
    "Получатель=",
    "ДатаСоздания=17.03.2015",
    "ВремяСоздания=09:05:12",
    "ДатаНачала=10.03.2015",
    "ДатаКонца=13.03.2015",
    "РасчСчет=40702810500000012345",
    "Документ=Платежное поручение",
    "Документ=Платежное требование",
    "СекцияДокумент=Платежное поручение",
    "Номер=12",
    "Дата=13.03.2015",
    "Сумма=1234.50",
    "ПлательщикСчет=40702810500000012345",
    "Плательщик=ИНН 7721538648 ООО \"РОМАШКА-СЕВЕР\"",
    "ПлательщикИНН=7721538648",
    "ПлательщикКПП=772101001",
    "Плательщик1=ООО \"РОМАШКА-СЕВЕР\"",
    "ПлательщикРасчСчет=40702810500000012345",
    "ПлательщикБанк1=ПАО \"БАНК ПРИМЕР\"",
    "ПлательщикБанк2=",
    "ПлательщикБИК=044525987",
    "ПлательщикКорсчет=30101810900000000987",
    "ПолучательСчет=40702810816540001234",
    "Получатель=ООО \"ВЕКТОР ПЛЮС\"",
    "ПолучательИНН=6671045297",
    "ПолучательКПП=667101001",
    "Получатель1=ООО \"ВЕКТОР ПЛЮС\"",
    "ПолучательРасчСчет=40702810816540001234",
    "ПолучательБанк1=ОАО \"УРАЛЬСКИЙ БАНК ПРИМЕР\" г. Екатеринбург",
    "ПолучательБанк2=",
    "ПолучательБИК=046577321",
    "ПолучательКорсчет=30101810400000000321",
    "ВидПлатежа=",
    "ВидОплаты=01",
    "Код=0",
    "НазначениеПлатежа=Оплата по счету 5 за март В том числе: НДС 18% - 188.31",
    "НазначениеПлатежа1=Оплата по счету 5 за март В том числе: НДС 18% - 188.31",
    "Очередность=5",
    "КонецДокумента",
    "СекцияДокумент=Платежное поручение",
    "Номер=13",
    "Дата=10.03.2015",
    "Сумма=1500.00",
    "ПлательщикСчет=40702810500000012345",
    "Плательщик=ИНН 7721538648 ООО \"РОМАШКА-СЕВЕР\"",
    "ПлательщикИНН=7721538648",
    "ПлательщикКПП=772101001",
    "Плательщик1=ООО \"РОМАШКА-СЕВЕР\"",
    "ПлательщикРасчСчет=40702810500000012345",
    "ПлательщикБанк1=ПАО \"БАНК ПРИМЕР\"",
    "ПлательщикБанк2=",
    "ПлательщикБИК=044525987",
    "ПлательщикКорсчет=30101810900000000987",
    "ПолучательСчет=40702810816540001234",
    "Получатель=ООО \"ВЕКТОР ПЛЮС\"",
    "ПолучательИНН=6671045297",
    "ПолучательКПП=667101001",
    "Получатель1=ООО \"ВЕКТОР ПЛЮС\"",
    "ПолучательРасчСчет=40702810816540001234",
    "ПолучательБанк1=ОАО \"УРАЛЬСКИЙ БАНК ПРИМЕР\" г. Екатеринбург",
    "ПолучательБанк2=",
    "ПолучательБИК=046577321",
    "ПолучательКорсчет=30101810400000000321",
    "ВидПлатежа=Срочно",
    "ВидОплаты=01",
    "Код=",
    "НазначениеПлатежа=НДФЛ за март",
    "НазначениеПлатежа1=НДФЛ за март",
    "СтатусСоставителя=02",
    "ПоказательКБК=18210102010011000110",
    "ОКАТО=45390000",
    "ПоказательОснования=ТП",
    "ПоказательПериода=МС.03.2015",
    "ПоказательНомера=0",
    "ПоказательДаты=0",
    "ПоказательТипа=0",
    "Очередность=5",
    "КонецДокумента",
    "КонецФайла",
};

// Builds the expected bytes with Qt's encoder, independently of the writer. The last line gets its
// CR LF too, which join() alone would not add.
QByteArray encoded(const QStringList &lines, const char *codec)
{
    QStringEncoder encoder(codec);
    return encoder.encode(lines.join("\r\n") + "\r\n");
}

// The order of adding matters to the tests: section 0 is the ordinary order, section 1 the budget
// one.
ClientBankWriter twoOrders(ClientBank::CodePage cp)
{
    ClientBankWriter w(organisation(), cp, kCreated);
    w.addOrder(ordinaryOrder(), client());
    w.addOrder(budgetOrder(), client());
    return w;
}

} // namespace

TEST(ClientBankWriterTest, WritesTheFileByteForByte)
{
    const ClientBankWriter w = twoOrders(ClientBank::CodePage::Windows);
    // Comparing the lines first gives a readable difference in the text; the bytes then cover the
    // line ends and the code page.
    EXPECT_EQ(w.lines(), kExpected);
    EXPECT_EQ(w.bytes(), encoded(kExpected, "windows-1251"));
    // The middle dot of the sender is the one byte 0xB7.
    EXPECT_TRUE(w.bytes().contains("=  Vesk \xB7 "));
    EXPECT_EQ(w.count(), 2);
    // 123450 + 150000 kopecks.
    EXPECT_EQ(w.total(), Money(273450));
}

TEST(ClientBankWriterTest, DosConvertsTheWholeTextTo866)
{
    const ClientBankWriter w = twoOrders(ClientBank::CodePage::Dos);
    QStringList expected = kExpected;
    // Index 2 is the line naming the code page, the one text that differs between the two
    // variants.
    expected[2] = "Кодировка=DOS";
    EXPECT_EQ(w.bytes(), encoded(expected, "IBM866"));
    // No byte of the Cyrillic letters of Windows-1251 (0xC0..0xFF) stands for a letter in 866
    // here: "Кодировка" in 866 is 8A AE A4 A8 E0 AE A2 AA A0.
    EXPECT_TRUE(w.bytes().contains("\x8A\xAE\xA4\xA8\xE0\xAE\xA2\xAA\xA0=DOS\r\n"));
    // Reading the bytes back shows that no character was lost on the way to 866, the middle dot of
    // the sender included.
    const ExchangeFileContent c = readExchangeFile(w.bytes(), "IBM866");
    EXPECT_EQ(c.lines, expected);
}

TEST(ClientBankWriterTest, TheIndependentReaderSeesTheFormat)
{
    const ExchangeFileContent c = readExchangeFile(twoOrders(ClientBank::CodePage::Windows).bytes(), "windows-1251");
    EXPECT_TRUE(c.crlfEverywhere);
    EXPECT_TRUE(c.endsWithFileEnd);
    ASSERT_EQ(c.sections.size(), 2);
    // The header announces two kinds of documents, but both sections are payment orders.
    EXPECT_EQ(c.sectionKinds, QStringList({"Платежное поручение", "Платежное поручение"}));
    EXPECT_EQ(c.headerValue("ДатаНачала"), "10.03.2015");
    EXPECT_EQ(c.headerValue("ДатаКонца"), "13.03.2015");
    // Without a payer status the budget lines are left out.
    EXPECT_FALSE(c.keys(0).contains("СтатусСоставителя"));
    // Lines with a key between the section's opening and closing lines: 3 for number, date and
    // amount, 10 for each party and 6 for the payment make 29; the eight budget lines bring the
    // second section to 37.
    EXPECT_EQ(c.keys(0).size(), 29);
    EXPECT_EQ(c.keys(1).size(), 37);
}

// Rows stored before the fields kept control characters out still give a file the bank reads:
// not one NUL, TAB or other control byte in it, whatever value carried them.
TEST(ClientBankWriterTest, NoControlCharacterReachesTheFile)
{
    // The TAB is to become a blank while NUL, BEL and DEL vanish, which leaves "A BC". NUL is
    // added as a QChar because a conversion from a plain C string would end at it.
    const QString dirty = QStringLiteral("A\tB") + QChar(0) + QStringLiteral("C") + QChar(0x07) + QChar(0x7F);
    ClientBankOrder o = budgetOrder();
    o.NAZNA = QString::fromUtf8("Оплата\t") + QChar(0) + QString::fromUtf8("по счету");
    o.NDS = QString::fromUtf8("НДС\t20%");
    o.KBK = dirty;
    ClientBankParty org = organisation();
    org.PLATE = dirty;
    ClientBankParty cl = client();
    cl.RADUR = dirty;
    for (const ClientBank::CodePage page : {ClientBank::CodePage::Windows, ClientBank::CodePage::Dos}) {
        ClientBankWriter w(org, page, kCreated);
        w.addOrder(o, cl);
        const QByteArray bytes = w.bytes();
        // The cast is needed where char is signed: Cyrillic bytes from 0x80 up would be negative
        // there and count as below 0x20. DEL (0x7F) is outside this test; the comparison of the
        // KBK below covers it.
        for (const char b : bytes)
            EXPECT_FALSE(uchar(b) < 0x20 && b != '\r' && b != '\n') << "byte " << int(uchar(b));
        if (page == ClientBank::CodePage::Windows) {
            const ExchangeFileContent c = readExchangeFile(bytes, "windows-1251");
            EXPECT_TRUE(c.crlfEverywhere);
            EXPECT_EQ(c.value(0, "НазначениеПлатежа"), "Оплата по счету В том числе: НДС 20%");
            EXPECT_EQ(c.value(0, "ПоказательКБК"), "A BC");
        }
    }
}

TEST(ClientBankWriterTest, NoOrderGivesHeaderAndEndWithTodayAsTheRange)
{
    const ClientBankWriter w(organisation(), ClientBank::CodePage::Windows, kCreated);
    const ExchangeFileContent c = readExchangeFile(w.bytes(), "windows-1251");
    EXPECT_TRUE(c.crlfEverywhere);
    // Twelve header lines and the end line.
    EXPECT_EQ(c.lines.size(), 13);
    EXPECT_EQ(c.sections.size(), 0);
    EXPECT_TRUE(c.endsWithFileEnd);
    // With no order to take dates from, both ends of the range are the date of kCreated, not that
    // of the clock.
    EXPECT_EQ(c.headerValue("ДатаНачала"), "17.03.2015");
    EXPECT_EQ(c.headerValue("ДатаКонца"), "17.03.2015");
    EXPECT_EQ(w.count(), 0);
    EXPECT_EQ(w.total(), Money());
}

// One line of a section for an order changed from the budget order above.
struct LineCase {
    const char *what;
    // A plain function pointer: the lambdas of the table capture nothing and so convert to it.
    // Parameters they do not use are declared auto and take their types from this signature.
    void (*change)(ClientBankOrder &o, ClientBankParty &org, ClientBankParty &client);
    const char *key;
    const char *expected;
};

// Runs one test for each row of kLineCases. The rows are numbered in the test names, so the
// description in the failure message tells which one broke.
class ClientBankLineTest : public ::testing::TestWithParam<LineCase>
{
};

TEST_P(ClientBankLineTest, Line)
{
    const LineCase &c = GetParam();
    // Fresh copies for each case, so a change made by one row cannot reach another.
    ClientBankOrder o = budgetOrder();
    ClientBankParty org = organisation();
    ClientBankParty cl = client();
    c.change(o, org, cl);
    ClientBankWriter w(org, ClientBank::CodePage::Windows, kCreated);
    w.addOrder(o, cl);
    const ExchangeFileContent content = readExchangeFile(w.bytes(), "windows-1251");
    EXPECT_EQ(content.value(0, c.key), QString::fromUtf8(c.expected)) << c.what;
}

// The rows start from the budget order, where an empty value is written as "0"; a period of
// nothing but points and blanks counts as empty as well. Amounts have two decimals, so 5 kopecks
// give "0.05". Line breaks inside a value become a blank, since a break would start a new line of
// the file.
const LineCase kLineCases[] = {
    {"amount with one decimal", [](ClientBankOrder &o, auto &, auto &) { o.SUMMA = Money(123450); }, "Сумма",
     "1234.50"},
    {"whole amount", [](ClientBankOrder &o, auto &, auto &) { o.SUMMA = Money(150000); }, "Сумма", "1500.00"},
    {"kopecks only", [](ClientBankOrder &o, auto &, auto &) { o.SUMMA = Money(5); }, "Сумма", "0.05"},
    {"payer KPP empty in a budget payment", [](auto &, ClientBankParty &org, auto &) { org.KPP.clear(); },
     "ПлательщикКПП", "0"},
    {"recipient KPP empty in a budget payment", [](auto &, auto &, ClientBankParty &cl) { cl.KPP.clear(); },
     "ПолучательКПП", "0"},
    {"payer KPP empty without payer status",
     [](ClientBankOrder &o, ClientBankParty &org, auto &) {
         // Clearing the status turns the payment into an ordinary one, and the empty KPP then
         // stays empty instead of becoming "0".
         o.STT.clear();
         org.KPP.clear();
     },
     "ПлательщикКПП", ""},
    {"empty period mask", [](ClientBankOrder &o, auto &, auto &) { o.NPER = " .  . "; }, "ПоказательПериода", "0"},
    {"period as stored", [](ClientBankOrder &o, auto &, auto &) { o.NPER = "КВ.01.2015"; }, "ПоказательПериода",
     "КВ.01.2015"},
    {"empty period", [](ClientBankOrder &o, auto &, auto &) { o.NPER.clear(); }, "ПоказательПериода", "0"},
    {"empty KBK", [](ClientBankOrder &o, auto &, auto &) { o.KBK.clear(); }, "ПоказательКБК", "0"},
    {"empty OKTMO", [](ClientBankOrder &o, auto &, auto &) { o.OKATO.clear(); }, "ОКАТО", "0"},
    {"empty basis", [](ClientBankOrder &o, auto &, auto &) { o.OSNPL.clear(); }, "ПоказательОснования", "0"},
    {"tax document number", [](ClientBankOrder &o, auto &, auto &) { o.NDOK = "77"; }, "ПоказательНомера", "77"},
    {"tax document date", [](ClientBankOrder &o, auto &, auto &) { o.DDOK = QDate(2015, 2, 1); }, "ПоказательДаты",
     "01.02.2015"},
    {"payment type", [](ClientBankOrder &o, auto &, auto &) { o.TYPPL = "ПЕ"; }, "ПоказательТипа", "ПЕ"},
    {"two-line purpose with VAT",
     [](ClientBankOrder &o, auto &, auto &) {
         // CR LF counts as one break and gives one blank, not two.
         o.NAZNA = "Оплата\r\nпо договору";
         o.NDS = "НДС не облагается";
     },
     "НазначениеПлатежа1", "Оплата по договору В том числе: НДС не облагается"},
    {"lone line feeds in a name", [](auto &, auto &, ClientBankParty &cl) { cl.PLATE = "ООО\nВЕКТОР\rПЛЮС"; },
     "Получатель", "ООО ВЕКТОР ПЛЮС"},
    {"payer string carries the INN", [](auto &, ClientBankParty &org, auto &) { org.PLATE = "ЗАО \"Ромашка\""; },
     "Плательщик", "ИНН 7721538648 ЗАО \"Ромашка\""},
    {"a line break in the number cannot split the line", [](ClientBankOrder &o, auto &, auto &) { o.DOKU = "1\n2"; },
     "Номер", "1 2"},
    {"a TAB in a purpose is a blank, a NUL goes",
     [](ClientBankOrder &o, auto &, auto &) {
         // NUL and ESC go without leaving a blank, so "счету" and "5" end up joined.
         o.NAZNA = QString::fromUtf8("Оплата\tпо счету") + QChar(0) + QStringLiteral("5") + QChar(0x1B);
     },
     "НазначениеПлатежа", "Оплата по счету5"},
    {"Unicode line separators in a name",
     [](auto &, auto &, ClientBankParty &cl) {
         // U+2028 and U+2029 are breaks as well, and Windows-1251 has neither; they are to become
         // blanks rather than replacement characters.
         cl.PLATE = QString::fromUtf8("ООО") + QChar(0x2028) + QString::fromUtf8("ВЕКТОР") + QChar(0x2029) +
                    QString::fromUtf8("ПЛЮС");
     },
     "Получатель", "ООО ВЕКТОР ПЛЮС"},
};

INSTANTIATE_TEST_SUITE_P(Cases, ClientBankLineTest, ::testing::ValuesIn(kLineCases));

// Written as it goes (the export of a large list), the file is byte for byte the one made
// whole, in both code pages, with characters the code page lacks and without any order.
TEST(ClientBankWriterTest, WrittenAsItGoesGivesTheSameBytes)
{
    ClientBankOrder odd = ordinaryOrder();
    // 0xD83D and 0xDE00 are a surrogate pair, one character outside both code pages, and 0xD800 is
    // half a pair with no partner. An encoder that keeps state between calls may treat these
    // differently when the text arrives in pieces, so they are the hard case for equal bytes.
    odd.NAZNA = QString::fromUtf8("Оплата «срочно» — ") + QChar(0xD83D) + QChar(0xDE00) + QChar(0xD800) +
                QString::fromUtf8("\tЁё№ €");
    for (const ClientBank::CodePage page : {ClientBank::CodePage::Windows, ClientBank::CodePage::Dos}) {
        // 0 leaves the header and the end line, 3 takes one order of each sort, and 400 makes a
        // long file: 134 odd orders and 133 of each other sort.
        for (int orders : {0, 3, 400}) {
            ClientBankWriter whole(organisation(), page, kCreated);
            for (int i = 0; i < orders; ++i)
                whole.addOrder(i % 3 == 0 ? odd : i % 3 == 1 ? ordinaryOrder() : budgetOrder(), client());
            QBuffer buffer;
            buffer.open(QIODevice::WriteOnly);
            // The header comes before the orders and names their range, so a streaming writer must
            // be told it in advance. That is why the other writer is filled first and asked for
            // its dates.
            ClientBankWriter streamed(organisation(), page, kCreated, buffer, whole.earliest(), whole.latest());
            for (int i = 0; i < orders; ++i)
                streamed.addOrder(i % 3 == 0 ? odd : i % 3 == 1 ? ordinaryOrder() : budgetOrder(), client());
            // Has to come before the buffer is compared, because the file is complete only after
            // it.
            streamed.finish();
            EXPECT_EQ(buffer.data(), whole.bytes()) << orders << " orders, " << int(page);
            EXPECT_EQ(streamed.count(), orders);
            EXPECT_EQ(streamed.total(), whole.total());
        }
    }
}

TEST(ClientBankWriterTest, AFailedWriteIsAnError)
{
    // A device opened for reading refuses writes. It is declared outside the try block so that it
    // outlives the writer using it.
    QBuffer readOnly;
    readOnly.open(QIODevice::ReadOnly);
    try {
        // The error may come from the constructor, from addOrder() or from finish(), depending on
        // when data reaches the device; the test accepts each of these. The null dates do not
        // matter, as nothing gets written.
        ClientBankWriter w(organisation(), ClientBank::CodePage::Windows, kCreated, readOnly, QDate(), QDate());
        w.addOrder(ordinaryOrder(), client());
        w.finish();
        FAIL() << "no error";
    } catch (const ExchangeError &) {
    }
}
