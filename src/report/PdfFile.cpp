/*
 * Writes a prepared report as a PDF file, one numbered object after another, through a buffer that
 * goes to the file in large pieces. Each page is drawn from PageScene into a content stream,
 * compressed and written at once, while the fonts it uses are collected on the way. The page list,
 * the shared resources and the fonts follow when the pages are done, under numbers partly reserved
 * at the start. The byte offset of each object is recorded as it is written, because the
 * cross-reference table at the end is made from these offsets.
 */
#include "report/PdfFile.h"

#include "ground/SafeFile.h"
#include "report/PageScene.h"
#include "report/PdfFont.h"
#include "report/ReportError.h"
#include "report/TextMeasure.h"

#include <QDateTime>
#include <QHash>

#include <charconv>
#include <zlib.h>
#include <memory>
#include <vector>

namespace report
{

namespace
{

// A PDF point is 1/72 inch, so 210 mm come to 595.28 points.
constexpr double kPointsPerMm = 72.0 / 25.4;
// Page streams are compressed for speed rather than the last byte: a report of thousands of
// pages is written in a fraction of the time for a file a little larger.
constexpr int kCompression = 1;

// Appends a number with at most `decimals` decimals and no trailing zeros.
void num(QByteArray &out, double v, int decimals = 2)
{
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
    char *end = r.ptr;
    // Zeros are cut only behind a decimal point: 12.50 becomes "12.5" and 3.00 becomes "3", but
    // with no decimals asked for, 100 has to keep its zeros.
    if (decimals > 0) {
        while (end > buf && end[-1] == '0')
            --end;
        if (end > buf && end[-1] == '.')
            --end;
    }
    // A tiny negative value such as -0.001 is rounded to "-0.00" and cut to "-0"; it is written as
    // plain 0.
    if (end - buf == 2 && buf[0] == '-' && buf[1] == '0')
        out.append('0');
    else
        out.append(buf, end - buf);
}

// `op` chooses what the colour is for: "rg" sets the fill, "RG" the stroke. The parts run from 0
// to 1, so 128 is written as 0.502; alpha is not written.
void rgb(QByteArray &out, QRgb c, const char *op)
{
    num(out, qRed(c) / 255.0, 3);
    out.append(' ');
    num(out, qGreen(c) / 255.0, 3);
    out.append(' ');
    num(out, qBlue(c) / 255.0, 3);
    out.append(' ').append(op).append('\n');
}

// A text string of the document's information: UTF-16 with its byte order mark, in hex.
QByteArray infoText(const QString &s)
{
    QByteArray out = "<FEFF";
    // Each UTF-16 unit gives exactly four hex digits, so "A" becomes <FEFF0041> and a surrogate
    // pair becomes two groups.
    for (const QChar c : s)
        out += QByteArray::number(c.unicode(), 16).rightJustified(4, '0').toUpper();
    return out + '>';
}

// Makes the zlib streams that FlateDecode reads, as compress2() makes them, with one deflate
// state for the whole file (compress2 builds and frees one per stream).
class Compressor
{
public:
    Compressor() { m_ok = deflateInit(&m_z, kCompression) == Z_OK; }
    ~Compressor()
    {
        // Only a state that deflateInit() really set up may be ended. Copying is ruled out below
        // because two copies would free the same state.
        if (m_ok)
            deflateEnd(&m_z);
    }
    Compressor(const Compressor &) = delete;
    Compressor &operator=(const Compressor &) = delete;

    // The data compressed into `out`, whose room is kept from stream to stream.
    void compress(const QByteArray &data, QByteArray &out)
    {
        if (!m_ok || deflateReset(&m_z) != Z_OK)
            throw ReportError(QStringLiteral("Не хватает памяти для сжатия страницы"));
        // deflateBound() gives the largest size the result can have, so a single deflate() call
        // with Z_FINISH can complete the stream. The array is cut to the real length afterwards.
        out.resize(qsizetype(deflateBound(&m_z, uLong(data.size()))));
        m_z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data.constData()));
        m_z.avail_in = uInt(data.size());
        m_z.next_out = reinterpret_cast<Bytef *>(out.data());
        m_z.avail_out = uInt(out.size());
        if (deflate(&m_z, Z_FINISH) != Z_STREAM_END)
            throw ReportError(QStringLiteral("Не хватает памяти для сжатия страницы"));
        out.resize(qsizetype(m_z.total_out));
    }

private:
    z_stream m_z{};
    bool m_ok = false;
};

class Writer
{
public:
    Writer(const Prepared &report, SafeFile::Writer &file) : m_report(report), m_file(file), m_scene(report, m_measure)
    {
    }

    void write(const PdfInfo &info)
    {
        put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
        // These three are numbered 1, 2 and 3 before anything is written, because the pages refer
        // to their parent and resources, which can only be written later.
        const int catalog = newId(), pages = newId(), resources = newId();
        std::vector<int> pageIds;
        pageIds.reserve(m_report.pages.size());
        for (const Page &page : m_report.pages)
            pageIds.push_back(writePage(page, pages, resources));

        QByteArray kids;
        for (int id : pageIds)
            kids += QByteArray::number(id) + " 0 R ";
        object(pages,
               "<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(qulonglong(pageIds.size())) + " >>");
        QByteArray fonts;
        // A font's name on the pages is its object number: object 4 is called /F4. writePage()
        // uses the same rule, so the two have to change together. The list is complete only now,
        // as fontOf() adds fonts while the pages are drawn.
        for (const FontSlot &f : m_fonts)
            fonts += "/F" + QByteArray::number(f.id) + ' ' + QByteArray::number(f.id) + " 0 R ";
        object(resources, "<< /ProcSet [/PDF /Text] /Font << " + fonts + ">> >>");
        for (const FontSlot &f : m_fonts) {
            f.font->write(
                f.id, [this] { return newId(); }, [this](int id, const QByteArray &body) { object(id, body); },
                [this](int id, const QByteArray &dict, const QByteArray &data) { stream(id, dict, data); });
        }
        object(catalog, "<< /Type /Catalog /Pages " + QByteArray::number(pages) + " 0 R >>");
        const int infoId = newId();
        const QString title = info.title.isEmpty() ? m_report.title : info.title;
        object(infoId, "<< /Title " + infoText(title) + " /Creator " + infoText(info.creator) + " /Author " +
                           infoText(info.creator) + " /Producer " + infoText(QStringLiteral("radur")) +
                           " /CreationDate (D:" +
                           QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + ") >>");

        // Taken before the table itself is put, since startxref has to give the table's first
        // byte. A number from newId() has offset 0 until object() or stream() writes it, so all
        // numbers must be written by this point.
        const qint64 xref = m_offset;
        put("xref\n0 " + QByteArray::number(qulonglong(m_offsets.size())) + "\n0000000000 65535 f \n");
        // Entry 0 is already in the heading above. Each entry has to be exactly 20 bytes long,
        // which is why there is a space before the line break.
        for (size_t i = 1; i < m_offsets.size(); ++i)
            put(QByteArray::number(m_offsets[i]).rightJustified(10, '0') + " 00000 n \n");
        put("trailer\n<< /Size " + QByteArray::number(qulonglong(m_offsets.size())) + " /Root " +
            QByteArray::number(catalog) + " 0 R /Info " + QByteArray::number(infoId) + " 0 R >>\nstartxref\n" +
            QByteArray::number(xref) + "\n%%EOF\n");
        flush();
    }

private:
    struct FontSlot {
        int id;
        std::unique_ptr<PdfFont> font;
    };

    // The number is the index of its entry in m_offsets. Entry 0 exists from the start, so the
    // first number given out is 1.
    int newId()
    {
        m_offsets.push_back(0);
        return int(m_offsets.size() - 1);
    }

    // All output has to pass through here: m_offset counts the bytes still in the buffer too, and
    // so gives the position in the finished file. The buffer is written out once it reaches 1 MiB,
    // and write() flushes what is left at the end.
    void put(const QByteArray &bytes)
    {
        m_buffer += bytes;
        m_offset += bytes.size();
        if (m_buffer.size() >= 1 << 20)
            flush();
    }

    void flush()
    {
        if (!m_buffer.isEmpty() && !m_file.write(m_buffer))
            throw ReportError(m_file.errorText());
        m_buffer.resize(0); // keeps its room
    }

    void object(int id, const QByteArray &body)
    {
        m_offsets[size_t(id)] = m_offset;
        put(QByteArray::number(id) + " 0 obj\n" + body + "\nendobj\n");
    }

    void stream(int id, const QByteArray &dict, const QByteArray &data)
    {
        // Compression comes first because the dictionary ahead of the data states the compressed
        // length.
        m_compressor.compress(data, m_packed);
        const QByteArray &packed = m_packed;
        m_offsets[size_t(id)] = m_offset;
        put(QByteArray::number(id) + " 0 obj\n<< /Length " + QByteArray::number(packed.size()) +
            " /Filter /FlateDecode " + dict + " >>\nstream\n");
        put(packed);
        put("\nendstream\nendobj\n");
    }

    // The font slot of a style: one embedded font per face, whatever the sizes.
    FontSlot &fontOf(quint16 style)
    {
        // Looked up in two steps: by style number, where -1 means not seen yet, then by face. The
        // key holds family, bold and italic only, so styles that differ in size, colour or
        // underline share one font; the size of 10 used to make it is not the size drawn, which
        // the page sets itself. The returned reference holds only until the next font is added,
        // since m_fonts may then move.
        if (style >= m_styleFont.size())
            m_styleFont.resize(size_t(style) + 1, -1);
        int &index = m_styleFont[style];
        if (index < 0) {
            const ItemStyle &s = m_report.style(style);
            const QString key = s.fontFamily + (s.bold ? QLatin1Char('b') : QLatin1Char('-')) +
                                (s.italic ? QLatin1Char('i') : QLatin1Char('-'));
            auto it = m_faceIndex.constFind(key);
            if (it == m_faceIndex.constEnd()) {
                m_fonts.push_back(FontSlot{newId(), std::make_unique<PdfFont>(TextMeasure::makeFont(
                                                        s.fontFamily, 10, s.bold, s.italic, false))});
                it = m_faceIndex.insert(key, int(m_fonts.size() - 1));
            }
            index = *it;
        }
        return m_fonts[size_t(index)];
    }

    int writePage(const Page &page, int parent, int resources)
    {
        const double height = page.height * kPointsPerMm;
        const auto X = [](double mm) { return mm * kPointsPerMm; };
        // PDF measures y upwards from the bottom of the page and the scene downwards from the top.
        // On a page 297 mm high, y = 10 mm becomes 841.89 - 28.35 = 813.54 points.
        const auto Y = [height](double mm) { return height - mm * kPointsPerMm; };
        QByteArray &c = m_content;
        c.resize(0); // keeps its room for the next page

        // PDF uses one fill colour for boxes and for text, so fills, texts and underlines share
        // this record of the current one. The flag is needed because any value of `fill`, 0
        // included, could be a real colour. Each page starts afresh, as its content stream begins
        // with the default state.
        bool fillSet = false;
        QRgb fill = 0;
        const auto setFill = [&](QRgb color) {
            if (!fillSet || fill != color) {
                rgb(c, color, "rg");
                fill = color;
                fillSet = true;
            }
        };
        const auto box = [&](double x, double y, double w, double h) {
            num(c, X(x));
            c.append(' ');
            // The "re" operator takes the lower left corner, which is the scene's y + h.
            num(c, Y(y + h));
            c.append(' ');
            num(c, w * kPointsPerMm);
            c.append(' ');
            num(c, h * kPointsPerMm);
            c.append(" re f\n");
        };

        m_scene.forEachFill(page, [&](const Item &it, QRgb color) {
            setFill(color);
            box(it.x, it.y, it.w, it.h);
        });

        struct Underline {
            QRgb color;
            double x, y, w, h;
        };
        // Boxes may not be drawn between BT and ET, so the underlines are kept until the text
        // block is closed.
        std::vector<Underline> underlines;
        c.append("BT\n");
        int currentStyle = -1;
        m_scene.forEachText(page, [&](const SceneText &t) {
            const ItemStyle &s = m_report.style(t.style);
            FontSlot &f = fontOf(t.style);
            if (currentStyle != t.style) {
                c.append("/F").append(QByteArray::number(f.id)).append(' ');
                num(c, double(s.fontSize));
                c.append(" Tf\n");
                currentStyle = t.style;
            }
            setFill(s.color);
            // Tm sets the position outright, so a line does not depend on where the previous one
            // ended.
            c.append("1 0 0 1 ");
            num(c, X(t.x));
            c.append(' ');
            num(c, Y(t.baseline));
            c.append(" Tm ");
            f.font->appendText(t.text, c);
            c.append(" Tj\n");
            if (s.underline) {
                // The font size in millimetres: 10 pt is about 3.53 mm. The font's underline
                // figures are fractions of it, and the thickness is kept to at least 0.1 mm.
                const double em = double(s.fontSize) / kPointsPerMm;
                underlines.push_back({s.color, t.x, t.baseline + f.font->underlinePosition() * em,
                                      m_measure.width(s.fontFamily, s.bold, s.italic, s.fontSize, t.text),
                                      std::max(0.1, f.font->underlineThickness() * em)});
            }
        });
        c.append("ET\n");
        for (const Underline &u : underlines) {
            setFill(u.color);
            box(u.x, u.y, u.w, u.h);
        }

        for (const SceneStroke &stroke : m_scene.strokes(page)) {
            num(c, stroke.width * kPointsPerMm, 3);
            // Square caps (2) carry frame sides on into the corners; butt caps (0) end a plain
            // line at its end point. All segments of one pen are then painted by a single S.
            c.append(stroke.squareCaps ? " w 2 J " : " w 0 J ");
            rgb(c, stroke.color, "RG");
            for (const auto &seg : stroke.segments) {
                num(c, X(seg[0]));
                c.append(' ');
                num(c, Y(seg[1]));
                c.append(" m ");
                num(c, X(seg[2]));
                c.append(' ');
                num(c, Y(seg[3]));
                c.append(" l\n");
            }
            c.append("S\n");
        }

        // Fonts first met on this page have taken their numbers by now. For a first page with one
        // font, the font is 4, the contents 5 and the page 6.
        const int contents = newId();
        stream(contents, QByteArray(), c);
        const int id = newId();
        QByteArray body = "<< /Type /Page /Parent " + QByteArray::number(parent) + " 0 R /MediaBox [0 0 ";
        num(body, page.width * kPointsPerMm);
        body.append(' ');
        num(body, height);
        body += "] /Resources " + QByteArray::number(resources) + " 0 R /Contents " + QByteArray::number(contents) +
                " 0 R >>";
        object(id, body);
        return id;
    }

    const Prepared &m_report;
    SafeFile::Writer &m_file;
    TextMeasure m_measure;
    PageScene m_scene;
    QByteArray m_buffer, m_content, m_packed;
    Compressor m_compressor;
    qint64 m_offset = 0;
    std::vector<qint64> m_offsets{0}; // by object number; 0 is the free list's head
    std::vector<FontSlot> m_fonts;
    QHash<QString, int> m_faceIndex;
    std::vector<int> m_styleFont;
};

} // namespace

void writePdf(const Prepared &report, const QString &path, const PdfInfo &info)
{
    SafeFile::Writer file;
    if (!file.open(path))
        throw ReportError(file.errorText());
    // Errors while writing are thrown, so commit() is not reached after a failure.
    Writer(report, file).write(info);
    if (!file.commit())
        throw ReportError(file.errorText());
}

} // namespace report
