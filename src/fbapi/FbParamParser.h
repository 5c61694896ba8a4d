#pragma once

// The :NAME parameters of the program's SQL texts, turned into the '?' markers the engine takes.
//
//     FbParamLayout l = parseNamedParams("select * from T where A = :A or B = :b or C = :A");
//     // l.sql == "select * from T where A = ? or B = ? or C = ?"
//     // l.names == {"A", "B"}, l.markerParam == {0, 1, 0}
//
// A ':' inside string literals, quoted names and comments, and in "::", is not a parameter.
// Names are compared without regard to case and may repeat; each distinct name is one
// parameter. Pure text work: no database, no Firebird type.

#include <QList>
#include <QString>
#include <QStringList>

struct FbParamLayout {
    QString sql;            // the text with a '?' for every marker
    QStringList names;      // the distinct names, upper case, in order of first appearance
    QList<int> markerParam; // for each marker in order: its name's index in `names`
};

FbParamLayout parseNamedParams(const QString &sql);
