/*
 * Decides whether a document about to be saved must be checked for twins, finds them and words the
 * question to the user. The row's state and changed fields come first, then the row is copied into
 * a query, SQL narrows the book by client, days, amount and side, and the purposes are compared in
 * memory. An empty result at any stage means there is nothing to ask. The dataset is only read,
 * but it must still be in insert or edit state, so the check belongs before the post.
 */
#include "documents/SimilarDocuments.h"

#include "data/Columns.h"
#include "data/Dataset.h"
#include "documents/DocumentCard.h"
#include "fbapi/FbStatement.h"

#include <algorithm>

namespace
{

QDate dateOf(const QVariant &v)
{
    // NULL becomes an invalid date. Two invalid dates compare equal, so a date that was and stays
    // NULL does not count as a change.
    if (value::isNull(v))
        return QDate();
    return v.metaType().id() == QMetaType::QDateTime ? v.toDateTime().date() : v.toDate();
}

// The first letter of an operation code: "k" money out (an order, a debit entry), "d" money in.
QString sideOf(const QString &oper)
{
    // An empty code gives an empty side, which the lookup refuses.
    return oper.trimmed().left(1);
}

} // namespace

SimilarDocumentQuery SimilarDocumentQuery::of(const Dataset &qRADUR)
{
    // Taken by value, so the lookup no longer depends on the dataset's cursor or state.
    SimilarDocumentQuery q;
    q.nmr = qRADUR.value(col::Key);
    q.oper = value::toText(qRADUR.value(col::Operation));
    q.klien = value::toText(qRADUR.value(col::Client));
    q.data = dateOf(qRADUR.value(col::DocumentDate));
    q.summa = qRADUR.value(col::Amount);
    q.nazna = value::toText(qRADUR.value(col::Purpose));
    return q;
}

QString PurposeForComparison(const QString &purpose)
{
    return purpose.simplified().toCaseFolded();
}

QList<SimilarDocument> FindSimilarDocuments(FbConnection &db, const SimilarDocumentQuery &doc)
{
    QList<SimilarDocument> found;
    const QString side = sideOf(doc.oper);
    // Without these there is nothing to bound the query with; an empty side in particular would
    // let "starting with" match every operation.
    if (!doc.data.isValid() || value::isNull(doc.summa) || side.isEmpty())
        return found;
    // The engine joins the client's entries of IX_RADUR_KLIEN and the 61 days' entries of
    // IX_RADUR_DATA before it reads a row, so only the client's documents of those days are
    // fetched: on a book of a million documents a few milliseconds for a usual client, about
    // 0.15 s for one that holds a third of the book. The book date says nothing of the document
    // date, so it bounds nothing here.
    FbStatement st(db, QStringLiteral("select NMR, OPER, DOKU, DATA, SUMMA, NAZNA from RADUR "
                                      "where KLIEN = :KLIEN and DATA between :FIRST and :LAST "
                                      "and SUMMA = :SUMMA and OPER starting with :SIDE "
                                      "and NMR is distinct from :NMR"));
    st.setParam(QStringLiteral("KLIEN"), doc.klien);
    // Both ends belong to the range: for 05.10.2015 it runs from 05.09.2015 to 04.11.2015, which
    // makes the 61 days.
    st.setParam(QStringLiteral("FIRST"), doc.data.addDays(-kSimilarDocumentDays));
    st.setParam(QStringLiteral("LAST"), doc.data.addDays(kSimilarDocumentDays));
    st.setParam(QStringLiteral("SUMMA"), value::of(value::toMoney(doc.summa)));
    st.setParam(QStringLiteral("SIDE"), side);
    // A NULL key excludes no row, because "is distinct from" treats NULL as a value; with "<>" the
    // condition would be unknown for each row and nothing would be found.
    st.setParam(QStringLiteral("NMR"), value::isNull(doc.nmr) ? QVariant() : QVariant(doc.nmr.toInt()));
    st.execute();
    const QString purpose = PurposeForComparison(doc.nazna);
    while (st.next()) {
        if (PurposeForComparison(st.value(5).toString()) != purpose)
            continue;
        // Values are read by position, so these indexes must follow the order of the select list.
        found.append({st.value(0).toInt(), st.value(1).toString(), st.value(2).toString(), st.value(3).toDate(),
                      value::toMoney(st.value(4))});
    }
    // Nearness is counted in whole days either way. For a document of 05.10, those of 03.10 and
    // 07.10 are both 2 days off, and 03.10 goes first. The key as last resort makes the order
    // definite, so the question names the same document each time.
    const qint64 day = doc.data.toJulianDay();
    std::sort(found.begin(), found.end(), [day](const SimilarDocument &a, const SimilarDocument &b) {
        const qint64 nearA = qAbs(a.data.toJulianDay() - day);
        const qint64 nearB = qAbs(b.data.toJulianDay() - day);
        if (nearA != nearB)
            return nearA < nearB;
        if (a.data != b.data)
            return a.data < b.data;
        return a.nmr < b.nmr;
    });
    return found;
}

bool NeedsSimilarDocumentCheck(const Dataset &qRADUR)
{
    if (qRADUR.state() == Dataset::State::Insert)
        return true;
    // Without a current row there are no stored values to compare with.
    if (qRADUR.state() != Dataset::State::Edit || qRADUR.recNo() < 0)
        return false;
    const int row = qRADUR.recNo();
    const auto stored = [&](const QString &field) { return qRADUR.valueAt(row, qRADUR.fieldIndex(field)); };
    const auto text = [](const QVariant &v) { return value::toText(v).trimmed(); };
    // The purpose is compared in its normalised form, so changing only case or blanks asks for no
    // lookup. The amount is compared for NULL as well as for value, because a NULL amount ends the
    // lookup at once while a zero one is searched for.
    return text(qRADUR.value(col::Operation)) != text(stored(col::Operation)) ||
           text(qRADUR.value(col::Client)) != text(stored(col::Client)) ||
           value::toMoney(qRADUR.value(col::Amount)) != value::toMoney(stored(col::Amount)) ||
           value::isNull(qRADUR.value(col::Amount)) != value::isNull(stored(col::Amount)) ||
           dateOf(qRADUR.value(col::DocumentDate)) != dateOf(stored(col::DocumentDate)) ||
           PurposeForComparison(value::toText(qRADUR.value(col::Purpose))) !=
               PurposeForComparison(value::toText(stored(col::Purpose)));
}

QStringList SimilarDocumentQuestion(const QList<SimilarDocument> &found)
{
    if (found.isEmpty())
        return {};
    const SimilarDocument &d = found.first();
    const QString kind = d.oper == QLatin1String("dp") ? QStringLiteral("п/т") : QStringLiteral("п/п");
    const QString number = d.doku.trimmed();
    const QString line1 = QStringLiteral("Похожий документ: %1 %2 от %3")
                              .arg(kind, number.isEmpty() ? QStringLiteral("б/н") : QStringLiteral("№ ") + number,
                                   d.data.toString(QStringLiteral("dd.MM.yyyy")));
    QString line2 = QStringLiteral("на ") + AmountWithHyphen(d.summa);
    if (found.size() > 1)
        line2 += QStringLiteral(" и еще %1").arg(found.size() - 1);
    return {line1, line2 + QLatin1Char('.'), QStringLiteral("Сохранить?")};
}

QStringList SimilarDocumentSaveQuestion(const Dataset &qRADUR, FbConnection &db)
{
    // Tested first, so that saving an unchanged document costs no query.
    if (!NeedsSimilarDocumentCheck(qRADUR))
        return {};
    return SimilarDocumentQuestion(FindSimilarDocuments(db, SimilarDocumentQuery::of(qRADUR)));
}
