#pragma once

// Finds the entry of the document book (RADUR) that a loaded bank document stands for. The rule
// of the import, of the register's re-check and of the acceptance: the same direction (the first
// letter of OPER, so "kt" finds "kp" and "kt", "dt" finds "dp" and "dt"), the same client, the
// same document date, the same number with blanks around it removed on both sides and the same
// amount; of several such entries the first in the book's order (RADUR_SEL: DAT_R, then NMR)
// wins. A document without client or without date is never matched.
//
// The book is read through RADUR_SEL once per client asked about; when many clients are asked
// about (a large statement) it is read once as a whole instead, which gives the same answers.
// Changes the caller makes to the book are told with added() and moved(), so the answers stay
// those of the book as it is now.
//
//     BookMatcher book(db);
//     if (auto e = book.find("dt", "ВЕКТОР", QDate(2015, 3, 13), "417", Money(11800000)))
//         ... e->DAT_R, e->SCHET ...

#include "ground/Value.h"

#include <QDate>
#include <QHash>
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
    ClientBook &bookOf(const QString &klien);
    void read(const QString *klien);

    FbConnection &m_db;
    QHash<QString, ClientBook> m_books;
    bool m_whole = false;
    int m_reads = 0;
};
