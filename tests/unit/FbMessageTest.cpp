// The statement's text and message work without a database: the :NAME parser, and values laid
// out as parameters and read back as columns. The database round trips are in db/.

#include "fbapi/FbMessage.h"
#include "fbapi/FbParamParser.h"
#include "ground/Value.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <gtest/gtest.h>

#include <ibase.h>

#include <cstring>
#include <vector>

// Names are folded to upper case, Cyrillic ones included, and listed once, while every marker
// becomes its own "?". markerParam links the two: ":a", ":B", ":A" give the names A, B and the
// markers 0, 1, 0, so the value of A is sent twice. A colon inside quotes or a comment, a double
// colon, and a colon without a name after it stay in the text untouched.
TEST(FbParamParserTest, MarkersOutsideLiteralsCommentsAndCasts)
{
    struct Case {
        const char *sql;
        const char *positional;
        QStringList names;
        QList<int> markers;
    } cases[] = {
        {"select * from T where A = :a or B = :B or C = :A",
         "select * from T where A = ? or B = ? or C = ?",
         {"A", "B"},
         {0, 1, 0}},
        {"select ':X', \":Y\" from T where K = :K_1$", "select ':X', \":Y\" from T where K = ?", {"K_1$"}, {0}},
        {"select 1 -- :C\n/* :D */ from T where E = :e", "select 1 -- :C\n/* :D */ from T where E = ?", {"E"}, {0}},
        {"select A::integer, 'it''s :z' from T", "select A::integer, 'it''s :z' from T", {}, {}},
        {"select :1, : P from T", "select :1, : P from T", {}, {}}, // no name follows
        {"select 'open :Q", "select 'open :Q", {}, {}},             // an unfinished literal runs to the end
        {"update T set N = :Имя", "update T set N = ?", {"ИМЯ"}, {0}},
    };
    for (const Case &c : cases) {
        const FbParamLayout l = parseNamedParams(c.sql);
        EXPECT_EQ(l.sql, QString(c.positional)) << c.sql;
        EXPECT_EQ(l.names, c.names) << c.sql;
        EXPECT_EQ(l.markerParam, c.markers) << c.sql;
    }
}

namespace
{

FbMessage::FieldType native(unsigned type, unsigned length, int scale = 0, unsigned charSet = 0)
{
    FbMessage::FieldType t;
    t.type = type;
    t.length = length;
    t.scale = scale;
    t.charSet = charSet;
    return t;
}

// Lays `value` out for a parameter of type `param` and reads it back as a column of the type
// it was sent as.
QVariant roundTrip(const QVariant &value, const FbMessage::FieldType &param)
{
    // The type to send is chosen from the value as well as the parameter, so an integer for a text
    // parameter travels as a number. Decoding below must therefore use w.type and not param.
    const FbMessage::WireValue w = FbMessage::wireValue(value, param, FbText::Win1251);
    EXPECT_FALSE(w.isNull);
    EXPECT_FALSE(FbMessage::isBlob(w.type));
    // A VARYING value is stored as a two-byte length followed by the text, and its type length
    // counts only the text; hence the 2 extra bytes.
    std::vector<unsigned char> buffer(w.type.length + 2, 0);
    FbMessage::encode(buffer.data(), w, value);
    FbColumn column;
    column.sqlType = int(w.type.type);
    column.length = int(w.type.length);
    column.scale = w.type.scale;
    column.charSet = int(w.type.charSet);
    return FbMessage::decode(buffer.data(), column, FbText::Win1251);
}

} // namespace

TEST(FbMessageTest, ValuesComeBackAsTheyWereSent)
{
    // Values at the edges of their types: -9007199254740993 is one past what a double holds
    // exactly, so a detour through double would change it, and 17.11.1858 is day zero of the
    // engine's dates.
    const QVariant values[] = {
        QVariant(42),
        QVariant(qlonglong(-9007199254740993LL)),
        value::of(Money(-123456789012LL)),
        QVariant(2.675),
        QVariant(QDate(1858, 11, 17)),
        QVariant(QDate(2015, 10, 5)),
        QVariant(QTime(23, 59, 59, 999)),
        QVariant(QDateTime(QDate(2015, 10, 5), QTime(8, 30, 0, 125))),
        QVariant(QStringLiteral("Платежное поручение №1")),
    };
    const FbMessage::FieldType param = native(SQL_VARYING, 100, 0, 53);
    for (const QVariant &v : values) {
        SCOPED_TRACE(v.toString().toStdString());
        const QVariant back = roundTrip(v, param);
        if (v.typeId() == QMetaType::Int)
            EXPECT_EQ(back.toLongLong(), v.toLongLong()); // sent as BIGINT
        else if (value::isMoney(v))
            EXPECT_EQ(back.value<Money>(), v.value<Money>());
        else
            EXPECT_EQ(back, v);
    }
    // A boolean goes as BOOLEAN to a boolean parameter and as 0/1 to any other.
    EXPECT_EQ(roundTrip(true, native(SQL_BOOLEAN, 1)), QVariant(true));
    // Read back as a number, because the column then is an integer and not a boolean.
    EXPECT_EQ(roundTrip(true, native(SQL_LONG, 4)).toInt(), 1);
}

TEST(FbMessageTest, NullKeepsTheParameterTypeAndLongTextGoesAsBlob)
{
    const FbMessage::FieldType date = native(SQL_TYPE_DATE, 4);
    const FbMessage::WireValue n = FbMessage::wireValue(QVariant(), date, FbText::Win1251);
    EXPECT_TRUE(n.isNull);
    EXPECT_EQ(n.type, date);

    // The text parameter's own length keeps the message the same for every shorter value.
    const FbMessage::FieldType name = native(SQL_VARYING, 160, 0, 53);
    // Three letters, yet the declared 160 is kept rather than the actual length.
    EXPECT_EQ(FbMessage::wireValue(QStringLiteral("АБВ"), name, FbText::Win1251).type.length, 160u);
    // One character past the limit is the shortest text that has to leave VARYING. The last check
    // shows the other way to a blob: a single letter, when the parameter itself is one.
    const QString longText(FbMessage::kMaxVarChar + 1, QLatin1Char('x'));
    EXPECT_TRUE(FbMessage::isBlob(FbMessage::wireValue(longText, name, FbText::Win1251).type));
    EXPECT_TRUE(FbMessage::isBlob(FbMessage::wireValue("x", native(SQL_BLOB, 8), FbText::Win1251).type));
}

// The stored integer is scaled by a power of ten. Scales -1 and -2 fit Money's hundredths: -15 at
// scale -1 is -1.5, or Money(-150). Scale -4 does not, so 12345 becomes the double 1.2345.
TEST(FbMessageTest, ScaledColumnsAreExactMoneyOrDouble)
{
    struct Case {
        unsigned type;
        int scale;
        qint64 stored;
        QVariant expected;
    } cases[] = {
        {SQL_INT64, -2, 123456, value::of(Money(123456))}, {SQL_LONG, -1, -15, value::of(Money(-150))},
        {SQL_INT64, -4, 12345, QVariant(1.2345)},          {SQL_SHORT, 0, 7, QVariant(7)},
        {SQL_INT64, 0, 7, QVariant(qlonglong(7))},
    };
    for (const Case &c : cases) {
        std::vector<unsigned char> buffer(8, 0);
        if (c.type == SQL_SHORT) {
            // Narrowed to the column's width before copying, so the bytes lie where the engine
            // would put them whatever the byte order.
            const qint16 x = qint16(c.stored);
            std::memcpy(buffer.data(), &x, 2);
        } else if (c.type == SQL_LONG) {
            const qint32 x = qint32(c.stored);
            std::memcpy(buffer.data(), &x, 4);
        } else {
            std::memcpy(buffer.data(), &c.stored, 8);
        }
        FbColumn column;
        column.sqlType = int(c.type);
        column.scale = c.scale;
        const QVariant v = FbMessage::decode(buffer.data(), column, FbText::Win1251);
        // Types are compared separately because QVariant treats an int 7 and a 64-bit 7 as equal,
        // which would hide a change of the returned type.
        EXPECT_EQ(v.typeId(), c.expected.typeId()) << c.stored;
        if (value::isMoney(v))
            EXPECT_EQ(v.value<Money>(), c.expected.value<Money>());
        else
            EXPECT_EQ(v, c.expected);
    }
}
