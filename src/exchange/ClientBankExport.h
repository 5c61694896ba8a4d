#pragma once

// The client-bank export: every payment order ("kp") among the rows of the document list, in
// their order, written to the client-bank file with the organisation as payer and each order's
// client as recipient. The rows are the caller's: the document list hands its own dataset
// (RADUR_SEL with the list's period and filter), radur-cli one opened with the same filter, so
// both write the same file. The cursor of the rows is not moved.
//
// An order is sent once: each order written gets the time of the export in RADUR.DVYG (the sent
// mark), and by default the orders that carry it already are left out. The marks are written in
// one transaction only after the file stands under its name; a failed write marks nothing, and a
// failure of the marks (the file stands) is returned in markError for the caller to tell.
//
//     ClientBankExportResult r = ExportClientBank(db, dm.qRADUR, path, ClientBank::CodePage::Dos);
//     ShowClose(card, ClientBankExportMessage(r));

#include "exchange/ClientBankFormat.h"
#include "exchange/ClientBankWriter.h"
#include "ground/Value.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

class Dataset;
class FbConnection;
class FbStatement;

struct ClientBankExportResult {
    int count = 0;       // payment orders written
    Money total;         // their amount
    int alreadySent = 0; // payment orders among the rows that carried the sent mark already
    QString markError;   // why the sent marks were not written (empty: written); the file stands
};

// Whether the orders sent before are written again.
enum class SentOrders { Skip, Include };

// The payment orders among the rows that an export with `sent` writes and their amount, as the
// card announces them; alreadySent counts the sent ones among all the orders.
ClientBankExportResult CountPaymentOrders(const Dataset &rows, SentOrders sent = SentOrders::Skip);

// "5  [п/п] на сумму 1234-50 " (the card's label; the total as a blank when it is zero).
QString PaymentOrdersText(const ClientBankExportResult &r);
// "Выгружено 5  [п/п] на сумму 1234-50 "
QString ClientBankExportMessage(const ClientBankExportResult &r);
// What the user is told when the file was written but its orders could not be marked as sent.
QString SentMarkFailureMessage(const ClientBankExportResult &r);

// Writes the file (through a temporary file in the same folder, so a failure leaves an existing
// file as it was). An order without client, or whose client is not in the book, stops the export
// with an ExchangeError before anything is written; so does a folder that cannot be written.
// `now` is the creation time of the header and the sent mark of the orders written.
ClientBankExportResult ExportClientBank(FbConnection &db, const Dataset &rows, const QString &path,
                                        ClientBank::CodePage codePage,
                                        const QDateTime &now = QDateTime::currentDateTime(),
                                        SentOrders sent = SentOrders::Skip);

// The organisation as the payer of the file (S_OFFIC).
ClientBankParty ClientBankOrganisation(FbConnection &db);

// The clients of the orders as recipients, each fetched once by its code (S_KLIEN_REF_KLIEN).
class ClientBankClients
{
public:
    explicit ClientBankClients(FbConnection &db);
    ~ClientBankClients();
    ClientBankClients(const ClientBankClients &) = delete;
    ClientBankClients &operator=(const ClientBankClients &) = delete;

    // nullptr when the book has no client of this code.
    const ClientBankParty *find(const QString &code);

private:
    std::unique_ptr<FbStatement> m_st;
    QHash<QString, std::optional<ClientBankParty>> m_clients;
};

// A payment order as an export writes it, with the code of its client.
struct ExportOrder {
    ClientBankOrder order;
    QString client;
};

// The payment orders among the rows that an export with `sent` writes, in their order.
QList<ExportOrder> PaymentOrdersToExport(const Dataset &rows, SentOrders sent = SentOrders::Skip);
