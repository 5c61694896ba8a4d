#include "data/RowStore.h"

#include "ground/CodePages.h"
#include "ground/Value.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

#include <cstring>
#include <limits>

namespace
{

using Kind = RowStore::Kind;

// One column kind: what is written, what is read back, and the raw integer form it is kept in.
struct Case {
    const char *name;
    Kind kind;
    QVariant in;
    QVariant out;
    qint64 raw;
};

std::vector<Case> cases()
{
    const QDate date(2014, 9, 1);
    const QTime time(13, 45, 30, 250);
    const qint64 timeMs = ((13 * 60 + 45) * 60 + 30) * 1000 + 250;
    const qint64 dayMs = 86400000;
    double half = 0.5;
    qint64 halfBits;
    std::memcpy(&halfBits, &half, sizeof half);
    return {
        {"text, Cyrillic", Kind::Text, QStringLiteral("Оплата по счету № 5"), QStringLiteral("Оплата по счету № 5"), 0},
        {"text, empty is not NULL", Kind::Text, QString(""), QString(""), 0},
        {"text from a number", Kind::Text, 42, QStringLiteral("42"), 0},
        {"text from money", Kind::Text, value::of(Money(123456)), QStringLiteral("1234.56"), 0},
        {"text from a date", Kind::Text, date, QStringLiteral("01.09.2014"), 0},
        {"int", Kind::Int, 2147483647, 2147483647, 2147483647},
        {"int, negative", Kind::Int, -7, -7, -7},
        {"int from money takes the roubles", Kind::Int, value::of(Money(1299)), 12, 12},
        {"int from text", Kind::Int, QStringLiteral("15"), 15, 15},
        {"bigint", Kind::BigInt, std::numeric_limits<qint64>::max(), std::numeric_limits<qint64>::max(),
         std::numeric_limits<qint64>::max()},
        {"money", Kind::Money, value::of(Money(-150)), value::of(Money(-150)), -150},
        {"money from roubles", Kind::Money, 12, value::of(Money(1200)), 1200},
        {"money from text", Kind::Money, QStringLiteral("1234,56"), value::of(Money(123456)), 123456},
        {"money from a double is rounded", Kind::Money, 0.125, value::of(Money(13)), 13},
        {"double", Kind::Double, 0.5, 0.5, halfBits},
        {"double from text with a comma", Kind::Double, QStringLiteral("0,5"), 0.5, halfBits},
        {"date", Kind::Date, date, date, date.toJulianDay()},
        {"date from a date-time", Kind::Date, QDateTime(date, time), date, date.toJulianDay()},
        {"time", Kind::Time, time, time, timeMs},
        {"timestamp", Kind::Timestamp, QDateTime(date, time), QDateTime(date, time),
         date.toJulianDay() * dayMs + timeMs},
        {"timestamp from a date is midnight", Kind::Timestamp, date, QDateTime(date, QTime(0, 0)),
         date.toJulianDay() * dayMs},
        {"bool true", Kind::Bool, true, true, 1},
        {"bool false is not NULL", Kind::Bool, false, false, 0},
    };
}

// A store with one column of every case, and `rows` rows.
RowStore storeOf(const std::vector<Case> &cs, int rows)
{
    RowStore s;
    for (const Case &c : cs)
        s.addColumn(c.kind);
    for (int r = 0; r < rows; ++r)
        s.appendRow();
    return s;
}

} // namespace

TEST(RowStoreTest, EveryKindReadsBackWhatWasWrittenAndKeepsItsRawForm)
{
    const std::vector<Case> cs = cases();
    RowStore s = storeOf(cs, 1);
    for (int col = 0; col < int(cs.size()); ++col) {
        const Case &c = cs[size_t(col)];
        EXPECT_TRUE(s.isNull(0, col)) << c.name;
        s.setValue(0, col, c.in);
        ASSERT_FALSE(s.isNull(0, col)) << c.name;
        EXPECT_EQ(s.kind(col), c.kind) << c.name;
        const QVariant got = s.value(0, col);
        if (value::isMoney(c.out)) {
            EXPECT_EQ(value::toMoney(got), c.out.value<Money>()) << c.name;
        } else {
            EXPECT_EQ(got, c.out) << c.name << ": " << got.toString().toStdString();
        }
        EXPECT_EQ(got.metaType(), c.out.metaType()) << c.name;
        if (c.kind != Kind::Text) {
            EXPECT_EQ(s.raw(0, col), c.raw) << c.name;
        }
    }
}

TEST(RowStoreTest, NullAndValuesWithoutAValidDateOrTimeAreNullInEveryKind)
{
    const std::vector<Case> cs = cases();
    const QVariant nulls[] = {QVariant(), QVariant(QDate()), QVariant(QTime()), QVariant(QDateTime())};
    for (const QVariant &null : nulls) {
        RowStore s = storeOf(cs, 1);
        for (int col = 0; col < int(cs.size()); ++col) {
            s.setValue(0, col, cs[size_t(col)].in);
            s.setValue(0, col, null);
            EXPECT_TRUE(s.isNull(0, col)) << cs[size_t(col)].name << " <- " << null.typeName();
            EXPECT_FALSE(s.value(0, col).isValid()) << cs[size_t(col)].name;
            EXPECT_TRUE(s.text1251(0, col).isNull()) << cs[size_t(col)].name;
        }
    }
    // A text that is no date is NULL in a date, time or timestamp column.
    RowStore s;
    for (Kind k : {Kind::Date, Kind::Time, Kind::Timestamp}) {
        const int col = s.addColumn(k);
        if (s.rowCount() == 0)
            s.appendRow();
        s.setValue(0, col, QStringLiteral("вчера"));
        EXPECT_TRUE(s.isNull(0, col)) << col;
    }
    // setNull after a value.
    s.setRaw(0, 0, 5);
    ASSERT_FALSE(s.isNull(0, 0));
    s.setNull(0, 0);
    EXPECT_TRUE(s.isNull(0, 0));
    EXPECT_EQ(s.raw(0, 0), 0);
}

TEST(RowStoreTest, TextsAreKeptAsTheirWindows1251Bytes)
{
    RowStore s;
    const int col = s.addColumn(Kind::Text);
    s.appendRow();
    s.appendRow();
    // Every Cyrillic letter, the numero sign and the guillemets of the code page.
    const QString text = QStringLiteral("АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯабвгдеёжзийклмнопрстуфхцчшщъыьэюя №«»");
    s.setValue(0, col, text);
    const QByteArray bytes = s.text1251(0, col);
    EXPECT_EQ(bytes, CodePages::ToWindows1251(text));
    EXPECT_EQ(bytes.size(), text.size()); // one byte a character
    EXPECT_EQ(quint8(bytes.at(0)), 0xC0); // А
    EXPECT_EQ(s.value(0, col).toString(), text);

    // Bytes as the fetch gives them, embedded zero included, are read as they are.
    const char raw[] = {'\xCF', '\xE5', '\0', '\xF2', '\xFF'}; // "Пе\0тя"
    s.setText1251(1, col, raw, int(sizeof raw));
    EXPECT_EQ(s.text1251(1, col), QByteArray(raw, sizeof raw));
    EXPECT_EQ(s.value(1, col).toString(), QStringLiteral("Пе") + QChar(0) + QStringLiteral("тя"));
    // The first row is untouched by the second's bytes, and an empty text is not NULL.
    EXPECT_EQ(s.value(0, col).toString(), text);
    s.setText1251(1, col, "", 0);
    EXPECT_FALSE(s.isNull(1, col));
    EXPECT_EQ(s.value(1, col), QVariant(QString()));
    EXPECT_FALSE(s.text1251(1, col).isNull());
}

TEST(RowStoreTest, InsertAndRemoveMoveEveryColumnTogether)
{
    const std::vector<Case> cs = cases();
    // Rows 0..2 hold the case values in every column, row 1 a NULL in the even columns; the
    // reference keeps them as they were written.
    const auto fill = [&](RowStore &s) {
        for (int r = 0; r < 3; ++r) {
            EXPECT_EQ(s.appendRow(), r);
            for (int col = 0; col < int(cs.size()); ++col) {
                if (!(r == 1 && col % 2 == 0))
                    s.setValue(r, col, cs[size_t(col)].in);
            }
        }
    };
    RowStore reference = storeOf(cs, 0);
    fill(reference);
    RowStore s = storeOf(cs, 0);
    fill(s);
    const auto sameAs = [&](int row, int referenceRow) {
        for (int col = 0; col < int(cs.size()); ++col) {
            EXPECT_EQ(s.isNull(row, col), reference.isNull(referenceRow, col))
                << cs[size_t(col)].name << " row " << row;
            EXPECT_EQ(s.value(row, col), reference.value(referenceRow, col)) << cs[size_t(col)].name << " row " << row;
        }
    };

    // A row of NULLs before the first, one between, one before the last.
    s.insertRow(0);
    s.insertRow(2);
    s.insertRow(4);
    ASSERT_EQ(s.rowCount(), 6);
    for (int row : {0, 2, 4})
        for (int col = 0; col < int(cs.size()); ++col)
            EXPECT_TRUE(s.isNull(row, col)) << cs[size_t(col)].name << " row " << row;
    sameAs(1, 0);
    sameAs(3, 1);
    sameAs(5, 2);

    // Texts written into an inserted row do not disturb the rows after it.
    s.setValue(2, 0, QStringLiteral("вставлена"));
    EXPECT_EQ(s.value(2, 0).toString(), QStringLiteral("вставлена"));
    sameAs(3, 1);

    // The three rows of NULLs go again: the first, then each as it has moved up.
    s.removeRow(0);
    s.removeRow(1);
    s.removeRow(2);
    ASSERT_EQ(s.rowCount(), 3);
    sameAs(0, 0);
    sameAs(1, 1);
    sameAs(2, 2);

    s.removeRow(2);
    s.removeRow(0);
    ASSERT_EQ(s.rowCount(), 1);
    sameAs(0, 1);
    s.removeRow(0);
    EXPECT_EQ(s.rowCount(), 0);
    EXPECT_EQ(s.appendRow(), 0);
    EXPECT_TRUE(s.isNull(0, 0));
}

// Rows are appended by blocks of NULL rows: across a block's end, with rows inserted and removed
// and a column added in between, every row reads back what was written and a new row is NULL.
TEST(RowStoreTest, RowsAppendedAcrossBlocksInsertedAndRemovedStayInStep)
{
    RowStore s;
    const int number = s.addColumn(Kind::Int);
    const int text = s.addColumn(Kind::Text);
    const int rows = 10000;
    for (int r = 0; r < rows; ++r) {
        ASSERT_EQ(s.appendRow(), r);
        if (r % 3 != 0) {
            s.setRaw(r, number, r);
            s.setText1251(r, text, "x", 1);
        }
    }
    s.insertRow(4095);
    s.removeRow(0);
    const int amount = s.addColumn(Kind::Money);
    ASSERT_EQ(s.rowCount(), rows);
    for (int row = 0; row < rows; ++row) {
        // Row `row` holds what was written into row + 1, but for the inserted row of NULLs.
        const int written = row < 4094 ? row + 1 : row == 4094 ? -1 : row;
        const bool isNull = written < 0 || written % 3 == 0;
        ASSERT_EQ(s.isNull(row, number), isNull) << row;
        ASSERT_EQ(s.isNull(row, text), isNull) << row;
        if (!isNull) {
            ASSERT_EQ(s.raw(row, number), written) << row;
        }
        ASSERT_TRUE(s.isNull(row, amount)) << row;
    }
    // A row appended after them is NULL in every column, the one added later too.
    const int last = s.appendRow();
    EXPECT_EQ(last, rows);
    for (int col : {number, text, amount})
        EXPECT_TRUE(s.isNull(last, col));
    // A store reserved for its rows holds no more than them.
    RowStore exact;
    exact.addColumn(Kind::Int);
    exact.reserve(5000);
    for (int r = 0; r < 5000; ++r)
        exact.appendRow();
    EXPECT_LE(exact.bytesUsed(), size_t(5000) * (4 + 1) + 64); // an empty text buffer aside
}

TEST(RowStoreTest, AColumnAddedLaterIsNullInTheRowsThereAlready)
{
    RowStore s;
    s.addColumn(Kind::Int);
    s.appendRow();
    s.appendRow();
    s.setValue(1, 0, 9);
    const int text = s.addColumn(Kind::Text);
    const int date = s.addColumn(Kind::Date);
    EXPECT_EQ(s.columnCount(), 3);
    for (int row = 0; row < 2; ++row) {
        EXPECT_TRUE(s.isNull(row, text));
        EXPECT_TRUE(s.isNull(row, date));
    }
    s.setValue(0, text, QStringLiteral("текст"));
    EXPECT_EQ(s.value(0, text).toString(), QStringLiteral("текст"));
    EXPECT_EQ(s.value(1, 0), QVariant(9));
}

TEST(RowStoreTest, SizesReserveAndClear)
{
    RowStore s;
    const int number = s.addColumn(Kind::BigInt);
    const int text = s.addColumn(Kind::Text);
    EXPECT_EQ(s.sizes().rows, 0);
    for (int r = 0; r < 1000; ++r) {
        s.appendRow();
        s.setValue(r, number, r);
        s.setValue(r, text, QStringLiteral("Сумма %1").arg(r));
    }
    const RowStore::Sizes sizes = s.sizes();
    EXPECT_EQ(sizes.rows, 1000);
    ASSERT_EQ(sizes.textBytes.size(), 2u);
    EXPECT_EQ(sizes.textBytes[size_t(number)], 0u);
    // "Сумма " is six bytes, then 10 one-digit, 90 two-digit and 900 three-digit numbers.
    EXPECT_EQ(sizes.textBytes[size_t(text)], 6u * 1000 + 10 + 2 * 90 + 3 * 900);
    const size_t full = s.bytesUsed();
    // A big integer with its NULL flag, a text's place, the text after its one-byte length.
    EXPECT_GE(full, 1000 * (sizeof(qint64) + 1 + sizeof(quint32) + 1) + sizes.textBytes[size_t(text)]);

    // Clear gives the memory back; the columns stay and take rows again.
    s.clear();
    EXPECT_EQ(s.rowCount(), 0);
    EXPECT_EQ(s.columnCount(), 2);
    EXPECT_LT(s.bytesUsed(), 100u);
    EXPECT_EQ(s.sizes().textBytes[size_t(text)], 0u);

    // Reserving what the store held takes the memory at once, and filling it again as much
    // grows nothing.
    s.reserve(sizes);
    const size_t reserved = s.bytesUsed();
    EXPECT_GE(reserved, 1000 * (sizeof(qint64) + 1 + sizeof(quint32) + 1) + sizes.textBytes[size_t(text)]);
    EXPECT_EQ(s.rowCount(), 0);
    for (int r = 0; r < 1000; ++r) {
        s.appendRow();
        s.setValue(r, number, r);
        s.setValue(r, text, QStringLiteral("Сумма %1").arg(r));
    }
    EXPECT_EQ(s.bytesUsed(), reserved);
    EXPECT_EQ(s.value(999, text).toString(), QStringLiteral("Сумма 999"));
    EXPECT_EQ(s.value(999, number), QVariant(qint64(999)));

    // Reserving rows alone leaves the rows as they are.
    s.reserve(5000);
    EXPECT_EQ(s.rowCount(), 1000);
    EXPECT_EQ(s.value(0, text).toString(), QStringLiteral("Сумма 0"));
}

TEST(RowStoreTest, EmptyRepeatedAndLongTextsReadBackAndShareWhatTheyCan)
{
    RowStore s;
    const int col = s.addColumn(Kind::Text);
    const int other = s.addColumn(Kind::Int);
    // Lengths around the one-byte and two-byte limits of the length before a text, an empty
    // text, NULL, and the same text several times over.
    const QByteArray long127(127, 'a'), long128(128, '\xC0'), long300(300, 'z'), long20000(20000, '\xFF');
    const std::vector<QByteArray> texts = {"K1",    "K1",      "K1",      "",   "",           long127, long128,
                                           long300, long20000, long20000, "K1", QByteArray(), "",      "K2"};
    for (const QByteArray &t : texts) {
        const int row = s.appendRow();
        if (!t.isNull())
            s.setText1251(row, col, t.constData(), int(t.size()));
        s.setRaw(row, other, row);
    }
    for (int row = 0; row < int(texts.size()); ++row) {
        EXPECT_EQ(s.isNull(row, col), texts[size_t(row)].isNull()) << row;
        EXPECT_EQ(s.text1251(row, col), texts[size_t(row)]) << row;
        EXPECT_EQ(s.raw(row, other), row);
    }
    // Each distinct run of texts is kept once: K1, the four long ones but the repeated one, K1
    // again, K2.
    const size_t own = 2 + 127 + 128 + 300 + 20000 + 2 + 2;
    EXPECT_EQ(s.sizes().textBytes[size_t(col)], own);
    // Their lengths (one byte each below 128, two up to 16 383, three above) and the shared
    // empty text.
    EXPECT_EQ(s.sizes().bufferBytes[size_t(col)], own + 1 + 1 + 2 + 2 + 3 + 1 + 1 + 1);

    // A text changed later, in a row before others, and rows inserted and removed around it.
    s.setValue(1, col, QStringLiteral("Изменено"));
    s.insertRow(1);
    EXPECT_TRUE(s.isNull(1, col));
    EXPECT_EQ(s.value(2, col).toString(), QStringLiteral("Изменено"));
    EXPECT_EQ(s.text1251(3, col), QByteArray("K1"));
    s.removeRow(2);
    EXPECT_EQ(s.text1251(2, col), QByteArray("K1"));
    EXPECT_EQ(s.text1251(9, col), long20000);
    EXPECT_EQ(s.raw(9, other), 9);
}

TEST(RowStoreTest, AListRowTakesFourBytesATextAndAnIntegerAndOneAFlag)
{
    // The columns of the document list: 20 texts (most of them empty), 6 integers and dates, one
    // amount; 10 000 rows.
    RowStore s;
    for (int i = 0; i < 20; ++i)
        s.addColumn(Kind::Text);
    for (int i = 0; i < 6; ++i)
        s.addColumn(Kind::Date);
    s.addColumn(Kind::Money);
    const int rows = 10000;
    s.reserve(rows);
    for (int r = 0; r < rows; ++r) {
        s.appendRow();
        for (int c = 0; c < 20; ++c)
            s.setText1251(r, c, c == 0 ? "kp" : "", c == 0 ? 2 : 0);
        for (int c = 20; c < 27; ++c)
            s.setRaw(r, c, 2457000 + r);
    }
    const size_t perRow = 20 * 4 + 6 * (4 + 1) + (8 + 1);
    EXPECT_LE(s.bytesUsed(), size_t(rows) * perRow + 64 * 20);
    EXPECT_EQ(s.value(rows - 1, 20), QVariant(QDate::fromJulianDay(2457000 + rows - 1)));
    EXPECT_EQ(s.value(rows - 1, 0), QVariant(QStringLiteral("kp")));
    EXPECT_EQ(s.value(rows - 1, 1), QVariant(QString()));
}
