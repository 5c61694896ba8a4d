#pragma once

// The rows of the operation chooser that asks which kind of bank document a new row of a list
// is to be: two heading rows (credit, debit) that cannot be chosen, each followed by the
// operations of that side with the code they give.

#include <QList>
#include <QString>

struct OperChoiceRow {
    QString text;
    QString code; // empty on a heading row
    bool choosable() const { return !code.isEmpty(); }
};

class OperChoice
{
public:
    // The rows for the list `listName` ("RADUR", the document list, is the only user); a list
    // the chooser does not know gets no rows.
    static QList<OperChoiceRow> rows(const QString &listName);
    // The row current when the chooser opens.
    static int initialRow() { return 1; }
    // The key hint under the list.
    static QString hint() { return QStringLiteral("  Ent"); }
    // The code that choosing `row` gives; empty for a heading row or a row out of range, which
    // leaves the chooser open.
    static QString codeAt(const QList<OperChoiceRow> &rows, int row);
};
