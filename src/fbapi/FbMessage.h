#pragma once

// The messages a statement exchanges with the engine, value by value: how a program value
// (ground/Value.h) is sent as a parameter, and how a column of a fetched row becomes a program
// value again. FbStatement builds the message layout from these and handles BLOBs itself (they
// need the attachment and a transaction); everything here is pure byte work, testable without a
// database.
//
//     FbMessage::WireValue w = FbMessage::wireValue(QDate(2015, 10, 5), nativeType, FbText::Win1251);
//     if (!w.isNull && !FbMessage::isBlob(w.type))
//         FbMessage::encode(buffer + offset, w, value);
//     ...
//     QVariant v = FbMessage::decode(row + offset, column, FbText::Win1251);
//
// Types are the engine's SQL type codes (SQL_TEXT, SQL_INT64 ...) without the nullable bit.

#include "FbStatement.h"
#include "FbText.h"

#include <QByteArray>
#include <QVariant>

namespace FbMessage
{

// The type of one field of a message.
struct FieldType {
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0; // bytes in the message
    int scale = 0;
    unsigned charSet = 0;
    bool operator==(const FieldType &) const = default;
};

// A parameter value as it is sent: the type it travels as (the engine converts it to the
// parameter's own type, exactly for integers and scaled numbers) and, for texts and bytes,
// the bytes themselves.
struct WireValue {
    FieldType type;
    QByteArray bytes;
    bool isNull = false;
};

// Longest text sent as VARCHAR; longer text goes as a BLOB.
constexpr int kMaxVarChar = 32765;

// The wire form of `value` for a parameter the statement describes as `native`. NULL keeps the
// native type; text longer than kMaxVarChar, or for a BLOB parameter, goes as a BLOB.
WireValue wireValue(const QVariant &value, const FieldType &native, FbText::Charset charset);

bool isBlob(const FieldType &type);

// Writes a value that is not NULL and not a BLOB at `p` in the layout of `wire.type`.
void encode(unsigned char *p, const WireValue &wire, const QVariant &value);

// The value of a column at `p` of a fetched row (the NULL flag already checked); a BLOB column
// gives an invalid QVariant: its id must be read by the caller.
QVariant decode(const unsigned char *p, const FbColumn &column, FbText::Charset charset);

// The integer a column at `p` holds, without building a value: SMALLINT, INTEGER, BIGINT and the
// NUMERIC/DECIMAL kept in them unscaled (the column's scale tells the point), DATE as its Julian day
// number (as QDate counts), BOOLEAN as 0 or 1. False for every other type.
bool decodeInteger(const unsigned char *p, const FbColumn &column, qint64 *out);

// The program's kind of a column from its SQL type.
FbColumn::Type columnType(unsigned sqlType, int subType, int scale);

} // namespace FbMessage
