/*
 * Matches documents against an in-memory copy of parts of RADUR. find() builds a key with keyOf()
 * and takes the client's entries from bookOf(), which first reads that client or the whole book
 * when neither is covered yet. m_days, m_clientsRead and m_whole record what m_books covers, and
 * the readers consult them to skip rows already held. readDates() fills the copy ahead of the
 * questions, while added() and moved() keep it in step with later changes.
 */
#include "exchange/BookMatcher.h"

#include "fbapi/FbConnection.h"
#include "fbapi/FbStatement.h"

#include <algorithm>

namespace
{

// Earlier in the book's order: by book date (no date first, as the engine sorts), then by key.
bool before(const BookEntry &a, const BookEntry &b)
{
    // A strict order: for equal dates and equal keys it gives false both ways, so find() keeps the
    // candidate it met first.
    if (a.DAT_R != b.DAT_R) {
        if (!a.DAT_R.isValid())
            return true;
        if (!b.DAT_R.isValid())
            return false;
        return a.DAT_R < b.DAT_R;
    }
    return a.NMR < b.NMR;
}

} // namespace

BookMatcher::BookMatcher(FbConnection &db) : m_db(db) {}

// Stored rows and questions both pass through here, so they are normalised alike. For example OPER
// "kp", number " 417 " and 11800000 kopecks give 'k', the Julian day, "417" and 11800000, the same
// key as for "kt" and "417". The checks come first because oper[0] needs a non-empty string.
std::optional<BookMatcher::Key> BookMatcher::keyOf(const QString &oper, const QDate &data, const QString &doku,
                                                   Money summa)
{
    if (oper.isEmpty() || !data.isValid())
        return std::nullopt;
    return Key{oper[0], data.toJulianDay(), doku.trimmed(), summa.kopecks};
}

void BookMatcher::read(const QString *klien)
{
    ++m_reads;
    FbStatement st(m_db, QStringLiteral("select NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET "
                                        "from RADUR_SEL(null, null, :KLIEN_, null, null)"));
    // A null parameter selects the entries of every client, which is how bookOf() loads the whole
    // book.
    st.setParam(QStringLiteral("KLIEN_"), klien ? QVariant(*klien) : QVariant());
    st.execute();
    while (st.next()) {
        const auto key =
            keyOf(st.value(1).toString(), st.value(4).toDate(), st.value(5).toString(), value::toMoney(st.value(6)));
        // The days read already hold this client's entries of those days.
        if (key && (!klien || !m_days.contains(key->day)))
            store(st.value(3).toString(), *key, {st.value(0).toInt(), st.value(2).toDate(), st.value(7).toString()});
    }
}

void BookMatcher::readDays(qint64 first, qint64 last)
{
    ++m_reads;
    FbStatement st(m_db, QStringLiteral("select NMR, OPER, DAT_R, KLIEN, DATA, DOKU, SUMMA, SCHET from RADUR "
                                        "where DATA between :FIRST_ and :LAST_"));
    st.setParam(QStringLiteral("FIRST_"), QDate::fromJulianDay(first));
    st.setParam(QStringLiteral("LAST_"), QDate::fromJulianDay(last));
    st.execute();
    while (st.next()) {
        // A client read already holds its entries of every day.
        const QString code = st.value(3).toString();
        // Storing this row again would append a second copy under the same key, since store() does
        // not look for duplicates.
        if (m_clientsRead.contains(code))
            continue;
        const auto key =
            keyOf(st.value(1).toString(), st.value(4).toDate(), st.value(5).toString(), value::toMoney(st.value(6)));
        if (key)
            store(code, *key, {st.value(0).toInt(), st.value(2).toDate(), st.value(7).toString()});
    }
    // Days without a single row are recorded too, so a later question about them is answered from
    // memory instead of by another query.
    for (qint64 day = first; day <= last; ++day)
        m_days.insert(day);
}

void BookMatcher::readDates(const QList<QDate> &dates)
{
    if (m_whole)
        return;
    QList<qint64> days;
    for (const QDate &d : dates) {
        if (d.isValid() && !m_days.contains(d.toJulianDay()))
            days << d.toJulianDay();
    }
    // Sorting brings equal and neighbouring days together: unique() drops only adjacent repeats,
    // and the run search below looks only at the next element.
    std::sort(days.begin(), days.end());
    days.erase(std::unique(days.begin(), days.end()), days.end());
    // One read per run of consecutive days.
    for (qsizetype i = 0; i < days.size();) {
        // Days 10, 11, 12 and 15 give two reads, 10 to 12 and 15 to 15.
        qsizetype j = i;
        while (j + 1 < days.size() && days[j + 1] == days[j] + 1)
            ++j;
        readDays(days[i], days[j]);
        i = j + 1;
    }
}

// The reference points into m_books or to the shared empty book, so it must be used before
// anything else is stored.
const BookMatcher::ClientBook &BookMatcher::bookOf(const QString &klien, qint64 day)
{
    if (!m_whole && !m_days.contains(day) && !m_clientsRead.contains(klien)) {
        // Sixteen clients are read singly; a question about a seventeenth, on a day not covered,
        // loads the whole book.
        if (m_clientsRead.size() >= ClientsReadSingly) {
            // The full read does not filter out held rows, so the partial copy has to go first or
            // its entries would be doubled.
            m_books.clear();
            m_clientsRead.clear();
            m_days.clear();
            read(nullptr);
            m_whole = true;
        } else {
            read(&klien);
            m_clientsRead.insert(klien);
        }
    }
    static const ClientBook none;
    const auto it = m_books.constFind(klien);
    return it == m_books.cend() ? none : *it;
}

std::optional<BookEntry> BookMatcher::find(const QString &oper, const QString &klien, const QDate &data,
                                           const QString &doku, Money summa)
{
    const auto key = keyOf(oper, data, doku, summa);
    if (klien.isEmpty() || !key)
        return std::nullopt;
    const ClientBook &book = bookOf(klien, key->day);
    const auto it = book.constFind(*key);
    if (it == book.cend() || it->isEmpty())
        return std::nullopt;
    // The list is in order of arrival, and moved() may change dates in it, so the first entry is
    // searched for on each question.
    const BookEntry *best = &it->first();
    for (const BookEntry &e : *it) {
        if (before(e, *best))
            best = &e;
    }
    return *best;
}

void BookMatcher::added(const QString &oper, const QString &klien, const QDate &data, const QString &doku, Money summa,
                        const BookEntry &entry)
{
    const auto key = keyOf(oper, data, doku, summa);
    if (!key || klien.isEmpty())
        return;
    // A client or day not read yet gets the new entry when it is read.
    if (m_whole || m_clientsRead.contains(klien) || m_days.contains(key->day))
        store(klien, *key, entry);
}

// Dates and sub-accounts are not part of the key, so entries can be changed in place. There is no
// index by NMR, hence the walk through everything held; an entry not held yet brings its new
// values when it is read.
void BookMatcher::moved(int nmr, const QDate &datR, const QString &schet)
{
    for (ClientBook &book : m_books) {
        for (QVector<BookEntry> &entries : book) {
            for (BookEntry &e : entries) {
                // Every copy: a code the engine compares with trailing blanks may be held twice.
                if (e.NMR == nmr) {
                    e.DAT_R = datR;
                    e.SCHET = schet;
                }
            }
        }
    }
}
