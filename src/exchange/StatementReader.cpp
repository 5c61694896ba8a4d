/*
 * Reads a 1CClientBankExchange statement in two passes over one seekable device: the first checks
 * the text and settles the code page, the second cuts the lines into document sections and balance
 * blocks. Both take their lines from LineSplitter, so limits and line numbers agree. readFile and
 * readBytes lead to readDevice, which clears the previous results, runs chooseEncoding, rewinds
 * and runs parse. Finished sections go to the caller's handler during the second pass, while
 * balances, notes and counters stay in the reader until the next read. Trouble with the whole file
 * throws ExchangeError; an unreadable value leaves a note.
 */
#include "exchange/StatementReader.h"

#include "exchange/ExchangeError.h"
#include "exchange/StatementBalance.h"
#include "ground/CodePages.h"
#include "ground/SystemErrorText.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QHash>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace
{

// The Russian reason of a failed read of `device` (errno taken right after the read).
QString readErrorText(const QIODevice &device, int error)
{
    // A file device can word its own error; a QBuffer from readBytes is no QFileDevice and falls
    // to the errno text, or to a general sentence when errno is 0.
    if (const auto *file = qobject_cast<const QFileDevice *>(&device))
        return fileErrorText(*file, error);
    return error != 0 ? systemErrorText(error) : QStringLiteral("файл не читается");
}

constexpr qsizetype kChunk = 64 * 1024;

const QString kBalanceStart = QStringLiteral("СекцияРасчСчет");
const QString kBalanceEnd = QStringLiteral("КонецРасчСчет");

QString fileName(const QString &name)
{
    return QStringLiteral("Файл '") + QDir::toNativeSeparators(name) + QLatin1Char('\'');
}

// Gives the common start of a message about one line, such as "Файл 'a.txt', строка 12: ".
QString at(const QString &name, int line)
{
    return fileName(name) + QStringLiteral(", строка ") + QString::number(line) + QStringLiteral(": ");
}

// Wider than isSpace: control characters up to U+0020 and the range U+007F to U+00A0 count as
// blanks too, so stray control bytes around a key do not hide it.
bool isTrimmed(QChar c)
{
    const char16_t u = c.unicode();
    return u <= 0x20 || (u >= 0x7F && u <= 0xA0) || c.isSpace();
}

// Splits a device into lines at CR LF, LF or CR, holding no more than one line and one chunk.
class LineSplitter
{
public:
    // Keeps a reference to the device, which must outlive the splitter, and starts at the device's
    // current position with line number 0. A second pass therefore needs the device rewound first.
    LineSplitter(QIODevice &device, const QString &name) : m_device(device), m_name(name) {}

    // The next line without its end; false at the end of the file.
    bool next(QByteArray &line)
    {
        line.clear();
        for (;;) {
            // The chunk is used up. The bytes gathered so far stay in `line`, so a line may run
            // over several chunks.
            if (m_pos >= m_buf.size()) {
                if (!fill()) {
                    // At the end of the file, bytes without a line end still make a last line. A
                    // file ending in a line end gives no extra empty line.
                    if (line.isEmpty() && !m_pendingLine)
                        return false;
                    m_pendingLine = false;
                    ++m_number;
                    return true;
                }
            }
            // The LF of a CR LF pair is dropped here, on the next call, because the CR may have
            // been the last byte of its chunk. Going round the loop again is needed since the LF
            // may in turn be the last byte of this one.
            if (m_skipLf) {
                m_skipLf = false;
                if (m_buf[m_pos] == '\n') {
                    ++m_pos;
                    continue;
                }
            }
            const char *data = m_buf.constData();
            const qsizetype end = m_buf.size();
            qsizetype i = m_pos;
            while (i < end && data[i] != '\r' && data[i] != '\n' && data[i] != '\0')
                ++i;
            // Tested before the bytes are appended, so `line` does not grow past MaxLineBytes even
            // when the file has no line ends at all.
            if (line.size() + (i - m_pos) > StatementReader::MaxLineBytes)
                tooLong();
            line.append(data + m_pos, i - m_pos);
            m_pendingLine = !line.isEmpty();
            if (i == end) {
                m_pos = end;
                continue;
            }
            if (data[i] == '\0')
                binary();
            m_skipLf = data[i] == '\r';
            m_pos = i + 1;
            m_pendingLine = false;
            ++m_number;
            return true;
        }
    }

    // The number of the line last returned, counted from 1; 0 before the first.
    int number() const { return m_number; }

private:
    // Overwrites the whole buffer, so it may be called only when m_pos has reached its end.
    // Returns false at the end of the file and throws on a read error.
    bool fill()
    {
        if (m_eof)
            return false;
        m_buf.resize(kChunk);
        const qint64 n = m_device.read(m_buf.data(), kChunk);
        if (n < 0)
            throw ExchangeError(fileName(m_name) + QStringLiteral(": ошибка чтения: ") +
                                readErrorText(m_device, errno));
        m_buf.resize(qsizetype(n));
        m_pos = 0;
        // Remembered so that later calls of next() do not read the device again.
        if (n == 0)
            m_eof = true;
        return n > 0;
    }

    [[noreturn]] void tooLong() const
    {
        // The line being read has not been counted yet, hence the + 1.
        throw ExchangeError(at(m_name, m_number + 1) +
                            QStringLiteral("строка длиннее %1 байт. Это не выписка в формате "
                                           "1CClientBankExchange, файл не загружен.")
                                .arg(StatementReader::MaxLineBytes));
    }

    [[noreturn]] void binary() const
    {
        throw ExchangeError(at(m_name, m_number + 1) +
                            QStringLiteral("двоичные данные (нулевой байт). Это не текстовый "
                                           "файл выписки, файл не загружен."));
    }

    QIODevice &m_device;
    QString m_name;
    QByteArray m_buf;
    qsizetype m_pos = 0;
    bool m_eof = false;
    // The last line ended in CR; an LF coming next belongs to the same line end.
    bool m_skipLf = false;
    // `line` holds bytes whose line end has not been met yet.
    bool m_pendingLine = false;
    int m_number = 0;
};

const QByteArray kBom("\xEF\xBB\xBF");

// Meant for the first line alone: with the mark left in front, that line would not compare equal
// to the format's marker in chooseEncoding.
void stripBom(QByteArray &line)
{
    if (line.startsWith(kBom))
        line.remove(0, kBom.size());
}

// Checks one line for UTF-8 and counts its Cyrillic letters (U+0400..U+04FF).
bool validUtf8(const QByteArray &bytes, int &cyrillic)
{
    // Works line by line without losing sequences at the cuts, because CR and LF bytes never occur
    // inside a multi-byte UTF-8 character. The count in `cyrillic` adds up over calls and means
    // something only while they return true. Example: D0 94 gives 0x10, then (0x10 << 6) | 0x14 =
    // U+0414, one Cyrillic letter.
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.constData());
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n;) {
        const unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int len;
        char32_t cp;
        // C0 and C1 are left out because they could only start overlong two-byte forms, which is
        // why the check after the loop needs no case for length 2.
        if (c >= 0xC2 && c <= 0xDF) {
            len = 2;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            len = 3;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            len = 4;
            cp = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut off by the end of the line is refused before its missing bytes are read.
        if (i + len > n)
            return false;
        for (int k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        // Overlong forms, surrogates and code points beyond Unicode are not UTF-8.
        if ((len == 3 && cp < 0x800) || (len == 4 && (cp < 0x10000 || cp > 0x10FFFF)) || (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        if (cp >= 0x0400 && cp <= 0x04FF)
            ++cyrillic;
        i += len;
    }
    return true;
}

QString decode(const QByteArray &bytes, StatementEncoding e)
{
    switch (e) {
    case StatementEncoding::Utf8:
        return QString::fromUtf8(bytes);
    case StatementEncoding::Ibm866:
        return CodePages::FromIbm866(bytes);
    case StatementEncoding::Windows1251:
        break;
    }
    return CodePages::FromWindows1251(bytes);
}

// The key of a "key=value" line (blanks around it removed), or the whole trimmed line.
QString keyOf(const QString &line, qsizetype eq)
{
    return StatementReader::trimValue(eq < 0 ? line : line.left(eq));
}

// The first six belong to the document itself and have their own cases in parse. The others name a
// field of a party and go through partyField, with KeyInfo::payer choosing the side.
enum class Key {
    Number,
    Date,
    Amount,
    WrittenOff,
    Received,
    Purpose,
    Name,
    Name1,
    Inn,
    Kpp,
    Account,
    SettlementAccount,
    Bank1,
    Bank2,
    Bik,
    CorrAccount,
};

struct KeyInfo {
    Key key;
    bool payer; // the party keys: payer or recipient
};

const QHash<QString, KeyInfo> &keyTable()
{
    // Built once, on the first call, and shared by later reads. Lookups use the spelling as it
    // stands first and the lower-cased key second, so both forms must be entered.
    static const QHash<QString, KeyInfo> table = [] {
        QHash<QString, KeyInfo> t;
        // Each key as the format spells it (found without folding the case of a line's key)
        // and in lower case (for any other spelling).
        const auto add = [&t](const QString &k, Key key, bool payer = false) {
            t.insert(k, {key, payer});
            t.insert(k.toLower(), {key, payer});
        };
        add(QStringLiteral("Номер"), Key::Number);
        add(QStringLiteral("Дата"), Key::Date);
        add(QStringLiteral("Сумма"), Key::Amount);
        add(QStringLiteral("ДатаСписано"), Key::WrittenOff);
        add(QStringLiteral("ДатаПоступило"), Key::Received);
        add(QStringLiteral("НазначениеПлатежа"), Key::Purpose);
        // The two sides have the same set of keys under different prefixes, so one loop enters
        // both.
        for (const bool payer : {true, false}) {
            const QString side = payer ? QStringLiteral("Плательщик") : QStringLiteral("Получатель");
            add(side, Key::Name, payer);
            add(side + QStringLiteral("1"), Key::Name1, payer);
            add(side + QStringLiteral("ИНН"), Key::Inn, payer);
            add(side + QStringLiteral("КПП"), Key::Kpp, payer);
            add(side + QStringLiteral("Счет"), Key::Account, payer);
            add(side + QStringLiteral("РасчСчет"), Key::SettlementAccount, payer);
            add(side + QStringLiteral("Банк1"), Key::Bank1, payer);
            add(side + QStringLiteral("Банк2"), Key::Bank2, payer);
            add(side + QStringLiteral("БИК"), Key::Bik, payer);
            add(side + QStringLiteral("Корсчет"), Key::CorrAccount, payer);
        }
        return t;
    }();
    return table;
}

// Returns the field a party key fills, or null for the document's own keys. parse dereferences the
// result unchecked, so a new key that is not a party's needs its own case there.
QString *partyField(StatementParty &p, Key key)
{
    switch (key) {
    case Key::Name:
        return &p.name;
    case Key::Name1:
        return &p.name1;
    case Key::Inn:
        return &p.inn;
    case Key::Kpp:
        return &p.kpp;
    case Key::Account:
        return &p.account;
    case Key::SettlementAccount:
        return &p.settlementAccount;
    case Key::Bank1:
        return &p.bank1;
    case Key::Bank2:
        return &p.bank2;
    case Key::Bik:
        return &p.bik;
    case Key::CorrAccount:
        return &p.corrAccount;
    default:
        return nullptr;
    }
}

bool sameWord(const QString &a, const QString &b)
{
    // Folding the case keeps the length of a word: a key of another length is another word,
    // found without comparing it letter by letter (every line's key is asked).
    return a.size() == b.size() && a.compare(b, Qt::CaseInsensitive) == 0;
}

// A short, printable excerpt of a line for a message.
QString excerpt(const QString &text)
{
    // The cut comes first, so at most 40 characters are cleaned. Control characters become '?' to
    // keep the message on one line.
    QString s = text.left(40);
    for (QChar &c : s) {
        if (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() < 0xA0))
            c = QLatin1Char('?');
    }
    return text.size() > 40 ? s + QStringLiteral("...") : s;
}

// A section another one cut before its end, named as the import names the sections it drops.
QString unfinishedText(const StatementSection &s)
{
    // Missing parts are named as missing rather than left blank, since a section cut early may
    // have no number, date or amount yet.
    const QString number = s.number.isEmpty() ? QStringLiteral("(без номера)") : s.number;
    const QString date = s.date.isValid() ? QStringLiteral("дата ") + s.date.toString(QStringLiteral("dd.MM.yyyy"))
                                          : QStringLiteral("дата не прочитана");
    const QString amount =
        s.amountRead ? QStringLiteral("сумма ") + BalanceAmountText(s.amount) : QStringLiteral("сумма не прочитана");
    return QStringLiteral("документ № %1 без строки \"КонецДокумента\" не загружен (%2, %3)").arg(number, date, amount);
}

} // namespace

QString StatementEncodingName(StatementEncoding e)
{
    switch (e) {
    case StatementEncoding::Utf8:
        return QStringLiteral("UTF-8");
    case StatementEncoding::Ibm866:
        return QStringLiteral("DOS (866)");
    case StatementEncoding::Windows1251:
        break;
    }
    return QStringLiteral("Windows-1251");
}

StatementReader::StatementReader(ClientBank::CodePage cardCodePage) : m_card(cardCodePage) {}

// Blanks inside the text stay. Text with nothing to trim is returned as it is, without building a
// new string.
QString StatementReader::trimValue(const QString &text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && isTrimmed(text[b]))
        ++b;
    while (e > b && isTrimmed(text[e - 1]))
        --e;
    return b == 0 && e == text.size() ? text : text.mid(b, e - b);
}

// Takes day.month.year with one or two digits for day and month. Gives an invalid date for
// anything else, including an empty text; callers decide whether that deserves a note.
QDate StatementReader::parseDate(const QString &text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 3)
        return QDate();
    int v[3];
    for (int i = 0; i < 3; ++i) {
        const QString &p = parts[i];
        const int maxLen = i == 2 ? 4 : 2;
        if (p.isEmpty() || p.size() > maxLen)
            return QDate();
        // toInt would accept a sign, so "+5" must be stopped here by looking at the characters.
        for (const QChar c : p) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return QDate();
        }
        v[i] = p.toInt();
    }
    int year = v[2];
    // Two-digit years turn at 50: "14.03.15" is 2015, "14.03.49" is 2049 and "14.03.50" is 1950.
    // Years of one or three digits are refused.
    if (parts[2].size() == 2)
        year += year < 50 ? 2000 : 1900;
    else if (parts[2].size() != 4 || year < 1)
        return QDate();
    // The calendar check is left to QDate: 31.02.2015 passes the steps above and comes out invalid
    // here.
    return QDate(year, v[1], v[0]);
}

// Reads an amount into whole kopecks, without floating point. `out` is written only on success, so
// on false the caller still has its old value and must clear it if it should not stand.
bool StatementReader::parseAmount(const QString &text, Money &out)
{
    QString s;
    s.reserve(text.size());
    // Blanks are dropped wherever they stand, so grouped digits read as one number: "1 500,5"
    // becomes "1500,5".
    for (const QChar c : text) {
        if (!c.isSpace() && c.unicode() != 0xA0)
            s += c;
    }
    qsizetype i = 0;
    bool negative = false;
    if (i < s.size() && (s[i] == QLatin1Char('-') || s[i] == QLatin1Char('+'))) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    qint64 whole = 0;
    int wholeDigits = 0;
    for (; i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); ++i) {
        whole = whole * 10 + (s[i].unicode() - '0');
        // Leading zeros do not count, so "0000012" has two digits. The limit of 13 keeps whole *
        // 100 + kop below 10^15, far inside qint64.
        if (whole > 0 && ++wholeDigits > 13)
            return false;
    }
    // True when at least one digit followed the optional sign. It tells ",50", which is accepted
    // because of its fraction, from a lone "-" or ",", which is not.
    const bool hadWhole = i > (negative || (!s.isEmpty() && s[0] == QLatin1Char('+')) ? 1 : 0);
    int kop = 0;
    int fracDigits = 0;
    if (i < s.size() && (s[i] == QLatin1Char('.') || s[i] == QLatin1Char(','))) {
        ++i;
        for (; i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); ++i, ++fracDigits) {
            const int d = s[i].unicode() - '0';
            if (fracDigits < 2)
                kop = kop * 10 + d;
            else if (d != 0)
                return false; // a fraction of a kopeck is not an amount of a bank document
        }
    }
    // Anything left over, such as letters or a second separator, makes the text no amount. "12,"
    // is accepted as 12,00.
    if (i != s.size() || (!hadWhole && fracDigits == 0))
        return false;
    // One digit after the separator means tens of kopecks: "1500,5" gives kop = 50 and 1500 * 100
    // + 50 = 150050.
    if (fracDigits == 1)
        kop *= 10;
    const qint64 k = whole * 100 + kop;
    // The sign is applied last because it cannot be carried by a whole part of zero: "-0,50" gives
    // -50.
    out = Money(negative ? -k : k);
    return true;
}

void StatementReader::note(int line, const QString &text)
{
    if (m_notes.size() < MaxNotes)
        m_notes.append({line, text});
    else
        ++m_notesLeftOut;
}

// Stores one "key=value" line of a balance block; keys not listed here are passed over silently.
// An empty value is no fault and gives no note, while an unreadable one leaves the field unset and
// is noted.
void StatementReader::readBalanceValue(StatementBalance &b, const QString &key, const QString &value, int line)
{
    const auto date = [&](QDate &out) {
        out = parseDate(value);
        if (!out.isValid() && !value.isEmpty())
            note(line, QStringLiteral("дата \"%1\" не прочитана").arg(excerpt(value)));
    };
    const auto amount = [&](std::optional<Money> &out) {
        Money m;
        if (value.isEmpty()) {
            out.reset(); // not given: nothing to check against
        } else if (parseAmount(value, m)) {
            out = m;
        } else {
            out.reset();
            note(line, QStringLiteral("%1 \"%2\" не прочитан").arg(key, excerpt(value)));
        }
    };
    if (sameWord(key, QStringLiteral("ДатаНачала")))
        date(b.start);
    else if (sameWord(key, QStringLiteral("ДатаКонца")))
        date(b.end);
    else if (sameWord(key, QStringLiteral("РасчСчет")))
        b.account = value;
    else if (sameWord(key, QStringLiteral("НачальныйОстаток")))
        amount(b.opening);
    else if (sameWord(key, QStringLiteral("ВсегоПоступило")))
        amount(b.credited);
    else if (sameWord(key, QStringLiteral("ВсегоСписано")))
        amount(b.debited);
    else if (sameWord(key, QStringLiteral("КонечныйОстаток")))
        amount(b.closing);
}

void StatementReader::readFile(const QString &path, const SectionHandler &onSection)
{
    QFile file(path);
    if (!file.exists())
        throw ExchangeError(fileName(path) + QStringLiteral(" не найден."));
    if (!file.open(QIODevice::ReadOnly)) {
        // Saved before the message is put together, since the calls that build it may change
        // errno.
        const int error = errno;
        throw ExchangeError(fileName(path) + QStringLiteral(" не открывается: ") + fileErrorText(file, error));
    }
    readDevice(file, path, onSection);
}

void StatementReader::readBytes(const QByteArray &bytes, const QString &name, const SectionHandler &onSection)
{
    // QBuffer wants a pointer to a non-const array, and the copy is declared first so that it
    // outlives the buffer.
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    readDevice(buffer, name, onSection);
}

void StatementReader::readDevice(QIODevice &device, const QString &name, const SectionHandler &onSection)
{
    // A reader may be used for several files, so whatever the last read left is cleared before
    // anything can throw. m_encoding needs no reset: chooseEncoding sets it whenever it returns.
    m_lines = 0;
    m_sections = 0;
    m_sawFileEnd = false;
    m_codePageUnread = false;
    m_unfinishedLine = 0;
    m_balances.clear();
    m_notes.clear();
    m_notesLeftOut = 0;
    // The first pass hands out no sections, so a wrong first line or an overlong or binary line it
    // meets is refused before the handler has seen anything.
    chooseEncoding(device, name);
    // The first pass has moved the device on. One that cannot seek, such as a pipe, is refused
    // here.
    if (!device.seek(0))
        throw ExchangeError(fileName(name) + QStringLiteral(": ошибка чтения: ") + readErrorText(device, errno));
    parse(device, name, onSection);
}

// First pass: checks the file (text, line lengths, the format's first line) and chooses how
// to decode it. The format's own lines ("Кодировка", the section markers, the end of the file)
// have Cyrillic keys, so a code page that reads them is one the file is written in: each is
// tried in all three, and the file's "Кодировка" line names the one to take when the file reads
// in it. The card's choice counts only when the file names none it reads in; when neither reads
// it, the code page its lines were found in does.
void StatementReader::chooseEncoding(QIODevice &device, const QString &name)
{
    // The order matters twice: found[] and the `index` lambda below use the same positions, and an
    // equal count goes to the earlier entry.
    static const StatementEncoding kAll[] = {StatementEncoding::Windows1251, StatementEncoding::Ibm866,
                                             StatementEncoding::Utf8};
    static const QString kMarkers[] = {ClientBank::SectionStart, ClientBank::SectionEnd, ClientBank::FileEnd,
                                       kBalanceStart, kBalanceEnd};
    static const QString kCodePageKey = QStringLiteral("Кодировка");
    LineSplitter lines(device, name);
    QByteArray raw;
    bool first = true;
    bool bom = false;
    bool marker = false;
    bool inHeader = true;
    bool ended = false;
    bool utf8 = true;
    int cyrillic = 0;
    int found[3] = {0, 0, 0}; // lines of the format read in each of kAll
    bool nonAsciiKeys = false;
    std::optional<StatementEncoding> named;
    bool namedSeen = false;

    while (!ended && lines.next(raw)) {
        if (first) {
            bom = raw.startsWith(kBom);
            stripBom(raw);
            first = false;
        }
        if (!marker) {
            const QByteArray t = raw.trimmed();
            if (t.isEmpty())
                continue;
            // Blank lines may come before the marker, but the first line with text must be it. The
            // comparison needs no code page, because the marker is plain ASCII.
            if (!sameWord(QString::fromLatin1(t), ClientBank::FileMarker))
                throw ExchangeError(at(name, lines.number()) + QStringLiteral("\"") +
                                    excerpt(decode(t, StatementEncoding::Windows1251)) +
                                    QStringLiteral("\" вместо \"1CClientBankExchange\". Это не выписка в формате "
                                                   "1CClientBankExchange, файл не загружен."));
            marker = true;
            continue;
        }
        // Checked before the lines are sifted, so the values of documents count too and not just
        // the keys. After the first bad line the answer is settled and the check stops.
        if (utf8)
            utf8 = validUtf8(raw, cyrillic);

        // Past the header only the markers matter: the first section's marker ends the header,
        // and a line with "=" there is a value of a document.
        const qsizetype eq = raw.indexOf('=');
        const QByteArray keyBytes = eq < 0 ? raw : raw.left(eq);
        // A key this long is none of the format's, so three decodings of it are spared.
        if (keyBytes.size() > 64 || (!inHeader && eq >= 0))
            continue;
        if (std::all_of(keyBytes.cbegin(), keyBytes.cend(), [](char c) { return uchar(c) < 0x80; }))
            continue; // no Cyrillic key: nothing the code page could decide
        // Tells a file whose Cyrillic keys nobody could read from one that simply has none; only
        // the first sets m_codePageUnread.
        nonAsciiKeys = true;
        for (int i = 0; i < 3; ++i) {
            const StatementEncoding e = kAll[i];
            const QString key = trimValue(decode(keyBytes, e));
            if (inHeader && eq >= 0 && sameWord(key, kCodePageKey)) {
                ++found[i];
                // The first "Кодировка" line decides even if its value is unknown; later ones
                // merely add to the count. The value is decoded in the code page that read the
                // key.
                if (!namedSeen) {
                    namedSeen = true;
                    const QString v = trimValue(decode(raw.mid(eq + 1), e));
                    if (sameWord(v, QStringLiteral("Windows")))
                        named = StatementEncoding::Windows1251;
                    else if (sameWord(v, QStringLiteral("DOS")))
                        named = StatementEncoding::Ibm866;
                    else if (sameWord(v, QStringLiteral("UTF-8")) || sameWord(v, QStringLiteral("UTF8")))
                        named = StatementEncoding::Utf8;
                }
                break;
            }
            const auto known = std::find_if(std::begin(kMarkers), std::end(kMarkers),
                                            [&key](const QString &m) { return sameWord(key, m); });
            if (known == std::end(kMarkers))
                continue;
            ++found[i];
            if (*known == ClientBank::SectionStart)
                inHeader = false;
            else if (eq < 0 && *known == ClientBank::FileEnd)
                ended = true; // nothing after the end of the file is read
            // A line counts for the first code page that reads it, so it adds one to a single
            // counter.
            break;
        }
    }
    m_lines = lines.number();
    if (!marker)
        throw ExchangeError(fileName(name) + QStringLiteral(" пуст, загружать нечего."));

    // Must come before the sum and the choice below, or UTF-8 could win for a file whose bytes do
    // not decode in it.
    if (!utf8)
        found[2] = 0; // some bytes are not UTF-8: the file is not
    const auto index = [](StatementEncoding e) {
        return e == StatementEncoding::Windows1251 ? 0 : e == StatementEncoding::Ibm866 ? 1 : 2;
    };
    const StatementEncoding card =
        m_card == ClientBank::CodePage::Dos ? StatementEncoding::Ibm866 : StatementEncoding::Windows1251;
    const bool formatFound = found[0] + found[1] + found[2] > 0;
    m_codePageUnread = !formatFound && nonAsciiKeys;
    // A name the lines contradict is not followed. A file in Windows-1251 saying "Кодировка=DOS"
    // has found = {n, 0, 0}, so 866 is passed over and Windows-1251 is taken whichever code page
    // the card has.
    if (named && found[index(*named)] > 0) {
        m_encoding = *named;
    } else if (found[index(card)] > 0) {
        m_encoding = card;
    } else if (formatFound) {
        m_encoding = kAll[std::max_element(std::begin(found), std::end(found)) - std::begin(found)];
    } else if (utf8 && (cyrillic > 0 || bom || named == StatementEncoding::Utf8)) {
        // No line of the format was read at all; the bytes themselves are the only hint.
        m_encoding = StatementEncoding::Utf8;
    } else {
        // A file of plain ASCII without a byte order mark ends here with the card's code page.
        m_encoding = named.value_or(card);
    }
}

void StatementReader::parse(QIODevice &device, const QString &name, const SectionHandler &onSection)
{
    LineSplitter lines(device, name);
    QByteArray raw;
    bool first = true;
    bool marker = false;
    bool open = false;   // something was read since the last end of a section
    bool marked = false; // ... beginning with a section marker (keys of the header are no document)
    StatementSection s;
    // The lines of the last readable date of each kind, 0 when there was none. They decide the
    // operation when the section ends.
    int writtenOffLine = 0;
    int receivedLine = 0;
    const QHash<QString, KeyInfo> &keys = keyTable();

    const auto reset = [&](int line) {
        s = StatementSection();
        s.startLine = line;
        writtenOffLine = receivedLine = 0;
        open = false;
        marked = false;
    };
    reset(0);
    std::optional<StatementBalance> balance; // the balance block being read
    // Stores the open block, if there is one. A block without its end line is kept with the values
    // read so far.
    const auto closeBalance = [&] {
        if (balance)
            m_balances.append(*balance);
        balance.reset();
    };

    while (lines.next(raw)) {
        const int n = lines.number();
        if (first) {
            stripBom(raw);
            first = false;
        }
        const QString line = decode(raw, m_encoding);
        if (!marker) {
            // The first pass made sure the first line with text is the format's marker.
            marker = !trimValue(line).isEmpty();
            continue;
        }
        if (line == ClientBank::SectionEnd) {
            // End lines with nothing read since the last section are ignored, so a doubled one
            // gives no empty section. Known keys without a start marker do make a section.
            if (open) {
                s.endLine = n;
                if (writtenOffLine || receivedLine)
                    s.operation = writtenOffLine > receivedLine ? QStringLiteral("kt") : QStringLiteral("dt");
                ++m_sections;
                // `s` is cleared right after the call and used for the next section, so a handler
                // must copy what it wants to keep.
                onSection(s);
            }
            reset(0);
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = keyOf(line, eq);
        if (sameWord(key, ClientBank::SectionStart)) {
            closeBalance();
            // The note must be made before reset, which wipes the section it describes. Keys
            // gathered without a start marker are dropped without a note.
            if (open && marked)
                note(s.startLine, unfinishedText(s));
            reset(n);
            open = marked = true;
            continue;
        }
        if (sameWord(key, ClientBank::FileEnd)) {
            m_sawFileEnd = true;
            // Lines after the end marker are not read. A section or balance block still open is
            // dealt with below the loop.
            break;
        }
        if (eq < 0 && sameWord(key, kBalanceStart)) {
            closeBalance();
            if (open && marked)
                note(s.startLine, unfinishedText(s));
            reset(0);
            balance = StatementBalance();
            balance->startLine = n;
            continue;
        }
        if (eq < 0 && sameWord(key, kBalanceEnd)) {
            closeBalance();
            continue;
        }
        // While a block is open its lines stay with it and cannot start or change a document.
        // Lines without "=" are skipped.
        if (balance) {
            if (eq >= 0)
                readBalanceValue(*balance, key, trimValue(line.mid(eq + 1)), n);
            continue;
        }
        if (eq < 0)
            continue;
        // The common spelling is found without making a lower-case copy; only a miss pays for one.
        // "СУММА" is found as "сумма" on the second try.
        auto it = keys.constFind(key);
        if (it == keys.cend())
            it = keys.constFind(key.toLower());
        if (it == keys.cend())
            continue;
        // A known key outside a section opens one without `marked`: an end line would still
        // deliver it, but a new section or the end of the file drops it silently.
        if (!open) {
            s.startLine = n;
            open = true;
        }
        // The split is at the first "=", so later ones stay in the value:
        // "НазначениеПлатежа=Счет=5" gives "Счет=5".
        const QString value = trimValue(line.mid(eq + 1));
        switch (it->key) {
        case Key::Number:
            s.number = value;
            break;
        case Key::Date:
            s.date = parseDate(value);
            if (!s.date.isValid() && !value.isEmpty())
                note(n, QStringLiteral("дата документа \"%1\" не прочитана").arg(excerpt(value)));
            break;
        case Key::Amount:
            s.amountRead = parseAmount(value, s.amount);
            if (!s.amountRead) {
                // parseAmount leaves its target alone on failure, so an amount from an earlier
                // line of the section is cleared here. Unlike the dates, an empty amount is noted
                // too.
                s.amount = Money();
                note(n, QStringLiteral("сумма \"%1\" не прочитана").arg(excerpt(value)));
            }
            break;
        case Key::WrittenOff:
        case Key::Received: {
            const QDate d = parseDate(value);
            if (!d.isValid()) {
                if (!value.isEmpty())
                    note(n, QStringLiteral("дата \"%1\" не прочитана").arg(excerpt(value)));
                // An empty or unreadable date does not touch the line number, so it has no say in
                // the operation. Banks' files may carry both keys with one of them blank.
                break;
            }
            if (it->key == Key::WrittenOff) {
                s.writtenOff = d;
                writtenOffLine = n;
            } else {
                s.received = d;
                receivedLine = n;
            }
            break;
        }
        case Key::Purpose:
            s.purpose = value;
            break;
        default:
            *partyField(it->payer ? s.payer : s.recipient, it->key) = value;
            break;
        }
    }
    // Covers a file that ends, or reaches its end marker, inside a balance block.
    closeBalance();
    m_lines = lines.number();
    // The last section has no end line, so it was never given to the handler or counted in
    // m_sections. Its start line is kept, so the caller can judge the file as cut.
    if (open && marked) {
        m_unfinishedLine = s.startLine;
        note(s.startLine, QStringLiteral("документ не завершён строкой \"КонецДокумента\" (файл обрывается) и не "
                                         "загружен"));
    }
    if (!m_sawFileEnd)
        note(0, QStringLiteral("нет строки \"КонецФайла\": возможно, файл передан не полностью"));
}
