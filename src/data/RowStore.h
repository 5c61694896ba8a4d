#pragma once

#include <QByteArray>
#include <QVariant>

#include <string>
#include <vector>

// The rows of an open dataset, kept column by column: integers, dates, times and marks as
// 32-bit integers, money, big integers, doubles and timestamps as 64-bit ones, texts as their
// Windows-1251 bytes in one buffer per column. A list of a million documents thus takes a
// couple of hundred megabytes instead of a QVariant and a QString per cell, and fetching copies
// bytes without decoding them; a cell becomes a QVariant only when it is read.
//
// A text cell is four bytes: where its bytes begin in the column's buffer, which holds each
// text after its length (one byte below 128, more above). Every empty text of a column shares
// one place, and a text equal to the one appended before it shares that one's, so the many empty
// and repeated codes of a list cost their four bytes alone. NULL texts have a place of their own
// (none); the other kinds keep a NULL flag a cell. A column's buffer holds at most 4 GB.
class RowStore
{
public:
    enum class Kind { Text, Int, BigInt, Money, Double, Date, Time, Timestamp, Bool };

    int addColumn(Kind kind);
    int columnCount() const { return int(m_cols.size()); }
    Kind kind(int col) const { return m_cols[size_t(col)].kind; }

    int rowCount() const { return m_rows; }
    void reserve(int rows);
    // How much a store held: its rows and the bytes of each column's texts. A store filled again
    // with about as much (a list read anew) reserves it at once instead of growing step by step.
    struct Sizes {
        int rows = 0;
        std::vector<size_t> textBytes;   // the texts' own bytes
        std::vector<size_t> bufferBytes; // the buffers as they were (lengths and shared texts)
    };
    Sizes sizes() const;
    void reserve(const Sizes &sizes);
    // Removes every row and gives their memory back (the columns stay).
    void clear();
    int appendRow();        // a row of NULLs, returns its index
    void insertRow(int at); // a row of NULLs before `at`
    void removeRow(int at);

    bool isNull(int row, int col) const
    {
        const Column &c = m_cols[size_t(col)];
        return c.kind == Kind::Text ? c.n32[size_t(row)] == kNullText : c.null[size_t(row)] != 0;
    }
    QVariant value(int row, int col) const;
    // Stores a value converted to the column's kind; NULL for an invalid or null QVariant.
    void setValue(int row, int col, const QVariant &v);
    void setNull(int row, int col);

    // Raw access used while fetching.
    void setText1251(int row, int col, const char *bytes, int len);
    QByteArray text1251(int row, int col) const;
    // The integer form of every kind but Text: Int/BigInt as they are, Money in kopecks,
    // Date as the Julian day, Time as milliseconds of the day, Timestamp as Julian day *
    // 86 400 000 + milliseconds, Bool 0/1, Double bit for bit.
    void setRaw(int row, int col, qint64 v);
    qint64 raw(int row, int col) const
    {
        const Column &c = m_cols[size_t(col)];
        return c.wide ? c.n64[size_t(row)] : qint64(qint32(c.n32[size_t(row)]));
    }

    // Bytes held by the store (for the memory figures of the benchmark).
    size_t bytesUsed() const;

private:
    static constexpr quint32 kNullText = 0xFFFFFFFFu;
    struct Column {
        Kind kind;
        bool wide = false;        // values in n64, otherwise in n32
        std::vector<quint32> n32; // 32-bit values; for texts the place in `text`
        std::vector<qint64> n64;  // 64-bit values
        std::vector<quint8> null; // every kind but Text
        std::string text;         // texts after their lengths; the first byte the empty text
        size_t textBytes = 0;     // the texts' own bytes
        quint32 last = kNullText; // place of the text appended last
    };
    static quint32 place(Column &c, const char *bytes, int len);
    // Rows a column grows by when a row is appended to a full one.
    static constexpr size_t kGrowRows = 4096;
    std::vector<Column> m_cols;
    int m_rows = 0;
    // Rows every column holds: m_rows, then NULL rows up to the next block.
    int m_alloc = 0;
};
