/*
 * Checks the ledger file against a header and records laid out by hand, so the expected bytes do
 * not come from the writer under test. write() takes the writer through its full order: construct
 * it with the record count and the file date, add the records, then finish. An expected file is
 * expectedHeader, one expectedRecord per record and a closing 0x1A byte. The last test drives the
 * writer itself, because it needs the exception that addRecord throws.
 */
#include "exchange/ExchangeError.h"
#include "exchange/LedgerDbf.h"

#include <QBuffer>
#include <QStringEncoder>

#include <gtest/gtest.h>

namespace
{

// The 225 header bytes of the ledger file written on 5 October 2015 with `records` records,
// laid out by hand from the ledger program's description.
QByteArray expectedHeader(quint32 records)
{
    // The fixed part is 32 bytes, then come six field descriptors of 32 bytes and the 0x0D byte:
    // 32 + 6 * 32 + 1 = 225.
    QByteArray h;
    h += char(3);
    h += char(15);
    h += char(10);
    h += char(5);
    // The count goes out low byte first: 4 records give 04 00 00 00.
    h += char(records & 0xFF);
    h += char((records >> 8) & 0xFF);
    h += char((records >> 16) & 0xFF);
    h += char(records >> 24);
    // The explicit length keeps the zero byte, at which a plain C string would end.
    h += QByteArray("\xE1\x00", 2); // 225
    h += QByteArray("\x24\x01", 2); // 292
    h += QByteArray(20, '\0');
    const auto field = [&h](const char *name, char type, int length, int decimals) {
        QByteArray d(32, '\0');
        d.replace(0, int(qstrlen(name)), name);
        d[11] = type;
        d[16] = char(length);
        d[17] = char(decimals);
        h += d;
    };
    // The lengths and the deletion flag add up to the record: 1 + 1 + 20 + 8 + 12 + 10 + 240 =
    // 292. A change here also moves the offsets in expectedRecord.
    field("OPER", 'C', 1, 0);
    field("KLIEN", 'C', 20, 0);
    field("DATA", 'D', 8, 0);
    field("DOKU", 'C', 12, 0);
    field("SUMMA", 'N', 10, 2);
    field("OSNOV", 'C', 240, 0);
    h += '\x0D';
    return h;
}

QByteArray cp1251(const QString &s)
{
    // Field lengths count encoded bytes; a Cyrillic letter takes one byte in windows-1251, so 240
    // bytes hold 240 letters.
    QStringEncoder e("windows-1251");
    return e.encode(s);
}

// A record of 292 bytes: deletion flag 0, each value from its offset, zero bytes after it.
QByteArray expectedRecord(const char *oper, const QString &klien, const char *date, const QString &doku,
                          const char *summa, const QString &osnov)
{
    QByteArray r(292, '\0');
    const auto at = [&r](int offset, int length, const QByteArray &v) {
        // Replaces as many bytes as it inserts, so the record stays 292 long and a short value
        // keeps the zeros behind it.
        r.replace(offset, int(qMin(v.size(), qsizetype(length))), v.left(length));
    };
    at(1, 1, oper);
    at(2, 20, cp1251(klien));
    at(22, 8, date);
    at(30, 12, cp1251(doku));
    at(42, 10, summa);
    at(52, 240, cp1251(osnov));
    return r;
}

QByteArray write(const QList<LedgerRecord> &records)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    LedgerDbfWriter w(buffer, int(records.size()), QDate(2015, 10, 5));
    for (const LedgerRecord &r : records)
        w.addRecord(r);
    w.finish();
    return bytes;
}

} // namespace

TEST(LedgerDbfTest, AnEmptyListGives226Bytes)
{
    const QByteArray bytes = write({});
    ASSERT_EQ(bytes.size(), 226);
    EXPECT_EQ(bytes, expectedHeader(0) + '\x1A');
}

TEST(LedgerDbfTest, RecordsByteForByte)
{
    // 230 + 2 + 5 = 237 characters, so just three characters of the tax text appended to it fit
    // into the 240 bytes.
    const QString longPurpose = QString(230, QChar(u'ю')) + "\r\nконец";
    // Money counts hundredths: 150000 is written as 1500.00 and 5 as 0.05, while 999999999 gives
    // 9999999.99 and fills the ten bytes exactly. Of the operation code only the first letter
    // reaches the file.
    const QList<LedgerRecord> records{
        {"kp", "ВЕКТОР", QDate(2015, 3, 13), "417", Money(150000), LedgerPurpose("Оплата\r\nпо счету", "НДС 18%")},
        {"dt", "12345678901234567890", QDate(2015, 3, 16), "9", Money(5), "Поступление"},
        {"kt", "", QDate(), "", Money(-123456), LedgerPurpose(longPurpose, "без НДС")},
        {"dp", "К", QDate(2015, 1, 2), "123456789012", Money(999999999), ""},
    };
    QByteArray expected = expectedHeader(4);
    expected += expectedRecord("k", "ВЕКТОР", "20150313", "417", "1500.00", "Оплата\r\nпо счету В том числе: НДС 18%");
    expected += expectedRecord("d", "12345678901234567890", "20150316", "9", "0.05", "Поступление");
    expected += expectedRecord("k", "", "", "", "-1234.56", longPurpose + " В том числе: без НДС");
    expected += expectedRecord("d", "К", "20150102", "123456789012", "9999999.99", "");
    expected += '\x1A';
    const QByteArray bytes = write(records);
    ASSERT_EQ(bytes.size(), 225 + 4 * 292 + 1);
    EXPECT_EQ(bytes, expected);

    // The details the ledger program relies on, read back at their offsets.
    const char *first = bytes.constData() + 225;
    EXPECT_EQ(first[0], '\0');                                              // deletion flag
    EXPECT_EQ(QByteArray(first + 42, 10), QByteArray("1500.00\0\0\0", 10)); // amount, zero-padded
    const char *second = first + 292;
    EXPECT_EQ(QByteArray(second + 2, 20), QByteArray("12345678901234567890")); // full, no terminator
    const char *third = second + 292;
    EXPECT_EQ(QByteArray(third + 22, 8), QByteArray(8, '\0')); // no date: the field stays zero
    EXPECT_EQ(QByteArray(third + 52, 240), cp1251(longPurpose + " В том числе: без НДС").left(240)); // cut at 240
}

TEST(LedgerDbfTest, AnAmountThatDoesNotFitStopsTheFile)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    LedgerDbfWriter w(buffer, 1, QDate(2015, 10, 5));
    try {
        // 10000000.00 has eleven characters for a field of ten.
        w.addRecord({"kp", "ВЕКТОР", QDate(2015, 3, 13), "417", Money(1000000000), ""});
        FAIL() << "an amount of 10 million was cut";
    } catch (const ExchangeError &e) {
        // Only the start is compared: the message has to name the document by number and date, and
        // the amount.
        EXPECT_TRUE(e.message().startsWith("Документ № 417 от 13.03.2015: сумма 10000000.00 не помещается"))
            << e.message().toStdString();
    }
}
