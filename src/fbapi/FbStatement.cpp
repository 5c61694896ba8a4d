#include "FbStatement.h"

#include "FbConnection.h"
#include "FbInternal.h"
#include "FbText.h"
#include "FbTransaction.h"

#include "framework/Value.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>

#include <cstring>
#include <vector>

using namespace fbinternal;

namespace
{

// Day number of 17.11.1858, day 0 of Firebird dates, in Qt's Julian days.
constexpr qint64 kIscDateBase = 2400001;
// Firebird times count units of 1/10000 s.
constexpr int kIscTimeUnitsPerMs = 10;
// Longest text sent as VARCHAR; longer text goes as a BLOB.
constexpr int kMaxVarChar = 32765;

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

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

// Replaces every :NAME outside literals, quoted names and comments by '?', and lists the
// names (upper case) in the order of the markers.
QString parseNamedParams(const QString &sql, QStringList &markerNames)
{
    QString out;
    out.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    auto copyUntil = [&](qsizetype end) {
        out += QStringView(sql).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Literal or quoted name; a doubled quote inside is just two quotes in a row.
            qsizetype j = sql.indexOf(c, i + 1);
            copyUntil(j < 0 ? n : j + 1);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            copyUntil(j < 0 ? n : j + 1);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            copyUntil(j < 0 ? n : j + 2);
        } else if (c == QLatin1Char(':') && i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
            copyUntil(i + 2);
        } else if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            markerNames << sql.mid(i + 1, j - i - 1).toUpper();
            out += QLatin1Char('?');
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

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
        return subType == 1 ? FbColumn::TextBlob : FbColumn::Blob;
    default:
        return FbColumn::Other;
    }
}

// An exact integer with a decimal scale as a program value.
QVariant scaledValue(qint64 v, int scale, unsigned sqlType)
{
    if (scale == 0)
        return sqlType == SQL_INT64 ? QVariant(qlonglong(v)) : QVariant(int(v));
    if (scale == -2)
        return QVariant::fromValue(Money(v));
    if (scale == -1)
        return QVariant::fromValue(Money(v * 10));
    if (scale < 0)
        return QVariant(double(v) / double(kPow10[qMin(-scale, 18)]));
    return QVariant(qlonglong(v * kPow10[qMin(scale, 18)]));
}

struct WireField {
    unsigned type = 0;
    int subType = 0;
    unsigned length = 0;
    int scale = 0;
    unsigned charSet = 0;
    bool operator==(const WireField &) const = default;
};

} // namespace

struct FbStatement::Private {
    FbConnection *db = nullptr;
    FbTransaction *explicitTr = nullptr;
    QString sql;
    ParamMode mode = NamedParams;
    bool prepared = false;

    // Parameters: distinct names with their values, and the parameter of each '?' marker.
    QStringList paramNames;
    QHash<QString, int> paramIndex;
    QList<QVariant> paramValues;
    QList<int> markerParam;

    Firebird::IStatement *stmt = nullptr;
    unsigned type = 0;
    Firebird::IMessageMetadata *inMeta = nullptr;   // as the statement describes its parameters
    Firebird::IMessageMetadata *wireMeta = nullptr; // as the values are sent
    QList<WireField> wireFields;
    std::vector<unsigned> wireOffsets, wireNullOffsets;
    std::vector<unsigned char> inBuffer;

    Firebird::IMessageMetadata *outMeta = nullptr;
    QList<FbColumn> columns;
    QHash<QString, int> columnIndex;
    std::vector<unsigned> outOffsets, outNullOffsets;
    std::vector<unsigned char> outBuffer;

    Firebird::IResultSet *cursor = nullptr;
    FbTransaction *runTr = nullptr; // transaction of the open cursor or of the current row
    bool rowValid = false;          // outBuffer holds a current row
    bool singletonPending = false;  // an executable procedure's row not yet handed out by next()
    QList<QVariant> rowCache;       // row kept after its transaction ended (procedure outputs)
    qint64 affected = 0;
    Status fetchStatus; // one status for all fetches: no allocation per row

    FbText::Charset charset() const { return FbText::Charset(db->textCharset()); }

    void freeHandles()
    {
        if (cursor) {
            Status st;
            cursor->close(st.get());
            if (st.failed())
                cursor->release();
            cursor = nullptr;
        }
        if (stmt) {
            Status st;
            stmt->free(st.get());
            if (st.failed())
                stmt->release();
            stmt = nullptr;
        }
        for (auto **m : {&inMeta, &wireMeta, &outMeta}) {
            if (*m) {
                (*m)->release();
                *m = nullptr;
            }
        }
        wireFields.clear();
        prepared = false;
        rowValid = false;
        singletonPending = false;
        rowCache.clear();
        runTr = nullptr;
    }

    FbConnection &connection() const
    {
        if (!db)
            throw FbError(QStringLiteral("The statement's connection no longer exists"));
        if (!db->isOpen())
            throw FbError(QStringLiteral("No database connection"));
        return *db;
    }

    void doPrepare();
    void describeOutput();
    void buildInput(Firebird::ITransaction *tra);
    QVariant readColumn(int i) const;
    QString readBlobText(const ISC_QUAD &id, bool text, QByteArray *binary) const;
    void endRun(bool commit);
};

void FbStatement::Private::doPrepare()
{
    FbConnection &c = connection();
    QStringList markers;
    const QString text = mode == NamedParams ? parseNamedParams(sql, markers) : sql;
    const QByteArray bytes = FbText::encode(text, charset());

    Status st;
    // Prepared in the transaction it will run in when that is a manual one (a script sees its
    // own uncommitted objects), otherwise in the read transaction (an automatic write
    // transaction must not be left started by a prepare).
    FbTransaction *prepTr = explicitTr && !explicitTr->autoCommit() ? explicitTr : &c.readTransaction();
    Firebird::ITransaction *tra = prepTr->handle();
    stmt = c.handle()->prepare(st.get(), tra, unsigned(bytes.size()), bytes.constData(), 3,
                               Firebird::IStatement::PREPARE_PREFETCH_METADATA);
    st.check();
    type = stmt->getType(st.get());
    inMeta = stmt->getInputMetadata(st.get());
    st.check();
    outMeta = stmt->getOutputMetadata(st.get());
    st.check();

    const unsigned inCount = inMeta->getCount(st.get());
    if (mode == NamedParams) {
        // Keep the values of names that survive a re-prepare of the same text.
        QStringList names;
        QList<QVariant> values;
        markerParam.clear();
        QHash<QString, int> index;
        for (const QString &m : std::as_const(markers)) {
            auto it = index.find(m);
            if (it == index.end()) {
                it = index.insert(m, int(names.size()));
                names << m;
                values << paramValues.value(paramIndex.value(m, -1));
            }
            markerParam << it.value();
        }
        paramNames = names;
        paramValues = values;
        paramIndex = index;
    } else {
        paramNames.clear();
        paramIndex.clear();
        markerParam.clear();
        paramValues.resize(inCount);
        for (unsigned i = 0; i < inCount; ++i) {
            paramNames << QString::number(i + 1);
            paramIndex.insert(paramNames.last(), int(i));
            markerParam << int(i);
        }
    }
    if (unsigned(markerParam.size()) != inCount)
        throw FbError(QStringLiteral("Parameter markers do not match the statement (%1 of %2)")
                          .arg(markerParam.size())
                          .arg(inCount));
    describeOutput();
    prepared = true;
}

void FbStatement::Private::describeOutput()
{
    Status st;
    const unsigned count = outMeta->getCount(st.get());
    columns.clear();
    columnIndex.clear();
    outOffsets.assign(count, 0);
    outNullOffsets.assign(count, 0);
    for (unsigned i = 0; i < count; ++i) {
        FbColumn col;
        auto name = [](const char *s) { return FbText::decodeMessage(s, s ? qsizetype(strlen(s)) : 0); };
        col.name = name(outMeta->getAlias(st.get(), i));
        col.field = name(outMeta->getField(st.get(), i));
        col.relation = name(outMeta->getRelation(st.get(), i));
        col.sqlType = int(outMeta->getType(st.get(), i));
        col.subType = outMeta->getSubType(st.get(), i);
        col.length = int(outMeta->getLength(st.get(), i));
        col.scale = outMeta->getScale(st.get(), i);
        col.charSet = int(outMeta->getCharSet(st.get(), i));
        col.nullable = outMeta->isNullable(st.get(), i);
        col.type = columnType(unsigned(col.sqlType), col.subType, col.scale);
        outOffsets[i] = outMeta->getOffset(st.get(), i);
        outNullOffsets[i] = outMeta->getNullOffset(st.get(), i);
        st.check();
        if (!columnIndex.contains(col.name.toUpper()))
            columnIndex.insert(col.name.toUpper(), int(i));
        columns << col;
    }
    outBuffer.assign(outMeta->getMessageLength(st.get()), 0);
    st.check();
}

void FbStatement::Private::buildInput(Firebird::ITransaction *tra)
{
    Status st;
    const int count = int(markerParam.size());
    const FbText::Charset cs = charset();
    // The wire form of each marker follows the value: the engine converts it to the
    // parameter's own type, exactly for integers and scaled numbers.
    QList<WireField> fields(count);
    QList<QByteArray> bytes(count);
    for (int i = 0; i < count; ++i) {
        const QVariant &v = paramValues[markerParam[i]];
        WireField w;
        const unsigned nativeType = inMeta->getType(st.get(), unsigned(i));
        const unsigned nativeLen = inMeta->getLength(st.get(), unsigned(i));
        const unsigned nativeCs = inMeta->getCharSet(st.get(), unsigned(i));
        const bool nativeText = nativeType == SQL_TEXT || nativeType == SQL_VARYING;
        if (value::isNull(v)) {
            w.type = nativeType;
            w.subType = inMeta->getSubType(st.get(), unsigned(i));
            w.length = nativeLen;
            w.scale = inMeta->getScale(st.get(), unsigned(i));
            w.charSet = nativeCs;
        } else if (value::isMoney(v)) {
            w.type = SQL_INT64;
            w.length = 8;
            w.scale = -2;
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                if (nativeType == SQL_BOOLEAN) {
                    w.type = SQL_BOOLEAN;
                    w.length = 1;
                } else {
                    w.type = SQL_LONG;
                    w.length = 4;
                }
                break;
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
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                w.type = SQL_DOUBLE;
                w.length = 8;
                break;
            case QMetaType::QDate:
                w.type = SQL_TYPE_DATE;
                w.length = 4;
                break;
            case QMetaType::QTime:
                w.type = SQL_TYPE_TIME;
                w.length = 4;
                break;
            case QMetaType::QDateTime:
                w.type = SQL_TIMESTAMP;
                w.length = 8;
                break;
            case QMetaType::QByteArray:
                bytes[i] = v.toByteArray();
                break;
            default:
                bytes[i] = FbText::encode(v.toString(), cs);
                break;
            }
            if (w.type == 0) { // text or bytes
                const bool binary = v.typeId() == QMetaType::QByteArray;
                if (nativeType == SQL_BLOB || bytes[i].size() > kMaxVarChar) {
                    w.type = SQL_BLOB;
                    w.subType = binary ? 0 : 1;
                    w.length = sizeof(ISC_QUAD);
                    w.charSet = binary ? 0 : nativeCs;
                } else {
                    w.type = SQL_VARYING;
                    // A stable length (the parameter's own when it is text) spares rebuilding
                    // the message for every value.
                    unsigned len = nativeText ? nativeLen : 32;
                    len = qMax<unsigned>(len, unsigned(bytes[i].size()));
                    w.length = qMax(1u, len);
                    w.charSet = binary ? 0 : (nativeText ? nativeCs : 0);
                }
            }
        }
        fields[i] = w;
    }
    st.check();

    if (!wireMeta || fields != wireFields) {
        Firebird::IMetadataBuilder *b = inMeta->getBuilder(st.get());
        st.check();
        for (int i = 0; i < count; ++i) {
            const WireField &w = fields[i];
            b->setType(st.get(), unsigned(i), w.type);
            b->setSubType(st.get(), unsigned(i), w.subType);
            b->setLength(st.get(), unsigned(i), w.length);
            b->setScale(st.get(), unsigned(i), w.scale);
            b->setCharSet(st.get(), unsigned(i), w.charSet);
        }
        Firebird::IMessageMetadata *m = st.failed() ? nullptr : b->getMetadata(st.get());
        b->release();
        st.check();
        if (wireMeta)
            wireMeta->release();
        wireMeta = m;
        wireFields = fields;
        wireOffsets.assign(count, 0);
        wireNullOffsets.assign(count, 0);
        for (int i = 0; i < count; ++i) {
            wireOffsets[i] = wireMeta->getOffset(st.get(), unsigned(i));
            wireNullOffsets[i] = wireMeta->getNullOffset(st.get(), unsigned(i));
        }
        inBuffer.assign(wireMeta->getMessageLength(st.get()), 0);
        st.check();
    }

    unsigned char *buf = inBuffer.data();
    for (int i = 0; i < count; ++i) {
        const QVariant &v = paramValues[markerParam[i]];
        const WireField &w = fields[i];
        unsigned char *p = buf + wireOffsets[i];
        const short isNull = value::isNull(v) ? -1 : 0;
        std::memcpy(buf + wireNullOffsets[i], &isNull, sizeof isNull);
        if (isNull)
            continue;
        switch (w.type) {
        case SQL_INT64: {
            const qint64 x = value::isMoney(v) ? v.value<Money>().kopecks : v.toLongLong();
            std::memcpy(p, &x, 8);
            break;
        }
        case SQL_LONG: {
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
            const ISC_DATE x = ISC_DATE(v.toDate().toJulianDay() - kIscDateBase);
            std::memcpy(p, &x, 4);
            break;
        }
        case SQL_TYPE_TIME: {
            const ISC_TIME x = ISC_TIME(v.toTime().msecsSinceStartOfDay()) * kIscTimeUnitsPerMs;
            std::memcpy(p, &x, 4);
            break;
        }
        case SQL_TIMESTAMP: {
            const QDateTime dt = v.toDateTime();
            ISC_TIMESTAMP x;
            x.timestamp_date = ISC_DATE(dt.date().toJulianDay() - kIscDateBase);
            x.timestamp_time = ISC_TIME(dt.time().msecsSinceStartOfDay()) * kIscTimeUnitsPerMs;
            std::memcpy(p, &x, sizeof x);
            break;
        }
        case SQL_VARYING: {
            const unsigned short len = static_cast<unsigned short>(bytes[i].size());
            std::memcpy(p, &len, 2);
            std::memcpy(p + 2, bytes[i].constData(), len);
            break;
        }
        case SQL_BLOB: {
            ISC_QUAD id{};
            Firebird::IBlob *blob = connection().handle()->createBlob(st.get(), tra, &id, 0, nullptr);
            st.check();
            const QByteArray &data = bytes[i];
            for (qsizetype pos = 0; pos < data.size() && !st.failed(); pos += 32768) {
                const unsigned chunk = unsigned(qMin<qsizetype>(32768, data.size() - pos));
                blob->putSegment(st.get(), chunk, data.constData() + pos);
            }
            if (st.failed()) {
                FbError err = errorFromStatus(st.get());
                Status st2;
                blob->cancel(st2.get());
                throw err;
            }
            blob->close(st.get());
            st.check();
            std::memcpy(p, &id, sizeof id);
            break;
        }
        default:
            break;
        }
    }
}

QString FbStatement::Private::readBlobText(const ISC_QUAD &id, bool text, QByteArray *binary) const
{
    if (!runTr || !runTr->isActive())
        throw FbError(QStringLiteral("A BLOB can be read only while its transaction is active"));
    Status st;
    ISC_QUAD blobId = id;
    Firebird::IBlob *blob = db->handle()->openBlob(st.get(), runTr->handle(), &blobId, 0, nullptr);
    st.check();
    QByteArray data;
    char chunk[32768];
    for (;;) {
        unsigned got = 0;
        const int r = blob->getSegment(st.get(), sizeof chunk, chunk, &got);
        if (r == Firebird::IStatus::RESULT_OK || r == Firebird::IStatus::RESULT_SEGMENT)
            data.append(chunk, got);
        else
            break;
    }
    if (st.failed()) {
        FbError err = errorFromStatus(st.get());
        blob->release();
        throw err;
    }
    blob->close(st.get());
    if (st.failed())
        blob->release();
    if (!text) {
        *binary = data;
        return {};
    }
    return FbText::decode(data.constData(), data.size(), charset());
}

QVariant FbStatement::Private::readColumn(int i) const
{
    const unsigned char *buf = outBuffer.data();
    short nullFlag;
    std::memcpy(&nullFlag, buf + outNullOffsets[i], sizeof nullFlag);
    if (nullFlag)
        return QVariant();
    const FbColumn &col = columns[i];
    const unsigned char *p = buf + outOffsets[i];
    switch (col.sqlType) {
    case SQL_TEXT:
        if (col.charSet == 1) // OCTETS
            return QByteArray(reinterpret_cast<const char *>(p), col.length);
        return FbText::decode(reinterpret_cast<const char *>(p), col.length, charset());
    case SQL_VARYING: {
        unsigned short len;
        std::memcpy(&len, p, 2);
        if (col.charSet == 1)
            return QByteArray(reinterpret_cast<const char *>(p + 2), len);
        return FbText::decode(reinterpret_cast<const char *>(p + 2), len, charset());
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
        return QTime::fromMSecsSinceStartOfDay(int(x / kIscTimeUnitsPerMs));
    }
    case SQL_TIMESTAMP: {
        ISC_TIMESTAMP x;
        std::memcpy(&x, p, sizeof x);
        return QDateTime(QDate::fromJulianDay(qint64(x.timestamp_date) + kIscDateBase),
                         QTime::fromMSecsSinceStartOfDay(int(x.timestamp_time / kIscTimeUnitsPerMs)));
    }
    case SQL_BOOLEAN:
        return bool(*p);
    case SQL_BLOB: {
        ISC_QUAD id;
        std::memcpy(&id, p, sizeof id);
        if (col.subType == 1)
            return readBlobText(id, true, nullptr);
        QByteArray data;
        readBlobText(id, false, &data);
        return data;
    }
    default:
        return QVariant();
    }
}

void FbStatement::Private::endRun(bool commit)
{
    FbTransaction *tr = runTr;
    runTr = nullptr;
    if (tr && tr->autoCommit() && tr->isActive()) {
        if (commit)
            tr->commit();
        else
            tr->rollback();
    }
}

FbStatement::FbStatement(FbConnection &db) : d(std::make_unique<Private>())
{
    d->db = &db;
    db.registerStatement(this);
}

FbStatement::FbStatement(FbConnection &db, const QString &sql) : FbStatement(db)
{
    prepare(sql);
}

FbStatement::~FbStatement()
{
    try {
        close();
    } catch (...) {
    }
    d->freeHandles();
    if (d->db)
        d->db->unregisterStatement(this);
}

void FbStatement::prepare(const QString &sql, ParamMode mode)
{
    close();
    d->freeHandles();
    d->sql = sql;
    d->mode = mode;
    d->paramValues.clear();
    d->paramIndex.clear();
    try {
        d->doPrepare();
    } catch (...) {
        d->freeHandles();
        throw;
    }
}

QString FbStatement::sql() const
{
    return d->sql;
}
bool FbStatement::isPrepared() const
{
    return d->prepared;
}

FbStatement::Kind FbStatement::kind() const
{
    switch (d->type) {
    case isc_info_sql_stmt_select:
    case isc_info_sql_stmt_select_for_upd:
        return Select;
    case isc_info_sql_stmt_insert:
        return Insert;
    case isc_info_sql_stmt_update:
        return Update;
    case isc_info_sql_stmt_delete:
        return Delete;
    case isc_info_sql_stmt_ddl:
        return Ddl;
    case isc_info_sql_stmt_exec_procedure:
        return ExecProcedure;
    default:
        return Other;
    }
}

void FbStatement::setTransaction(FbTransaction *transaction)
{
    d->explicitTr = transaction;
}
FbTransaction *FbStatement::transaction() const
{
    return d->explicitTr;
}

QStringList FbStatement::paramNames() const
{
    return d->paramNames;
}
bool FbStatement::hasParam(const QString &name) const
{
    return d->paramIndex.contains(name.toUpper());
}
int FbStatement::paramCount() const
{
    return int(d->paramNames.size());
}

void FbStatement::setParam(const QString &name, const QVariant &value)
{
    const int i = d->paramIndex.value(name.toUpper(), -1);
    if (i < 0)
        throw FbError(QStringLiteral("Unknown parameter %1").arg(name));
    d->paramValues[i] = value;
}

void FbStatement::setParam(int index, const QVariant &value)
{
    if (index < 0 || index >= d->paramValues.size())
        throw FbError(QStringLiteral("Parameter number %1 out of range").arg(index));
    d->paramValues[index] = value;
}

void FbStatement::setParams(const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        setParam(it.key(), it.value());
}

QVariant FbStatement::param(const QString &name) const
{
    return d->paramValues.value(d->paramIndex.value(name.toUpper(), -1));
}

void FbStatement::clearParams()
{
    for (QVariant &v : d->paramValues)
        v = QVariant();
}

void FbStatement::execute()
{
    close();
    FbConnection &c = d->connection();
    if (!d->prepared)
        d->doPrepare(); // after a reconnect

    const bool select = kind() == Select;
    FbTransaction *tr = d->explicitTr ? d->explicitTr : select ? &c.readTransaction() : &c.writeTransaction();
    Firebird::ITransaction *tra = tr->handle();
    d->runTr = tr;
    d->affected = 0;
    try {
        d->buildInput(tra);
        Status st;
        if (select) {
            d->cursor = d->stmt->openCursor(st.get(), tra, d->wireMeta, d->inBuffer.data(), d->outMeta, 0);
            st.check();
            return;
        }
        const bool outputs = kind() == ExecProcedure && !d->columns.isEmpty();
        d->stmt->execute(st.get(), tra, d->wireMeta, d->inBuffer.data(), outputs ? d->outMeta : nullptr,
                         outputs ? d->outBuffer.data() : nullptr);
        st.check();
        d->affected = qint64(d->stmt->getAffectedRecords(st.get()));
        if (outputs) {
            // The output row must outlive the commit (BLOBs are readable only before it).
            d->rowValid = true;
            d->rowCache.clear();
            for (int i = 0; i < d->columns.size(); ++i)
                d->rowCache << d->readColumn(i);
            d->singletonPending = true;
        }
        d->endRun(true);
    } catch (...) {
        d->rowValid = false;
        d->rowCache.clear();
        d->singletonPending = false;
        try {
            d->endRun(false);
        } catch (...) {
        }
        throw;
    }
}

bool FbStatement::next()
{
    if (d->singletonPending) {
        d->singletonPending = false;
        return true;
    }
    if (!d->cursor) {
        d->rowValid = false;
        d->rowCache.clear();
        return false;
    }
    d->rowCache.clear();
    Status &st = d->fetchStatus;
    const int r = d->cursor->fetchNext(st.get(), d->outBuffer.data());
    if (r == Firebird::IStatus::RESULT_OK) {
        d->rowValid = true;
        return true;
    }
    d->rowValid = false;
    if (st.failed()) {
        FbError err = errorFromStatus(st.get());
        try {
            close();
        } catch (...) {
        }
        throw err;
    }
    close();
    return false;
}

void FbStatement::close()
{
    d->singletonPending = false;
    if (d->cursor) {
        Status st;
        d->cursor->close(st.get());
        if (st.failed())
            d->cursor->release();
        d->cursor = nullptr;
        d->rowValid = false;
        d->endRun(true);
    }
}

bool FbStatement::isOpen() const
{
    return d->cursor != nullptr;
}
bool FbStatement::hasRow() const
{
    return d->rowValid;
}
qint64 FbStatement::rowsAffected() const
{
    return d->affected;
}
int FbStatement::columnCount() const
{
    return int(d->columns.size());
}

const FbColumn &FbStatement::column(int index) const
{
    if (index < 0 || index >= d->columns.size())
        throw FbError(QStringLiteral("Column number %1 out of range").arg(index));
    return d->columns[index];
}

QString FbStatement::columnName(int index) const
{
    return column(index).name;
}

int FbStatement::columnIndex(const QString &name) const
{
    return d->columnIndex.value(name.toUpper(), -1);
}

QVariant FbStatement::value(int index) const
{
    if (index < 0 || index >= d->columns.size())
        throw FbError(QStringLiteral("Column number %1 out of range").arg(index));
    if (!d->rowCache.isEmpty())
        return d->rowCache[index];
    if (!d->rowValid)
        return QVariant();
    return d->readColumn(index);
}

QVariant FbStatement::value(const QString &name) const
{
    const int i = columnIndex(name);
    if (i < 0)
        throw FbError(QStringLiteral("Unknown column %1").arg(name));
    return value(i);
}

bool FbStatement::rawText(int index, const char **data, int *size) const
{
    if (index < 0 || index >= d->columns.size() || !d->rowCache.isEmpty() || !d->rowValid ||
        d->charset() != FbText::Win1251)
        return false;
    const FbColumn &col = d->columns[index];
    if ((col.sqlType != SQL_TEXT && col.sqlType != SQL_VARYING) || col.charSet == 1)
        return false;
    const unsigned char *p = d->outBuffer.data() + d->outOffsets[index];
    if (col.sqlType == SQL_TEXT) {
        *data = reinterpret_cast<const char *>(p);
        *size = col.length;
    } else {
        unsigned short len;
        std::memcpy(&len, p, 2);
        *data = reinterpret_cast<const char *>(p + 2);
        *size = len;
    }
    return true;
}

bool FbStatement::isNull(int index) const
{
    if (index < 0 || index >= d->columns.size())
        throw FbError(QStringLiteral("Column number %1 out of range").arg(index));
    if (!d->rowCache.isEmpty())
        return value::isNull(d->rowCache[index]);
    if (!d->rowValid)
        return true;
    short nullFlag;
    std::memcpy(&nullFlag, d->outBuffer.data() + d->outNullOffsets[index], sizeof nullFlag);
    return nullFlag != 0;
}

void FbStatement::releaseHandles()
{
    d->freeHandles();
}

void FbStatement::forgetConnection()
{
    d->freeHandles();
    d->db = nullptr;
}
