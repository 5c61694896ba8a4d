/*
 * Writes the document list as a DBF table: a header with the field descriptions, records of fixed
 * length and an end byte. The header carries the record count and goes out first, so
 * LedgerDbfWriter needs the count at construction, and finish() refuses a different number. One
 * ExportLedger() knows the count from its dataset and streams the records; the other encodes the
 * query's rows in memory until it has counted them. Both write through ExchangeFile and commit
 * last, so an exception on the way leaves the path as it was.
 */
#include "exchange/LedgerDbf.h"

#include "data/Columns.h"
#include "exchange/DocumentRows.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeFile.h"
#include "fbapi/FbStatement.h"
#include "ground/CodePages.h"

#include <QIODevice>
#include <QtEndian>

#include <cstring>

namespace
{

struct FieldInfo {
    const char *name;
    char type;
    int length;
    int decimals;
    int offset;
};

// Offsets are running sums after the flag byte: 1 + 1 = 2, 2 + 20 = 22, 22 + 8 = 30, up to 52 +
// 240 = 292. A changed length moves every later offset and RecordLength. fill() picks fields by
// index, so their order counts too.
constexpr FieldInfo kFields[] = {
    {"OPER", 'C', 1, 0, 1},   {"KLIEN", 'C', 20, 0, 2},  {"DATA", 'D', 8, 0, 22},
    {"DOKU", 'C', 12, 0, 30}, {"SUMMA", 'N', 10, 2, 42}, {"OSNOV", 'C', 240, 0, 52},
};

void put(char *record, const FieldInfo &f, const char *value, qsizetype size)
{
    // A longer value is cut to the field, so 15 bytes of DOKU keep their first 12; after a shorter
    // one the zeros set by fill() remain.
    std::memcpy(record + f.offset, value, size_t(qMin<qsizetype>(size, f.length)));
}

// A text field in Windows-1251; `scratch` is reused from record to record.
void putText(char *record, const FieldInfo &f, QStringView text, QByteArray &scratch)
{
    scratch.resize(0);
    CodePages::AppendWindows1251(scratch, text);
    put(record, f, scratch.constData(), scratch.size());
}

// yyyyMMdd
void putDate(char *record, const FieldInfo &f, const QDate &date)
{
    int y = 0, m = 0, d = 0;
    date.getDate(&y, &m, &d);
    // The digit code below has room for four year digits only; other years go through Qt's
    // formatting, and put() limits the result to eight bytes.
    if (y < 1 || y > 9999) {
        const QByteArray text = date.toString(QStringLiteral("yyyyMMdd")).toLatin1();
        put(record, f, text.constData(), text.size());
        return;
    }
    char text[8];
    // Fills the year from its last digit backwards: 2015 gives '5', '1', '0', '2' at places 3 to
    // 0, and 2 March 2015 becomes 20150302.
    for (int i = 3; i >= 0; --i, y /= 10)
        text[i] = char('0' + y % 10);
    text[4] = char('0' + m / 10);
    text[5] = char('0' + m % 10);
    text[6] = char('0' + d / 10);
    text[7] = char('0' + d % 10);
    put(record, f, text, 8);
}

QString documentName(const LedgerRecord &r)
{
    QString s = QStringLiteral("Документ № ") + r.DOKU.trimmed();
    if (r.DATA.isValid())
        s += QStringLiteral(" от ") + r.DATA.toString(QStringLiteral("dd.MM.yyyy"));
    return s;
}

} // namespace

QString LedgerPurpose(const QString &nazna, const QString &nds)
{
    return nds.isEmpty() ? nazna : nazna + QStringLiteral(" В том числе: ") + nds;
}

QString LedgerFilePath(const QString &bufferDir)
{
    QString dir = bufferDir;
    // "buf" and "buf/" both give "buf/tovik.dbf". An empty folder gets no slash, which would turn
    // the name into a path from the root.
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return dir + QStringLiteral("tovik.dbf");
}

LedgerDbfWriter::LedgerDbfWriter(QIODevice &device, int records, const QDate &created)
    : m_device(device), m_announced(records)
{
    QByteArray header(32, '\0');
    header[0] = 3;
    header[1] = char(created.year() % 100);
    header[2] = char(created.month());
    header[3] = char(created.day());
    qToLittleEndian<quint32>(quint32(records), header.data() + 4);
    // The bytes made here are 32 + 6 * 32 + 1 = 225, and HeaderLength has to match: a reader finds
    // the first record by it. Another field adds 32.
    qToLittleEndian<quint16>(quint16(HeaderLength), header.data() + 8);
    qToLittleEndian<quint16>(quint16(RecordLength), header.data() + 10);
    for (const FieldInfo &f : kFields) {
        QByteArray d(32, '\0');
        std::memcpy(d.data(), f.name, std::strlen(f.name));
        d[11] = f.type;
        d[16] = char(f.length);
        d[17] = char(f.decimals);
        header += d;
    }
    header += '\x0D';
    write(header);
    // addRecord() flushes from 64 KiB on, so the buffer exceeds that by less than one record and
    // never outgrows this room.
    m_buffer.reserve(72 * 1024);
}

void LedgerDbfWriter::fill(char *rec, const LedgerRecord &r, QByteArray &scratch)
{
    std::memset(rec, 0, RecordLength); // the deletion flag too is a zero byte
    putText(rec, kFields[0], QStringView(r.OPER).left(1), scratch);
    putText(rec, kFields[1], r.KLIEN, scratch);
    // A document without date leaves its date field zero, which the ledger reads as no date.
    if (r.DATA.isValid())
        putDate(rec, kFields[2], r.DATA);
    putText(rec, kFields[3], r.DOKU, scratch);
    // Checked before put(), which would silently cut an overlong number and so store a different
    // amount.
    const QByteArray amount = r.SUMMA.toPlainString().toLatin1();
    if (amount.size() > AmountLength)
        throw ExchangeError(documentName(r) + QStringLiteral(": сумма ") + QString::fromLatin1(amount) +
                            QStringLiteral(" не помещается в поле суммы файла для \"Vesk · Книга\" (10 знаков). "
                                           "Файл не выгружен."));
    put(rec, kFields[4], amount.constData(), amount.size());
    putText(rec, kFields[5], r.OSNOV, scratch);
}

QByteArray LedgerDbfWriter::record(const LedgerRecord &r)
{
    QByteArray rec(RecordLength, '\0');
    QByteArray scratch;
    fill(rec.data(), r, scratch);
    return rec;
}

void LedgerDbfWriter::appendRecord(QByteArray &records, const LedgerRecord &r, QByteArray &scratch)
{
    const qsizetype at = records.size();
    records.resize(at + RecordLength);
    // Takes the half-filled record off again, so the buffer holds whole records only, even after
    // an amount that did not fit.
    try {
        fill(records.data() + at, r, scratch);
    } catch (...) {
        records.resize(at);
        throw;
    }
}

void LedgerDbfWriter::addRecord(const LedgerRecord &r)
{
    // Records gather in a buffer and go to the device some at a time.
    appendRecord(m_buffer, r, m_scratch);
    ++m_written;
    if (m_buffer.size() >= 64 * 1024)
        flush();
}

void LedgerDbfWriter::addRecords(const QByteArray &records, int count)
{
    // Records still in the buffer were added earlier and must reach the device first. `count` has
    // to be the number of records in `records`, since only finish() compares the total.
    flush();
    write(records);
    m_written += count;
}

void LedgerDbfWriter::flush()
{
    write(m_buffer);
    m_buffer.resize(0); // keeps its room
}

void LedgerDbfWriter::finish()
{
    // The header with the announced count is already on the device, so a difference can only be
    // refused, not corrected.
    if (m_written != m_announced)
        throw ExchangeError(QStringLiteral("Записано %1 записей вместо %2").arg(m_written).arg(m_announced));
    m_buffer += '\x1A';
    flush();
}

void LedgerDbfWriter::write(const QByteArray &bytes)
{
    // A short write counts as a failure too, not only -1.
    if (m_device.write(bytes) != bytes.size())
        throw ExchangeError(m_device.errorString()); // the file and the reason
}

int ExportLedger(const Dataset &dataset, const QString &path, const QDate &created)
{
    // The names are positions in the column list below; both must keep the same order. The rows
    // are set up before the file is opened, so a missing column fails without touching the path.
    enum { OPER, KLIEN, DATA, DOKU, SUMMA, NAZNA, NDS };
    const DocumentRows rows(dataset, {col::Operation, col::Client, col::DocumentDate, col::DocumentNumber, col::Amount,
                                      col::Purpose, col::Vat});
    ExchangeFile file(path);
    LedgerDbfWriter writer(file.device(), rows.count(), created);
    for (int r = 0; r < rows.count(); ++r) {
        writer.addRecord({rows.text(r, OPER), rows.text(r, KLIEN), rows.date(r, DATA), rows.text(r, DOKU),
                          rows.money(r, SUMMA), LedgerPurpose(rows.text(r, NAZNA), rows.text(r, NDS))});
    }
    writer.finish();
    file.commit();
    return rows.count();
}

int ExportLedger(FbConnection &db, const QVariantMap &listParams, const QString &path, const QDate &created)
{
    FbStatement st(db, QStringLiteral("select OPER, KLIEN, DATA, DOKU, SUMMA, NAZNA, NDS "
                                      "from RADUR_SEL(:DF_, :DT_, :KLIEN_, :SCHET_, :STS_)"));
    for (const QString &name : {QStringLiteral("DF_"), QStringLiteral("DT_"), QStringLiteral("KLIEN_"),
                                QStringLiteral("SCHET_"), QStringLiteral("STS_")})
        st.setParam(name, listParams.value(name));
    // Opened before the query runs, so a folder that cannot be written is reported without waiting
    // for the rows.
    ExchangeFile file(path);
    st.execute();
    QByteArray records;
    QByteArray scratch;
    int count = 0;
    while (st.next()) {
        const auto text = [&st](int i) { return st.value(i).toString(); };
        // The indexes 0 to 6 follow the column order of the select above.
        LedgerDbfWriter::appendRecord(records,
                                      {text(0), text(1), st.value(2).toDate(), text(3), value::toMoney(st.value(4)),
                                       LedgerPurpose(text(5), text(6))},
                                      scratch);
        ++count;
    }
    st.close();
    // Only now is the count known, so only now can the header be written.
    LedgerDbfWriter writer(file.device(), count, created);
    writer.addRecords(records, count);
    writer.finish();
    file.commit();
    return count;
}
