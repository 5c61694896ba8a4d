#include "data/Dataset.h"

#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "fbapi/FbStatement.h"
#include "framework/Value.h"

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

    fields_.clear();
    fieldIndex_.clear();
    store_ = RowStore();
    for (int i = 0; i < st.columnCount(); ++i) {
        const FbColumn &c = st.column(i);
        addField(c.name, kindOf(c), sizeOf(c), false);
    }
    for (const Field &f : calcDecl_)
        addField(f.name, f.kind, f.size, true);

    const int dataCount = st.columnCount();
    struct Discard { // a fetch that fails half-way leaves no half list behind
        Dataset *ds;
        bool done = false;
        ~Discard()
        {
            if (!done)
                ds->store_.clear();
        }
    } discard{this};
    while (st.next()) {
        const int row = store_.appendRow();
        for (int i = 0; i < dataCount; ++i) {
            // Texts go into the store as the bytes the engine sent, without a round trip
            // through QString.
            const char *bytes = nullptr;
            int size = 0;
            if (fields_[size_t(i)].kind == RowStore::Kind::Text && !st.isNull(i) && st.rawText(i, &bytes, &size))
                store_.setText1251(row, i, bytes, size);
            else
                store_.setValue(row, i, st.value(i));
        }
        runCalc(row);
    }
    discard.done = true;
    state_ = State::Browse;
    setCursor(store_.rowCount() > 0 ? 0 : -1);
    emit opened();
}

void Dataset::close()
{
    if (state_ == State::Inactive)
        return;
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

void Dataset::runCalc(int row)
{
    // Display fields start from NULL each time, then the handler fills what applies.
    for (int i = 0; i < fieldCount(); ++i) {
        if (fields_[size_t(i)].calculated)
            store_.setNull(row, i);
    }
    if (!calc_)
        return;
    calcRow_ = row;
    try {
        calc_(*this);
    } catch (...) {
        calcRow_ = -1;
        throw;
    }
    calcRow_ = -1;
}

void Dataset::edit()
{
    if (state_ == State::Edit || state_ == State::Insert)
        return;
    if (state_ != State::Browse || cur_ < 0)
        throw FbError(QStringLiteral("Нет записи для изменения"));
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
    int at;
    if (atEnd) {
        at = store_.appendRow();
    } else {
        at = cur_ < 0 ? 0 : cur_;
        store_.insertRow(at);
    }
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
