/*
 * Copies the SQL text from left to right in one pass and puts a '?' where a named parameter
 * stands. Each turn of the loop looks at the character at `i`, copies or replaces a stretch, and
 * moves `i` past it. Quoted text and comments are copied whole, so nothing inside them is
 * examined.
 */
#include "FbParamParser.h"

#include <QHash>

namespace
{

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}
bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

} // namespace

FbParamLayout parseNamedParams(const QString &sql)
{
    FbParamLayout layout;
    QString &out = layout.sql;
    out.reserve(sql.size());
    QHash<QString, int> index;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    // Appends the text from `i` up to `end` and moves `i` there, so `end` must lie beyond `i` or
    // the loop would not advance.
    auto copyUntil = [&](qsizetype end) {
        out += QStringView(sql).mid(i, end - i);
        i = end;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            // Literal or quoted name; a doubled quote inside is just two quotes in a row.
            qsizetype j = sql.indexOf(c, i + 1);
            // Without a closing quote the rest of the text is copied as it stands.
            copyUntil(j < 0 ? n : j + 1);
        } else if (c == QLatin1Char('-') && i + 1 < n && sql[i + 1] == QLatin1Char('-')) {
            qsizetype j = sql.indexOf(QLatin1Char('\n'), i);
            copyUntil(j < 0 ? n : j + 1);
        } else if (c == QLatin1Char('/') && i + 1 < n && sql[i + 1] == QLatin1Char('*')) {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            copyUntil(j < 0 ? n : j + 2);
        } else if (c == QLatin1Char(':') && i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
            // Both colons are taken at once; otherwise the second one in `a::B` would start a
            // parameter.
            copyUntil(i + 2);
        } else if (c == QLatin1Char(':') && i + 1 < n && isIdentStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isIdentChar(sql[j]))
                ++j;
            const QString name = sql.mid(i + 1, j - i - 1).toUpper();
            auto it = index.find(name);
            if (it == index.end()) {
                it = index.insert(name, int(layout.names.size()));
                layout.names << name;
            }
            layout.markerParam << it.value();
            out += QLatin1Char('?');
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return layout;
}
