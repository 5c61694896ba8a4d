#pragma once

// The ledger file "tovik.dbf": the documents the list shows, for the sibling ledger program,
// as a dBASE III table written byte by byte. The ledger program reads it as it was always
// written: every record's deletion flag is a zero byte and every field is filled from the left
// with the bytes after its value zero (the numeric field too), text in Windows-1251.
//
// Layout: a 32-byte header (3; the date of creation as the last two digits of the year, month
// and day; the record count; header length 225; record length 292), six 32-byte field
// descriptors, 0x0D, the 292-byte records, 0x1A. An empty list gives 226 bytes.
//
//     LedgerDbfWriter w(file.device(), rows.count(), QDate::currentDate());
//     w.addRecord({"kp", "ВЕКТОР", QDate(2015, 3, 13), "417", Money(150000), "Оплата"});
//     w.finish();

#include "ground/Value.h"

#include <QDate>
#include <QString>
#include <QVariantMap>

class Dataset;
class FbConnection;
class QIODevice;

struct LedgerRecord {
    QString OPER; // the first letter is written: "k" money out, "d" money in
    QString KLIEN;
    QDate DATA;
    QString DOKU;
    Money SUMMA;
    QString OSNOV; // the purpose with its VAT phrase
};

class LedgerDbfWriter
{
public:
    static constexpr int HeaderLength = 225;
    static constexpr int RecordLength = 292;
    static constexpr int AmountLength = 10;

    // Writes the header and the field descriptors for `records` records.
    LedgerDbfWriter(QIODevice &device, int records, const QDate &created);

    // Throws ExchangeError when the amount does not fit its 10 characters (from 10 million
    // roubles on): a cut amount would be a wrong amount in the ledger.
    void addRecord(const LedgerRecord &r);
    // Writes the end-of-file byte and the records still held. Throws ExchangeError when fewer or more records were
    // added than the header announced.
    void finish();

    // The 292 bytes of one record.
    static QByteArray record(const LedgerRecord &r);
    // The record appended to `records`; `scratch` is reused from call to call. Throws as
    // addRecord() does, leaving `records` as it was.
    static void appendRecord(QByteArray &records, const LedgerRecord &r, QByteArray &scratch);
    // `count` records made by appendRecord(), written as they stand.
    void addRecords(const QByteArray &records, int count);

private:
    static void fill(char *record, const LedgerRecord &r, QByteArray &scratch);
    void write(const QByteArray &bytes);
    void flush();

    QIODevice &m_device;
    int m_announced;
    int m_written = 0;
    QByteArray m_buffer;  // records not yet handed to the device
    QByteArray m_scratch; // one field's encoded text
};

// The purpose of the ledger file: NAZNA, then " В том числе: " and NDS when there is a VAT text;
// line breaks are kept.
QString LedgerPurpose(const QString &nazna, const QString &nds);

// The path of the ledger file in the exchange folder.
QString LedgerFilePath(const QString &bufferDir);

// Writes every row of `rows` (the document list's rows, in their order) to `path` through a
// temporary file in the same folder; the cursor of the rows is not moved. Returns the records
// written. Throws ExchangeError (nothing replaced) for an amount that does not fit or a folder
// that cannot be written.
int ExportLedger(const Dataset &rows, const QString &path, const QDate &created = QDate::currentDate());
// The same file straight from the database, without a dataset (radur-cli): the rows of
// RADUR_SEL for the document list's parameters DF_, DT_, KLIEN_, SCHET_ and STS_, in its order.
// The records are gathered in memory (the size of the file), since the header counts them.
int ExportLedger(FbConnection &db, const QVariantMap &listParams, const QString &path,
                 const QDate &created = QDate::currentDate());
