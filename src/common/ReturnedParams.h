#pragma once

// The named parameter list through which a list window hands the chosen row back to its
// caller: the list puts each returned column in under the column's name (NULL until a row is
// chosen), the caller reads them by name after the modal list has closed.

#include <QString>
#include <QVariant>

#include <vector>

struct ReturnedParam {
    QString name;
    QVariant value; // NULL when the item is created
};

class ReturnedParams
{
public:
    ReturnedParams() = default;

    int count() const { return int(m_items.size()); }
    // The item at `index`; throws std::out_of_range outside 0 .. count() - 1.
    const ReturnedParam &item(int index) const;
    // Position of the first item named `name` (ASCII letters compared without case), or -1.
    int indexOf(const QString &name) const;
    bool contains(const QString &name) const { return indexOf(name) >= 0; }
    // The value of the first item named `name`; NULL when there is none.
    QVariant get(const QString &name) const;
    // Replaces the value of the first item named `name`, or appends a new item.
    void set(const QString &name, const QVariant &value);
    // set(name, NULL): how a list announces a column it returns.
    void add(const QString &name) { set(name, QVariant()); }
    void clear() { m_items.clear(); }

private:
    std::vector<ReturnedParam> m_items;
};
