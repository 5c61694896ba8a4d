/*
 * Keeps a table in memory by columns, with numbers in plain vectors and texts in one append-only
 * buffer per column. Cells are written raw during fetching or converted through setValue, and
 * value turns them back into variants. The vectors of a column are as long as m_alloc, and the
 * rows between m_rows and m_alloc are kept NULL, ready to be handed out by appendRow. Row and
 * column indexes are not checked, so callers must pass valid ones.
 */
#include "data/RowStore.h"

#include "ground/CodePages.h"
#include "ground/Value.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <cstring>
#include <stdexcept>

namespace
{
constexpr qint64 kMsPerDay = 86400000;
}

namespace
{
// Decides once, in addColumn, which vector holds a kind's values; the other methods go by the
// stored flag. A kind listed here needs more than 32 bits.
bool isWide(RowStore::Kind k)
{
    return k == RowStore::Kind::BigInt || k == RowStore::Kind::Money || k == RowStore::Kind::Double ||
           k == RowStore::Kind::Timestamp;
}

// The length before a text: seven bits a byte, the high bit set on every byte but the last.
size_t lengthBytes(quint32 len)
{
    // Length 127 takes one byte; 300 takes two, since 300 >> 7 is 2. Must count exactly what place
    // writes.
    size_t n = 1;
    while (len >= 0x80) {
        len >>= 7;
        ++n;
    }
    return n;
}

// The text at `place` of a column's buffer: its bytes and length.
const char *textAt(const std::string &buffer, quint32 place, quint32 *len)
{
    // Unsigned bytes keep the shifts below free of sign extension.
    const auto *p = reinterpret_cast<const unsigned char *>(buffer.data()) + place;
    quint32 n = 0;
    int shift = 0;
    while (*p & 0x80) {
        // The lowest seven bits come first: 300 is stored as AC 02 and read as 44 + (2 << 7).
        n |= quint32(*p++ & 0x7F) << shift;
        shift += 7;
    }
    n |= quint32(*p++) << shift;
    *len = n;
    // Points into the buffer itself, so it is valid only until the next text is appended.
    return reinterpret_cast<const char *>(p);
}
} // namespace

// The column is sized to m_alloc, so one added to a filled store reads NULL in the existing rows.
int RowStore::addColumn(Kind kind)
{
    Column c;
    c.kind = kind;
    c.wide = isWide(kind);
    if (kind == Kind::Text) {
        // Texts mark NULL by this place value and leave the flag vector empty, so code that
        // touches `null` must skip them.
        c.n32.assign(size_t(m_alloc), kNullText);
    } else {
        if (c.wide)
            c.n64.resize(size_t(m_alloc));
        else
            c.n32.resize(size_t(m_alloc));
        c.null.assign(size_t(m_alloc), 1);
    }
    m_cols.push_back(std::move(c));
    return int(m_cols.size()) - 1;
}

// Sets capacity only and adds no rows; appendRow later reads that capacity to choose its block
// size.
void RowStore::reserve(int rows)
{
    for (Column &c : m_cols) {
        if (c.wide)
            c.n64.reserve(size_t(rows));
        else
            c.n32.reserve(size_t(rows));
        if (c.kind != Kind::Text)
            c.null.reserve(size_t(rows));
    }
}

RowStore::Sizes RowStore::sizes() const
{
    Sizes s;
    s.rows = m_rows;
    for (const Column &c : m_cols) {
        // Columns other than Text add zeros, which keeps these vectors indexed by column number.
        s.textBytes.push_back(c.textBytes);
        s.bufferBytes.push_back(c.text.size());
    }
    return s;
}

void RowStore::reserve(const Sizes &sizes)
{
    reserve(sizes.rows);
    for (size_t i = 0; i < m_cols.size(); ++i) {
        // With only text sizes known, 1000 rows and 20000 bytes reserve 21001: one length byte per
        // row and one for the empty text. A column missing from both lists reserves nothing.
        if (m_cols[i].kind != Kind::Text)
            continue;
        // Room for the lengths as well when the buffer's own size is not known.
        const size_t buffer = i < sizes.bufferBytes.size() ? sizes.bufferBytes[i]
                              : i < sizes.textBytes.size() ? sizes.textBytes[i] + size_t(sizes.rows) + 1
                                                           : 0;
        m_cols[i].text.reserve(buffer);
    }
}

void RowStore::clear()
{
    // The memory goes back as well: a closed list of a million rows keeps nothing.
    for (Column &c : m_cols) {
        // Swapping with a temporary frees the memory, which clear() on the vector would not do.
        std::vector<quint32>().swap(c.n32);
        std::vector<qint64>().swap(c.n64);
        std::vector<quint8>().swap(c.null);
        std::string().swap(c.text);
        c.textBytes = 0;
        // The remembered place pointed into the freed buffer; left as it was, the next place call
        // would compare against bytes that are gone.
        c.last = kNullText;
    }
    m_rows = 0;
    m_alloc = 0;
}

int RowStore::appendRow()
{
    // The columns grow by a block of NULL rows at a time, not by a value per column and row: a
    // list of a million rows appends its rows one by one.
    if (m_rows == m_alloc) {
        // Up to what was reserved first, so that a reservation is not outgrown by a block.
        size_t size = size_t(m_alloc) + kGrowRows;
        if (!m_cols.empty()) {
            // The first column stands for all, since reserve gives them the same row count. With
            // 10000 reserved the store grows to 4096, 8192 and then 10000, not 12288.
            const Column &c = m_cols.front();
            const size_t reserved = c.wide ? c.n64.capacity() : c.n32.capacity();
            if (reserved > size_t(m_alloc) && reserved < size)
                size = reserved;
        }
        for (Column &c : m_cols) {
            if (c.kind == Kind::Text) {
                c.n32.resize(size, kNullText);
                continue;
            }
            if (c.wide)
                c.n64.resize(size, 0);
            else
                c.n32.resize(size, 0);
            c.null.resize(size, 1);
        }
        m_alloc = int(size);
    }
    // Nothing is cleared here: the spare row was already filled with NULLs.
    return m_rows++;
}

// `at` may run from 0 to m_rows. Everything behind it moves in every column, spare rows included,
// so the cost grows with the size of the store.
void RowStore::insertRow(int at)
{
    for (Column &c : m_cols) {
        if (c.kind == Kind::Text) {
            c.n32.insert(c.n32.begin() + at, kNullText);
            continue;
        }
        if (c.wide)
            c.n64.insert(c.n64.begin() + at, 0);
        else
            c.n32.insert(c.n32.begin() + at, 0);
        c.null.insert(c.null.begin() + at, 1);
    }
    ++m_rows;
    // The spare rows are still there, only shifted, so both counts rise together.
    ++m_alloc;
}

// Text bytes of the removed row stay in the buffer until clear, because other cells may share
// them.
void RowStore::removeRow(int at)
{
    for (Column &c : m_cols) {
        if (c.wide)
            c.n64.erase(c.n64.begin() + at);
        else
            c.n32.erase(c.n32.begin() + at);
        if (c.kind != Kind::Text)
            c.null.erase(c.null.begin() + at);
    }
    --m_rows;
    --m_alloc;
}

void RowStore::setNull(int row, int col)
{
    Column &c = m_cols[size_t(col)];
    if (c.kind == Kind::Text) {
        c.n32[size_t(row)] = kNullText;
        return;
    }
    c.null[size_t(row)] = 1;
    // The value is zeroed as well, so raw gives 0 for a NULL cell instead of its former content.
    if (c.wide)
        c.n64[size_t(row)] = 0;
    else
        c.n32[size_t(row)] = 0;
}

quint32 RowStore::place(Column &c, const char *bytes, int len)
{
    // This zero byte is a length of 0, so textAt reads place 0 as the empty text like any other.
    if (c.text.empty())
        c.text.push_back('\0'); // the empty text, at place 0
    if (len == 0)
        return 0;
    // Only the text appended last is compared: A, A, B, A stores three texts. This catches runs of
    // repeats without a lookup table.
    if (c.last != kNullText) {
        quint32 lastLen = 0;
        const char *lastBytes = textAt(c.text, c.last, &lastLen);
        if (lastLen == quint32(len) && std::memcmp(lastBytes, bytes, size_t(len)) == 0)
            return c.last;
    }
    const size_t at = c.text.size();
    // Every place must stay below kNullText, or it would be taken for NULL. The check comes before
    // any byte of this text is added.
    if (at + lengthBytes(quint32(len)) + size_t(len) >= size_t(kNullText))
        throw std::length_error("RowStore: a text column holds more than 4 GB");
    quint32 n = quint32(len);
    while (n >= 0x80) {
        c.text.push_back(char(0x80 | (n & 0x7F)));
        n >>= 7;
    }
    c.text.push_back(char(n));
    c.text.append(bytes, size_t(len));
    c.textBytes += size_t(len);
    c.last = quint32(at);
    return c.last;
}

// For Text columns only. A cell gets a new place and old bytes are never overwritten, so changing
// one cell cannot alter others that share its text.
void RowStore::setText1251(int row, int col, const char *bytes, int len)
{
    Column &c = m_cols[size_t(col)];
    c.n32[size_t(row)] = place(c, bytes, len);
}

// Returns a copy that outlives changes to the buffer; NULL and non-text columns both give a null
// array.
QByteArray RowStore::text1251(int row, int col) const
{
    const Column &c = m_cols[size_t(col)];
    if (c.kind != Kind::Text || c.n32[size_t(row)] == kNullText)
        return QByteArray();
    quint32 len = 0;
    const char *p = textAt(c.text, c.n32[size_t(row)], &len);
    return QByteArray(p, qsizetype(len));
}

void RowStore::setRaw(int row, int col, qint64 v)
{
    Column &c = m_cols[size_t(col)];
    // Narrow columns keep the low 32 bits, and raw restores the sign: -1 is stored as 0xFFFFFFFF
    // and comes back as -1.
    if (c.wide)
        c.n64[size_t(row)] = v;
    else
        c.n32[size_t(row)] = quint32(qint32(v));
    c.null[size_t(row)] = 0;
}

QVariant RowStore::value(int row, int col) const
{
    const Column &c = m_cols[size_t(col)];
    if (isNull(row, col))
        return QVariant();
    if (c.kind == Kind::Text) {
        quint32 len = 0;
        const char *p = textAt(c.text, c.n32[size_t(row)], &len);
        // Wraps the bytes without copying them, which works because they are decoded before the
        // buffer can change.
        return CodePages::FromWindows1251(QByteArray::fromRawData(p, qsizetype(len)));
    }
    const qint64 n = raw(row, col);
    switch (c.kind) {
    case Kind::Text:
        break;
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
        // Undoes the packing in setValue: 212310840600000 gives Julian day 2457301 (5 October
        // 2015) and 34200000 ms, which is 09:30.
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
        // Money goes into an integer column as whole roubles, not as its kopecks.
        setRaw(row, col, value::isMoney(v) ? v.value<Money>().roubles() : v.toLongLong());
        return;
    case Kind::Money:
        setRaw(row, col, value::toMoney(v).kopecks);
        return;
    case Kind::Double: {
        const double d = value::toDouble(v);
        qint64 n;
        // Copies the bit pattern, not a rounded number, so value gives back exactly the same
        // double.
        std::memcpy(&n, &d, sizeof d);
        setRaw(row, col, n);
        return;
    }
    case Kind::Date: {
        // A date with a time loses the time. Input that does not convert to a valid date is stored
        // as NULL, without an error; times and timestamps do the same.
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
        // A plain date becomes midnight of that day. Only the date and clock time are packed; a
        // time zone is not kept.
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

// Counts capacity rather than length, so reserved but unused room is included.
size_t RowStore::bytesUsed() const
{
    size_t n = 0;
    for (const Column &c : m_cols)
        n += c.n32.capacity() * sizeof(quint32) + c.n64.capacity() * sizeof(qint64) + c.null.capacity() +
             c.text.capacity();
    return n;
}
