#pragma once

// The import of a bank statement into the register of loaded documents (BANKB). Every complete
// section of the file whose organisation side is ours (our INN and our account) becomes a row:
// "kt" for money written off (the counterparty is the recipient), "dt" for money received (the
// counterparty is the payer), the client found by the counterparty's INN and account, and the
// book entry it already stands for (BookMatcher) with its sub-account and book date. The
// register is replaced as a whole in one transaction that is committed only after the whole file
// was read: a file that cannot be read, or a database error on the way, leaves the register as it
// was.
//
//     StatementImportResult r = ImportStatement(db, path, ClientBank::CodePage::Windows);
//     for (const QString &line : StatementImportReport(r)) ...

#include "exchange/ClientBankFormat.h"
#include "exchange/StatementReader.h"

#include "framework/Value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

class FbConnection;

// A row of the register as a section gives it. KLIEN, SCHET and DAT_B stay empty (NULL in the
// table) until a client and a book entry are found.
struct BankbRow {
    QString OPER;
    QDate DAT_R;
    QString KLIEN;
    QDate DATA;
    QString DOKU;
    Money SUMMA;
    QString SCHET;
    QString NAZNA;
    QString STS;
    QString SIMP;
    QDate DAT_B;
    QString PLATE;
    QString INN;
    QString KPP;
    QString R_SCH;
    QString BANK;
    QString BIK;
    QString K_SCH;
};

// The organisation's side of a statement: its INN and account (S_OFFIC).
struct OrganisationAccount {
    QString INN;
    QString R_SCH;
};

// The rows a section gives, without client and book entry: none when neither side is ours or
// the section has no readable statement date; one for the side that is ours; two only when both
// sides are our account. Texts are cut to the table's columns (identifiers with a note); an
// amount that could not be read gives a row without mark, so it is not accepted unchecked.
QList<BankbRow> SectionRows(const StatementSection &s, const OrganisationAccount &org, QList<StatementNote> *notes);

struct StatementImportResult {
    QString path;
    StatementEncoding encoding = StatementEncoding::Windows1251;
    int sections = 0;          // complete document sections in the file
    int loaded = 0;            // rows written to the register
    int otherOrganisation = 0; // sections of another organisation or account, not loaded
    int withoutDirection = 0;  // sections with neither date written off nor date received
    // What was not read as it stood (the reader's notes and the import's own), by line.
    QList<StatementNote> notes;
    int notesLeftOut = 0;
};

// Throws ExchangeError for a file that is not a readable statement and FbError for a database
// error; in both cases the register is untouched.
StatementImportResult ImportStatement(FbConnection &db, const QString &path, ClientBank::CodePage cardCodePage);

// The outcome in lines for the user: the counts, then the notes with their line numbers.
QStringList StatementImportReport(const StatementImportResult &r);
// True when the outcome has something to tell beyond the count of loaded rows.
bool StatementImportHasRemarks(const StatementImportResult &r);
