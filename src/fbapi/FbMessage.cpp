/*
 * Translates between program values and the raw bytes of Firebird messages. For a parameter,
 * wireValue first chooses the type to send and encode then writes the value in that form; both
 * must be given the same value, because encode reads everything except text and bytes from it
 * again. For a result, decode or decodeInteger reads the bytes as the column's type says. Blob
 * contents do not pass through the buffers here. The functions keep no state between calls, and
 * numbers are copied with memcpy so that a field needs no particular alignment.
 */
#include "FbMessage.h"

#include "FbInternal.h"

#include "ground/Value.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstring>

namespace
{

// Day number of 17.11.1858, day 0 of Firebird dates, in Qt's Julian days.
constexpr qint64 kIscDateBase = 2400001;
// Firebird times count units of 1/10000 s.
constexpr int kIscTimeUnitsPerMs = 10;

// The index is the exponent. 10^18 is the largest power of ten a qint64 holds, which is why
// scaledValue limits its index to 18.
constexpr qint64 kPow10[] = {1LL,
                             10LL,
                             100LL,
                             1000LL,
                             10000LL,
                             100000LL,
                             1000000LL,
                             10000000LL,
                             100000000LL,
                             1000000000LL,
                             10000000000LL,
                             100000000000LL,
                             1000000000000LL,
                             10000000000000LL,
                             100000000000000LL,
                             1000000000000000LL,
                             10000000000000000LL,
                             100000000000000000LL,
                             1000000000000000000LL};

// An exact integer with a decimal scale as a program value.
QVariant scaledValue(qint64 v, int scale, unsigned sqlType)
{
    // A 64-bit column keeps its wide type even for small values; the narrower ones fit an int.
    if (scale == 0)
        return sqlType == SQL_INT64 ? QVariant(qlonglong(v)) : QVariant(int(v));
    // Money counts hundredths, so scale -2 is taken over unchanged: 12345 is 123.45. With scale -1
    // the count needs one more digit: 15, meaning 1.5, becomes 150.
    if (scale == -2)
        return QVariant::fromValue(Money(v));
    if (scale == -1)
        return QVariant::fromValue(Money(v * 10));
    // Other fractions become a double, 12345 with scale -3 giving 12.345. Beyond 2^53 the stored
    // integer may lose its last digits here.
    if (scale < 0)
        return QVariant(double(v) / double(kPow10[qMin(-scale, 18)]));
    // A positive scale stands for dropped zeros: 5 with scale 2 is 500.
    return QVariant(qlonglong(v * kPow10[qMin(scale, 18)]));
}

} // namespace

namespace FbMessage
{

bool isBlob(const FieldType &type)
{
    return type.type == SQL_BLOB;
}

// The type follows the program value rather than the parameter, leaving the conversion to the
// engine. The native type matters for NULL, booleans, text and blobs.
WireValue wireValue(const QVariant &v, const FieldType &native, FbText::Charset charset)
{
    WireValue out;
    FieldType &w = out.type;
    const bool nativeText = native.type == SQL_TEXT || native.type == SQL_VARYING;
    if (value::isNull(v)) {
        out.isNull = true;
        w = native;
        return out;
    }
    // Tested before the switch, whose default branch would send an amount as text. Scale -2
    // matches the kopecks that encode writes.
    if (value::isMoney(v)) {
        w.type = SQL_INT64;
        w.length = 8;
        w.scale = -2;
        return out;
    }
    switch (v.typeId()) {
    case QMetaType::Bool:
        if (native.type == SQL_BOOLEAN) {
            w.type = SQL_BOOLEAN;
            w.length = 1;
        } else {
            // A flag kept in a numeric column travels as the number 1 or 0.
            w.type = SQL_LONG;
            w.length = 4;
        }
        return out;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::SChar:
    case QMetaType::UChar:
        w.type = SQL_INT64;
        w.length = 8;
        return out;
    case QMetaType::Double:
    case QMetaType::Float:
        w.type = SQL_DOUBLE;
        w.length = 8;
        return out;
    case QMetaType::QDate:
        w.type = SQL_TYPE_DATE;
        w.length = 4;
        return out;
    case QMetaType::QTime:
        w.type = SQL_TYPE_TIME;
        w.length = 4;
        return out;
    case QMetaType::QDateTime:
        w.type = SQL_TIMESTAMP;
        w.length = 8;
        return out;
    case QMetaType::QByteArray:
        // Bytes go out as they are, with no character set conversion.
        out.bytes = v.toByteArray();
        break;
    default:
        out.bytes = FbText::encode(v.toString(), charset);
        break;
    }
    // Text or bytes.
    const bool binary = v.typeId() == QMetaType::QByteArray;
    // The limit is compared with the encoded size in bytes, not with the number of characters. For
    // a blob the contents stay in out.bytes, and the message field has room just for the 8-byte
    // blob id.
    if (native.type == SQL_BLOB || out.bytes.size() > kMaxVarChar) {
        w.type = SQL_BLOB;
        w.subType = binary ? 0 : 1;
        w.length = sizeof(ISC_QUAD);
        w.charSet = binary ? 0 : native.charSet;
    } else {
        w.type = SQL_VARYING;
        // A stable length (the parameter's own when it is text) spares rebuilding the message
        // for every value.
        unsigned len = nativeText ? native.length : 32;
        // A text parameter of length 10 keeps 10 for a 3-byte value and grows to 40 for a 40-byte
        // one, so a long value is sent whole instead of being cut here. A number parameter given
        // "42" as text gets 32.
        len = qMax<unsigned>(len, unsigned(out.bytes.size()));
        w.length = qMax(1u, len);
        w.charSet = binary ? 0 : (nativeText ? native.charSet : 0);
    }
    return out;
}

// Follows the type chosen by wireValue, not the type of the value. The buffer must have room for
// that type's length, plus two bytes for SQL_VARYING.
void encode(unsigned char *p, const WireValue &wire, const QVariant &v)
{
    switch (wire.type.type) {
    case SQL_INT64: {
        const qint64 x = value::isMoney(v) ? v.value<Money>().kopecks : v.toLongLong();
        std::memcpy(p, &x, 8);
        break;
    }
    case SQL_LONG: {
        // For a value that is not NULL, wireValue chooses SQL_LONG for booleans alone, hence
        // toBool() here.
        const qint32 x = v.toBool() ? 1 : 0;
        std::memcpy(p, &x, 4);
        break;
    }
    case SQL_BOOLEAN:
        *p = v.toBool() ? 1 : 0;
        break;
    case SQL_DOUBLE: {
        const double x = v.toDouble();
        std::memcpy(p, &x, 8);
        break;
    }
    case SQL_TYPE_DATE: {
        // 17.11.1858 gives 0 and the next day 1; earlier dates are negative.
        const ISC_DATE x = ISC_DATE(v.toDate().toJulianDay() - kIscDateBase);
        std::memcpy(p, &x, 4);
        break;
    }
    case SQL_TYPE_TIME: {
        // One o'clock is 3600000 ms and is written as 36000000.
        const ISC_TIME x = ISC_TIME(v.toTime().msecsSinceStartOfDay()) * kIscTimeUnitsPerMs;
        std::memcpy(p, &x, 4);
        break;
    }
    case SQL_TIMESTAMP: {
        // Date and time are taken as the value shows them, without a time zone conversion.
        const QDateTime dt = v.toDateTime();
        ISC_TIMESTAMP x;
        x.timestamp_date = ISC_DATE(dt.date().toJulianDay() - kIscDateBase);
        x.timestamp_time = ISC_TIME(dt.time().msecsSinceStartOfDay()) * kIscTimeUnitsPerMs;
        std::memcpy(p, &x, sizeof x);
        break;
    }
    case SQL_VARYING: {
        // A two-byte length comes first, then the text without a closing zero.
        const unsigned short len = static_cast<unsigned short>(wire.bytes.size());
        std::memcpy(p, &len, 2);
        std::memcpy(p + 2, wire.bytes.constData(), len);
        break;
    }
    // A blob field is left unwritten.
    default:
        break;
    }
}

// Gives the stored integer without applying the scale: 12.34 in a column of scale -2 yields 1234.
// When it returns false, *out is untouched.
bool decodeInteger(const unsigned char *p, const FbColumn &col, qint64 *out)
{
    switch (col.sqlType) {
    case SQL_SHORT: {
        qint16 x;
        std::memcpy(&x, p, 2);
        *out = x;
        return true;
    }
    case SQL_LONG: {
        qint32 x;
        std::memcpy(&x, p, 4);
        *out = x;
        return true;
    }
    case SQL_INT64: {
        qint64 x;
        std::memcpy(&x, p, 8);
        *out = x;
        return true;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE x;
        // The same Julian day that decode turns into a QDate.
        std::memcpy(&x, p, 4);
        *out = qint64(x) + kIscDateBase;
        return true;
    }
    case SQL_BOOLEAN:
        *out = *p ? 1 : 0;
        return true;
    default:
        return false;
    }
}

QVariant decode(const unsigned char *p, const FbColumn &col, FbText::Charset charset)
{
    switch (col.sqlType) {
    // CHAR has no length prefix: the field is read at its full column length, so OCTETS values
    // keep their padding.
    case SQL_TEXT:
        if (col.charSet == 1) // OCTETS
            return QByteArray(reinterpret_cast<const char *>(p), col.length);
        return FbText::decode(reinterpret_cast<const char *>(p), col.length, charset);
    case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, p, 2);
        if (col.charSet == 1)
            return QByteArray(reinterpret_cast<const char *>(p + 2), len);
        return FbText::decode(reinterpret_cast<const char *>(p + 2), len, charset);
    }
    case SQL_SHORT: {
        qint16 x;
        std::memcpy(&x, p, 2);
        return scaledValue(x, col.scale, SQL_SHORT);
    }
    case SQL_LONG: {
        qint32 x;
        std::memcpy(&x, p, 4);
        return scaledValue(x, col.scale, SQL_LONG);
    }
    case SQL_INT64: {
        qint64 x;
        std::memcpy(&x, p, 8);
        return scaledValue(x, col.scale, SQL_INT64);
    }
    case SQL_FLOAT: {
        float x;
        std::memcpy(&x, p, 4);
        return double(x);
    }
    case SQL_DOUBLE:
    case SQL_D_FLOAT: {
        double x;
        std::memcpy(&x, p, 8);
        return x;
    }
    case SQL_TYPE_DATE: {
        ISC_DATE x;
        std::memcpy(&x, p, 4);
        return QDate::fromJulianDay(qint64(x) + kIscDateBase);
    }
    case SQL_TYPE_TIME: {
        ISC_TIME x;
        std::memcpy(&x, p, 4);
        // The division drops what is finer than a millisecond: 12345 units become 1234 ms.
        return QTime::fromMSecsSinceStartOfDay(int(x / kIscTimeUnitsPerMs));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP x;
        std::memcpy(&x, p, sizeof x);
        // The result is in local time, Qt's default for this constructor.
        return QDateTime(QDate::fromJulianDay(qint64(x.timestamp_date) + kIscDateBase),
                         QTime::fromMSecsSinceStartOfDay(int(x.timestamp_time / kIscTimeUnitsPerMs)));
    }
    case SQL_BOOLEAN:
        return bool(*p);
    default:
        // Blobs end here too, with an invalid value; isBlob lets a caller tell them apart first.
        return QVariant();
    }
}

// The engine stores exact decimals as scaled integers, so a negative scale alone separates Numeric
// from the plain integer types: SQL_LONG with scale -2 is Numeric, with scale 0 Integer.
FbColumn::Type columnType(unsigned sqlType, int subType, int scale)
{
    switch (sqlType) {
    case SQL_TEXT:
        return FbColumn::Char;
    case SQL_VARYING:
        return FbColumn::VarChar;
    case SQL_SHORT:
        return scale < 0 ? FbColumn::Numeric : FbColumn::SmallInt;
    case SQL_LONG:
        return scale < 0 ? FbColumn::Numeric : FbColumn::Integer;
    case SQL_INT64:
        return scale < 0 ? FbColumn::Numeric : FbColumn::BigInt;
    case SQL_FLOAT:
        return FbColumn::Float;
    case SQL_DOUBLE:
    case SQL_D_FLOAT:
        return FbColumn::Double;
    case SQL_TYPE_DATE:
        return FbColumn::Date;
    case SQL_TYPE_TIME:
        return FbColumn::Time;
    case SQL_TIMESTAMP:
        return FbColumn::Timestamp;
    case SQL_BOOLEAN:
        return FbColumn::Boolean;
    case SQL_BLOB:
        // Subtype 1 is text; any other subtype is treated as binary.
        return subType == 1 ? FbColumn::TextBlob : FbColumn::Blob;
    default:
        return FbColumn::Other;
    }
}

} // namespace FbMessage
