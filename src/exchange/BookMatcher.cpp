#include "exchange/BookMatcher.h"

#include "fbapi/FbConnection.h"
#include "fbapi/FbStatement.h"

namespace
{

// Earlier in the book's order: by book date (no date first, as the engine sorts), then by key.
bool before(const BookEntry &a, const BookEntry &b)
{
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
    st.setParam(QStringLiteral("KLIEN_"), klien ? QVariant(*klien) : QVariant());
    st.execute();
    while (st.next()) {
        const QString code = st.value(3).toString();
        const auto key =
            keyOf(st.value(1).toString(), st.value(4).toDate(), st.value(5).toString(), value::toMoney(st.value(6)));
        ClientBook &book = m_books[code];
        if (key)
            book[*key].append({st.value(0).toInt(), st.value(2).toDate(), st.value(7).toString()});
    }
}

BookMatcher::ClientBook &BookMatcher::bookOf(const QString &klien)
{
    auto it = m_books.find(klien);
    if (it != m_books.end() || m_whole)
        return m_books[klien];
    if (m_books.size() >= ClientsReadSingly) {
        m_books.clear();
        read(nullptr);
        m_whole = true;
        return m_books[klien];
    }
    m_books.insert(klien, ClientBook());
    read(&klien);
    return m_books[klien];
}

std::optional<BookEntry> BookMatcher::find(const QString &oper, const QString &klien, const QDate &data,
                                           const QString &doku, Money summa)
{
    const auto key = keyOf(oper, data, doku, summa);
    if (klien.isEmpty() || !key)
        return std::nullopt;
    const ClientBook &book = bookOf(klien);
    const auto it = book.constFind(*key);
    if (it == book.cend() || it->isEmpty())
        return std::nullopt;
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
    // A client not read yet is read with the new entry when it is first asked about.
    auto it = m_books.find(klien);
    if (it != m_books.end())
        (*it)[*key].append(entry);
    else if (m_whole)
        m_books[klien][*key].append(entry);
}

void BookMatcher::moved(int nmr, const QDate &datR, const QString &schet)
{
    for (ClientBook &book : m_books) {
        for (QVector<BookEntry> &entries : book) {
            for (BookEntry &e : entries) {
                if (e.NMR == nmr) {
                    e.DAT_R = datR;
                    e.SCHET = schet;
                    return;
                }
            }
        }
    }
}
