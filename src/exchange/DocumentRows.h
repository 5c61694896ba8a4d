#pragma once

// Reading the rows of the document list (the columns of RADUR_SEL) by column name without
// moving the dataset's cursor: the exports go through the rows the list shows while the list
// keeps its current row. The column positions are looked up once.
//
//     DocumentRows rows(dm.qRADUR, {"OPER", "DATA", "SUMMA"});
//     for (int r = 0; r < rows.count(); ++r)
//         if (rows.text(r, 0) == "kp") total += rows.money(r, 2);

#include "ground/Value.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <QVector>

class Dataset;

class DocumentRows
{
public:
    // Throws ExchangeError when the dataset is not open or lacks one of the columns.
    DocumentRows(const Dataset &dataset, const QStringList &columns);

    int count() const;
    // The value of column `column` (its position in the list given) of row `row`.
    QVariant value(int row, int column) const;
    QString text(int row, int column) const { return value(row, column).toString(); }
    QDate date(int row, int column) const { return value(row, column).toDate(); }
    Money money(int row, int column) const { return value::toMoney(value(row, column)); }

private:
    const Dataset &m_dataset;
    QVector<int> m_fields;
};
