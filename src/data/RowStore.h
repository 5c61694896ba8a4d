#pragma once

#include <QByteArray>
#include <QVariant>

#include <string>
#include <vector>

// The rows of an open dataset, kept column by column: numbers, dates and money as 64-bit
// integers, texts as their Windows-1251 bytes in one buffer per column. A list of 100 000
// documents thus takes a few tens of megabytes instead of a QVariant and a QString per
// cell, and fetching copies bytes without decoding them; a cell becomes a QVariant only
// when it is read.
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
        std::vector<size_t> textBytes;
    };
    Sizes sizes() const;
    void reserve(const Sizes &sizes);
    // Removes every row and gives their memory back (the columns stay).
    void clear();
    int appendRow();        // a row of NULLs, returns its index
    void insertRow(int at); // a row of NULLs before `at`
    void removeRow(int at);

    bool isNull(int row, int col) const { return m_cols[size_t(col)].null[size_t(row)] != 0; }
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
    qint64 raw(int row, int col) const { return m_cols[size_t(col)].num[size_t(row)]; }

    // Bytes held by the store (for the memory figures of the benchmark).
    size_t bytesUsed() const;

private:
    struct Column {
        Kind kind;
        std::vector<qint64> num;  // value, or for texts the offset into `text`
        std::vector<quint32> len; // texts only
        std::vector<quint8> null;
        std::string text; // Windows-1251 bytes of every text of the column
    };
    std::vector<Column> m_cols;
    int m_rows = 0;
};
