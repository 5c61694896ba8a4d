#pragma once

// What the document list does to its rows, without a window: the ten columns of its grid,
// opening and refreshing on the filter, a new document and a copy (working dates, unmarked,
// the UIN rule, the next number), moving a document within its book date, toggling the mark.
// DocumentListWindow calls these and shows the result; radur-cli documents prints the same columns.
//
//     OpenDocumentList(dm.qRADUR, filter);                       // on the last row
//     InsertNewDocument(dm.qRADUR, vdm.NewKey(), "kp", workDate); // then the card saves or cancels
//     MoveDocument(dm.qRADUR, vdm.db(), DocumentMove::Up);        // false: nothing moved

#include "data/Columns.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <QVariant>

class Dataset;
class FbConnection;
struct DocumentFilter;

// One column of the list's grid: field, title (empty for none), alignment (0 left, 1 centre,
// 2 right) and fixed width in pixels (0: the rest of the width).
struct DocumentListColumn {
    QString field;
    QString title;
    int alignment = 0;
    int width = 0;
};
// The ten columns in their order: date, operation, document, client, debit, credit,
// sub-account, mark, purpose, sent ("dd.mm.yyyy hh:mm" when the order was sent to the bank).
const QList<DocumentListColumn> &DocumentListColumns();
// The field of the mark column, drawn as a check box: "1" checked, "0" clear.
inline QString DocumentMarkField()
{
    return col::Status;
}

// The texts of one row as the grid shows them, column by column; the mark as "0" or "1".
QStringList DocumentRowTexts(const Dataset &qRADUR, int row);

// The same texts for a caller that reads every row of the list (radur-cli documents): the
// shown columns are made from the row's own columns by the rules its display fields follow,
// without computing and keeping every display field of every row.
//
//     const DocumentRowReader reader(dm.qRADUR);   // after the dataset was opened
//     for (int row = 0; row < dm.qRADUR.recordCount(); ++row) print(reader.texts(row));
class DocumentRowReader
{
public:
    explicit DocumentRowReader(const Dataset &qRADUR);
    QStringList texts(int row) const;

private:
    enum class Shown { Value, Mark, EntryDate, Operation, Document, Debit, Credit, SubAccount, SentAt };
    struct Column {
        Shown shown;
        int field; // the dataset's field for Value and Mark
    };
    const Dataset &m_ds;
    QList<Column> m_columns;
    int m_oper, m_entryDate, m_docDate, m_docNumber, m_amount, m_subAccount, m_sentAt;
};
// The list's rows for `filter` as one plain statement over RADUR that reads only `columns`: the
// statements of the list's procedure RADUR_SEL (client, sub-account, period or none, each with
// its index, plan and order), so the same rows in the same order, without the procedure's cost
// of passing all its columns on for every row. For readers of many rows that need a few columns
// (radur-cli documents); the list window keeps the procedure. Parameters in `params`.
struct DocumentListQuery {
    QString sql;
    QVariantMap params;
};
DocumentListQuery DocumentListSelect(const DocumentFilter &filter, const QStringList &columns);
// The columns DocumentRowReader reads: those of the list and what its shown columns are made of.
QStringList DocumentRowReaderColumns();

// True when the row's book date equals its document date: the grid shows the date column grey.
bool BookDateIsDocumentDate(const Dataset &qRADUR, int row);

// Closes the list's dataset, sets the filter, opens it and goes to the last row.
void OpenDocumentList(Dataset &qRADUR, const DocumentFilter &filter);
// Runs the list's procedure again with its current parameters and stays on the document with
// `key` (the current one when NULL) if it is still listed; otherwise near the old place.
void RefreshDocumentList(Dataset &qRADUR, const QVariant &key = QVariant());

// True when `row` stands where the list's procedure would put it: it passes the list's filter and
// keeps the book order (book date, then key) with its neighbours. After a card saved a document
// the list then only needs that row read again; otherwise it is read again as a whole.
bool DocumentFitsInPlace(const Dataset &qRADUR, int row);

// A new row of operation `oper` in insert state: every column cleared (texts empty, numbers 0),
// NMR = key, OPER, DAT_R and DATA = the working date, SCHET NULL. The card saves or cancels it.
void InsertNewDocument(Dataset &qRADUR, int key, const QString &oper, const QDate &workDate);

// A copy of the current row in insert state: every stored column copied, then NMR = key, DATA
// and DAT_R = the working date, UIN "0" when the payer status is filled and empty otherwise,
// unmarked, not sent, and DOKU the number RADUR_NXT proposes for the copy's operation and date (the copied
// number when that fails). False (nothing inserted) when the list has no current row.
bool InsertDocumentCopy(Dataset &qRADUR, FbConnection &db, int key, const QDate &workDate);

// The number RADUR_NXT proposes for a new document of `oper` dated `date` (NULL: this year).
// Database errors are thrown; the callers swallow them.
QVariant NextDocumentNumber(FbConnection &db, const QString &oper, const QVariant &date);
// The UIN of a copy: "0" when the payer status is filled, the empty text otherwise.
QString UinOfCopy(const QVariant &stt);

enum class DocumentMove { Up, Down };
// Moves the current document one place up or down among the documents of its book date by
// exchanging the keys of the two neighbours (RADUR_CHNMR) and re-reading both rows; the cursor
// stays on the moved document. False, with the cursor where it was, at the first (last) row,
// when the neighbour has another book date or when the list has no current row.
bool MoveDocument(Dataset &qRADUR, FbConnection &db, DocumentMove move);

// Toggles the mark of the current document (STS := 1 - STS) and posts it. The row is read again
// first, so that a change another user saved meanwhile is not written over. False on an empty
// list.
bool ToggleDocumentMark(Dataset &qRADUR);
