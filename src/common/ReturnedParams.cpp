/*
 * Keeps returned values in a vector, in the order their names were first set, and finds them by
 * linear search. Lookups and writes share indexOf, and since items are appended only by set, no
 * two have names equal under its ASCII case folding.
 */
#include "common/ReturnedParams.h"

#include <stdexcept>

namespace
{

char16_t asciiLower(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

// Column names are ASCII; letters of other alphabets must match exactly.
bool sameName(const QString &a, const QString &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (asciiLower(a[i].unicode()) != asciiLower(b[i].unicode()))
            return false;
    return true;
}

} // namespace

const ReturnedParam &ReturnedParams::item(int index) const
{
    if (index < 0 || index >= count())
        throw std::out_of_range("TPrms::item: index out of range");
    return m_items[std::size_t(index)];
}

int ReturnedParams::indexOf(const QString &name) const
{
    for (int i = 0; i < count(); ++i)
        if (sameName(m_items[std::size_t(i)].name, name))
            return i;
    return -1;
}

QVariant ReturnedParams::get(const QString &name) const
{
    const int i = indexOf(name);
    // NULL can mean a missing name or a stored NULL; contains tells them apart.
    return i >= 0 ? m_items[std::size_t(i)].value : QVariant();
}

void ReturnedParams::set(const QString &name, const QVariant &value)
{
    const int i = indexOf(name);
    // A replaced item keeps its place and the first spelling of its name.
    if (i >= 0)
        m_items[std::size_t(i)].value = value;
    else
        m_items.push_back(ReturnedParam{name, value});
}
