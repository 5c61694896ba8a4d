/*
 * Turns rows of the document list into a client-bank file and marks the written orders as sent.
 * ExportClientBank() goes over the rows twice: the first pass selects the orders, checks their
 * clients and finds the date range, the second streams them through ClientBankWriter into an
 * ExchangeFile. Only after the file is committed does markSent() update RADUR. ClientBankClients
 * caches the recipients between the passes. CountPaymentOrders() and PaymentOrdersToExport() apply
 * the same selection without writing anything.
 */
#include "exchange/ClientBankExport.h"

#include "app/DbErrorText.h"
#include "data/Columns.h"
#include "exchange/ClientBankWriter.h"
#include "exchange/DocumentRows.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeFile.h"
#include "fbapi/FbConnection.h"
#include "fbapi/FbError.h"
#include "fbapi/FbStatement.h"
#include "fbapi/FbTransaction.h"
#include "common/DisplayFormat.h"

#include <QHash>

#include <optional>

namespace
{

// Positions in kColumns, used as column numbers for DocumentRows. The two lists must keep the same
// order and length: a column added to one goes to the same place in the other, or values are read
// from the wrong column.
enum Col {
    OPER,
    KLIEN,
    DATA,
    DOKU,
    SUMMA,
    NAZNA,
    NDS,
    VIDPL,
    UIN,
    STT,
    KBK,
    OKATO,
    OSNPL,
    NPER,
    NDOK,
    DDOK,
    TYPPL,
    OCHER,
    NMR,
    DVYG
};
const QStringList kColumns{
    col::Operation, col::Client,     col::DocumentDate,      col::DocumentNumber,  col::Amount,         col::Purpose,
    col::Vat,       col::PaymentWay, col::AccrualId,         col::PayerStatus,     col::BudgetCode,     col::Okato,
    col::TaxBasis,  col::TaxPeriod,  col::TaxDocumentNumber, col::TaxDocumentDate, col::TaxPaymentType, col::Priority,
    col::Key,       col::SentAt};

const QString kPaymentOrder = QStringLiteral("kp");

// The values are matched to the party's fields by position, so their order here matters. A column
// absent from the row gives an empty string.
ClientBankParty partyOf(const QVariantMap &row)
{
    const auto t = [&row](const QString &name) { return row.value(name).toString(); };
    return {t(col::Account),  t(col::TaxpayerId), t(col::ReasonCode), t(col::FullName),
            t(col::BankName), t(col::BankCode),   t(col::CorrAccount)};
}

// The values of the order in row `r` that the file carries.
ClientBankOrder orderAt(const DocumentRows &rows, int r)
{
    ClientBankOrder o;
    o.DOKU = rows.text(r, DOKU);
    o.DATA = rows.date(r, DATA);
    o.SUMMA = rows.money(r, SUMMA);
    o.NAZNA = rows.text(r, NAZNA);
    o.NDS = rows.text(r, NDS);
    o.VIDPL = rows.text(r, VIDPL);
    o.UIN = rows.text(r, UIN);
    o.STT = rows.text(r, STT);
    o.KBK = rows.text(r, KBK);
    o.OKATO = rows.text(r, OKATO);
    o.OSNPL = rows.text(r, OSNPL);
    o.NPER = rows.text(r, NPER);
    o.NDOK = rows.text(r, NDOK);
    o.DDOK = rows.date(r, DDOK);
    o.TYPPL = rows.text(r, TYPPL);
    o.OCHER = rows.text(r, OCHER);
    return o;
}

// Whether an export with `sent` writes row `r`: a payment order, not sent before unless asked.
bool exported(const DocumentRows &rows, int r, SentOrders sent)
{
    // With SentOrders::Skip a row passes only while its DVYG is null; with Include the mark is not
    // looked at.
    return rows.text(r, OPER) == kPaymentOrder && (sent == SentOrders::Include || value::isNull(rows.value(r, DVYG)));
}

// Names the order in error messages, for example "Платежное поручение № 417 от 13.03.2015";
// without a valid date the part from "от" on is left out.
QString orderName(const DocumentRows &rows, int r)
{
    const QDate d = rows.date(r, DATA);
    QString s = QStringLiteral("Платежное поручение № ") + rows.text(r, DOKU).trimmed();
    if (d.isValid())
        s += QStringLiteral(" от ") + d.toString(QStringLiteral("dd.MM.yyyy"));
    return s;
}

// Marks the written orders as sent at `at`, all in one transaction: either every order carries
// the mark or none does. The reason of a failure is returned (empty: marked).
QString markSent(FbConnection &db, const QList<QVariant> &keys, const QDateTime &at)
{
    // Failures are turned into text rather than thrown on, because the file already stands when
    // this runs and the caller still has to report it as written.
    try {
        FbTransaction tr(db, FbTransaction::Write);
        FbStatement st(db, QStringLiteral("update RADUR set DVYG = :DVYG where NMR = :NMR"));
        // The statement is bound to the write transaction before its first execution, so that all
        // updates are committed together below.
        st.setTransaction(&tr);
        for (const QVariant &key : keys) {
            st.setParam(QStringLiteral("DVYG"), at);
            st.setParam(QStringLiteral("NMR"), key);
            st.execute();
        }
        tr.commit();
    } catch (const FbError &e) {
        return DbErrorText(e, db.databaseName());
    } catch (const std::exception &e) {
        return QString::fromLocal8Bit(e.what());
    }
    return QString();
}

} // namespace

// One statement serves all the lookups; find() only changes its parameter.
ClientBankClients::ClientBankClients(FbConnection &db)
    : m_st(std::make_unique<FbStatement>(
          db, QStringLiteral("select R_SCH, INN, KPP, PLATE, RADUR, BIK, K_SCH from S_KLIEN_REF_KLIEN(:KLIEN_)")))
{
}

// Defined here, where FbStatement is a complete type, since the unique_ptr needs that to delete it
// and the header only declares the class.
ClientBankClients::~ClientBankClients() = default;

// The pointer leads into m_clients, and a later call that inserts another client may move the
// entries, so use it before the next find().
const ClientBankParty *ClientBankClients::find(const QString &code)
{
    auto it = m_clients.constFind(code);
    if (it == m_clients.cend()) {
        m_st->setParam(QStringLiteral("KLIEN_"), code);
        m_st->execute();
        // Stays empty when no row comes back and is cached in that state too, so an unknown code
        // is also queried only once.
        std::optional<ClientBankParty> party;
        if (m_st->next()) {
            QVariantMap row;
            for (int i = 0; i < m_st->columnCount(); ++i)
                row.insert(m_st->columnName(i), m_st->value(i));
            party = partyOf(row);
        }
        m_st->close();
        it = m_clients.insert(code, party);
    }
    return it->has_value() ? &**it : nullptr;
}

ClientBankParty ClientBankOrganisation(FbConnection &db)
{
    return partyOf(db.queryRow(QStringLiteral("select R_SCH, INN, KPP, PLATE, RADUR, BIK, K_SCH from S_OFFIC")));
}

// Client codes are passed on unchecked: unlike ExportClientBank(), this does not stop at an order
// with an empty or unknown client.
QList<ExportOrder> PaymentOrdersToExport(const Dataset &dataset, SentOrders sent)
{
    const DocumentRows rows(dataset, kColumns);
    QList<ExportOrder> orders;
    for (int r = 0; r < rows.count(); ++r) {
        if (exported(rows, r, sent))
            orders.append({orderAt(rows, r), rows.text(r, KLIEN)});
    }
    return orders;
}

ClientBankExportResult CountPaymentOrders(const Dataset &dataset, SentOrders sent)
{
    // The column numbers 0, 1 and 2 below are positions in this short list, not values of Col.
    const DocumentRows rows(dataset, {col::Operation, col::Amount, col::SentAt});
    ClientBankExportResult r;
    for (int i = 0; i < rows.count(); ++i) {
        if (rows.text(i, 0) != kPaymentOrder)
            continue;
        const bool wasSent = !value::isNull(rows.value(i, 2));
        // Counted before the skip, so the number does not depend on `sent`. Of three payment
        // orders with one sent, Skip gives count 2 and Include gives count 3, with alreadySent 1
        // both times.
        if (wasSent)
            ++r.alreadySent;
        if (wasSent && sent == SentOrders::Skip)
            continue;
        ++r.count;
        r.total += rows.money(i, 1);
    }
    return r;
}

QString PaymentOrdersText(const ClientBankExportResult &r)
{
    return QString::number(r.count) + QStringLiteral("  [п/п] на сумму ") +
           FmtSum(value::of(r.total), 2, QStringLiteral(" "));
}

QString ClientBankExportMessage(const ClientBankExportResult &r)
{
    return QStringLiteral("Выгружено ") + PaymentOrdersText(r);
}

QString SentMarkFailureMessage(const ClientBankExportResult &r)
{
    // Trimmed because the text can end in a blank, which would stand before the closing bracket.
    return QStringLiteral("Файл выгружен (") + PaymentOrdersText(r).trimmed() +
           QStringLiteral("), но отметки о выгрузке в документах не записаны: ") + r.markError +
           QStringLiteral(". Эти документы не отмечены как выгруженные.");
}

ClientBankExportResult ExportClientBank(FbConnection &db, const Dataset &dataset, const QString &path,
                                        ClientBank::CodePage codePage, const QDateTime &now, SentOrders sent)
{
    const DocumentRows rows(dataset, kColumns);
    const ClientBankParty organisation = ClientBankOrganisation(db);
    ClientBankClients clients(db);

    // First the orders are checked and their date range found, so the file is then written
    // straight from the rows, its header first, and never held whole.
    QList<int> orders;
    // The writer puts the range into the header as soon as it is constructed, so both dates must
    // be final before that. They stay invalid when no selected order has a valid date, and the
    // header then falls back to the creation day.
    QDate earliest, latest;
    int alreadySent = 0;
    for (int r = 0; r < rows.count(); ++r) {
        if (rows.text(r, OPER) != kPaymentOrder)
            continue;
        if (!value::isNull(rows.value(r, DVYG))) {
            ++alreadySent;
            if (sent == SentOrders::Skip)
                continue;
        }
        // A file with an order the bank cannot route helps nobody: stop before writing it.
        const QString code = rows.text(r, KLIEN);
        if (code.trimmed().isEmpty())
            throw ExchangeError(orderName(rows, r) + QStringLiteral(": не указан клиент. Файл не выгружен."));
        // This lookup also fills the cache, so the second pass finds each client there and can
        // dereference the result without a check.
        if (!clients.find(code))
            throw ExchangeError(orderName(rows, r) + QStringLiteral(": клиент \"") + code +
                                QStringLiteral("\" не найден в справочнике. Файл не выгружен."));
        // An order without a valid date is still exported; it just does not affect the range.
        if (const QDate d = rows.date(r, DATA); d.isValid()) {
            if (!earliest.isValid() || d < earliest)
                earliest = d;
            if (!latest.isValid() || d > latest)
                latest = d;
        }
        // Row numbers are kept rather than copies of the orders, so memory stays small and both
        // passes and the marks speak of the same rows.
        orders << r;
    }

    // Created only after all the checks above have passed, so a refused order leaves the target
    // untouched.
    ExchangeFile file(path);
    ClientBankWriter writer(organisation, codePage, now, file.device(), earliest, latest);
    for (const int r : std::as_const(orders)) {
        writer.addOrder(orderAt(rows, r), *clients.find(rows.text(r, KLIEN)));
    }
    // Writes the end marker and what is still buffered, so it has to come before the commit;
    // otherwise the file would lack its tail.
    writer.finish();
    file.commit();

    // Only a file that stands under its name counts as sent; the marks follow it.
    ClientBankExportResult result;
    result.count = writer.count();
    result.total = writer.total();
    result.alreadySent = alreadySent;
    QList<QVariant> keys;
    for (const int r : std::as_const(orders))
        keys << rows.value(r, NMR);
    // The same `now` went into the file's header, so the sent mark equals the creation time given
    // there.
    result.markError = markSent(db, keys, now);
    return result;
}
