/*
 * Turns the wanted column names into field positions once, so a later read needs no name lookup;
 * the dataset is held by reference and must outlive the object.
 */
#include "exchange/DocumentRows.h"

#include "data/Dataset.h"
#include "exchange/ExchangeError.h"

DocumentRows::DocumentRows(const Dataset &dataset, const QStringList &columns) : m_dataset(dataset)
{
    if (!dataset.isOpen())
        throw ExchangeError(QStringLiteral("Список документов не открыт"));
    for (const QString &c : columns) {
        const int i = dataset.fieldIndex(c);
        if (i < 0)
            throw ExchangeError(QStringLiteral("В списке документов нет поля %1").arg(c));
        m_fields << i;
    }
}

int DocumentRows::count() const
{
    return m_dataset.recordCount();
}

QVariant DocumentRows::value(int row, int column) const
{
    // With {"OPER", "DATA"} given, column 1 is DATA wherever the dataset keeps it.
    return m_dataset.valueAt(row, m_fields[column]);
}
