/*
 * Cuts a script into statements in one forward pass. The outer loop drops blanks and comments
 * before a statement, the inner loop looks for the current terminator, and both use the same
 * skipping helper so that quoted text and comments are stepped over whole. A SET TERM statement
 * changes the terminator for the rest of the pass instead of being returned.
 */
#include "ScriptSplitter.h"

#include <QRegularExpression>

namespace
{

// Skips a literal, quoted name or comment starting at i; returns the position after it,
// or i when there is none at i.
qsizetype skipQuotedOrComment(const QString &s, qsizetype i)
{
    const qsizetype n = s.size();
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        // A doubled quote inside is just two quotes in a row: the scan continues after it.
        qsizetype j = s.indexOf(c, i + 1);
        // An unclosed quote or comment runs to the end of the script, so the scan still ends.
        return j < 0 ? n : j + 1;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
        qsizetype j = s.indexOf(QLatin1Char('\n'), i);
        return j < 0 ? n : j + 1;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        qsizetype j = s.indexOf(QLatin1String("*/"), i + 2);
        return j < 0 ? n : j + 2;
    }
    return i;
}

// Told apart from quotes because a leading quote belongs to the statement, while a leading comment
// is dropped.
bool isComment(const QString &s, qsizetype i)
{
    return i + 1 < s.size() && ((s[i] == QLatin1Char('-') && s[i + 1] == QLatin1Char('-')) ||
                                (s[i] == QLatin1Char('/') && s[i + 1] == QLatin1Char('*')));
}

} // namespace

QList<ScriptStatement> ScriptSplitter::split(const QString &script)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    QList<ScriptStatement> out;
    QString term = QStringLiteral(";");
    const qsizetype n = script.size();
    qsizetype i = 0;
    int line = 1;
    qsizetype lineCountedTo = 0;
    auto lineAt = [&](qsizetype pos) {
        line += int(QStringView(script).mid(lineCountedTo, pos - lineCountedTo).count(QLatin1Char('\n')));
        lineCountedTo = pos;
        return line;
    };

    while (i < n) {
        // Leading blanks and comments.
        if (script[i].isSpace()) {
            ++i;
            continue;
        }
        if (isComment(script, i)) {
            i = skipQuotedOrComment(script, i);
            continue;
        }
        const qsizetype start = i;
        qsizetype end = -1;
        while (i < n) {
            const qsizetype skipped = skipQuotedOrComment(script, i);
            if (skipped != i) {
                i = skipped;
                continue;
            }
            if (QStringView(script).mid(i, term.size()).compare(term, Qt::CaseInsensitive) == 0) {
                end = i;
                i += term.size();
                break;
            }
            ++i;
        }
        const QString text = script.mid(start, (end < 0 ? n : end) - start).trimmed();
        // Two terminators in a row leave nothing between them.
        if (text.isEmpty())
            continue;
        const auto m = setTerm.match(text);
        if (m.hasMatch()) {
            term = m.captured(1);
            continue;
        }
        out << ScriptStatement{text, lineAt(start)};
    }
    return out;
}
