/*
 * Builds the client-bank text: a header, one section per order and an end marker. A writer made
 * with a device encodes each line into a buffer and writes it out in blocks, so the date range
 * must be known at construction and finish() must be called after the last order. A writer made
 * without one collects the sections, gathers the range in addOrder() and delivers everything
 * through lines() or bytes(). Both ways share header(), addOrder() and line(), where they part.
 */
#include "exchange/ClientBankWriter.h"

#include "exchange/ExchangeError.h"
#include "ground/CodePages.h"

#include <QIODevice>

namespace
{

const QString kPaymentOrder = QStringLiteral("Платежное поручение");
const QString kPaymentRequest = QStringLiteral("Платежное требование");

QString keyValue(const QString &key, const QString &value)
{
    return key + QLatin1Char('=') + value;
}

// A budget indicator: "0" stands for an empty one.
QString orZero(const QString &value)
{
    // A value of blanks alone counts as empty and becomes "0"; any other is returned as it is,
    // with its blanks.
    return value.trimmed().isEmpty() ? QStringLiteral("0") : value;
}

// The KPP of a party: a budget payment (a payer status given) needs "0" for an empty KPP.
QString kpp(const QString &value, const ClientBankOrder &order)
{
    return !order.STT.isEmpty() && value.isEmpty() ? QStringLiteral("0") : value;
}

} // namespace

ClientBankWriter::ClientBankWriter(const ClientBankParty &organisation, ClientBank::CodePage codePage,
                                   const QDateTime &created)
    : m_org(organisation), m_codePage(codePage), m_created(created)
{
}

ClientBankWriter::ClientBankWriter(const ClientBankParty &organisation, ClientBank::CodePage codePage,
                                   const QDateTime &created, QIODevice &out, const QDate &earliest, const QDate &latest)
    : m_org(organisation), m_codePage(codePage), m_created(created), m_out(&out)
{
    // A flush comes once 64 KB are reached, after a whole line was added. The extra 8 KB let that
    // last line go past the mark without the buffer having to grow.
    m_buffer.reserve(72 * 1024);
    for (const QString &l : header(earliest, latest))
        line(l);
}

QString ClientBankWriter::date(const QDate &d)
{
    return d.isValid() ? d.toString(QStringLiteral("dd.MM.yyyy")) : QString();
}

QString ClientBankWriter::amount(Money m)
{
    return m.toPlainString();
}

// Makes a value fit on one line: "a\r\nb\tc" becomes "a b c", with the pair \r\n giving a single
// blank. The breaks and the tab are tested before the general range of control characters; the
// other way round they would be dropped and the words on both sides joined.
QString ClientBankWriter::oneLine(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const char16_t u = c.unicode();
        if (u == u'\r') {
            out += QLatin1Char(' ');
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
        } else if (u == u'\n' || u == u'\t' || u == 0x0B || u == 0x0C || u == 0x2028 || u == 0x2029) {
            out += QLatin1Char(' ');
        } else if (u < 0x20 || (u >= 0x7F && u <= 0x9F)) {
            // NUL and the other control characters: nothing a bank's reader could take.
        } else {
            out += c;
        }
    }
    return out;
}

// The VAT text is appended before the clean-up, so line breaks in either part become blanks.
QString ClientBankWriter::purpose(const ClientBankOrder &order)
{
    QString text = order.NAZNA;
    if (!order.NDS.isEmpty())
        text += QStringLiteral(" В том числе: ") + order.NDS;
    return oneLine(text);
}

void ClientBankWriter::add(const QString &key, const QString &value)
{
    // A line break inside a value would end the line early and break the file for the bank.
    line(keyValue(key, oneLine(value)));
}

// The one place where the two modes differ: without a device the text is kept unencoded for
// lines(), with one it is encoded at once and ended with CR LF.
void ClientBankWriter::line(const QString &text)
{
    if (!m_out) {
        m_sections << text;
        return;
    }
    if (m_codePage == ClientBank::CodePage::Dos)
        CodePages::AppendIbm866(m_buffer, text);
    else
        CodePages::AppendWindows1251(m_buffer, text);
    m_buffer += "\r\n";
    if (m_buffer.size() >= 64 * 1024)
        flush();
}

void ClientBankWriter::flush()
{
    // A short write counts as a failure too, not only an error result, so a full disk cannot pass
    // for success.
    if (m_out->write(m_buffer) != m_buffer.size())
        throw ExchangeError(m_out->errorString()); // the file and the reason
    m_buffer.resize(0);                            // keeps its room for the next lines
}

// Without a device nothing is to be done, as lines() adds the end marker itself. With one, call it
// exactly once: each call writes another end marker.
void ClientBankWriter::finish()
{
    if (!m_out)
        return;
    line(ClientBank::FileEnd);
    flush();
}

void ClientBankWriter::addOrder(const ClientBankOrder &o, const ClientBankParty &client)
{
    // This range serves lines(), which builds the header afterwards. With a device the header is
    // already written, from the dates given to the constructor.
    if (o.DATA.isValid()) {
        if (!m_earliest.isValid() || o.DATA < m_earliest)
            m_earliest = o.DATA;
        if (!m_latest.isValid() || o.DATA > m_latest)
            m_latest = o.DATA;
    }
    const QString orgName = oneLine(m_org.PLATE);
    const QString clientName = oneLine(client.PLATE);
    const QString text = purpose(o);

    add(QStringLiteral("СекцияДокумент"), kPaymentOrder);
    add(QStringLiteral("Номер"), o.DOKU);
    add(QStringLiteral("Дата"), date(o.DATA));
    add(QStringLiteral("Сумма"), amount(o.SUMMA));
    add(QStringLiteral("ПлательщикСчет"), m_org.R_SCH);
    add(QStringLiteral("Плательщик"), QStringLiteral("ИНН ") + m_org.INN + QLatin1Char(' ') + orgName);
    add(QStringLiteral("ПлательщикИНН"), m_org.INN);
    // The payer's KPP depends on the order as well: the same organisation gets "0" for an empty
    // KPP in a budget payment and an empty value in an ordinary one.
    add(QStringLiteral("ПлательщикКПП"), kpp(m_org.KPP, o));
    add(QStringLiteral("Плательщик1"), orgName);
    add(QStringLiteral("ПлательщикРасчСчет"), m_org.R_SCH);
    add(QStringLiteral("ПлательщикБанк1"), oneLine(m_org.RADUR));
    add(QStringLiteral("ПлательщикБанк2"), QString());
    add(QStringLiteral("ПлательщикБИК"), m_org.BIK);
    add(QStringLiteral("ПлательщикКорсчет"), m_org.K_SCH);
    add(QStringLiteral("ПолучательСчет"), client.R_SCH);
    add(QStringLiteral("Получатель"), clientName);
    add(QStringLiteral("ПолучательИНН"), client.INN);
    add(QStringLiteral("ПолучательКПП"), kpp(client.KPP, o));
    add(QStringLiteral("Получатель1"), clientName);
    add(QStringLiteral("ПолучательРасчСчет"), client.R_SCH);
    add(QStringLiteral("ПолучательБанк1"), oneLine(client.RADUR));
    add(QStringLiteral("ПолучательБанк2"), QString());
    add(QStringLiteral("ПолучательБИК"), client.BIK);
    add(QStringLiteral("ПолучательКорсчет"), client.K_SCH);
    add(QStringLiteral("ВидПлатежа"), o.VIDPL);
    add(QStringLiteral("ВидОплаты"), QStringLiteral("01"));
    add(QStringLiteral("Код"), o.UIN);
    add(QStringLiteral("НазначениеПлатежа"), text);
    add(QStringLiteral("НазначениеПлатежа1"), text);
    // The budget fields are written as a block and only when a payer status is given. Within it an
    // empty indicator becomes "0", so no line of the block is left without a value.
    if (!o.STT.isEmpty()) {
        add(QStringLiteral("СтатусСоставителя"), o.STT);
        add(QStringLiteral("ПоказательКБК"), orZero(o.KBK));
        add(QStringLiteral("ОКАТО"), orZero(o.OKATO));
        add(QStringLiteral("ПоказательОснования"), orZero(o.OSNPL));
        // The period field keeps its mask's separators when nothing was typed into it.
        const bool emptyPeriod = o.NPER.trimmed().isEmpty() || o.NPER.trimmed() == QLatin1String(".  .");
        add(QStringLiteral("ПоказательПериода"), emptyPeriod ? QStringLiteral("0") : o.NPER);
        add(QStringLiteral("ПоказательНомера"), orZero(o.NDOK));
        add(QStringLiteral("ПоказательДаты"), o.DDOK.isValid() ? date(o.DDOK) : QStringLiteral("0"));
        add(QStringLiteral("ПоказательТипа"), orZero(o.TYPPL));
    }
    add(QStringLiteral("Очередность"), o.OCHER);
    // Goes through line(), not add(), because the end marker is a bare word without "=" and a
    // value.
    line(ClientBank::SectionEnd);

    // Count and total cover the orders handed to this writer, in both modes; the export reports
    // them as its result.
    ++m_count;
    m_total += o.SUMMA;
}

// Takes the range as arguments because the streaming constructor knows it beforehand, while
// lines() passes what addOrder() gathered. Each end falls back by itself to the creation day when
// it is invalid.
QStringList ClientBankWriter::header(const QDate &earliest, const QDate &latest) const
{
    // Without an order the range is the day the file was made.
    const QDate today = m_created.date();
    QStringList out;
    out << ClientBank::FileMarker << keyValue(QStringLiteral("ВерсияФормата"), QStringLiteral("1.02"))
        << keyValue(QStringLiteral("Кодировка"), ClientBank::codePageName(m_codePage))
        << keyValue(QStringLiteral("Отправитель"), ClientBank::Sender)
        << keyValue(QStringLiteral("Получатель"), QString()) << keyValue(QStringLiteral("ДатаСоздания"), date(today))
        << keyValue(QStringLiteral("ВремяСоздания"), m_created.time().toString(QStringLiteral("HH:mm:ss")))
        << keyValue(QStringLiteral("ДатаНачала"), date(earliest.isValid() ? earliest : today))
        << keyValue(QStringLiteral("ДатаКонца"), date(latest.isValid() ? latest : today))
        << keyValue(QStringLiteral("РасчСчет"), m_org.R_SCH) << keyValue(QStringLiteral("Документ"), kPaymentOrder)
        << keyValue(QStringLiteral("Документ"), kPaymentRequest);
    return out;
}

// The header is built here rather than at construction, since the range is complete only after the
// last order. Further orders may be added and the lines asked for again.
QStringList ClientBankWriter::lines() const
{
    QStringList out = header(m_earliest, m_latest);
    out.reserve(out.size() + m_sections.size() + 1);
    out << m_sections;
    out << ClientBank::FileEnd;
    return out;
}

QByteArray ClientBankWriter::bytes() const
{
    const QStringList all = lines();
    QString text;
    qsizetype size = 0;
    // Two more characters per line for CR LF, so the text is allocated once.
    for (const QString &l : all)
        size += l.size() + 2;
    text.reserve(size);
    for (const QString &l : all) {
        text += l;
        text += QLatin1String("\r\n");
    }
    // Encoded in one go; the line ends are the same as those line() writes to a device.
    return ClientBank::encode(text, m_codePage);
}
