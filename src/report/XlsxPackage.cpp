/*
 * Streams a zip package through minizip into a SafeFile::Writer and escapes text for the XML
 * inside it. The constructor opens the file and the zip, each part then runs through begin(),
 * write() and end(), and commit() closes the zip before the file takes its name. The bytes minizip
 * produces come back through the callbacks of Sink, whose position is kept apart from the file's
 * size because minizip also moves backwards. fail() drops the file and throws, and the destructor
 * releases a zip that commit() did not take over.
 */
#include "report/XlsxPackage.h"

#include "ground/SafeFile.h"
#include "report/ReportError.h"
#include "report/Utf8Append.h"

#include <QDateTime>
#include <QDir>

#include <minizip/zip.h>

#include <algorithm>
#include <string>

namespace report
{

namespace
{

// Whole parts of a small size and the sheet's pieces are deflated at the fastest level: the
// sheet's markup repeats so much that the file is hardly larger, and a long report is written
// in a fraction of the time.
constexpr int kLevel = 1;

// Lower-case digits count too, so a text holding "_x00e9_" is also taken for an escape and gets
// protected.
bool isHex(QChar c)
{
    return (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('F')) ||
           (c >= QLatin1Char('a') && c <= QLatin1Char('f'));
}

// Writes the low 16 bits of the code as four upper-case digits: 0x0B becomes "_x000B_".
template <typename Out> void appendEscape(Out &out, uint code)
{
    static const char hex[] = "0123456789ABCDEF";
    // Exactly seven characters with no terminating zero, so the length has to be passed on to
    // append().
    const char text[7] = {
        '_', 'x', hex[(code >> 12) & 15], hex[(code >> 8) & 15], hex[(code >> 4) & 15], hex[code & 15], '_'};
    out.append(text, 7);
}

QByteArray xmlText(const QString &text, bool attribute = false)
{
    QByteArray out;
    appendXmlText(out, text, attribute);
    return out;
}

} // namespace

// Walks the UTF-16 units. In the ASCII switch, continue means the character has been dealt with,
// while break leads to the plain copy below it.
template <typename Out> void appendXmlText(Out &out, QStringView text, bool attribute)
{
    const qsizetype n = text.size();
    const QChar *s = text.data();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = s[i].unicode();
        if (c < 0x80) {
            switch (c) {
            case '&':
                out.append("&amp;", 5);
                continue;
            case '<':
                out.append("&lt;", 4);
                continue;
            case '>':
                out.append("&gt;", 4);
                continue;
            case '"':
                // In element text a quote needs no escape and is copied as it is.
                if (attribute) {
                    out.append("&quot;", 6);
                    continue;
                }
                break;
            case '_':
                // "_x0041_" would be read as the escape of "A": its underscore is escaped itself.
                if (!attribute && i + 6 < n && s[i + 1] == QLatin1Char('x') && isHex(s[i + 2]) && isHex(s[i + 3]) &&
                    isHex(s[i + 4]) && isHex(s[i + 5]) && s[i + 6] == QLatin1Char('_')) {
                    // Only this first underscore is replaced, and the rest is copied by the next
                    // rounds: "_x0041_" becomes "_x005F_x0041_", which reads back as the text
                    // itself.
                    appendEscape(out, '_');
                    continue;
                }
                break;
            default:
                // Tab and newline pass unchanged. A carriage return is escaped as "_x000D_", since
                // an XML parser would turn a bare one into a newline.
                if (c < 0x20 && c != '\t' && c != '\n') {
                    if (!attribute)
                        appendEscape(out, c);
                    continue;
                }
            }
            out += char(c);
            continue;
        }
        char32_t u = c;
        // A pair makes one character: D83D DE00 gives U+1F600, and the extra step of i skips the
        // low half. A high surrogate at the very end has no partner to read and goes to the next
        // branch.
        if (QChar::isHighSurrogate(c) && i + 1 < n && s[i + 1].isLowSurrogate()) {
            u = QChar::surrogateToUcs4(c, s[i + 1].unicode());
            ++i;
        } else if (QChar::isSurrogate(c) || c == 0xfffe || c == 0xffff) {
            // A lone surrogate has no valid UTF-8 form, and XML forbids U+FFFE and U+FFFF, so the
            // replacement character stands in for them.
            u = 0xfffd; // not a character
        }
        AppendUtf8(out, u);
    }
}

// The template's body is in this source file, so every output type used elsewhere must be
// instantiated here, or the program does not link.
template void appendXmlText<QByteArray>(QByteArray &, QStringView, bool);
template void appendXmlText<std::string>(std::string &, QStringView, bool);

// minizip's file functions over the file writer. minizip goes back to a member's local header
// once the member is written, to put its checksum and sizes there: those bytes are overwritten,
// everything else is appended.
struct XlsxPackage::Sink {
    SafeFile::Writer file;
    // Where minizip's next byte goes. It stays between 0 and the file's size, and lies before the
    // end only after a seek back.
    qint64 position = 0;

    // The constructor has opened the file already. The Sink itself is returned as the stream,
    // because minizip takes a null stream for a failure.
    static voidpf ZCALLBACK open(voidpf opaque, const void *, int) { return opaque; }
    // The archive is only ever created, not appended to, so there is nothing to read back.
    static uLong ZCALLBACK read(voidpf, voidpf, void *, uLong) { return 0; }
    static uLong ZCALLBACK write(voidpf opaque, voidpf, const void *buffer, uLong size)
    {
        Sink &s = *static_cast<Sink *>(opaque);
        const char *data = static_cast<const char *>(buffer);
        // How many of the bytes fall on ones already written. With a file of 100 bytes, position
        // 90 and size 30, ten are overwritten and twenty appended; at the end of the file all are
        // appended.
        const qint64 over = std::clamp<qint64>(s.file.size() - s.position, 0, qint64(size));
        if (over > 0 && !s.file.overwrite(s.position, data, over))
            return 0;
        // A count of 0 tells minizip that the write failed; position then stays where it was.
        if (qint64(size) > over && !s.file.write(data + over, qint64(size) - over))
            return 0;
        s.position += qint64(size);
        return size;
    }
    static ZPOS64_T ZCALLBACK tell(voidpf opaque, voidpf) { return ZPOS64_T(static_cast<Sink *>(opaque)->position); }
    static long ZCALLBACK seek(voidpf opaque, voidpf, ZPOS64_T offset, int origin)
    {
        Sink &s = *static_cast<Sink *>(opaque);
        const qint64 base = origin == ZLIB_FILEFUNC_SEEK_CUR   ? s.position
                            : origin == ZLIB_FILEFUNC_SEEK_END ? s.file.size()
                                                               : 0;
        const qint64 to = base + qint64(offset);
        // Going past the end is refused, since write() appends at the file's end and would put the
        // bytes elsewhere than position says.
        if (to < 0 || to > s.file.size())
            return -1;
        s.position = to;
        return 0;
    }
    // The file stays open when minizip is done with it: whether it is kept is decided by commit()
    // or cancel() on the writer.
    static int ZCALLBACK close(voidpf, voidpf) { return 0; }
    static int ZCALLBACK error(voidpf opaque, voidpf) { return static_cast<Sink *>(opaque)->file.error(); }
};

// The Sink lives on the heap because minizip keeps its address until zipClose(). When the
// constructor throws, the destructor does not run and only the members are released.
XlsxPackage::XlsxPackage(const QString &path) : m_path(path), m_sink(std::make_unique<Sink>())
{
    if (!m_sink->file.open(path))
        throw ReportError(m_sink->file.errorText());
    zlib_filefunc64_def io{};
    io.zopen64_file = &Sink::open;
    io.zread_file = &Sink::read;
    io.zwrite_file = &Sink::write;
    io.ztell64_file = &Sink::tell;
    io.zseek64_file = &Sink::seek;
    io.zclose_file = &Sink::close;
    io.zerror_file = &Sink::error;
    io.opaque = m_sink.get();
    // The path argument has no effect, as Sink::open ignores it. minizip copies the function
    // table, so io may be a local.
    m_zip = zipOpen2_64("", APPEND_STATUS_CREATE, nullptr, &io);
    if (!m_zip)
        fail();
}

// After commit() m_zip is null and nothing is left to do. Otherwise m_sink must still exist here,
// because zipClose() calls back into it.
XlsxPackage::~XlsxPackage()
{
    if (m_zip) {
        // Nothing more reaches the file; minizip only lets go of its memory.
        m_sink->file.cancel();
        zipClose(m_zip, nullptr);
    }
}

void XlsxPackage::fail()
{
    // The text is made before cancel(), while the writer still holds the error as it happened.
    // With no file error the trouble came from minizip, and the general message names the path.
    const QString text = m_sink->file.error() ? m_sink->file.errorText()
                                              : QStringLiteral("Не удалось записать файл %1: ошибка при сжатии файла")
                                                    .arg(QDir::toNativeSeparators(m_path));
    m_sink->file.cancel();
    throw ReportError(text);
}

// Starts a member stamped with the local time; write() and end() then work on it.
void XlsxPackage::begin(const QString &name)
{
    const QDateTime now = QDateTime::currentDateTime();
    zip_fileinfo info{};
    info.tmz_date.tm_year = uInt(now.date().year());
    // minizip counts months from 0, so December is 11.
    info.tmz_date.tm_mon = uInt(now.date().month() - 1);
    info.tmz_date.tm_mday = uInt(now.date().day());
    info.tmz_date.tm_hour = uInt(now.time().hour());
    info.tmz_date.tm_min = uInt(now.time().minute());
    info.tmz_date.tm_sec = uInt(now.time().second());
    const QByteArray file = name.toUtf8();
    // Negative window bits give a bare deflate stream without the zlib header, as zip members
    // need. The last 0 turns zip64 sizes off, so the sizes of one part must fit in 32 bits.
    if (zipOpenNewFileInZip3_64(m_zip, file.constData(), &info, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED, kLevel, 0,
                                -MAX_WBITS, DEF_MEM_LEVEL, Z_DEFAULT_STRATEGY, nullptr, 0, 0) != ZIP_OK)
        fail();
}

void XlsxPackage::write(const char *data, qsizetype size)
{
    // An empty piece is skipped. The size is narrowed to unsigned, so a single piece must stay
    // below 4 GiB.
    if (size > 0 && zipWriteInFileInZip(m_zip, data, unsigned(size)) != ZIP_OK)
        fail();
}

// Flushes the rest of the deflated data and makes minizip go back to the local header, which is
// where Sink::write overwrites.
void XlsxPackage::end()
{
    if (zipCloseFileInZip(m_zip) != ZIP_OK)
        fail();
}

// Opens a member of its own, so it belongs between parts and not inside a begin() and end() pair.
void XlsxPackage::add(const QString &name, const QByteArray &content)
{
    begin(name);
    write(content);
    end();
}

// The part names here, in the relations and in the caller's add() and begin() must agree, or a
// spreadsheet program does not find the sheet or the styles.
void XlsxPackage::addFixedParts(const QString &title, const QString &creator, const QString &sheetName)
{
    static const char kHead[] = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
    static const char kRelations[] = "http://schemas.openxmlformats.org/officeDocument/2006/relationships";
    static const char kTypes[] = "application/vnd.openxmlformats-officedocument.spreadsheetml.";
    // By extension alone the parts would count as plain XML, so four of them get an override with
    // their real type. A QByteArray comes first in each sum because two character arrays cannot be
    // added.
    add(QStringLiteral("[Content_Types].xml"),
        QByteArray(kHead) +
            "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
            "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
            "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
            "<Override PartName=\"/xl/workbook.xml\" ContentType=\"" +
            kTypes +
            "sheet.main+xml\"/>"
            "<Override PartName=\"/xl/worksheets/sheet1.xml\" ContentType=\"" +
            kTypes +
            "worksheet+xml\"/>"
            "<Override PartName=\"/xl/styles.xml\" ContentType=\"" +
            kTypes +
            "styles+xml\"/>"
            "<Override PartName=\"/docProps/core.xml\" "
            "ContentType=\"application/vnd.openxmlformats-package.core-properties+xml\"/></Types>\n");
    add(QStringLiteral("_rels/.rels"),
        QByteArray(kHead) +
            "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
            "<Relationship Id=\"rId1\" Type=\"" +
            kRelations +
            "/officeDocument\" Target=\"xl/workbook.xml\"/>"
            "<Relationship Id=\"rId2\" "
            "Type=\"http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties\" "
            "Target=\"docProps/core.xml\"/></Relationships>\n");
    // Taken once, so both times are equal; being UTC, the text ends in "Z".
    const QByteArray now = QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toLatin1();
    QByteArray core = QByteArray(kHead) +
                      "<cp:coreProperties "
                      "xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
                      "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
                      "xmlns:dcmitype=\"http://purl.org/dc/dcmitype/\" "
                      "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">";
    if (!title.isEmpty())
        core += "<dc:title>" + xmlText(title) + "</dc:title>";
    if (!creator.isEmpty())
        core += "<dc:description>" + xmlText(creator) + "</dc:description><dc:creator>" + xmlText(creator) +
                "</dc:creator><cp:lastModifiedBy>" + xmlText(creator) + "</cp:lastModifiedBy>";
    core += "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + now +
            "</dcterms:created><dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + now +
            "</dcterms:modified></cp:coreProperties>\n";
    add(QStringLiteral("docProps/core.xml"), core);
    // The r:id of the sheet must be the Id that the workbook's relations give to the worksheet.
    add(QStringLiteral("xl/workbook.xml"),
        QByteArray(kHead) + "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" xmlns:r=\"" +
            kRelations + "\"><bookViews><workbookView/></bookViews><sheets><sheet name=\"" + xmlText(sheetName, true) +
            "\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>\n");
    // Targets are relative to the folder of the workbook, so "styles.xml" means xl/styles.xml.
    add(QStringLiteral("xl/_rels/workbook.xml.rels"),
        QByteArray(kHead) + "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">" +
            "<Relationship Id=\"rId1\" Type=\"" + kRelations +
            "/worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" + kRelations +
            "/styles\" Target=\"styles.xml\"/></Relationships>\n");
}

void XlsxPackage::commit()
{
    // zipClose() frees the handle even when it fails, so m_zip is cleared first; otherwise the
    // destructor would close it again after fail() throws.
    void *zip = m_zip;
    m_zip = nullptr;
    if (zipClose(zip, nullptr) != ZIP_OK)
        fail();
    // Comes after zipClose(), which still writes the zip's directory through the Sink.
    if (!m_sink->file.commit())
        throw ReportError(m_sink->file.errorText());
}

} // namespace report
