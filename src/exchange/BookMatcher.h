#pragma once

// Finds the entry of the document book (RADUR) that a loaded bank document stands for. The rule
// of the import, of the register's re-check and of the acceptance: the same direction (the first
// letter of OPER, so "kt" finds "kp" and "kt", "dt" finds "dp" and "dt"), the same client, the
// same document date, the same number with blanks around it removed on both sides and the same
// amount; of several such entries the first in the book's order (RADUR_SEL: DAT_R, then NMR)
// wins. A document without client or without date is never matched.
//
// A caller that knows its questions beforehand (the import, the re-check and the acceptance
// of the register) hands their document dates to readDates(): the entries of those dates, of
// every client, are read in one query per run of consecutive days, through the index on DATA,
// so a large book costs no more than the days the statement covers. A question about another
// date reads the book through RADUR_SEL once per client asked about; when many clients are
// asked about it is read once as a whole instead. Every way gives the same answers. Changes the
// caller makes to the book are told with added() and moved(), so the answers stay those of the
// book as it is now.
//
//     BookMatcher book(db);
//     book.readDates(datesOfTheRows);
//     if (auto e = book.find("dt", "ВЕКТОР", QDate(2015, 3, 13), "417", Money(11800000)))
//         ... e->DAT_R, e->SCHET ...

#include "ground/Value.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

#include <optional>

class FbConnection;

struct BookEntry {
    int NMR = 0;
    QDate DAT_R;
    QString SCHET;
};

class BookMatcher
{
public:
    // Clients asked about one by one before the whole book is read.
    static constexpr int ClientsReadSingly = 16;

    explicit BookMatcher(FbConnection &db);

    // Reads the entries of every client dated on one of `dates` (invalid ones are left out) that
    // were not read yet.
    void readDates(const QList<QDate> &dates);

    std::optional<BookEntry> find(const QString &oper, const QString &klien, const QDate &data, const QString &doku,
                                  Money summa);

    // A new entry was inserted into the book.
    void added(const QString &oper, const QString &klien, const QDate &data, const QString &doku, Money summa,
               const BookEntry &entry);
    // The entry NMR got a new book date and sub-account.
    void moved(int nmr, const QDate &datR, const QString &schet);

    // Reads of the book so far (for the tests of the strategy).
    int bookReads() const { return m_reads; }

private:
    struct Key {
        QChar direction;
        qint64 day; // Julian day
        QString doku;
        qint64 kopecks;
        bool operator==(const Key &o) const
        {
            return direction == o.direction && day == o.day && kopecks == o.kopecks && doku == o.doku;
        }
    };
    friend size_t qHash(const Key &k, size_t seed) { return qHashMulti(seed, k.direction, k.day, k.doku, k.kopecks); }
    using ClientBook = QHash<Key, QVector<BookEntry>>;

    static std::optional<Key> keyOf(const QString &oper, const QDate &data, const QString &doku, Money summa);
    const ClientBook &bookOf(const QString &klien, qint64 day);
    void read(const QString *klien);
    void readDays(qint64 first, qint64 last);
    void store(const QString &klien, const Key &key, const BookEntry &entry) { m_books[klien][key].append(entry); }

    FbConnection &m_db;
    // What is read: every entry of the clients in m_clientsRead, of the days in m_days, or of
    // the whole book; each entry once.
    QHash<QString, ClientBook> m_books;
    QSet<QString> m_clientsRead;
    QSet<qint64> m_days;
    bool m_whole = false;
    int m_reads = 0;
};
