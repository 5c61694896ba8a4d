#pragma once

// The import of a bank statement into the register of loaded documents (BANKB). Every complete
// section of the file whose organisation side is ours (our INN and our account) becomes a row:
// "kt" for money written off (the counterparty is the recipient), "dt" for money received (the
// counterparty is the payer), the client found by the counterparty's INN and account, and the
// book entry it already stands for (BookMatcher) with its sub-account and book date.
//
// The register holds the user's work (clients and marks set by hand), so it is replaced only by
// something better: the whole file is read and judged first (StatementRefusal), and a file that
// is cut ("КонецФайла" or the last "КонецДокумента" missing), in a code page none of whose
// lines read, or that gives no row at all, is refused as a whole. Only then is the register
// replaced, in one transaction; a database error on the way leaves it as it was.
//
// A file that is taken is also checked against its balance blocks (StatementBalance.h): what
// does not add up is told in the report, the import stands.
//
//     StatementImportResult r = ReadStatementImport(db, path, ClientBank::CodePage::Windows);
//     if (RegisterRowCount(db) == 0 || userAgrees) ReplaceRegister(db, r);   // or ImportStatement
//     for (const QString &line : StatementImportReport(r)) ...

#include "exchange/ClientBankFormat.h"
#include "exchange/RegisterRow.h"
#include "exchange/StatementReader.h"

#include "ground/Value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class FbConnection;

// The organisation's side of a statement: its INN and account (S_OFFIC).
struct OrganisationAccount {
    QString INN;
    QString R_SCH;
};

// The rows a section gives, without client and book entry: none when neither side is ours or
// the section has no readable statement date; one for the side that is ours; two only when both
// sides are our account. Texts are cut to the table's columns (identifiers with a note); an
// amount that could not be read, or of zero or below, gives a row without mark (with a note), so
// it is not accepted unchecked.
QList<RegisterRow> SectionRows(const StatementSection &s, const OrganisationAccount &org, QList<StatementNote> *notes);

// A document section of the file that gave no row, and why.
struct DroppedSection {
    int line = 0; // its marker line
    QString number;
    QDate date;              // invalid when missing or unreadable
    Money amount;            // 0 when missing or unreadable
    bool amountRead = false; // an amount line was there and readable
    QString reason; // "без даты списания и поступления", "другой организации (ИНН ...)" ...
};

struct StatementImportResult {
    QString path;
    StatementEncoding encoding = StatementEncoding::Windows1251;
    OrganisationAccount organisation; // whose documents are taken
    int sections = 0;                 // complete document sections in the file
    int loaded = 0;                   // rows for the register (written by ReplaceRegister)
    int otherOrganisation = 0;        // sections of another organisation or account, not loaded
    int withoutDirection = 0;         // sections with neither date written off nor date received
    // What the reader found of the file's shape.
    bool codePageUnread = false; // no Cyrillic key of the format read in any code page
    bool fileEnd = false;        // "КонецФайла" was there
    int unfinishedLine = 0;      // the last section's line when it has no "КонецДокумента"
    // What was not read as it stood (the reader's notes and the import's own), by line.
    QList<StatementNote> notes;
    int notesLeftOut = 0;
    QList<RegisterRow> rows; // the register to be, in file order
    // The sections that gave no row, in file order: every one of them.
    QList<DroppedSection> dropped;
    // The mismatches of the balance blocks of the organisation's account (StatementBalanceLines):
    // lines starting with "Остаток" or "Обороты".
    QStringList balanceLines;
};

// Why the register is not replaced by the file read as `r`, in Russian, naming the file; empty
// when the file is taken.
QString StatementRefusal(const StatementImportResult &r);

// Reads the file and makes its rows; the register is not touched. Throws ExchangeError for a
// file that is not a readable statement or that StatementRefusal refuses, FbError for a database
// error.
StatementImportResult ReadStatementImport(FbConnection &db, const QString &path, ClientBank::CodePage cardCodePage);
// Replaces the register by the rows of `r`, in one transaction: all or nothing.
void ReplaceRegister(FbConnection &db, const StatementImportResult &r);
// ReadStatementImport, then ReplaceRegister: a refused file or an error leaves the register as
// it was.
StatementImportResult ImportStatement(FbConnection &db, const QString &path, ClientBank::CodePage cardCodePage);

// The outcome in lines for the user: the counts, the mismatches of the balance, every section
// not loaded (number, date, amount, why), then the notes with their line numbers.
QStringList StatementImportReport(const StatementImportResult &r);
// One line for a section not loaded: "строка 40: документ № 3 без даты списания и поступления
// не загружен (дата 14.03.2015, сумма 1 500,00)".
QString DroppedSectionLine(const DroppedSection &d);
// True when the outcome has something to tell beyond the count of loaded rows.
bool StatementImportHasRemarks(const StatementImportResult &r);
