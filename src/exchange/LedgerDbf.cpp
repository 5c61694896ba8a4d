#include "exchange/LedgerDbf.h"

#include "data/Columns.h"
#include "exchange/DocumentRows.h"
#include "exchange/ExchangeError.h"
#include "exchange/ExchangeFile.h"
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

constexpr FieldInfo kFields[] = {
    {"OPER", 'C', 1, 0, 1},   {"KLIEN", 'C', 20, 0, 2},  {"DATA", 'D', 8, 0, 22},
    {"DOKU", 'C', 12, 0, 30}, {"SUMMA", 'N', 10, 2, 42}, {"OSNOV", 'C', 240, 0, 52},
};

void put(QByteArray &record, const FieldInfo &f, const QByteArray &value)
{
    std::memcpy(record.data() + f.offset, value.constData(), size_t(qMin<qsizetype>(value.size(), f.length)));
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
}

QByteArray LedgerDbfWriter::record(const LedgerRecord &r)
{
    QByteArray rec(RecordLength, '\0'); // the deletion flag too is a zero byte
    put(rec, kFields[0], CodePages::ToWindows1251(r.OPER.left(1)));
    put(rec, kFields[1], CodePages::ToWindows1251(r.KLIEN));
    // A document without date leaves its date field zero, which the ledger reads as no date.
    if (r.DATA.isValid())
        put(rec, kFields[2], r.DATA.toString(QStringLiteral("yyyyMMdd")).toLatin1());
    put(rec, kFields[3], CodePages::ToWindows1251(r.DOKU));
    const QByteArray amount = r.SUMMA.toPlainString().toLatin1();
    if (amount.size() > AmountLength)
        throw ExchangeError(documentName(r) + QStringLiteral(": сумма ") + QString::fromLatin1(amount) +
                            QStringLiteral(" не помещается в поле суммы файла для \"Vesk · Книга\" (10 знаков). "
                                           "Файл не выгружен."));
    put(rec, kFields[4], amount);
    put(rec, kFields[5], CodePages::ToWindows1251(r.OSNOV));
    return rec;
}

void LedgerDbfWriter::addRecord(const LedgerRecord &r)
{
    write(record(r));
    ++m_written;
}

void LedgerDbfWriter::finish()
{
    if (m_written != m_announced)
        throw ExchangeError(QStringLiteral("Записано %1 записей вместо %2").arg(m_written).arg(m_announced));
    write(QByteArray(1, '\x1A'));
}

void LedgerDbfWriter::write(const QByteArray &bytes)
{
    if (m_device.write(bytes) != bytes.size())
        throw ExchangeError(m_device.errorString()); // the file and the reason
}

int ExportLedger(const Dataset &dataset, const QString &path, const QDate &created)
{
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
