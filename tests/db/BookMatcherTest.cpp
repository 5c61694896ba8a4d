// The matching of loaded bank documents against the document book on a real database: the
// answers are the same whether the book is read by the document dates asked about, client by
// client, or as a whole, and the dates are read in one query per run of consecutive days.

#include "exchange/BookMatcher.h"
#include "support/ProgramDbFixture.h"
#include "support/StatementFiles.h"

#include <gtest/gtest.h>

using namespace TestStatement;

namespace
{

struct Question {
    const char *oper;
    const char *klien;
    QDate data;
    const char *doku;
    qint64 kopecks;
    int expected; // index into the entries made by SetUp, -1 for no entry
};

class BookMatcherDb : public ProgramDbFixture
{
protected:
    QList<int> nmr; // the entries in the order SetUp makes them

    void SetUp() override
    {
        ProgramDbFixture::SetUp();
        FbConnection &db = dm.db();
        for (const char *code : {"ВЕКТОР", "ЛУЧ", "ЛУЧ2"})
            addClient(code);
        addSchet(db, "60.01");
        addSchet(db, "62.01");
        const QDate d13(2015, 3, 13), d14(2015, 3, 14), d16(2015, 3, 16), d20(2015, 3, 20);
        // 0: a statement entry received.
        nmr << addBookEntry(db, "dt", d16, "ВЕКТОР", d13, "417", Money(11800000), "62.01");
        // 1, 2: the same order twice; the earlier book date wins although it was entered later.
        nmr << addBookEntry(db, "kp", d16, "ВЕКТОР", d14, "12", Money(150000), "60.01");
        nmr << addBookEntry(db, "kp", d14, "ВЕКТОР", d14, "12", Money(150000));
        // 3, 4: the same key without book date: it comes first in the book's order.
        nmr << addBookEntry(db, "kp", d16, "ЛУЧ", d14, "7", Money(100));
        nmr << addBookEntry(db, "kp", QDate(), "ЛУЧ", d14, "7", Money(100));
        // 5: a number with blanks around it.
        nmr << addBookEntry(db, "dp", d20, "ЛУЧ2", d20, " 5 ", Money(999));
        // 6: no document date: never found.
        nmr << addBookEntry(db, "kt", d20, "ЛУЧ2", QDate(), "6", Money(500));
    }

    static QList<Question> questions()
    {
        const QDate d13(2015, 3, 13), d14(2015, 3, 14), d20(2015, 3, 20);
        return {
            {"dt", "ВЕКТОР", d13, "417", 11800000, 0}, {"kt", "ВЕКТОР", d13, "417", 11800000, -1}, // another direction
            {"dt", "ЛУЧ", d13, "417", 11800000, -1},                                               // another client
            {"kt", "ВЕКТОР", d14, "12", 150000, 2},                                                // "kt" finds "kp"
            {"kt", "ВЕКТОР", d14, "12 ", 150000, 2},   {"kt", "ВЕКТОР", d14, "12", 150001, -1},    // another amount
            {"kt", "ЛУЧ", d14, "7", 100, 4},           {"dt", "ЛУЧ2", d20, "5", 999, 5},
            {"kt", "ЛУЧ2", QDate(), "6", 500, -1},     {"kt", "", d14, "7", 100, -1}, // no client
            {"dt", "НЕТ", d13, "417", 11800000, -1},
        };
    }

    void expectAnswers(BookMatcher &book, const char *how)
    {
        for (const Question &q : questions()) {
            const auto e = book.find(q.oper, q.klien, q.data, q.doku, Money(q.kopecks));
            SCOPED_TRACE(std::string(how) + " " + q.oper + " " + q.klien + " " + q.doku);
            if (q.expected < 0) {
                EXPECT_FALSE(e.has_value());
            } else {
                ASSERT_TRUE(e.has_value());
                EXPECT_EQ(e->NMR, nmr[q.expected]);
            }
        }
    }

    static QList<QDate> dates()
    {
        QList<QDate> out;
        for (const Question &q : questions())
            out << q.data;
        return out;
    }
};

} // namespace

TEST_F(BookMatcherDb, EveryWayOfReadingGivesTheSameAnswers)
{
    BookMatcher byClient(dm.db());
    expectAnswers(byClient, "client by client");

    BookMatcher byDates(dm.db());
    byDates.readDates(dates());
    expectAnswers(byDates, "by dates");

    // Some dates read first, the others then asked about client by client: no entry twice.
    BookMatcher mixed(dm.db());
    mixed.readDates({QDate(2015, 3, 14)});
    expectAnswers(mixed, "mixed");
    mixed.readDates(dates());
    expectAnswers(mixed, "mixed, then the rest of the dates");

    // More clients than are read one by one: the whole book.
    BookMatcher whole(dm.db());
    for (int i = 0; i < BookMatcher::ClientsReadSingly; ++i)
        whole.find("kt", QString("К%1").arg(i), QDate(2015, 3, 14), "1", Money(1));
    expectAnswers(whole, "whole book");
    EXPECT_EQ(whole.bookReads(), BookMatcher::ClientsReadSingly + 1);
}

TEST_F(BookMatcherDb, DatesAreReadOncePerRunOfConsecutiveDays)
{
    BookMatcher book(dm.db());
    // 13-14 March, 16 March and 20 March: three reads, whatever the order and the repeats.
    book.readDates(
        {QDate(2015, 3, 20), QDate(2015, 3, 13), QDate(), QDate(2015, 3, 14), QDate(2015, 3, 16), QDate(2015, 3, 13)});
    EXPECT_EQ(book.bookReads(), 3);
    expectAnswers(book, "by dates");
    EXPECT_EQ(book.bookReads(), 3); // every question answered from what was read
    book.readDates({QDate(2015, 3, 14)});
    EXPECT_EQ(book.bookReads(), 3); // read already
    // A date not read: the client's entries are read.
    EXPECT_FALSE(book.find("kt", "ВЕКТОР", QDate(2015, 1, 1), "12", Money(150000)));
    EXPECT_EQ(book.bookReads(), 4);
}

TEST_F(BookMatcherDb, ChangesToldAfterReadingByDatesAreAnswered)
{
    BookMatcher book(dm.db());
    book.readDates(dates());
    // The acceptance moves entry 1 before entry 2 and adds a new one on a date read.
    book.moved(nmr[1], QDate(2015, 3, 1), "62.01");
    const BookEntry added{nmr.last() + 1000, QDate(2015, 3, 17), "60.01"};
    book.added("dt", "ЛУЧ", QDate(2015, 3, 13), "99", Money(7), added);
    // And one on a date not read: the database answers for that date, not the told entry.
    book.added("dt", "ЛУЧ", QDate(2015, 2, 1), "98", Money(7), added);

    const auto moved = book.find("kt", "ВЕКТОР", QDate(2015, 3, 14), "12", Money(150000));
    ASSERT_TRUE(moved.has_value());
    EXPECT_EQ(moved->NMR, nmr[1]);
    EXPECT_EQ(moved->DAT_R, QDate(2015, 3, 1));
    EXPECT_EQ(moved->SCHET, "62.01");
    const auto found = book.find("dt", "ЛУЧ", QDate(2015, 3, 13), "99", Money(7));
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->NMR, added.NMR);
    EXPECT_FALSE(book.find("dt", "ЛУЧ", QDate(2015, 2, 1), "98", Money(7)));
}
