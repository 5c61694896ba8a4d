/*
 * Runs one SQL statement through the Firebird client interface and hands out its rows. Preparing
 * describes parameters and columns; executing packs the parameter values into a message and then
 * either opens a cursor or runs the statement and keeps its output row. Fetching fills a row
 * buffer from which columns are decoded on request. A SELECT holds its transaction until the
 * cursor closes, while other statements end an automatic transaction before execute() returns. The
 * text and parameter values outlive the engine handles, so a statement whose handles were released
 * is prepared again by the next execute().
 */
#include "FbStatement.h"

#include "FbConnection.h"
#include "FbInternal.h"
#include "FbMessage.h"
#include "FbParamParser.h"
#include "FbText.h"
#include "FbTransaction.h"

#include "ground/Value.h"

#include <QHash>

#include <cstring>
#include <vector>

using namespace fbinternal;

// State shared by the public methods. The handles, layouts and row state are dropped by
// freeHandles(), whereas `sql`, `mode` and the parameter lists stay for a later doPrepare().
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
    QList<FbMessage::FieldType> wireFields;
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

    // Returns to the unprepared state without ending the transaction: `runTr` is only forgotten,
    // so callers that want it ended call close() first. A successful close() or free() also gives
    // up the interface, which is why release() is called only after a failure; calling both would
    // release it twice.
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

    // Gives a usable connection or throws. Opening again may happen here, so execute() calls this
    // before it looks at `prepared`.
    FbConnection &connection() const
    {
        if (!db)
            throw FbError(QStringLiteral("The statement's connection no longer exists"));
        if (!db->isOpen() && !db->ensureOpen()) // a lost connection opens again here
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
    // In the other mode the text goes to the engine unchanged and its parameters are numbered
    // below from the engine's own count.
    const FbParamLayout layout = mode == NamedParams ? parseNamedParams(sql) : FbParamLayout{sql, {}, {}};
    const QByteArray bytes = FbText::encode(layout.sql, charset());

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
        QList<QVariant> values;
        QHash<QString, int> index;
        for (const QString &name : layout.names) {
            index.insert(name, int(values.size()));
            // A name not known before looks up index -1, for which QList::value() gives an invalid
            // QVariant, so it starts as NULL. prepare() empties the old values first; they carry
            // over only when execute() prepares the same text again.
            values << paramValues.value(paramIndex.value(name, -1));
        }
        paramNames = layout.names;
        paramValues = values;
        paramIndex = index;
        markerParam = layout.markerParam;
    } else {
        paramNames.clear();
        paramIndex.clear();
        markerParam.clear();
        // Resizing keeps the values already set by position and adds NULLs for new places.
        paramValues.resize(inCount);
        for (unsigned i = 0; i < inCount; ++i) {
            paramNames << QString::number(i + 1);
            paramIndex.insert(paramNames.last(), int(i));
            markerParam << int(i);
        }
    }
    // A plain '?' in a text with named parameters ends up here: `A = :A and B = ?` gives one known
    // marker where the engine counts two. Past this check, `markerParam` has an entry for every
    // field of the input message.
    if (unsigned(markerParam.size()) != inCount)
        throw FbError(QStringLiteral("Parameter markers do not match the statement (%1 of %2)")
                          .arg(markerParam.size())
                          .arg(inCount));
    describeOutput();
    prepared = true;
}

// Rebuilds the column list, the offsets into a row and the row buffer from `outMeta`. The three
// lists share the column's index, so they must be filled together.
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
        col.type = FbMessage::columnType(unsigned(col.sqlType), col.subType, col.scale);
        outOffsets[i] = outMeta->getOffset(st.get(), i);
        outNullOffsets[i] = outMeta->getNullOffset(st.get(), i);
        st.check();
        // With two columns of the same name, the first keeps the name; the second can be reached
        // only by its index.
        if (!columnIndex.contains(col.name.toUpper()))
            columnIndex.insert(col.name.toUpper(), int(i));
        columns << col;
    }
    outBuffer.assign(outMeta->getMessageLength(st.get()), 0);
    st.check();
}

// Fills `inBuffer` with the current parameter values in three steps: choose the wire form of each
// marker's value, rebuild the message layout if those forms changed, then write the NULL flags and
// data. A name used twice is written twice, once per marker. BLOB parameters are created in `tra`,
// which must be the transaction the statement then runs in.
void FbStatement::Private::buildInput(Firebird::ITransaction *tra)
{
    Status st;
    const int count = int(markerParam.size());
    const FbText::Charset cs = charset();
    QList<FbMessage::WireValue> wire(count);
    QList<FbMessage::FieldType> fields(count);
    for (int i = 0; i < count; ++i) {
        FbMessage::FieldType native;
        native.type = inMeta->getType(st.get(), unsigned(i));
        native.subType = inMeta->getSubType(st.get(), unsigned(i));
        native.length = inMeta->getLength(st.get(), unsigned(i));
        native.scale = inMeta->getScale(st.get(), unsigned(i));
        native.charSet = inMeta->getCharSet(st.get(), unsigned(i));
        wire[i] = FbMessage::wireValue(paramValues[markerParam[i]], native, cs);
        fields[i] = wire[i].type;
    }
    st.check();

    // The layout depends on the values, not just on the statement, so it is compared on each run.
    // When types, lengths, scales and character sets match the last run, metadata, offsets and
    // buffer are reused.
    if (!wireMeta || fields != wireFields) {
        Firebird::IMetadataBuilder *b = inMeta->getBuilder(st.get());
        st.check();
        for (int i = 0; i < count; ++i) {
            const FbMessage::FieldType &w = fields[i];
            b->setType(st.get(), unsigned(i), w.type);
            b->setSubType(st.get(), unsigned(i), w.subType);
            b->setLength(st.get(), unsigned(i), w.length);
            b->setScale(st.get(), unsigned(i), w.scale);
            b->setCharSet(st.get(), unsigned(i), w.charSet);
        }
        // The builder is released before the status is checked, since check() may throw and would
        // leave it behind.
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
        const FbMessage::WireValue &w = wire[i];
        unsigned char *p = buf + wireOffsets[i];
        // The engine's NULL indicator is a short, -1 for NULL and 0 for a value. For NULL the data
        // bytes are left untouched.
        const short isNull = w.isNull ? -1 : 0;
        std::memcpy(buf + wireNullOffsets[i], &isNull, sizeof isNull);
        if (w.isNull)
            continue;
        if (!FbMessage::isBlob(w.type)) {
            FbMessage::encode(p, w, paramValues[markerParam[i]]);
            continue;
        }
        ISC_QUAD id{};
        Firebird::IBlob *blob = connection().handle()->createBlob(st.get(), tra, &id, 0, nullptr);
        st.check();
        const QByteArray &data = w.bytes;
        // Data goes out in pieces of at most 32768 bytes: 70000 bytes make segments of 32768,
        // 32768 and 4464. Empty data writes no segment and gives an empty BLOB, not NULL.
        for (qsizetype pos = 0; pos < data.size() && !st.failed(); pos += 32768) {
            const unsigned chunk = unsigned(qMin<qsizetype>(32768, data.size() - pos));
            blob->putSegment(st.get(), chunk, data.constData() + pos);
        }
        if (st.failed()) {
            // The error is copied first and cancel() gets its own status, so the caller sees why
            // the write failed, not how the cleanup went.
            FbError err = errorFromStatus(st.get());
            Status st2;
            blob->cancel(st2.get());
            throw err;
        }
        blob->close(st.get());
        st.check();
        // The message carries only the BLOB's id; the content has already been sent.
        std::memcpy(p, &id, sizeof id);
    }
}

// Reads a whole BLOB in the transaction of the current run. With `text` set the decoded string is
// returned and `binary` is not used; otherwise the bytes go to `binary`, which must not be null,
// and the returned string is empty.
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
        // RESULT_SEGMENT means the segment is longer than the chunk and its rest comes with the
        // next call, so those bytes count too. The end of the data and an error both leave the
        // loop and are told apart by the status below.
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

// Decodes column `i` from the row buffer without checking the index or whether a row is there;
// callers do both. NULL gives an invalid QVariant.
QVariant FbStatement::Private::readColumn(int i) const
{
    const unsigned char *buf = outBuffer.data();
    short nullFlag;
    std::memcpy(&nullFlag, buf + outNullOffsets[i], sizeof nullFlag);
    if (nullFlag)
        return QVariant();
    const FbColumn &col = columns[i];
    const unsigned char *p = buf + outOffsets[i];
    if (col.sqlType != SQL_BLOB)
        return FbMessage::decode(p, col, charset());
    ISC_QUAD id;
    std::memcpy(&id, p, sizeof id);
    // Only BLOBs of subtype 1 are decoded as text; the others come back as a QByteArray.
    if (col.subType == 1)
        return readBlobText(id, true, nullptr);
    QByteArray data;
    readBlobText(id, false, &data);
    return data;
}

// Ends the run's transaction if it is an automatic one that is still active; a manual one is left
// to its owner. `runTr` is cleared first, so a second call does nothing.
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
    // close() may commit and so may throw, which must not leave a destructor. The handles are
    // freed afterwards in either case.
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
    // close() comes before freeHandles() because it ends the transaction of an open cursor, which
    // freeHandles() would merely forget.
    CallScope call(d->db);
    close();
    d->freeHandles();
    d->sql = sql;
    d->mode = mode;
    // Emptied so that doPrepare() does not carry values of the old text over to equal names in the
    // new one.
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

// Before the first successful prepare the type is 0, which falls through to Other.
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

// Only the pointer is kept, so the transaction must outlive its use here. To prepare against
// objects a manual transaction has not committed yet, set it before prepare().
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

// The parameter list comes from preparing, so before that every name is unknown and throws.
void FbStatement::setParam(const QString &name, const QVariant &value)
{
    const int i = d->paramIndex.value(name.toUpper(), -1);
    if (i < 0)
        throw FbError(QStringLiteral("Unknown parameter %1").arg(name));
    d->paramValues[i] = value;
}

// Counts from 0, unlike the names in NoParams mode: index 0 is the parameter named "1".
void FbStatement::setParam(int index, const QVariant &value)
{
    if (index < 0 || index >= d->paramValues.size())
        throw FbError(QStringLiteral("Parameter number %1 out of range").arg(index));
    d->paramValues[index] = value;
}

// An unknown key throws part way, leaving the values of the keys before it, in map order, already
// set.
void FbStatement::setParams(const QVariantMap &values)
{
    for (auto it = values.begin(); it != values.end(); ++it)
        setParam(it.key(), it.value());
}

// An unknown name gives an invalid QVariant, the same as a parameter that is NULL.
QVariant FbStatement::param(const QString &name) const
{
    return d->paramValues.value(d->paramIndex.value(name.toUpper(), -1));
}

void FbStatement::clearParams()
{
    for (QVariant &v : d->paramValues)
        v = QVariant();
}

// Closes the previous cursor, prepares again if the handles were released, then runs with the
// current values. A SELECT leaves a cursor for next(); anything else is finished here, including
// the commit of an automatic transaction. An executable procedure's outputs can be read straight
// away, without calling next().
void FbStatement::execute()
{
    CallScope call(d->db);
    close();
    FbConnection &c = d->connection();
    if (!d->prepared)
        d->doPrepare(); // after a reconnect

    const bool select = kind() == Select;
    FbTransaction *tr = d->explicitTr ? d->explicitTr : select ? &c.readTransaction() : &c.writeTransaction();
    Firebird::ITransaction *tra = tr->handle();
    // Set before any work in the transaction, so that the handler below can roll an automatic one
    // back and readColumn() can read output BLOBs.
    d->runTr = tr;
    d->affected = 0;
    try {
        d->buildInput(tra);
        Status st;
        if (select) {
            d->cursor = d->stmt->openCursor(st.get(), tra, d->wireMeta, d->inBuffer.data(), d->outMeta, 0);
            st.check();
            // The transaction stays open behind the cursor; close() ends it, directly or through
            // the last next().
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
        // An error from the rollback is dropped, so the caller gets the one that stopped the run.
        try {
            d->endRun(false);
        } catch (...) {
        }
        throw;
    }
}

// Moves to the next row. For a procedure with outputs the first call returns true for the row
// execute() stored, and the second finds no cursor, drops that row and returns false.
bool FbStatement::next()
{
    CallScope call(d->db);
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
    // Each fetch overwrites the same buffer, so data of the previous row is gone after this call.
    const int r = d->cursor->fetchNext(st.get(), d->outBuffer.data());
    if (r == Firebird::IStatus::RESULT_OK) {
        d->rowValid = true;
        return true;
    }
    d->rowValid = false;
    if (st.failed()) {
        // Copied before close(), whose own error is swallowed, so the fetch error is the one
        // thrown.
        FbError err = errorFromStatus(st.get());
        try {
            close();
        } catch (...) {
        }
        throw err;
    }
    // The end of the rows closes the cursor at once, which also commits an automatic transaction
    // without waiting for the caller.
    close();
    return false;
}

// Ends an open cursor and its run; calling it again is harmless. Without a cursor it only
// withdraws the pending procedure row from next(), while the cached outputs stay readable through
// value().
void FbStatement::close()
{
    CallScope call(d->db);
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
// Stays 0 for a SELECT, because execute() returns before the count is read.
qint64 FbStatement::rowsAffected() const
{
    return d->affected;
}
int FbStatement::columnCount() const
{
    return int(d->columns.size());
}

// The reference points into the column list, which the next prepare rebuilds.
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

// Cached procedure outputs come first, because their transaction may already be over. Otherwise
// the column is decoded anew on each call, and a BLOB is read from the database each time. With no
// current row the result is an invalid QVariant.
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

// Gives the column's bytes in place, without copying or decoding. The pointer leads into the row
// buffer and holds only until the next fetch or prepare. The NULL flag is not looked at, so ask
// isNull() first. False means the caller has to use value(), as with cached rows or a connection
// charset other than Win1251.
bool FbStatement::rawText(int index, const char **data, int *size) const
{
    if (index < 0 || index >= d->columns.size() || !d->rowCache.isEmpty() || !d->rowValid ||
        d->charset() != FbText::Win1251)
        return false;
    const FbColumn &col = d->columns[index];
    if ((col.sqlType != SQL_TEXT && col.sqlType != SQL_VARYING) || col.charSet == 1)
        return false;
    const unsigned char *p = d->outBuffer.data() + d->outOffsets[index];
    // A CHAR column gives its full length, padding included. A VARCHAR starts with a two-byte
    // length: 3 followed by `abc` gives size 3 and a pointer to the `a`.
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

// Here too the NULL flag is left to the caller. Scaled numbers come unscaled: 12.34 in a column of
// scale -2 gives 1234.
bool FbStatement::rawInteger(int index, qint64 *out) const
{
    if (index < 0 || index >= d->columns.size() || !d->rowCache.isEmpty() || !d->rowValid)
        return false;
    return FbMessage::decodeInteger(d->outBuffer.data() + d->outOffsets[index], d->columns[index], out);
}

// With no current row each valid index counts as NULL, matching the invalid QVariant from value().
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

// Parameter values and text survive, so the next execute() prepares the statement again. An open
// cursor is closed without ending its transaction.
void FbStatement::releaseHandles()
{
    d->freeHandles();
}

// The handles go first, then the pointer. Afterwards connection() throws, and the destructor skips
// unregistering.
void FbStatement::forgetConnection()
{
    d->freeHandles();
    d->db = nullptr;
}
