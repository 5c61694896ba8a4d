#pragma once

// A named data source of a report: a table of rows and named fields that a template reads as
// source."FIELD". The engine asks only for these four things, so any table of the program can
// be offered through a small adapter; values follow the program's value rules (QVariant: null
// is NULL, Money is exact, QString, QDate, QDateTime, integers, double).
//
// currentRow() is the row that a template sees outside the rows of a <data> block over this
// source (a payment order's form reads the one document the list's cursor stands on).

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace report
{

class DataSource
{
public:
    virtual ~DataSource() = default;
    virtual QStringList fieldNames() const = 0;
    virtual int rowCount() const = 0;
    virtual QVariant value(int row, int field) const = 0;
    virtual int currentRow() const { return 0; }
};

// Rows kept in memory: for tests, for one-row sources and for data a program computes itself.
class TableSource : public DataSource
{
public:
    TableSource() = default;
    explicit TableSource(const QStringList &fields) : m_fields(fields) {}

    void setFields(const QStringList &fields) { m_fields = fields; }
    void addRow(const QVariantList &values) { m_rows.push_back(values); }
    void clearRows() { m_rows.clear(); }
    void setCurrentRow(int row) { m_current = row; }

    QStringList fieldNames() const override { return m_fields; }
    int rowCount() const override { return int(m_rows.size()); }
    QVariant value(int row, int field) const override
    {
        if (row < 0 || row >= m_rows.size() || field < 0 || field >= m_rows[row].size())
            return QVariant();
        return m_rows[row][field];
    }
    int currentRow() const override { return m_current; }

private:
    QStringList m_fields;
    QList<QVariantList> m_rows;
    int m_current = 0;
};

} // namespace report
