#pragma once

// Splits an SQL script into statements the way isql reads it: statements end with the
// current terminator (";" at first), which "SET TERM <new> <old>" changes (SET TERM itself
// is applied here and not returned); terminators inside '...' literals (with '' escapes),
// "..." names, -- line comments and /* */ comments do not count. Leading comments and blanks
// are not part of a statement; a script ending without terminator still gives its last
// statement.
//
//     for (const ScriptStatement &s : ScriptSplitter::split(text))
//         run(s.text);            // s.line: line of the script where it begins (1-based)

#include <QList>
#include <QString>

struct ScriptStatement {
    QString text;
    int line = 0;
};

class ScriptSplitter
{
public:
    static QList<ScriptStatement> split(const QString &script);
};
