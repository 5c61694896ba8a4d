#include "data/RowStore.h"

#include "ground/CodePages.h"
#include "ground/Value.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstring>

namespace
{
constexpr qint64 kMsPerDay = 86400000;
}

int RowStore::addColumn(Kind kind)
{
    Column c;
    c.kind = kind;
    c.num.resize(size_t(m_rows));
    c.null.assign(size_t(m_rows), 1);
    if (kind == Kind::Text)
        c.len.resize(size_t(m_rows));
    m_cols.push_back(std::move(c));
    return int(m_cols.size()) - 1;
}

void RowStore::reserve(int rows)
{
    for (Column &c : m_cols) {
        c.num.reserve(size_t(rows));
        c.null.reserve(size_t(rows));
        if (c.kind == Kind::Text)
            c.len.reserve(size_t(rows));
    }
}

RowStore::Sizes RowStore::sizes() const
{
    Sizes s;
    s.rows = m_rows;
    for (const Column &c : m_cols)
        s.textBytes.push_back(c.text.size());
    return s;
}

void RowStore::reserve(const Sizes &sizes)
{
    reserve(sizes.rows);
    for (size_t i = 0; i < m_cols.size() && i < sizes.textBytes.size(); ++i) {
        if (m_cols[i].kind == Kind::Text)
            m_cols[i].text.reserve(sizes.textBytes[i]);
    }
}

void RowStore::clear()
{
    // The memory goes back as well: a closed list of 100 000 rows keeps nothing.
    for (Column &c : m_cols) {
        std::vector<qint64>().swap(c.num);
        std::vector<quint8>().swap(c.null);
        std::vector<quint32>().swap(c.len);
        std::string().swap(c.text);
    }
    m_rows = 0;
}

int RowStore::appendRow()
{
    for (Column &c : m_cols) {
        c.num.push_back(0);
        c.null.push_back(1);
        if (c.kind == Kind::Text)
            c.len.push_back(0);
    }
    return m_rows++;
}

void RowStore::insertRow(int at)
{
    for (Column &c : m_cols) {
        c.num.insert(c.num.begin() + at, 0);
        c.null.insert(c.null.begin() + at, 1);
        if (c.kind == Kind::Text)
            c.len.insert(c.len.begin() + at, 0);
    }
    ++m_rows;
}

void RowStore::removeRow(int at)
{
    for (Column &c : m_cols) {
        c.num.erase(c.num.begin() + at);
        c.null.erase(c.null.begin() + at);
        if (c.kind == Kind::Text)
            c.len.erase(c.len.begin() + at);
    }
    --m_rows;
}

void RowStore::setNull(int row, int col)
{
    Column &c = m_cols[size_t(col)];
    c.null[size_t(row)] = 1;
    c.num[size_t(row)] = 0;
    if (c.kind == Kind::Text)
        c.len[size_t(row)] = 0;
}

void RowStore::setText1251(int row, int col, const char *bytes, int len)
{
    Column &c = m_cols[size_t(col)];
    c.num[size_t(row)] = qint64(c.text.size());
    c.len[size_t(row)] = quint32(len);
    c.text.append(bytes, size_t(len));
    c.null[size_t(row)] = 0;
}

QByteArray RowStore::text1251(int row, int col) const
{
    const Column &c = m_cols[size_t(col)];
    if (c.null[size_t(row)])
        return QByteArray();
    return QByteArray(c.text.data() + c.num[size_t(row)], qsizetype(c.len[size_t(row)]));
}

void RowStore::setRaw(int row, int col, qint64 v)
{
    Column &c = m_cols[size_t(col)];
    c.num[size_t(row)] = v;
    c.null[size_t(row)] = 0;
}

QVariant RowStore::value(int row, int col) const
{
    const Column &c = m_cols[size_t(col)];
    if (c.null[size_t(row)])
        return QVariant();
    const qint64 n = c.num[size_t(row)];
    switch (c.kind) {
    case Kind::Text:
        return CodePages::FromWindows1251(QByteArray::fromRawData(c.text.data() + n, qsizetype(c.len[size_t(row)])));
    case Kind::Int:
        return QVariant(qint32(n));
    case Kind::BigInt:
        return QVariant(qint64(n));
    case Kind::Money:
        return QVariant::fromValue(Money(n));
    case Kind::Double: {
        double d;
        std::memcpy(&d, &n, sizeof d);
        return QVariant(d);
    }
    case Kind::Date:
        return QDate::fromJulianDay(n);
    case Kind::Time:
        return QTime::fromMSecsSinceStartOfDay(int(n));
    case Kind::Timestamp:
        return QDateTime(QDate::fromJulianDay(n / kMsPerDay), QTime::fromMSecsSinceStartOfDay(int(n % kMsPerDay)));
    case Kind::Bool:
        return QVariant(n != 0);
    }
    return QVariant();
}

void RowStore::setValue(int row, int col, const QVariant &v)
{
    if (value::isNull(v)) {
        setNull(row, col);
        return;
    }
    const Column &c = m_cols[size_t(col)];
    switch (c.kind) {
    case Kind::Text: {
        const QByteArray b = CodePages::ToWindows1251(value::toText(v));
        setText1251(row, col, b.constData(), int(b.size()));
        return;
    }
    case Kind::Int:
    case Kind::BigInt:
        setRaw(row, col, value::isMoney(v) ? v.value<Money>().roubles() : v.toLongLong());
        return;
    case Kind::Money:
        setRaw(row, col, value::toMoney(v).kopecks);
        return;
    case Kind::Double: {
        const double d = value::toDouble(v);
        qint64 n;
        std::memcpy(&n, &d, sizeof d);
        setRaw(row, col, n);
        return;
    }
    case Kind::Date: {
        const QDate d = v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
        if (d.isValid())
            setRaw(row, col, d.toJulianDay());
        else
            setNull(row, col);
        return;
    }
    case Kind::Time: {
        const QTime t = v.toTime();
        if (t.isValid())
            setRaw(row, col, t.msecsSinceStartOfDay());
        else
            setNull(row, col);
        return;
    }
    case Kind::Timestamp: {
        const QDateTime dt =
            v.metaType().id() == QMetaType::QDate ? QDateTime(v.toDate(), QTime(0, 0)) : v.toDateTime();
        if (dt.isValid())
            setRaw(row, col, dt.date().toJulianDay() * kMsPerDay + dt.time().msecsSinceStartOfDay());
        else
            setNull(row, col);
        return;
    }
    case Kind::Bool:
        setRaw(row, col, v.toBool() ? 1 : 0);
        return;
    }
}

size_t RowStore::bytesUsed() const
{
    size_t n = 0;
    for (const Column &c : m_cols)
        n += c.num.capacity() * sizeof(qint64) + c.len.capacity() * sizeof(quint32) + c.null.capacity() +
             c.text.capacity();
    return n;
}
