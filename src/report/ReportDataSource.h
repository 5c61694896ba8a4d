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
    explicit TableSource(const QStringList &fields) : fields_(fields) {}

    void setFields(const QStringList &fields) { fields_ = fields; }
    void addRow(const QVariantList &values) { rows_.push_back(values); }
    void clearRows() { rows_.clear(); }
    void setCurrentRow(int row) { current_ = row; }

    QStringList fieldNames() const override { return fields_; }
    int rowCount() const override { return int(rows_.size()); }
    QVariant value(int row, int field) const override
    {
        if (row < 0 || row >= rows_.size() || field < 0 || field >= rows_[row].size())
            return QVariant();
        return rows_[row][field];
    }
    int currentRow() const override { return current_; }

private:
    QStringList fields_;
    QList<QVariantList> rows_;
    int current_ = 0;
};

} // namespace report
