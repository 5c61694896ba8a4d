#pragma once

// The five editable reference books (sub-accounts, KBK, OKTMO/OKATO, clients, payment purposes)
// share one list window and one card; everything that differs between them is in one table
// here, together with the rules the windows apply: the status cycle and its captions, where a
// list is positioned when it opens, which columns a choice returns, when a refused save is a
// duplicate code ("Повтор"), the column sets of the OKTMO list and the status filter each caller
// passes. The operation chooser's rows live here too. Nothing here shows a window.
//
//     const RefBookInfo &info = refBookInfo(RefBook::Klien);
//     Dataset &ds = refBookDataset(dm, RefBook::Klien);
//     OpenRefBook(ds, StatusFilter(RefBookCaller::DocumentCard, RefBook::Klien, "dt"));   // STS_ = "+"
//     PositionOnOpen(ds, info, {{"KLIEN", "ООО Ромашка"}});
//     ... user presses Enter ...
//     list.SetReturnFields(info.resultFields);   // Enter copies the row's KLIEN into the list's Prms

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <exception>
#include <functional>

class Dataset;
class ProgramDatasets;

enum class RefBook { Schet, Kbk, Okato, Klien, Nazna };

// The two families of status marks. DebitCredit: "" both sides, "+" debit only, "-" credit
// only, "#" switched off. OnOff (KBK, OKTMO, used only on outgoing payments): "" in use, "#"
// switched off.
enum class StatusFamily { DebitCredit, OnOff };

// One grid column: its column set (0 always shown, 1 and 2 alternatives paged with the arrow
// keys), the field, the title, the alignment (0 left, 1 centre, 2 right) and the width in pixels
// (0: the rest of the grid's width).
struct RefBookColumn {
    int columnSet = 1;
    QString field;
    QString title;
    int alignment = 0;
    int width = 0;
};

// One field of the card, in tab order. `lines` > 1 makes a memo of that many lines. Captions of
// the name-on-documents field come as `labels` (two pairs of lines) instead of one caption.
struct RefBookCardField {
    QString control; // object name: "eSCHET"
    QString caption;
    QString field;
    QString mask; // the program's mask notation (EditMask.h); empty: free text
    int lines = 1;
    QString note; // a remark shown beside the field
};

struct RefBookInfo {
    RefBook book;
    QString table;               // "S_SCHET"
    QString datasetName;         // "qS_SCHET"
    QString keyField;            // the code column of the unique constraint
    QString uniqueConstraint;    // "UNQ$S_SCHET_SCHET"
    QString duplicateFocusField; // the card field that gets the focus on "Повтор"
    // The code of an entry: at least one of these columns must hold one. An empty code is what a
    // document holds for "none" (no client, no KBK), so no entry may be saved under it.
    QStringList codeFields;

    // List window.
    QString title;
    int width = 0;
    QList<RefBookColumn> columns;
    // Columns to position on at opening, by precedence: the first one with a given value wins.
    QStringList positionFields;
    bool positionIgnoresCase = false;
    bool positionTrimsValue = false; // the given value is trimmed before the comparison
    QStringList resultFields;
    StatusFamily statusFamily = StatusFamily::DebitCredit;
    bool hasColumnSets = false; // shift left / right actions

    // Card.
    QString cardTitle;
    QList<RefBookCardField> cardFields;
    // The client card shows the requisite warnings (INN, BIK, accounts) under the fields.
    bool checksRequisites = false;
};

const RefBookInfo &refBookInfo(RefBook book);
const QList<RefBook> &allRefBooks();
// The book's dataset in the data module.
Dataset &refBookDataset(ProgramDatasets &dm, RefBook book);

// The status mark after the "Статус" action: DebitCredit "" → "+" → "-" → "#" → "", OnOff
// "" → "#" → "". A value outside the cycle goes back to "". Blanks count as empty.
QString NextStatus(StatusFamily family, const QString &sts);
// What the card's status label shows for a mark: "дебет/кредит", "дебет", "кредит", "отключен"
// (OnOff: "" is "кредит"); empty for a mark outside the family.
QString StatusCaption(StatusFamily family, const QString &sts);

// Who opens a list, which decides its mode and its status filter.
enum class RefBookCaller {
    MainMenu,     // maintenance: mode 0, every row
    DocumentCard, // payment order, statement entry and loaded document cards: mode 2
    FilterCard,   // document filter: mode 1, every row
    ReportCard,   // report parameters: mode 1, every row
};
int RefBookMode(RefBookCaller caller);
// The value of STS_: NULL (every row, switched-off ones included) from the menu, the filter
// and the report card; from a document card "+" when the operation code starts with "d"
// (debit), "-" otherwise, for clients, sub-accounts and purposes, and the empty text (every row
// not switched off) for KBK and OKTMO.
QVariant StatusFilter(RefBookCaller caller, RefBook book, const QString &oper = QString());

// Closes the dataset, sets STS_ and opens it (database errors are thrown).
void OpenRefBook(Dataset &ds, const QVariant &stsFilter);

// The caller's single current value under the book's (first) positioning column.
QVariantMap PositionValues(RefBook book, const QVariant &current);

// The first code column of `info` when none of its code columns holds a code (blanks and the
// separators of the field's mask, "  ." of "99.99", count as none), empty when the entry has one.
// `value` gives the entry's column values.
QString MissingCodeField(const RefBookInfo &info, const std::function<QVariant(const QString &)> &value);
// The card's refusal of an entry without a code: "Не заполнено поле «Клиент»".
QString MissingCodeMessage(const RefBookInfo &info);

// A new row for the card: inserted at the cursor, every column cleared, NMR = `key` (NewKey).
void InsertRefBookRow(Dataset &ds, int key);
// The "Статус" action: the current row's STS moves to the next mark of the family and is
// posted at once. A refused post is cancelled (the row keeps its mark) and thrown.
void CycleStatus(Dataset &ds, StatusFamily family);

// Moves to the first row whose positioning column equals the given value, with the book's case
// and trimming rule. `current` holds the caller's values by column name; a NULL or blank value
// counts as not given, so for OKTMO/OKATO the OKATO value is used only when no OKTMO value is
// given. Returns false and leaves the cursor where it was when nothing matches.
bool PositionOnOpen(Dataset &ds, const RefBookInfo &info, const QVariantMap &current);

// True when a refused save is the book's duplicate code: the error's text names the book's
// unique constraint, compared without regard to case.
bool IsDuplicateKey(const RefBookInfo &info, const std::exception &e);
// True when the database refused a delete because other records refer to the row.
bool IsRowInUse(const std::exception &e);

// Key hints of a list's status bar, in order: Ent (choose), Tb (status), Bs (open), Ins, Del.
const QStringList &RefBookKeyHints();
