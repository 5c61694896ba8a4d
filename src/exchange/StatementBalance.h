#pragma once

// The check of a statement's balance blocks against itself and against the book. For every
// block of the organisation's account:
//   the closing balance is the opening one plus what was received less what was written off;
//   the document sections of the account add up to the block's totals received and written off;
// and the opening balance of the account's first block is the book's balance at the end of the
// day before it begins. Every mismatch is one line for the user, starting with "Остаток" or
// "Обороты" and giving the figures; a statement without a block for the account gives none.
//
//     QList<AccountMovement> moves;
//     reader.readFile(path, [&](const StatementSection &s) { moves << AccountMovements(s, account); });
//     const QStringList lines = StatementBalanceLines(reader.balances(), account, moves, bookBalance);

#include "exchange/StatementReader.h"
#include "ground/Value.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Money received on (credit) or written off (debit) the account by one document section.
struct AccountMovement {
    QDate date; // the date received or written off; the document's date when it has neither
    Money amount;
    bool credit = false;
};

// The movements of `s` on `account`: written off when the payer's account is it and the section
// has a date written off, received when the recipient's is and it has a date received. A section
// with neither date is taken by its sides alone, on its document date.
QList<AccountMovement> AccountMovements(const StatementSection &s, const QString &account);

// The book's balance at the end of the day before `day`.
using BookBalanceBefore = std::function<Money(const QDate &day)>;

// The lines of every mismatch (empty when all add up or there is nothing to check). With one
// block for the account every movement counts in it; with several, each counts in the block
// whose period holds its date, and the lines name the block's period.
QStringList StatementBalanceLines(const QList<StatementBalance> &blocks, const QString &account,
                                  const QList<AccountMovement> &movements, const BookBalanceBefore &bookBalance);

// An amount as the lines give it: thousands apart, a decimal comma ("1 500,00", "-12,50").
QString BalanceAmountText(Money amount);
