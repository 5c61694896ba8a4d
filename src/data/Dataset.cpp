/*
 * Fetches the whole result of a select statement into memory and lets a caller move through the
 * rows, change one at a time and write it back. open() derives the fields from the statement's
 * columns and fills m_store; display fields live apart in m_calc and are computed by the caller's
 * handler when a row is first read. edit() and beginInsert() put a working copy in m_buffer, which
 * post() sends to the database before copying it into m_store, while cancel() drops it. The cursor
 * methods refuse to move outside Browse, so an edit has to end in post() or cancel() first.
 */
#include "data/Dataset.h"

#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "fbapi/FbStatement.h"
#include "ground/Value.h"

namespace
{

// The scale is zero or negative and counts decimals: a Numeric with scale -2 becomes Money, which
// keeps two decimals, while scale -4 becomes Double so that the further digits are not cut off. A
// type not listed here is held as text.
RowStore::Kind kindOf(const FbColumn &c)
{
    switch (c.type) {
    case FbColumn::Char:
    case FbColumn::VarChar:
    case FbColumn::TextBlob:
        return RowStore::Kind::Text;
    case FbColumn::SmallInt:
    case FbColumn::Integer:
        return RowStore::Kind::Int;
    case FbColumn::BigInt:
        return RowStore::Kind::BigInt;
    case FbColumn::Numeric:
        return c.scale >= -2 ? RowStore::Kind::Money : RowStore::Kind::Double;
    case FbColumn::Float:
    case FbColumn::Double:
        return RowStore::Kind::Double;
    case FbColumn::Date:
        return RowStore::Kind::Date;
    case FbColumn::Time:
        return RowStore::Kind::Time;
    case FbColumn::Timestamp:
        return RowStore::Kind::Timestamp;
    case FbColumn::Boolean:
        return RowStore::Kind::Bool;
    default:
        return RowStore::Kind::Text;
    }
}

// For a Numeric the size is the number of decimals, so scale -2 gives 2; kinds without a
// meaningful size get 0.
int sizeOf(const FbColumn &c)
{
    if (c.type == FbColumn::Char || c.type == FbColumn::VarChar)
        return c.length; // one byte per character in Windows-1251
    if (c.type == FbColumn::Numeric)
        return -c.scale;
    return 0;
}

bool isTextKind(RowStore::Kind k)
{
    return k == RowStore::Kind::Text;
}

} // namespace

const QString RecordDeletedError::Message = QStringLiteral("Запись удалена другим пользователем");

RecordDeletedError::RecordDeletedError() : FbError(Message) {}

Dataset::Dataset(FbConnection *connection, QObject *parent) : QObject(parent), m_connection(connection) {}

Dataset::~Dataset() = default;

// Names are stored in upper case, so "df_" and "DF_" set the same entry. open() looks them up by
// the names the statement reports, and a missing entry yields an invalid QVariant. The values
// outlive close(), which is what lets reopen() run the same query.
void Dataset::setParam(const QString &name, const QVariant &value)
{
    m_params.insert(name.toUpper(), value);
}

QVariant Dataset::param(const QString &name) const
{
    return m_params.value(name.toUpper());
}

// Takes effect at the next open(), where the declarations are added again after the columns of the
// select.
void Dataset::addCalcField(const QString &name, RowStore::Kind kind, int size)
{
    m_calcDecl.push_back(Field{name.toUpper(), kind, size, true});
}

// The data fields must all be added before the display fields: a data field's index is also its
// column in m_store, and a display field's column in m_calc is its index minus m_dataCount. When a
// name comes twice, the later field takes it over in m_fieldIndex, so the earlier one can be
// reached by index only.
void Dataset::addField(const QString &name, RowStore::Kind kind, int size, bool calculated)
{
    const QString upper = name.toUpper();
    m_fieldIndex.insert(upper, int(m_fields.size()));
    m_fields.push_back(Field{upper, kind, size, calculated});
    if (calculated)
        m_calc.addColumn(kind);
    else
        m_store.addColumn(kind);
}

int Dataset::fieldIndex(const QString &name) const
{
    // The program names its fields in upper case: found as given, without a copy per call (the
    // display fields of every listed row ask for a dozen of them).
    const auto it = m_fieldIndex.constFind(name);
    if (it != m_fieldIndex.constEnd())
        return *it;
    return m_fieldIndex.value(name.toUpper(), -1);
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const Field &f : m_fields)
        names << f.name;
    return names;
}

void Dataset::requireConnection() const
{
    // A connection lost during work opens again here when it may (FbConnection::ensureOpen);
    // the reason it cannot is thrown.
    if (!m_connection || !m_connection->ensureOpen())
        throw FbError(QStringLiteral("Нет соединения с базой данных"));
}

void Dataset::open()
{
    requireConnection();
    FbStatement st(*m_connection);
    st.prepare(selectSql_);
    for (const QString &p : st.paramNames())
        st.setParam(p, m_params.value(p));
    st.execute(); // a failure up to here keeps what is shown
    // close() also records the sizes that reserve() uses below, and it discards an edit that was
    // not posted.
    if (isOpen())
        close();

    emit aboutToReset();
    m_fields.clear();
    m_fieldIndex.clear();
    m_store = RowStore();
    m_calc = RowStore();
    m_dataCount = st.columnCount();
    for (int i = 0; i < st.columnCount(); ++i) {
        const FbColumn &c = st.column(i);
        addField(c.name, kindOf(c), sizeOf(c), false);
    }
    // The hidden flag column added further down gets the store index that the first display field
    // has in m_fields. With 5 select columns, field 5 is a display field but store column 5 is the
    // flag, so readers must test `calculated` before they go to m_store.
    for (const Field &f : m_calcDecl)
        addField(f.name, f.kind, f.size, true);
    // Read again, a list holds about what it held before.
    m_store.reserve(m_lastSizes);

    // The display fields are computed when a row is first read, not here: a list of a million
    // rows computes those of the rows it shows, and keeps them apart (m_calc), one row for each
    // row read. A hidden column tells each row's place there.
    m_calcFlag = m_calcDecl.empty() ? -1 : m_store.addColumn(RowStore::Kind::Int);

    // How each column travels from the message buffer into the store, chosen once: texts as the
    // bytes the engine sent, numbers and dates as the integers the store keeps, without a value
    // built in between; anything else through its value.
    enum class Copy { Text, Integer, Value };
    // Columns not picked out by the switch below, such as times and doubles, keep the slower way
    // through a QVariant.
    const int dataCount = st.columnCount();
    std::vector<Copy> copy(size_t(dataCount), Copy::Value);
    std::vector<qint64> factor(size_t(dataCount), 1);
    for (int i = 0; i < dataCount; ++i) {
        const FbColumn &c = st.column(i);
        switch (m_fields[size_t(i)].kind) {
        case RowStore::Kind::Text:
            copy[size_t(i)] = Copy::Text;
            break;
        case RowStore::Kind::Int:
        case RowStore::Kind::BigInt:
            if (c.scale == 0)
                copy[size_t(i)] = Copy::Integer;
            break;
        case RowStore::Kind::Money: // kopecks
            // The raw integer is brought to hundredths: 12 with scale 0 becomes 1200, 125 with
            // scale -1 (12.5) becomes 1250, and scale -2 is taken as it is.
            if (c.scale <= 0 && c.scale >= -2) {
                copy[size_t(i)] = Copy::Integer;
                factor[size_t(i)] = c.scale == 0 ? 100 : c.scale == -1 ? 10 : 1;
            }
            break;
        case RowStore::Kind::Date: // the Julian day
        case RowStore::Kind::Bool:
            copy[size_t(i)] = Copy::Integer;
            break;
        default:
            break;
        }
    }

    try {
        while (st.next()) {
            const int row = m_store.appendRow();
            for (int i = 0; i < dataCount; ++i) {
                if (st.isNull(i))
                    continue; // a new row is NULL already
                // When a raw getter returns false, the cell falls through to st.value(i), so the
                // choice made above is a preference and not a promise.
                const char *bytes = nullptr;
                int size = 0;
                qint64 n = 0;
                if (copy[size_t(i)] == Copy::Text && st.rawText(i, &bytes, &size))
                    m_store.setText1251(row, i, bytes, size);
                else if (copy[size_t(i)] == Copy::Integer && st.rawInteger(i, &n))
                    m_store.setRaw(row, i, n * factor[size_t(i)]);
                else
                    m_store.setValue(row, i, st.value(i));
            }
        }
    } catch (...) {
        // A fetch that failed half-way leaves the dataset closed, not with part of its rows.
        m_store.clear();
        m_calc.clear();
        // m_state needs no reset here: it has been Inactive since close(), or from the start, and
        // becomes Browse only after the last row is in.
        m_cur = -1;
        m_bof = m_eof = true;
        emit closed();
        throw;
    }
    // Set before the signals go out, so that a slot of currentChanged or opened finds a dataset it
    // can read and move in.
    m_state = State::Browse;
    setCursor(m_store.rowCount() > 0 ? 0 : -1);
    emit opened();
}

void Dataset::close()
{
    if (m_state == State::Inactive)
        return;
    emit aboutToReset();
    // The sizes must be taken before the store is cleared. The field list is left alone, so field
    // names can still be looked up after closing.
    m_lastSizes = m_store.sizes();
    m_buffer.clear();
    m_store.clear();
    m_calc.clear();
    m_state = State::Inactive;
    m_cur = -1;
    m_bof = m_eof = true;
    emit closed();
}

// The key is read before open() because the old rows are gone afterwards. If the key is null or no
// longer found, the cursor goes to the same position as before, limited to the last row: from row
// 7 in a list that now has 5 rows it lands on row 4.
void Dataset::reopen()
{
    QVariant key;
    if (isOpen() && m_cur >= 0 && hasField(m_keyField))
        key = valueAt(m_cur, fieldIndex(m_keyField));
    const int oldRow = m_cur;
    open();
    if (!value::isNull(key) && locate(m_keyField, key))
        return;
    if (oldRow >= 0 && !isEmpty())
        moveTo(qMin(oldRow, recordCount() - 1));
}

// Both flags are set as soon as the cursor stands on the first or last row, not after a step past
// it: of 3 rows, row 0 has bof, row 1 neither, row 2 eof. A loop should therefore go by the result
// of next(), as one that stops on eof() would miss the last row. The row is not checked here, and
// currentChanged is emitted even when it is the same row.
void Dataset::setCursor(int row)
{
    m_cur = row;
    m_bof = row <= 0;
    m_eof = row < 0 || row >= m_store.rowCount() - 1;
    emit currentChanged(row);
}

bool Dataset::first()
{
    if (isEmpty() || m_state != State::Browse)
        return false;
    const bool moved = m_cur != 0;
    setCursor(0);
    m_bof = true;
    // True for a dataset with rows even if the cursor was on row 0 already, so a loop that starts
    // with first() also handles a single row.
    return moved || recordCount() > 0;
}

bool Dataset::last()
{
    if (isEmpty() || m_state != State::Browse)
        return false;
    setCursor(recordCount() - 1);
    return true;
}

bool Dataset::next()
{
    if (m_state != State::Browse || m_cur < 0 || m_cur >= recordCount() - 1) {
        m_eof = true;
        return false;
    }
    setCursor(m_cur + 1);
    return true;
}

bool Dataset::prior()
{
    if (m_state != State::Browse || m_cur <= 0) {
        m_bof = true;
        return false;
    }
    setCursor(m_cur - 1);
    return true;
}

// False also means that the cursor was on that row already, not just that the row is out of range.
bool Dataset::moveTo(int row)
{
    if (m_state != State::Browse || row < 0 || row >= recordCount() || row == m_cur)
        return false;
    setCursor(row);
    return true;
}

// The search starts at row 0 wherever the cursor stands, and an unknown field name makes it fail.
// Searching by a display field computes that field's row for each row scanned, which costs time on
// a long list.
bool Dataset::locate(const QStringList &names, const QVariantList &values, bool caseInsensitive, bool partial)
{
    if (m_state != State::Browse || names.size() != values.size())
        return false;
    QVector<int> idx;
    for (const QString &n : names) {
        const int i = fieldIndex(n);
        if (i < 0)
            return false;
        idx << i;
    }
    // A key: compared as the integers the store keeps, without a value per row.
    if (idx.size() == 1 && !value::isNull(values[0]) && !m_fields[size_t(idx[0])].calculated &&
        (m_fields[size_t(idx[0])].kind == RowStore::Kind::Int ||
         m_fields[size_t(idx[0])].kind == RowStore::Kind::BigInt)) {
        bool ok = false;
        const qint64 want = values[0].toLongLong(&ok);
        // A value that does not convert to an integer is left to the general comparison below.
        if (ok) {
            for (int row = 0; row < recordCount(); ++row) {
                if (!m_store.isNull(row, idx[0]) && m_store.raw(row, idx[0]) == want) {
                    setCursor(row);
                    return true;
                }
            }
            return false;
        }
    }
    const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
    for (int row = 0; row < recordCount(); ++row) {
        bool match = true;
        for (int k = 0; k < idx.size() && match; ++k) {
            const QVariant &want = values[k];
            const QVariant have = valueAt(row, idx[k]);
            // A null matches a null and nothing else, so rows with an empty field can be searched
            // for.
            if (value::isNull(want) || value::isNull(have)) {
                match = value::isNull(want) && value::isNull(have);
            } else if (isTextKind(m_fields[size_t(idx[k])].kind)) {
                const QString h = have.toString();
                const QString w = value::toText(want);
                // `partial` and the case option apply to text fields alone; "Ива" then finds
                // "Иванов".
                match = partial ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            } else if (m_fields[size_t(idx[k])].kind == RowStore::Kind::Money) {
                match = have.value<Money>() == value::toMoney(want);
            } else {
                // Values held in different variant types still match when their texts are equal.
                match = have == want || value::toText(have) == value::toText(want);
            }
        }
        if (match) {
            setCursor(row);
            return true;
        }
    }
    return false;
}

// Reading a display field may run the handler even though the method is const. A row or field out
// of range gives an invalid QVariant, which callers rely on when m_cur is -1 or a name was not
// found.
QVariant Dataset::valueAt(int row, int field) const
{
    if (row < 0 || row >= m_store.rowCount() || field < 0 || field >= fieldCount())
        return QVariant();
    if (m_fields[size_t(field)].calculated) {
        ensureCalc(row);
        return calcCell(row, field);
    }
    return m_store.value(row, field);
}

QVariant Dataset::value(int field) const
{
    if (field < 0 || field >= fieldCount())
        return QVariant();
    // While the handler runs, this test must come first: it makes value() read the row being
    // computed and not the cursor's row or the edit buffer. With the cursor on row 3 and a view
    // asking for row 10, the handler sees row 10 without the cursor moving.
    if (m_calcRow >= 0)
        return m_fields[size_t(field)].calculated ? calcCell(m_calcRow, field) : m_store.value(m_calcRow, field);
    if ((m_state == State::Edit || m_state == State::Insert) && field < m_buffer.size())
        return m_buffer[field];
    return valueAt(m_cur, field);
}

QVariant Dataset::value(const QString &name) const
{
    return value(fieldIndex(name));
}

// Ignored outside a running handler and for names that are not display fields.
void Dataset::setCalcValue(const QString &name, const QVariant &v)
{
    const int i = fieldIndex(name);
    if (m_calcRow < 0 || i < 0 || !m_fields[size_t(i)].calculated)
        return;
    m_calc.setValue(calcSlot(m_calcRow), i - m_dataCount, v);
}

// Slots are numbered from 0 in the order the rows were first computed and stored plus one: the
// first gets slot 0, stored as 1, and a stored 0 comes back as -1. Since the number travels with
// its row in m_store, inserting or removing rows does not disturb the others; a removed row's slot
// stays unused until the dataset is closed.
int Dataset::calcSlot(int row) const
{
    if (m_calcFlag < 0 || row < 0 || row >= m_store.rowCount())
        return -1;
    return int(m_store.raw(row, m_calcFlag)) - 1;
}

QVariant Dataset::calcCell(int row, int field) const
{
    const int slot = calcSlot(row);
    return slot < 0 ? QVariant() : m_calc.value(slot, field - m_dataCount);
}

// The test of m_calcRow keeps a handler from starting another computation. If it reads a display
// field of a different row that has none yet, it gets NULL.
void Dataset::ensureCalc(int row) const
{
    if (m_calcFlag < 0 || m_calcRow >= 0 || row < 0 || row >= m_store.rowCount() || calcSlot(row) >= 0)
        return;
    // Computing a row's display fields changes nothing anyone can see but the fields themselves.
    const_cast<Dataset *>(this)->runCalc(row);
}

void Dataset::runCalc(int row)
{
    if (m_calcFlag < 0)
        return;
    // Display fields start from NULL each time, then the handler fills what applies.
    int slot = calcSlot(row);
    // The slot is assigned before the handler runs because setCalcValue() needs it to write to.
    if (slot < 0) {
        slot = m_calc.appendRow();
        m_store.setRaw(row, m_calcFlag, slot + 1);
    } else {
        for (int c = 0; c < m_calc.columnCount(); ++c)
            m_calc.setNull(slot, c);
    }
    if (!calc_)
        return;
    m_calcRow = row;
    try {
        calc_(*this);
    } catch (...) {
        // Without this reset value() would go on answering for this row, and ensureCalc() would
        // compute no further rows.
        m_calcRow = -1;
        throw;
    }
    m_calcRow = -1;
}

void Dataset::edit()
{
    if (m_state == State::Edit || m_state == State::Insert)
        return;
    if (m_state != State::Browse || m_cur < 0)
        throw FbError(QStringLiteral("Нет записи для изменения"));
    // The display values are copied into the buffer too, so during the edit they show the row as
    // it was and follow the typed values after post().
    ensureCalc(m_cur);
    m_buffer.resize(fieldCount());
    for (int i = 0; i < fieldCount(); ++i)
        m_buffer[i] = m_fields[size_t(i)].calculated ? calcCell(m_cur, i) : m_store.value(m_cur, i);
    m_state = State::Edit;
    emit stateChanged();
}

void Dataset::insert()
{
    beginInsert(false);
}

void Dataset::append()
{
    beginInsert(true);
}

void Dataset::beginInsert(bool atEnd)
{
    // If this post() throws, no new row is made and the earlier edit stays open.
    if (m_state == State::Edit || m_state == State::Insert)
        post();
    if (m_state != State::Browse)
        throw FbError(QStringLiteral("Набор данных не открыт"));
    // On an empty dataset m_cur is -1 and the new row becomes row 0. With the cursor on row 4,
    // insert() puts the new row at 4 and the old one moves to 5.
    const int at = atEnd ? m_store.rowCount() : qMax(m_cur, 0);
    emit rowAboutToBeInserted(at);
    if (atEnd)
        m_store.appendRow();
    else
        m_store.insertRow(at);
    m_buffer = QVector<QVariant>(fieldCount());
    m_insertedRow = true;
    m_insertInterrupted = false;
    // The cursor and state are set directly so that slots of rowsInserted already find the new row
    // current and in Insert state.
    m_cur = at;
    m_bof = m_eof = false;
    m_state = State::Insert;
    emit rowsInserted(at);
    emit currentChanged(at);
    emit stateChanged();
}

// The key field is cleared like the others (an integer NMR becomes 0), so a new key has to be set
// after this call.
void Dataset::clearNewRecord()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    for (int i = 0; i < fieldCount(); ++i) {
        const Field &f = m_fields[size_t(i)];
        if (f.calculated)
            continue;
        switch (f.kind) {
        case RowStore::Kind::Text:
            // An empty string that is not null, unlike a plain QString().
            m_buffer[i] = QString(QLatin1String(""));
            break;
        case RowStore::Kind::Int:
            m_buffer[i] = QVariant(qint32(0));
            break;
        case RowStore::Kind::BigInt:
            m_buffer[i] = QVariant(qint64(0));
            break;
        case RowStore::Kind::Money:
            m_buffer[i] = QVariant::fromValue(Money());
            break;
        case RowStore::Kind::Double:
            m_buffer[i] = QVariant(0.0);
            break;
        default:
            m_buffer[i] = QVariant();
            break;
        }
    }
}

void Dataset::setValue(const QString &name, const QVariant &v)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw FbError(QStringLiteral("Поле %1 не найдено").arg(name));
    if (m_calcRow >= 0) {
        setCalcValue(name, v);
        return;
    }
    if (m_state != State::Edit && m_state != State::Insert)
        throw FbError(QStringLiteral("Набор данных не в режиме редактирования"));
    m_buffer[i] = v;
}

// A field takes precedence over a select parameter of the same name. During an edit the typed
// value is used, also for the key, so an update looks for its row by the key as it stands in the
// buffer; in Browse state, as for remove(), the stored row supplies it.
QVariant Dataset::paramValueFor(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        return m_params.value(name.toUpper());
    if ((m_state == State::Edit || m_state == State::Insert) && i < m_buffer.size())
        return m_buffer[i];
    return valueAt(m_cur, i);
}

qint64 Dataset::writeRow(const QString &sql)
{
    requireConnection();
    FbStatement st(*m_connection);
    st.prepare(sql);
    for (const QString &p : st.paramNames())
        st.setParam(p, paramValueFor(p));
    st.execute(); // on the write transaction, committed at once
    return st.rowsAffected();
}

// Looks for the typed key with the refresh statement. Without that statement or a key the answer
// is false, and post() then runs the insert again.
bool Dataset::keyExists()
{
    const int key = fieldIndex(m_keyField);
    if (refreshSql_.isEmpty() || key < 0 || value::isNull(value(key)))
        return false;
    requireConnection();
    FbStatement st(*m_connection);
    st.prepare(refreshSql_);
    for (const QString &p : st.paramNames())
        st.setParam(p, paramValueFor(p));
    st.execute();
    const bool found = st.next();
    st.close();
    return found;
}

void Dataset::post()
{
    if (m_state != State::Edit && m_state != State::Insert)
        return;
    bool inserting = m_state == State::Insert;
    // The connection broke while the last insert ran: it may have reached the database before
    // the answer was lost, and the same key must not be inserted twice.
    if (inserting && m_insertInterrupted && keyExists())
        inserting = false;
    // With an empty statement nothing is sent and the change is kept in memory alone.
    const QString &sql = inserting ? insertSql_ : updateSql_;
    if (!sql.isEmpty()) {
        qint64 changed = 0;
        try {
            changed = writeRow(sql); // throws: the state and the typed values stay
        } catch (const FbError &e) {
            // Once set, the flag survives later failures of another kind: if the first try loses
            // the connection and the second meets an ordinary database error, the third must still
            // check for the key.
            m_insertInterrupted = m_state == State::Insert && (m_insertInterrupted || e.isConnectionLost());
            throw;
        }
        // Thrown before m_store is touched, so the edit remains open with its values.
        if (!inserting && changed == 0)
            throw RecordDeletedError();
    }
    m_insertInterrupted = false;
    for (int i = 0; i < fieldCount(); ++i) {
        if (!m_fields[size_t(i)].calculated)
            m_store.setValue(m_cur, i, m_buffer[i]);
    }
    m_buffer.clear();
    m_insertedRow = false;
    // The state changes before the re-read: if that throws, the row is already written and another
    // post() must not send it again.
    m_state = State::Browse;
    // Columns the database fills itself (defaults, triggers) come back with the re-read.
    if (!refreshSql_.isEmpty() && !value::isNull(valueAt(m_cur, fieldIndex(m_keyField))))
        refreshRow(m_cur);
    else
        runCalc(m_cur);
    emit stateChanged();
    emit rowChanged(m_cur);
}

void Dataset::cancel()
{
    m_insertInterrupted = false;
    if (m_state == State::Insert && m_insertedRow) {
        const int row = m_cur;
        emit rowAboutToBeRemoved(row);
        m_store.removeRow(row);
        m_insertedRow = false;
        m_buffer.clear();
        m_state = State::Browse;
        emit rowRemoved(row);
        // The cursor goes to the row that moved into the removed one's place, or to the last row:
        // cancelling an append at row 5 leaves it on row 4.
        setCursor(isEmpty() ? -1 : qMin(row, recordCount() - 1));
        emit stateChanged();
        return;
    }
    // The store was not changed during the edit, so dropping the buffer is enough; rowChanged
    // makes views show the stored values again.
    if (m_state == State::Edit) {
        m_buffer.clear();
        m_state = State::Browse;
        emit stateChanged();
        emit rowChanged(m_cur);
    }
}

void Dataset::remove()
{
    if (m_state == State::Insert) {
        cancel();
        return;
    }
    // A row in Edit state is left alone; the edit has to be posted or cancelled first.
    if (m_state != State::Browse || m_cur < 0)
        return;
    // The database goes first, so a failing delete throws with the list unchanged. The count of
    // deleted rows is not looked at: a row already gone from the database leaves the list as well.
    if (!m_deleteSql.isEmpty())
        writeRow(m_deleteSql);
    const int row = m_cur;
    emit rowAboutToBeRemoved(row);
    // Until setCursor() runs, m_cur may point just past the last row; a slot of rowRemoved that
    // reads the current row then gets NULL.
    m_store.removeRow(row);
    emit rowRemoved(row);
    setCursor(isEmpty() ? -1 : qMin(row, recordCount() - 1));
}

bool Dataset::refresh()
{
    // False is also returned during an edit or without a current row, when nothing was read or
    // removed.
    if (m_state != State::Browse || m_cur < 0)
        return false;
    if (refreshRow(m_cur)) {
        emit rowChanged(m_cur);
        return true;
    }
    // Deleted by someone else meanwhile: it leaves the list.
    const int row = m_cur;
    emit rowAboutToBeRemoved(row);
    m_store.removeRow(row);
    emit rowRemoved(row);
    setCursor(isEmpty() ? -1 : qMin(row, recordCount() - 1));
    return false;
}

// Parameters come from the stored row, not from the edit buffer. Without a refresh statement the
// row counts as found and just has its display fields computed again.
bool Dataset::refreshRow(int row)
{
    if (refreshSql_.isEmpty()) {
        runCalc(row);
        return true;
    }
    requireConnection();
    FbStatement st(*m_connection);
    st.prepare(refreshSql_);
    for (const QString &p : st.paramNames()) {
        const int i = fieldIndex(p);
        st.setParam(p, i >= 0 ? valueAt(row, i) : m_params.value(p));
    }
    st.execute();
    const bool found = st.next();
    if (found) {
        for (int c = 0; c < st.columnCount(); ++c) {
            // Columns are matched by name, so the refresh statement may return them in another
            // order or return fewer; fields it leaves out keep their values.
            const int i = fieldIndex(st.columnName(c));
            if (i >= 0 && !m_fields[size_t(i)].calculated)
                m_store.setValue(row, i, st.value(c));
        }
        st.close();
    }
    // Runs after the copying so that the handler works with the new values.
    runCalc(row);
    return found;
}
