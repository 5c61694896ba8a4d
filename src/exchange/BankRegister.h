#pragma once

// The register of loaded bank documents (BANKB) between the import and the book: the re-check
// of its rows against the book, the marks, the client made from a row ("Клиент [новый]") and the
// acceptance of the marked rows into the book (RADUR). The register window and radur-cli call
// these; they work on the database and the caller re-reads its dataset afterwards.
//
//     RecheckRegister(db);                          // on opening the register
//     AcceptResult r = AcceptMarked(db);            // "Принять"
//     if (r.refused > 0) ShowClose(card, ...NotAllAcceptedLines());

#include "ground/Value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

class Dataset;
class FbConnection;

// The rows in the register: none of them is accepted yet (acceptance takes a row out).
int RegisterRowCount(FbConnection &db);

// The register as a statement import leaves it, in the register's order (book date, key): per
// row OPER, DAT_R, DOKU, SUMMA, INN, R_SCH, KLIEN and SIMP as the database holds them (NULL an
// invalid QVariant). radur-cli prints it after an import.
QList<QVariantList> RegisterListing(FbConnection &db);

// Re-checks every row against the book: SIMP "dat" and DAT_B the entry's book date when a
// matching entry exists, SIMP empty and no DAT_B otherwise; STS and SCHET are not touched. Only
// rows whose state changes are written (one transaction). Returns the rows changed.
int RecheckRegister(FbConnection &db);
// The same for one row.
void RecheckRow(FbConnection &db, int nmr);

// The mark after "Метка": any non-empty mark becomes empty, an empty one "*".
QString ToggledMark(const QString &sts);
// "Метка" on the dataset's current row, posted at once (a refused post is cancelled and thrown).
void ToggleMark(Dataset &bankb);
// "Установить [все]" (true) and "Сбросить [все]" (false).
void SetAllMarks(FbConnection &db, bool marked);

// The code proposed for a client made from a row: the name without its quotes and without the
// legal form before or after it ("ООО", "ИП", "Акционерное общество", ...), cut to `length`
// characters at the last blank that keeps it within them (at `length` when there is none); line
// breaks and runs of blanks count as one blank. A name that is only a form is cut as it is.
QString ProposedClientCode(const QString &name, int length = 20);
// Inserts a client into `clients` (S_KLIEN, open) from the register's current row: every column
// cleared, NMR = key, KLIEN the proposed code, NAMEP and PLATE the row's name (NAMEP cut to its
// 90 characters the same way), INN, KPP, R_SCH, BIK, K_SCH from the row and RADUR from its BANK.
void InsertClientFromRow(Dataset &clients, const Dataset &bankb, int key);
// Gives row `nmr` the client `klien`, and every row without client whose INN and account are
// the client's too (one transaction). Returns the number of those other rows.
int AssignClient(FbConnection &db, int nmr, const QString &klien, const QString &inn, const QString &rSch);

// One marked row after the acceptance.
struct AcceptedRow {
    enum Outcome { Created, Matched, Refused };
    Outcome outcome = Refused;
    int bankbNmr = 0; // the register row
    int radurNmr = 0; // the book entry made or updated (0 when refused)
    QString OPER;
    QDate DAT_R;
    QString KLIEN;
    QDate DATA;
    QString DOKU;
    Money SUMMA;
    QString SCHET;
    QString reason; // why it was refused
};

struct AcceptResult {
    QList<AcceptedRow> rows; // the marked rows, in the register's order
    int created = 0;
    int matched = 0;
    int refused = 0;
};

// Accepts the marked rows into the book. A row without book date, document date or client, or
// without sub-account while the organisation requires one (KORSC = 1), is refused and stays.
// A row that is not in the book becomes a new entry (STS 0); a row that is ("dat") moves its
// entry to the row's book date and sub-account; either way the row leaves the register in the
// same transaction as the book changes, so a failure leaves both as they were. A row whose
// entry is no longer in the book, or that the database refuses, is refused with the reason.
AcceptResult AcceptMarked(FbConnection &db);

// The three lines of the message after an acceptance that left rows behind.
QStringList NotAllAcceptedLines();
