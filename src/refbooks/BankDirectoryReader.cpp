/*
 * Reads the bank directory from plain XML or from a zip and hands over each entry as soon as its
 * element closes, so the file is never held whole. read() and readBytes() differ only in their
 * byte source; both end in readChunks(), which gathers chunks, decodes them and feeds an
 * incremental XML parser. The root element fills m_header before the first entry is handed over,
 * so a handler may rely on it. When the result is false and m_error is empty, it was the handler
 * that stopped the reading.
 */
#include "refbooks/BankDirectoryReader.h"

#include "ground/CodePages.h"
#include "ground/SystemErrorText.h"

#include <QFile>
#include <QRegularExpression>
#include <QStringDecoder>
#include <QXmlStreamReader>

#include <minizip/unzip.h>

#include <cerrno>
#include <memory>

namespace
{
constexpr qint64 ChunkBytes = 64 * 1024;

// Compares with '0' to '9' directly because QChar::isDigit() would also accept the digits of other
// scripts.
bool NineDigits(const QString &s)
{
    if (s.size() != 9)
        return false;
    for (QChar c : s)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// Takes the first ten characters, so "2026-12-17T10:00:00" gives 17 December 2026. Empty or
// malformed text gives an invalid date, which callers treat as no date.
QDate IsoDate(QStringView s)
{
    return QDate::fromString(s.left(10).toString(), Qt::ISODate);
}

QString XmlErrorText(const QXmlStreamReader &xml)
{
    switch (xml.error()) {
    // Gets here only once the source is exhausted; before that readChunks() takes the same error
    // as a call for more data.
    case QXmlStreamReader::PrematureEndOfDocumentError:
        return QStringLiteral("файл обрывается, справочник не окончен");
    case QXmlStreamReader::CustomError:
        return xml.errorString();
    default:
        return QStringLiteral("нарушена разметка XML");
    }
}

// Known restriction codes with their meaning; others are shown as the code alone.
QString RestrictionText(const QString &code)
{
    if (code == u"URRS")
        return QStringLiteral("URRS (ограничение участия)");
    if (code == u"LWRS")
        return QStringLiteral("LWRS (отзыв лицензии)");
    return code;
}

// How the bytes of the file become text: the code page its XML declaration names (UTF-8 when
// it names none), decided on the first chunk.
class ChunkDecoder
{
public:
    // False with a reason when the code page is not one the directory is published in.
    bool start(QByteArray &first, QString &error)
    {
        // A byte order mark settles on UTF-8 before the declaration is looked at, and is removed
        // so that it does not reach the parser.
        if (first.startsWith("\xEF\xBB\xBF")) {
            first.remove(0, 3);
            return true;
        }
        const qsizetype end = first.indexOf("?>");
        if (!first.startsWith("<?xml") || end < 0)
            return true;
        static const QRegularExpression re(QStringLiteral(R"(encoding\s*=\s*["']([^"']*)["'])"));
        // The declaration is plain ASCII in each accepted code page, so it can be read as Latin-1
        // before the code page is known.
        const auto m = re.match(QString::fromLatin1(first.left(end)));
        if (!m.hasMatch())
            return true;
        const QString name = m.captured(1).toLower();
        if (name == u"windows-1251" || name == u"cp1251" || name == u"win-1251") {
            m_windows1251 = true;
            return true;
        }
        if (name == u"utf-8" || name == u"utf8")
            return true;
        error = QStringLiteral("кодировка «%1» не поддерживается (нужна Windows-1251 или UTF-8)").arg(m.captured(1));
        return false;
    }

    QString decode(const QByteArray &bytes)
    {
        // The UTF-8 decoder keeps its state between calls: a character cut by a chunk boundary is
        // completed by the next chunk. Windows-1251 has one byte per character and needs no such
        // memory.
        return m_windows1251 ? CodePages::FromWindows1251(bytes) : m_utf8.decode(bytes);
    }
    bool hasError() const { return !m_windows1251 && m_utf8.hasError(); }

private:
    bool m_windows1251 = false;
    QStringDecoder m_utf8{QStringDecoder::Utf8};
};

} // namespace

QString BankEntry::placeText() const
{
    // A name without a type stands alone, while a type without a name says nothing and gives an
    // empty text.
    if (placeType.isEmpty())
        return placeName;
    if (placeName.isEmpty())
        return QString();
    return placeType + QStringLiteral(". ") + placeName;
}

// The treasury account stands in only when there is no correspondent account; with neither the
// result is empty.
QString BankEntry::orderAccount() const
{
    return corrAccount.isEmpty() ? treasuryAccount : corrAccount;
}

QString BankStateText(bool markedDeleted, const QDate &closedOn, const QStringList &restrictions)
{
    // The date is tested before the flag because it tells more, and restrictions show only for a
    // bank that is not closed.
    if (closedOn.isValid())
        return QStringLiteral("закрыт с ") + closedOn.toString(QStringLiteral("dd.MM.yyyy"));
    if (markedDeleted)
        return QStringLiteral("закрыт");
    if (!restrictions.isEmpty()) {
        QStringList texts;
        for (const QString &r : restrictions)
            texts << RestrictionText(r);
        return QStringLiteral("ограничения: ") + texts.join(QStringLiteral(", "));
    }
    return QStringLiteral("действует");
}

bool BankDirectoryReader::readBytes(const QByteArray &bytes, const EntryHandler &onEntry)
{
    qint64 pos = 0;
    return readChunks(
        [&](char *buf, qint64 max) {
            // At the end of the buffer n becomes 0, which readChunks() takes as the end of the
            // data.
            const qint64 n = qMin(max, qint64(bytes.size()) - pos);
            memcpy(buf, bytes.constData() + pos, size_t(n));
            pos += n;
            return n;
        },
        onEntry);
}

bool BankDirectoryReader::read(const QString &path, const EntryHandler &onEntry)
{
    // Cleared here as well as in readChunks(), because a failed open returns before that is
    // reached.
    m_error.clear();
    QFile file(path);
    // Reset so that the error text cannot come from an errno left by an earlier call.
    errno = 0;
    if (!file.open(QIODevice::ReadOnly)) {
        m_error = fileErrorText(file, errno);
        return false;
    }
    // peek() leaves the file position at 0, so the plain XML path below still reads from the first
    // byte.
    const QByteArray magic = file.peek(4);
    if (magic != QByteArrayLiteral("PK\x03\x04")) {
        return readChunks(
            [&](char *buf, qint64 max) {
                errno = 0;
                const qint64 n = file.read(buf, max);
                // The reason is set here, where errno is still fresh; readChunks() passes a
                // negative count on without touching m_error.
                if (n < 0)
                    m_error = fileErrorText(file, errno);
                return n;
            },
            onEntry);
    }
    file.close();

    // The zip the directory is delivered in: its first *.xml member.
    const QByteArray name = QFile::encodeName(path);
    // The deleter closes the archive on every return below.
    std::unique_ptr<void, int (*)(unzFile)> zip(unzOpen64(name.constData()), unzClose);
    const QString damaged = QStringLiteral("архив zip повреждён или не читается");
    if (!zip) {
        m_error = damaged;
        return false;
    }
    bool found = false;
    for (int rc = unzGoToFirstFile(zip.get()); rc == UNZ_OK; rc = unzGoToNextFile(zip.get())) {
        char member[512];
        unz_file_info64 info;
        if (unzGetCurrentFileInfo64(zip.get(), &info, member, sizeof member, nullptr, 0, nullptr, 0) != UNZ_OK) {
            m_error = damaged;
            return false;
        }
        if (QByteArray(member).toLower().endsWith(".xml")) {
            found = true;
            break;
        }
    }
    if (!found) {
        m_error = QStringLiteral("в архиве нет файла XML справочника");
        return false;
    }
    if (unzOpenCurrentFile(zip.get()) != UNZ_OK) {
        m_error = damaged;
        return false;
    }
    bool ok = readChunks(
        [&](char *buf, qint64 max) -> qint64 {
            // minizip gives the byte count, 0 at the end of the member or a negative error, the
            // same contract `next` has. max is at most 65536, so the cast loses nothing.
            const int n = unzReadCurrentFile(zip.get(), buf, unsigned(max));
            if (n < 0) {
                m_error = damaged;
                return -1;
            }
            return n;
        },
        onEntry);
    // Closing the member checks its CRC: a member whose bytes differ from what the zip recorded
    // must not count as read, even when its XML happened to parse.
    const int closeRc = unzCloseCurrentFile(zip.get());
    // When the reading has already failed, its own message with the line is kept.
    if (ok && closeRc != UNZ_OK) {
        m_error = damaged;
        ok = false;
    }
    return ok;
}

// `next` fills a buffer and returns the count: 0 ends the data, and a negative value means failure
// with m_error already set.
bool BankDirectoryReader::readChunks(const std::function<qint64(char *, qint64)> &next, const EntryHandler &onEntry)
{
    m_header = BankDirectoryHeader();
    m_entries = 0;
    m_error.clear();

    QXmlStreamReader xml;
    ChunkDecoder decoder;
    QByteArray chunk(ChunkBytes, Qt::Uninitialized);
    bool started = false;
    bool eof = false;

    // Returns false so that a caller can record the reason and leave in one statement.
    auto fail = [&](qint64 line, const QString &why) {
        m_error = QStringLiteral("строка %1: %2").arg(line).arg(why);
        return false;
    };
    // Feeds the next chunk; false when the source failed (m_error set).
    auto feed = [&]() -> bool {
        qint64 got = 0;
        // A source may give less than asked, so the chunk is filled up before use: decoder.start()
        // then sees the whole declaration even if it came in small pieces. A file of exactly 65536
        // bytes leaves eof false here; the next feed gets 0 bytes and sets it.
        while (got < ChunkBytes) {
            const qint64 n = next(chunk.data() + got, ChunkBytes - got);
            if (n < 0)
                return false;
            if (n == 0) {
                eof = true;
                break;
            }
            got += n;
        }
        QByteArray bytes = chunk.left(got);
        if (!started) {
            started = true;
            QString error;
            if (!decoder.start(bytes, error))
                return fail(1, error);
        }
        xml.addData(decoder.decode(bytes));
        if (decoder.hasError())
            return fail(xml.lineNumber(), QStringLiteral("текст не в кодировке UTF-8"));
        return true;
    };
    if (!feed())
        return false;

    QStringList path; // local names of the open elements
    bool rootSeen = false;
    bool rootClosed = false;
    BankEntry entry;
    bool inEntry = false;
    bool hasParticipant = false;
    qint64 entryLine = 0;

    while (!rootClosed) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (xml.hasError()) {
            // The parser has only run out of text. After addData() it resumes where it stopped,
            // and path and entry keep their values meanwhile.
            if (xml.error() == QXmlStreamReader::PrematureEndOfDocumentError && !eof) {
                if (!feed())
                    return false;
                continue;
            }
            // Broken markup before any root element is reported as a wrong kind of file, since
            // nothing has yet shown it to be a directory.
            if (!rootSeen)
                return fail(xml.lineNumber(), QStringLiteral("файл не является справочником БИК (ED807)"));
            return fail(xml.lineNumber(), XmlErrorText(xml));
        }
        if (token == QXmlStreamReader::StartElement) {
            const QStringView name = xml.name();
            const QXmlStreamAttributes a = xml.attributes();
            // path holds only the ancestors here, as the element itself is added after these
            // branches. Size 0 is thus the root, 1 a child of the root, 2 a child of an entry and
            // 3 one level deeper.
            if (path.isEmpty()) {
                if (name != u"ED807")
                    return fail(xml.lineNumber(), QStringLiteral("файл не является справочником БИК (ED807)"));
                rootSeen = true;
                const QStringView type = a.value(QLatin1StringView("InfoTypeCode"));
                // Any other code, or none, counts as a full directory, for which
                // LoadBankDirectory() empties the table first.
                m_header.changesOnly = type == u"SIRR";
                m_header.businessDay = IsoDate(a.value(QLatin1StringView("BusinessDay")));
                if (!m_header.businessDay.isValid())
                    m_header.businessDay = IsoDate(a.value(QLatin1StringView("EDDate")));
            } else if (path.size() == 1 && name == u"BICDirectoryEntry") {
                inEntry = true;
                hasParticipant = false;
                // The checks run at the closing tag, but the messages should point to where the
                // entry begins.
                entryLine = xml.lineNumber();
                // A fresh entry keeps accounts and restrictions of the previous bank from carrying
                // over.
                entry = BankEntry();
                entry.bik = a.value(QLatin1StringView("BIC")).trimmed().toString();
                const QStringView change = a.value(QLatin1StringView("ChangeType"));
                // An unknown or absent ChangeType becomes None, which LoadBankDirectory() writes
                // like an added row.
                entry.change = change == u"ADDD"   ? BankEntry::Change::Added
                               : change == u"CHGD" ? BankEntry::Change::Changed
                               : change == u"DLTD" ? BankEntry::Change::Deleted
                                                   : BankEntry::Change::None;
            } else if (inEntry && path.size() == 2 && name == u"ParticipantInfo") {
                hasParticipant = true;
                entry.name = a.value(QLatin1StringView("NameP")).trimmed().toString();
                entry.placeType = a.value(QLatin1StringView("Tnp")).trimmed().toString();
                entry.placeName = a.value(QLatin1StringView("Nnp")).trimmed().toString();
                // toInt() gives 0 for a missing or non-numeric type.
                entry.participantType = a.value(QLatin1StringView("PtType")).toInt();
                entry.markedDeleted = a.value(QLatin1StringView("ParticipantStatus")) == u"PSDL";
                entry.closedOn = IsoDate(a.value(QLatin1StringView("DateOut")));
            } else if (inEntry && path.size() == 3 && path.last() == u"ParticipantInfo" && name == u"RstrList") {
                const QString code = a.value(QLatin1StringView("Rstr")).trimmed().toString();
                // A code repeated within the entry is kept once, in the place where it first came.
                if (!code.isEmpty() && !entry.restrictions.contains(code))
                    entry.restrictions << code;
            } else if (inEntry && path.size() == 2 && name == u"Accounts") {
                // An account with any DateOut counts as closed, whatever the date. Of the active
                // ones the first of each kind wins, so later accounts do not replace it.
                const bool active = a.value(QLatin1StringView("AccountStatus")) != u"ACDL" &&
                                    a.value(QLatin1StringView("DateOut")).isEmpty();
                const QStringView kind = a.value(QLatin1StringView("RegulationAccountType"));
                const QString account = a.value(QLatin1StringView("Account")).trimmed().toString();
                if (active && kind == u"CRSA" && entry.corrAccount.isEmpty())
                    entry.corrAccount = account;
                else if (active && kind == u"UTRA" && entry.treasuryAccount.isEmpty())
                    entry.treasuryAccount = account;
            }
            path << name.toString();
        } else if (token == QXmlStreamReader::EndElement) {
            // Removed first, so the size now tells what has closed: 0 for the root, 1 for an
            // entry, while a child of an entry leaves 2.
            path.removeLast();
            if (path.isEmpty()) {
                rootClosed = true;
            } else if (inEntry && path.size() == 1) {
                inEntry = false;
                if (!NineDigits(entry.bik))
                    return fail(entryLine, entry.bik.isEmpty()
                                               ? QStringLiteral("у записи справочника нет БИК")
                                               : QStringLiteral("неверный БИК «%1»: нужно 9 цифр").arg(entry.bik));
                // A deletion needs only its BIK, as the row is removed by that alone; other
                // entries must bring a name to store.
                if (entry.change != BankEntry::Change::Deleted && (!hasParticipant || entry.name.isEmpty()))
                    return fail(entryLine, QStringLiteral("у БИК %1 нет наименования участника").arg(entry.bik));
                // Counted before the handler is asked, so an entry it refuses is included.
                ++m_entries;
                if (!onEntry(entry))
                    return false;
            }
        } else if (token == QXmlStreamReader::EndDocument) {
            break;
        }
    }
    if (!rootSeen)
        return fail(xml.lineNumber(), QStringLiteral("файл не является справочником БИК (ED807)"));
    return true;
}
