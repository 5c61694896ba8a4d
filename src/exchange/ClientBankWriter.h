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

#include "exchange/ClientBankFormat.h"
#include "ground/Value.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>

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

    void addOrder(const ClientBankOrder &order, const ClientBankParty &client);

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

    ClientBankParty m_org;
    ClientBank::CodePage m_codePage;
    QDateTime m_created;
    QStringList m_sections;
    int m_count = 0;
    Money m_total;
    QDate m_earliest;
    QDate m_latest;
};
