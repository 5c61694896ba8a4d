#pragma once

// The bank directory in the database (table S_BANK): loading the central bank's file into it
// and looking banks up for the cards and lists.
//
// A load runs in one transaction: a full directory replaces every row, a file of changes adds,
// changes and deletes the rows it names. A file that cannot be read to its end changes nothing,
// and the reason (with its line) is given back in Russian.
//
//     BankLoadResult r = LoadBankDirectory(db, "/tmp/20261217_ED807_full.xml");
//     if (r.ok) say(QString("Загружено банков: %1").arg(r.loaded));
//     std::optional<BankInfo> b = FindBank(db, "044525225");

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class FbConnection;

struct BankLoadResult {
    bool ok = false;
    bool changesOnly = false;
    int loaded = 0;  // rows written (added or replaced)
    int deleted = 0; // rows a change file removed
    QDate businessDay;
    QString error; // Russian, with the line; empty when ok
};

// One bank as the directory holds it.
struct BankInfo {
    QString bik;
    QString name;
    QString place;   // "г. Москва"
    QString account; // the account an order names for the bank
    bool treasury = false;
    bool markedDeleted = false;
    QDate closedOn;
    QStringList restrictions;

    bool closed() const { return markedDeleted || closedOn.isValid(); }
    // "действует", "ограничения: …" or "закрыт с дд.мм.гггг".
    QString stateText() const;
};

// A fault of the file comes back in the result; a fault of the database (lost connection, full
// disk) is thrown as FbError after the transaction is rolled back.
BankLoadResult LoadBankDirectory(FbConnection &db, const QString &path);

// The bank of this BIK, when the directory holds it.
std::optional<BankInfo> FindBank(FbConnection &db, const QString &bik);

// The banks whose BIK begins with `text` or whose name contains it (without regard to case),
// in BIK order; every bank for an empty text.
QList<BankInfo> SearchBanks(FbConnection &db, const QString &text);

// Whether any bank is loaded: without a directory the cards check nothing.
bool BankDirectoryLoaded(FbConnection &db);
