#pragma once

// Builds the client-bank file of the organisation's payment orders: the header, one section
// per order (the organisation always the payer, the order's client the recipient), the date
// range of the orders and the end marker, every line ended by CR LF, the whole text in
// Windows-1251 or 866. Knows no database: the caller hands in the organisation, each order and
// its client as plain values (ClientBankExport reads them from the document list's rows).
//
//     ClientBankWriter w(organisation, ClientBank::CodePage::Windows, QDateTime::currentDateTime());
//     w.addOrder(order, client);
//     file.write(w.bytes());
//
// A large file is written as it is made instead, never held whole: the caller gives the range
// of the orders' dates beforehand, and each line is encoded straight into the output.
//
//     ClientBankWriter w(organisation, codePage, now, file.device(), earliest, latest);
//     w.addOrder(order, client);
//     w.finish();

#include "exchange/ClientBankFormat.h"
#include "ground/Value.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

class QIODevice;

// A party of a payment order: the organisation (S_OFFIC) or a client (S_KLIEN).
struct ClientBankParty {
    QString R_SCH; // account
    QString INN;
    QString KPP;
    QString PLATE; // name on payment documents
    QString RADUR; // bank
    QString BIK;
    QString K_SCH; // the bank's correspondent account
};

// The columns of a payment order (RADUR) that the file carries. A NULL column is an empty
// text or an invalid date.
struct ClientBankOrder {
    QString DOKU;
    QDate DATA;
    Money SUMMA;
    QString NAZNA;
    QString NDS;
    QString VIDPL;
    QString UIN;
    QString STT;
    QString KBK;
    QString OKATO;
    QString OSNPL;
    QString NPER;
    QString NDOK;
    QDate DDOK;
    QString TYPPL;
    QString OCHER;
};

class ClientBankWriter
{
public:
    // `created` gives the creation date and time of the header, and the range lines when no
    // order is written.
    ClientBankWriter(const ClientBankParty &organisation, ClientBank::CodePage codePage, const QDateTime &created);
    // Writes to `out` as it goes: the header at once, with `earliest` and `latest` as the range
    // (invalid ones: the day the file was made; they must be those of the orders that will be
    // added), each order when it is added, the end marker in finish(). The bytes are those of
    // bytes() for the same orders; lines() and bytes() are not available. Throws ExchangeError
    // with the device's errorString() when a write fails.
    ClientBankWriter(const ClientBankParty &organisation, ClientBank::CodePage codePage, const QDateTime &created,
                     QIODevice &out, const QDate &earliest, const QDate &latest);

    void addOrder(const ClientBankOrder &order, const ClientBankParty &client);
    // Writes the end marker and whatever is still held (writing to a device only).
    void finish();

    int count() const { return m_count; }
    Money total() const { return m_total; }
    // The range of the orders' dates; invalid while no order with a date was added.
    QDate earliest() const { return m_earliest; }
    QDate latest() const { return m_latest; }

    // Every line of the file as it stands now: the header with the range, the sections, the
    // end marker.
    QStringList lines() const;
    // The file: every line ended by CR LF, encoded in the chosen code page.
    QByteArray bytes() const;

    // Texts as the file writes them.
    static QString date(const QDate &d); // dd.mm.yyyy, empty for no date
    static QString amount(Money m);      // "1500.00"
    // Line breaks (CR LF, CR, LF, form feeds, Unicode line and paragraph separators) and TAB become
    // one blank each, NUL and the other control characters go: whatever a row holds, even one
    // stored before the fields kept them out, a value stays one line of the file.
    static QString oneLine(const QString &text);
    static QString purpose(const ClientBankOrder &order);

private:
    void add(const QString &key, const QString &value);
    void line(const QString &text);
    QStringList header(const QDate &earliest, const QDate &latest) const;
    void flush();

    ClientBankParty m_org;
    ClientBank::CodePage m_codePage;
    QDateTime m_created;
    QStringList m_sections;
    QIODevice *m_out = nullptr;
    QByteArray m_buffer; // encoded lines not yet handed to m_out
    int m_count = 0;
    Money m_total;
    QDate m_earliest;
    QDate m_latest;
};
