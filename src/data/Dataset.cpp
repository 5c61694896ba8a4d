#include "data/Dataset.h"

#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "fbapi/FbStatement.h"
#include "ground/Value.h"

namespace
{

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

Dataset::Dataset(FbConnection *connection, QObject *parent) : QObject(parent), connection_(connection) {}

Dataset::~Dataset() = default;

void Dataset::setParam(const QString &name, const QVariant &value)
{
    params_.insert(name.toUpper(), value);
}

QVariant Dataset::param(const QString &name) const
{
    return params_.value(name.toUpper());
}

void Dataset::addCalcField(const QString &name, RowStore::Kind kind, int size)
{
    calcDecl_.push_back(Field{name.toUpper(), kind, size, true});
}

void Dataset::addField(const QString &name, RowStore::Kind kind, int size, bool calculated)
{
    const QString upper = name.toUpper();
    fieldIndex_.insert(upper, int(fields_.size()));
    fields_.push_back(Field{upper, kind, size, calculated});
    store_.addColumn(kind);
}

int Dataset::fieldIndex(const QString &name) const
{
    return fieldIndex_.value(name.toUpper(), -1);
}

QStringList Dataset::fieldNames() const
{
    QStringList names;
    for (const Field &f : fields_)
        names << f.name;
    return names;
}

void Dataset::requireConnection() const
{
    // A connection lost during work opens again here when it may (FbConnection::ensureOpen);
    // the reason it cannot is thrown.
    if (!connection_ || !connection_->ensureOpen())
        throw FbError(QStringLiteral("Нет соединения с базой данных"));
}

void Dataset::open()
{
    requireConnection();
    FbStatement st(*connection_);
    st.prepare(selectSql_);
    for (const QString &p : st.paramNames())
        st.setParam(p, params_.value(p));
    st.execute(); // a failure up to here keeps what is shown
    if (isOpen())
        close();

    emit aboutToReset();
    fields_.clear();
    fieldIndex_.clear();
    store_ = RowStore();
    for (int i = 0; i < st.columnCount(); ++i) {
        const FbColumn &c = st.column(i);
        addField(c.name, kindOf(c), sizeOf(c), false);
    }
    for (const Field &f : calcDecl_)
        addField(f.name, f.kind, f.size, true);
    // Read again, a list holds about what it held before.
    store_.reserve(lastSizes_);

    // The display fields are computed when a row is first read, not here: a list of 100 000
    // rows computes those of the rows it shows. A hidden column remembers which rows have them.
    calcFlag_ = calcDecl_.empty() ? -1 : store_.addColumn(RowStore::Kind::Int);

    // How each column travels from the message buffer into the store, chosen once: texts as the
    // bytes the engine sent, numbers and dates as the integers the store keeps, without a value
    // built in between; anything else through its value.
    enum class Copy { Text, Integer, Value };
    const int dataCount = st.columnCount();
    std::vector<Copy> copy(size_t(dataCount), Copy::Value);
    std::vector<qint64> factor(size_t(dataCount), 1);
    for (int i = 0; i < dataCount; ++i) {
        const FbColumn &c = st.column(i);
        switch (fields_[size_t(i)].kind) {
        case RowStore::Kind::Text:
            copy[size_t(i)] = Copy::Text;
            break;
        case RowStore::Kind::Int:
        case RowStore::Kind::BigInt:
            if (c.scale == 0)
                copy[size_t(i)] = Copy::Integer;
            break;
        case RowStore::Kind::Money: // kopecks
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
            const int row = store_.appendRow();
            for (int i = 0; i < dataCount; ++i) {
                if (st.isNull(i))
                    continue; // a new row is NULL already
                const char *bytes = nullptr;
                int size = 0;
                qint64 n = 0;
                if (copy[size_t(i)] == Copy::Text && st.rawText(i, &bytes, &size))
                    store_.setText1251(row, i, bytes, size);
                else if (copy[size_t(i)] == Copy::Integer && st.rawInteger(i, &n))
                    store_.setRaw(row, i, n * factor[size_t(i)]);
                else
                    store_.setValue(row, i, st.value(i));
            }
        }
    } catch (...) {
        // A fetch that failed half-way leaves the dataset closed, not with part of its rows.
        store_.clear();
        cur_ = -1;
        bof_ = eof_ = true;
        emit closed();
        throw;
    }
    state_ = State::Browse;
    setCursor(store_.rowCount() > 0 ? 0 : -1);
    emit opened();
}

void Dataset::close()
{
    if (state_ == State::Inactive)
        return;
    emit aboutToReset();
    lastSizes_ = store_.sizes();
    buffer_.clear();
    store_.clear();
    state_ = State::Inactive;
    cur_ = -1;
    bof_ = eof_ = true;
    emit closed();
}

void Dataset::reopen()
{
    QVariant key;
    if (isOpen() && cur_ >= 0 && hasField(keyField_))
        key = valueAt(cur_, fieldIndex(keyField_));
    const int oldRow = cur_;
    open();
    if (!value::isNull(key) && locate(keyField_, key))
        return;
    if (oldRow >= 0 && !isEmpty())
        moveTo(qMin(oldRow, recordCount() - 1));
}

void Dataset::setCursor(int row)
{
    cur_ = row;
    bof_ = row <= 0;
    eof_ = row < 0 || row >= store_.rowCount() - 1;
    emit currentChanged(row);
}

bool Dataset::first()
{
    if (isEmpty() || state_ != State::Browse)
        return false;
    const bool moved = cur_ != 0;
    setCursor(0);
    bof_ = true;
    return moved || recordCount() > 0;
}

bool Dataset::last()
{
    if (isEmpty() || state_ != State::Browse)
        return false;
    setCursor(recordCount() - 1);
    return true;
}

bool Dataset::next()
{
    if (state_ != State::Browse || cur_ < 0 || cur_ >= recordCount() - 1) {
        eof_ = true;
        return false;
    }
    setCursor(cur_ + 1);
    return true;
}

bool Dataset::prior()
{
    if (state_ != State::Browse || cur_ <= 0) {
        bof_ = true;
        return false;
    }
    setCursor(cur_ - 1);
    return true;
}

bool Dataset::moveTo(int row)
{
    if (state_ != State::Browse || row < 0 || row >= recordCount() || row == cur_)
        return false;
    setCursor(row);
    return true;
}

bool Dataset::locate(const QStringList &names, const QVariantList &values, bool caseInsensitive, bool partial)
{
    if (state_ != State::Browse || names.size() != values.size())
        return false;
    QVector<int> idx;
    for (const QString &n : names) {
        const int i = fieldIndex(n);
        if (i < 0)
            return false;
        idx << i;
    }
    // A key: compared as the integers the store keeps, without a value per row.
    if (idx.size() == 1 && !value::isNull(values[0]) && !fields_[size_t(idx[0])].calculated &&
        (fields_[size_t(idx[0])].kind == RowStore::Kind::Int ||
         fields_[size_t(idx[0])].kind == RowStore::Kind::BigInt)) {
        bool ok = false;
        const qint64 want = values[0].toLongLong(&ok);
        if (ok) {
            for (int row = 0; row < recordCount(); ++row) {
                if (!store_.isNull(row, idx[0]) && store_.raw(row, idx[0]) == want) {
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
            if (value::isNull(want) || value::isNull(have)) {
                match = value::isNull(want) && value::isNull(have);
            } else if (isTextKind(fields_[size_t(idx[k])].kind)) {
                const QString h = have.toString();
                const QString w = value::toText(want);
                match = partial ? h.startsWith(w, cs) : h.compare(w, cs) == 0;
            } else if (fields_[size_t(idx[k])].kind == RowStore::Kind::Money) {
                match = have.value<Money>() == value::toMoney(want);
            } else {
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

QVariant Dataset::valueAt(int row, int field) const
{
    if (row < 0 || row >= store_.rowCount() || field < 0 || field >= fieldCount())
        return QVariant();
    if (fields_[size_t(field)].calculated)
        ensureCalc(row);
    return store_.value(row, field);
}

QVariant Dataset::value(int field) const
{
    if (field < 0 || field >= fieldCount())
        return QVariant();
    if (calcRow_ >= 0)
        return store_.value(calcRow_, field);
    if ((state_ == State::Edit || state_ == State::Insert) && field < buffer_.size())
        return buffer_[field];
    return valueAt(cur_, field);
}

QVariant Dataset::value(const QString &name) const
{
    return value(fieldIndex(name));
}

void Dataset::setCalcValue(const QString &name, const QVariant &v)
{
    const int i = fieldIndex(name);
    if (calcRow_ < 0 || i < 0 || !fields_[size_t(i)].calculated)
        return;
    store_.setValue(calcRow_, i, v);
}

void Dataset::ensureCalc(int row) const
{
    if (calcFlag_ < 0 || calcRow_ >= 0 || row < 0 || row >= store_.rowCount() || store_.raw(row, calcFlag_) == 1)
        return;
    // Computing a row's display fields changes nothing anyone can see but the fields themselves.
    const_cast<Dataset *>(this)->runCalc(row);
}

void Dataset::runCalc(int row)
{
    // Display fields start from NULL each time, then the handler fills what applies.
    for (int i = 0; i < fieldCount(); ++i) {
        if (fields_[size_t(i)].calculated)
            store_.setNull(row, i);
    }
    if (!calc_) {
        if (calcFlag_ >= 0)
            store_.setRaw(row, calcFlag_, 1);
        return;
    }
    calcRow_ = row;
    try {
        calc_(*this);
    } catch (...) {
        calcRow_ = -1;
        throw;
    }
    calcRow_ = -1;
    if (calcFlag_ >= 0)
        store_.setRaw(row, calcFlag_, 1);
}

void Dataset::edit()
{
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (state_ != State::Browse || cur_ < 0)
        throw FbError(QStringLiteral("Нет записи для изменения"));
    ensureCalc(cur_);
    buffer_.resize(fieldCount());
    for (int i = 0; i < fieldCount(); ++i)
        buffer_[i] = store_.value(cur_, i);
    state_ = State::Edit;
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
    if (state_ == State::Edit || state_ == State::Insert)
        post();
    if (state_ != State::Browse)
        throw FbError(QStringLiteral("Набор данных не открыт"));
    const int at = atEnd ? store_.rowCount() : qMax(cur_, 0);
    emit rowAboutToBeInserted(at);
    if (atEnd)
        store_.appendRow();
    else
        store_.insertRow(at);
    buffer_ = QVector<QVariant>(fieldCount());
    insertedRow_ = true;
    insertInterrupted_ = false;
    cur_ = at;
    bof_ = eof_ = false;
    state_ = State::Insert;
    emit rowsInserted(at);
    emit currentChanged(at);
    emit stateChanged();
}

void Dataset::clearNewRecord()
{
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    for (int i = 0; i < fieldCount(); ++i) {
        const Field &f = fields_[size_t(i)];
        if (f.calculated)
            continue;
        switch (f.kind) {
        case RowStore::Kind::Text:
            buffer_[i] = QString(QLatin1String(""));
            break;
        case RowStore::Kind::Int:
            buffer_[i] = QVariant(qint32(0));
            break;
        case RowStore::Kind::BigInt:
            buffer_[i] = QVariant(qint64(0));
            break;
        case RowStore::Kind::Money:
            buffer_[i] = QVariant::fromValue(Money());
            break;
        case RowStore::Kind::Double:
            buffer_[i] = QVariant(0.0);
            break;
        default:
            buffer_[i] = QVariant();
            break;
        }
    }
}

void Dataset::setValue(const QString &name, const QVariant &v)
{
    const int i = fieldIndex(name);
    if (i < 0)
        throw FbError(QStringLiteral("Поле %1 не найдено").arg(name));
    if (calcRow_ >= 0) {
        setCalcValue(name, v);
        return;
    }
    if (state_ != State::Edit && state_ != State::Insert)
        throw FbError(QStringLiteral("Набор данных не в режиме редактирования"));
    buffer_[i] = v;
}

QVariant Dataset::paramValueFor(const QString &name) const
{
    const int i = fieldIndex(name);
    if (i < 0)
        return params_.value(name.toUpper());
    if ((state_ == State::Edit || state_ == State::Insert) && i < buffer_.size())
        return buffer_[i];
    return valueAt(cur_, i);
}

qint64 Dataset::writeRow(const QString &sql)
{
    requireConnection();
    FbStatement st(*connection_);
    st.prepare(sql);
    for (const QString &p : st.paramNames())
        st.setParam(p, paramValueFor(p));
    st.execute(); // on the write transaction, committed at once
    return st.rowsAffected();
}

bool Dataset::keyExists()
{
    const int key = fieldIndex(keyField_);
    if (refreshSql_.isEmpty() || key < 0 || value::isNull(value(key)))
        return false;
    requireConnection();
    FbStatement st(*connection_);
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
    if (state_ != State::Edit && state_ != State::Insert)
        return;
    bool inserting = state_ == State::Insert;
    // The connection broke while the last insert ran: it may have reached the database before
    // the answer was lost, and the same key must not be inserted twice.
    if (inserting && insertInterrupted_ && keyExists())
        inserting = false;
    const QString &sql = inserting ? insertSql_ : updateSql_;
    if (!sql.isEmpty()) {
        qint64 changed = 0;
        try {
            changed = writeRow(sql); // throws: the state and the typed values stay
        } catch (const FbError &e) {
            insertInterrupted_ = state_ == State::Insert && (insertInterrupted_ || e.isConnectionLost());
            throw;
        }
        if (!inserting && changed == 0)
            throw RecordDeletedError();
    }
    insertInterrupted_ = false;
    for (int i = 0; i < fieldCount(); ++i) {
        if (!fields_[size_t(i)].calculated)
            store_.setValue(cur_, i, buffer_[i]);
    }
    buffer_.clear();
    insertedRow_ = false;
    state_ = State::Browse;
    // Columns the database fills itself (defaults, triggers) come back with the re-read.
    if (!refreshSql_.isEmpty() && !value::isNull(valueAt(cur_, fieldIndex(keyField_))))
        refreshRow(cur_);
    else
        runCalc(cur_);
    emit stateChanged();
    emit rowChanged(cur_);
}

void Dataset::cancel()
{
    insertInterrupted_ = false;
    if (state_ == State::Insert && insertedRow_) {
        const int row = cur_;
        emit rowAboutToBeRemoved(row);
        store_.removeRow(row);
        insertedRow_ = false;
        buffer_.clear();
        state_ = State::Browse;
        emit rowRemoved(row);
        setCursor(isEmpty() ? -1 : qMin(row, recordCount() - 1));
        emit stateChanged();
        return;
    }
    if (state_ == State::Edit) {
        buffer_.clear();
        state_ = State::Browse;
        emit stateChanged();
        emit rowChanged(cur_);
    }
}

void Dataset::remove()
{
    if (state_ == State::Insert) {
        cancel();
        return;
    }
    if (state_ != State::Browse || cur_ < 0)
        return;
    if (!deleteSql_.isEmpty())
        writeRow(deleteSql_);
    const int row = cur_;
    emit rowAboutToBeRemoved(row);
    store_.removeRow(row);
    emit rowRemoved(row);
    setCursor(isEmpty() ? -1 : qMin(row, recordCount() - 1));
}

bool Dataset::refresh()
{
    if (state_ != State::Browse || cur_ < 0)
        return false;
    if (refreshRow(cur_)) {
        emit rowChanged(cur_);
        return true;
    }
    // Deleted by someone else meanwhile: it leaves the list.
    const int row = cur_;
    emit rowAboutToBeRemoved(row);
    store_.removeRow(row);
    emit rowRemoved(row);
    setCursor(isEmpty() ? -1 : qMin(row, recordCount() - 1));
    return false;
}

bool Dataset::refreshRow(int row)
{
    if (refreshSql_.isEmpty()) {
        runCalc(row);
        return true;
    }
    requireConnection();
    FbStatement st(*connection_);
    st.prepare(refreshSql_);
    for (const QString &p : st.paramNames()) {
        const int i = fieldIndex(p);
        st.setParam(p, i >= 0 ? valueAt(row, i) : params_.value(p));
    }
    st.execute();
    const bool found = st.next();
    if (found) {
        for (int c = 0; c < st.columnCount(); ++c) {
            const int i = fieldIndex(st.columnName(c));
            if (i >= 0 && !fields_[size_t(i)].calculated)
                store_.setValue(row, i, st.value(c));
        }
        st.close();
    }
    runCalc(row);
    return found;
}
