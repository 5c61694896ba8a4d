// XLSX through libxlsxwriter: the edges of all boxes make the columns (shared by all pages)
// and each page's rows; a text fills the cells its box covers (merged), frames and lines
// become cell borders, a text that shows one number becomes a number cell in its format.

#include "report/ReportWriters.h"

#include "ground/SafeFile.h"
#include "ground/SystemErrorText.h"
#include "report/ReportError.h"
#include "report/ReportTemplate.h"

#include <QDir>
#include <QFile>
#include <QHash>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include <fcntl.h>
#include <unistd.h>

namespace report
{

namespace
{

constexpr double kEdgeTolerance = 0.6; // mm: edges closer than this are one
constexpr double kPixelsPerMm = 96.0 / 25.4;

class Edges
{
public:
    void add(double v) { m_raw.push_back(v); }
    void finish()
    {
        std::sort(m_raw.begin(), m_raw.end());
        for (double v : m_raw)
            if (m_edges.empty() || v - m_edges.back() > kEdgeTolerance)
                m_edges.push_back(v);
        m_raw.clear();
        m_raw.shrink_to_fit();
    }
    // The edge nearest to v.
    int index(double v) const
    {
        const auto it = std::lower_bound(m_edges.begin(), m_edges.end(), v);
        if (it == m_edges.end())
            return int(m_edges.size()) - 1;
        if (it == m_edges.begin())
            return 0;
        const auto prev = it - 1;
        return int((v - *prev <= *it - v) ? prev - m_edges.begin() : it - m_edges.begin());
    }
    int cells() const { return std::max(0, int(m_edges.size()) - 1); }
    double at(int i) const { return m_edges[std::size_t(i)]; }
    bool empty() const { return m_edges.size() < 2; }

private:
    std::vector<double> m_raw;
    std::vector<double> m_edges;
};

void addItemEdges(const Item &it, Edges &xs, Edges &ys)
{
    xs.add(it.x);
    xs.add(it.x + it.w);
    ys.add(it.y);
    ys.add(it.y + it.h);
}

enum : quint8 { BLeft = 0, BTop = 1, BRight = 2, BBottom = 3 };

struct Cell {
    int style = -1; // text style of the cell's text
    QString text;
    double number = std::nan("");
    int r2 = -1, c2 = -1;            // a merged range owned by this cell
    bool covered = false;            // inside another cell's merged range
    quint8 border[4] = {0, 0, 0, 0}; // lxw border kinds per side
    QRgb fill = 0;
    bool hasText() const { return style >= 0; }
};

quint8 borderKind(float widthMm)
{
    if (widthMm <= 0)
        return 0;
    if (widthMm <= 0.35f)
        return LXW_BORDER_THIN;
    if (widthMm <= 0.7f)
        return LXW_BORDER_MEDIUM;
    return LXW_BORDER_THICK;
}

class SheetBuilder
{
public:
    SheetBuilder(const Prepared &r, lxw_workbook *wb, lxw_worksheet *ws) : m_r(r), m_wb(wb), m_ws(ws) {}

    void build()
    {
        for (const Page &p : m_r.pages)
            for (const Item &it : p.items)
                addItemEdges(it, m_cols, m_dummy);
        m_cols.finish();
        if (m_cols.empty())
            return;
        for (int c = 0; c < m_cols.cells(); ++c)
            worksheet_set_column_pixels(
                m_ws, lxw_col_t(c), lxw_col_t(c),
                uint32_t(std::max(1L, std::lround((m_cols.at(c + 1) - m_cols.at(c)) * kPixelsPerMm))), nullptr);
        int rowBase = 0;
        std::vector<lxw_row_t> breaks;
        for (std::size_t i = 0; i < m_r.pages.size(); ++i) {
            if (i > 0 && rowBase > 0 && breaks.size() < 1023)
                breaks.push_back(lxw_row_t(rowBase));
            rowBase += page(m_r.pages[i], rowBase);
        }
        if (!breaks.empty()) {
            breaks.push_back(0);
            worksheet_set_h_pagebreaks(m_ws, breaks.data());
        }
    }

private:
    Cell &cell(int r, int c) { return m_cells[(qint64(r) << 20) | c]; }
    // Reads a cell without adding one (the write loop holds pointers into the table).
    const Cell &peek(int r, int c) const
    {
        static const Cell none;
        const auto it = m_cells.constFind((qint64(r) << 20) | c);
        return it == m_cells.constEnd() ? none : *it;
    }

    void hEdge(int re, int c1, int c2, quint8 kind)
    {
        for (int c = c1; c < c2; ++c) {
            if (re < m_rows.cells())
                cell(re, c).border[BTop] = std::max(cell(re, c).border[BTop], kind);
            if (re > 0)
                cell(re - 1, c).border[BBottom] = std::max(cell(re - 1, c).border[BBottom], kind);
        }
    }

    void vEdge(int ce, int r1, int r2, quint8 kind)
    {
        for (int r = r1; r < r2; ++r) {
            if (ce < m_cols.cells())
                cell(r, ce).border[BLeft] = std::max(cell(r, ce).border[BLeft], kind);
            if (ce > 0)
                cell(r, ce - 1).border[BRight] = std::max(cell(r, ce - 1).border[BRight], kind);
        }
    }

    // Lays one page out from row `base`; returns its number of rows.
    int page(const Page &p, int base)
    {
        m_rows = Edges();
        Edges unused;
        for (const Item &it : p.items)
            addItemEdges(it, unused, m_rows);
        m_rows.finish();
        if (m_rows.empty())
            return 0;
        m_cells.clear();
        for (const Item &it : p.items) {
            const ItemStyle &s = m_r.style(it.style);
            const int c1 = m_cols.index(std::min(it.x, it.x + it.w)), c2 = m_cols.index(std::max(it.x, it.x + it.w));
            const int r1 = m_rows.index(std::min(it.y, it.y + it.h)), r2 = m_rows.index(std::max(it.y, it.y + it.h));
            const quint8 kind = borderKind(s.lineWidth);
            if (it.kind == Item::Kind::Line) {
                if (r1 == r2)
                    hEdge(r1, c1, c2, kind);
                else if (c1 == c2)
                    vEdge(c1, r1, r2, kind);
                continue;
            }
            if (qAlpha(s.fill) != 0)
                for (int r = r1; r < std::max(r2, r1 + 1); ++r)
                    for (int c = c1; c < std::max(c2, c1 + 1); ++c)
                        cell(r, c).fill = s.fill;
            if (s.frame & FrameTop)
                hEdge(r1, c1, c2, kind);
            if (s.frame & FrameBottom)
                hEdge(r2, c1, c2, kind);
            if (s.frame & FrameLeft)
                vEdge(c1, r1, r2, kind);
            if (s.frame & FrameRight)
                vEdge(c2, r1, r2, kind);
            if (it.kind == Item::Kind::Text && !it.text.isEmpty())
                placeText(it, r1, std::max(r1, r2 - 1), c1, std::max(c1, c2 - 1));
        }
        for (int r = 0; r < m_rows.cells(); ++r)
            worksheet_set_row_pixels(
                m_ws, lxw_row_t(base + r),
                uint32_t(std::max(1L, std::lround((m_rows.at(r + 1) - m_rows.at(r)) * kPixelsPerMm))), nullptr);
        write(base);
        return m_rows.cells();
    }

    void placeText(const Item &it, int r1, int r2, int c1, int c2)
    {
        bool free = true;
        for (int r = r1; r <= r2 && free; ++r)
            for (int c = c1; c <= c2 && free; ++c) {
                const auto found = m_cells.constFind((qint64(r) << 20) | c);
                if (found != m_cells.constEnd() && (found->hasText() || found->covered))
                    free = false;
            }
        if (!free) {
            // Another text is there already: the two share the first free cell or its owner.
            Cell &own = cell(r1, c1);
            if (own.hasText() || own.covered) {
                Cell *target = &own;
                if (own.covered)
                    for (auto i = m_cells.begin(); i != m_cells.end(); ++i)
                        if (i->hasText() && int(i.key() >> 20) <= r1 && i->r2 >= r1 && int(i.key() & 0xfffff) <= c1 &&
                            i->c2 >= c1)
                            target = &i.value();
                target->text += QLatin1Char('\n') + it.text;
                target->number = std::nan("");
                return;
            }
            r2 = r1;
            c2 = c1;
        }
        Cell &c = cell(r1, c1);
        c.style = it.style;
        c.text = it.text;
        c.number = it.number;
        c.r2 = r2;
        c.c2 = c2;
        for (int r = r1; r <= r2; ++r)
            for (int cc = c1; cc <= c2; ++cc)
                if (r != r1 || cc != c1)
                    cell(r, cc).covered = true;
    }

    lxw_format *format(const Cell &c, const quint8 border[4], bool number)
    {
        // Style, the four borders, fill and whether it is a number, packed into one key.
        const quint64 key = (quint64(quint32(c.style)) << 32) | (quint64(border[0]) << 0) | (quint64(border[1]) << 8) |
                            (quint64(border[2]) << 16) | (quint64(border[3]) << 24) | (quint64(number) << 31);
        const FormatKey full{key, c.fill};
        const auto it = m_formats.find(full);
        if (it != m_formats.end())
            return it->second;
        lxw_format *f = workbook_add_format(m_wb);
        if (c.style >= 0) {
            const ItemStyle &s = m_r.style(quint16(c.style));
            const QByteArray family = s.fontFamily.toUtf8();
            format_set_font_name(f, family.constData());
            format_set_font_size(f, double(s.fontSize));
            if (s.bold)
                format_set_bold(f);
            if (s.italic)
                format_set_italic(f);
            if (s.underline)
                format_set_underline(f, LXW_UNDERLINE_SINGLE);
            format_set_font_color(f, s.color & 0xffffff);
            format_set_align(f, s.align == quint8(HAlign::Center)
                                    ? LXW_ALIGN_CENTER
                                    : (s.align == quint8(HAlign::Right) ? LXW_ALIGN_RIGHT : LXW_ALIGN_LEFT));
            format_set_align(
                f, s.valign == quint8(VAlign::Middle)
                       ? LXW_ALIGN_VERTICAL_CENTER
                       : (s.valign == quint8(VAlign::Bottom) ? LXW_ALIGN_VERTICAL_BOTTOM : LXW_ALIGN_VERTICAL_TOP));
            format_set_text_wrap(f);
            if (number && s.decimals >= 0) {
                QString fmt = s.grouping ? QStringLiteral("#,##0") : QStringLiteral("0");
                if (s.decimals > 0)
                    fmt += QLatin1Char('.') + QString(s.decimals, QLatin1Char('0'));
                if (s.hideZeros)
                    fmt = fmt + QStringLiteral(";-") + fmt + QStringLiteral(";");
                const QByteArray nf = fmt.toUtf8();
                format_set_num_format(f, nf.constData());
            }
        }
        if (qAlpha(c.fill) != 0) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, c.fill & 0xffffff);
        }
        if (border[BLeft])
            format_set_left(f, border[BLeft]);
        if (border[BTop])
            format_set_top(f, border[BTop]);
        if (border[BRight])
            format_set_right(f, border[BRight]);
        if (border[BBottom])
            format_set_bottom(f, border[BBottom]);
        m_formats.emplace(full, f);
        return f;
    }

    void write(int base)
    {
        // In row order, so that libxlsxwriter keeps its rows in order.
        std::map<qint64, const Cell *> ordered;
        for (auto it = m_cells.constBegin(); it != m_cells.constEnd(); ++it)
            ordered.emplace(it.key(), &it.value());
        for (const auto &[key, cp] : ordered) {
            const Cell &c = *cp;
            const int r = int(key >> 20), col = int(key & 0xfffff);
            if (c.covered && !c.hasText())
                continue;
            if (!c.hasText()) {
                worksheet_write_blank(m_ws, lxw_row_t(base + r), lxw_col_t(col), format(c, c.border, false));
                continue;
            }
            // A merged range shows the borders of its outer cells.
            quint8 b[4] = {c.border[BLeft], c.border[BTop], c.border[BRight], c.border[BBottom]};
            for (int rr = r; rr <= c.r2; ++rr) {
                b[BLeft] = std::max(b[BLeft], peek(rr, col).border[BLeft]);
                b[BRight] = std::max(b[BRight], peek(rr, c.c2).border[BRight]);
            }
            for (int cc = col; cc <= c.c2; ++cc) {
                b[BTop] = std::max(b[BTop], peek(r, cc).border[BTop]);
                b[BBottom] = std::max(b[BBottom], peek(c.r2, cc).border[BBottom]);
            }
            const bool isNumber = !std::isnan(c.number);
            lxw_format *f = format(c, b, isNumber);
            const QByteArray text = c.text.toUtf8();
            if (c.r2 > r || c.c2 > col)
                worksheet_merge_range(m_ws, lxw_row_t(base + r), lxw_col_t(col), lxw_row_t(base + c.r2),
                                      lxw_col_t(c.c2), text.constData(), f);
            if (isNumber)
                worksheet_write_number(m_ws, lxw_row_t(base + r), lxw_col_t(col), c.number, f);
            else
                worksheet_write_string(m_ws, lxw_row_t(base + r), lxw_col_t(col), text.constData(), f);
        }
    }

    const Prepared &m_r;
    lxw_workbook *m_wb;
    lxw_worksheet *m_ws;
    Edges m_cols, m_dummy;
    Edges m_rows;
    QHash<qint64, Cell> m_cells;
    struct FormatKey {
        quint64 bits;
        QRgb fill;
        bool operator<(const FormatKey &o) const { return bits != o.bits ? bits < o.bits : fill < o.fill; }
    };
    std::map<FormatKey, lxw_format *> m_formats;
};

// libxlsxwriter's error in Russian; `systemError` is the system's error number when the
// library failed on a file.
QString xlsxReason(lxw_error error, int systemError)
{
    switch (error) {
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        if (systemError != 0)
            return systemErrorText(systemError);
        return error == LXW_ERROR_CREATING_XLSX_FILE ? QStringLiteral("не удалось создать файл")
               : error == LXW_ERROR_CREATING_TMPFILE ? QStringLiteral("не удалось создать временный файл")
               : error == LXW_ERROR_READING_TMPFILE ? QStringLiteral("не удалось прочитать временный файл")
                                                    : QStringLiteral("ошибка при сжатии файла");
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("не хватает памяти");
    case LXW_ERROR_ZIP_PARAMETER_ERROR:
    case LXW_ERROR_ZIP_BAD_ZIP_FILE:
    case LXW_ERROR_ZIP_INTERNAL_ERROR:
        return QStringLiteral("ошибка при сжатии файла");
    default:
        return QStringLiteral("ошибка при составлении таблицы (код %1)").arg(int(error));
    }
}

// libxlsxwriter prints its errors in English on the standard error stream; the user gets them
// in Russian from us instead, so they go nowhere while the workbook is written.
class QuietStandardError
{
public:
    QuietStandardError()
    {
        std::fflush(stderr);
        const int sink = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        if (sink < 0)
            return;
        m_saved = ::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (m_saved >= 0)
            ::dup2(sink, STDERR_FILENO);
        ::close(sink);
    }
    ~QuietStandardError()
    {
        if (m_saved < 0)
            return;
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
    }
    QuietStandardError(const QuietStandardError &) = delete;
    QuietStandardError &operator=(const QuietStandardError &) = delete;

private:
    int m_saved = -1;
};

// A folder of its own in the system's temporary folder for the workbook and libxlsxwriter's
// parts; removed with everything in it.
class WorkFolder
{
public:
    WorkFolder()
    {
        QByteArray name = QFile::encodeName(QDir::tempPath() + QStringLiteral("/radur-xlsx-XXXXXX"));
        if (::mkdtemp(name.data()))
            m_path = QFile::decodeName(name);
        else
            m_error = errno;
    }
    ~WorkFolder()
    {
        if (!m_path.isEmpty())
            QDir(m_path).removeRecursively();
    }
    WorkFolder(const WorkFolder &) = delete;
    WorkFolder &operator=(const WorkFolder &) = delete;

    const QString &path() const { return m_path; }
    int error() const { return m_error; }

private:
    QString m_path;
    int m_error = 0;
};

// Copies the finished workbook into the report's file; 0, or the error number of reading it
// (a failed write is in `out`).
int copyInto(const QString &from, SafeFile::Writer &out)
{
    const int fd = ::open(QFile::encodeName(from).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    QByteArray buffer(1 << 20, Qt::Uninitialized);
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer.data(), size_t(buffer.size()));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0 || !out.write(buffer.constData(), n))
            break;
    }
    ::close(fd);
    return error;
}

} // namespace

void writeXlsx(const Prepared &report, const QString &path, const DocumentInfo &info)
{
    // libxlsxwriter makes the workbook in a folder of its own; the finished workbook then goes
    // into the report's file through the program's one file writer, so that an earlier file stays
    // whole whatever fails.
    const auto failed = [&path](const QString &place, const QString &reason) {
        return ReportError(QStringLiteral("Не удалось записать файл %1 (временная папка %2): %3")
                               .arg(QDir::toNativeSeparators(path), QDir::toNativeSeparators(place), reason));
    };
    const WorkFolder work;
    if (work.path().isEmpty())
        throw failed(QDir::tempPath(), systemErrorText(work.error()));
    const QString book = work.path() + QStringLiteral("/report.xlsx");
    const QByteArray bookName = QFile::encodeName(book);
    QByteArray partsFolder = QFile::encodeName(work.path());
    lxw_workbook_options options = {};
    options.tmpdir = partsFolder.data();

    lxw_error err;
    int systemError = 0;
    {
        const QuietStandardError quiet;
        errno = 0;
        lxw_workbook *wb = workbook_new_opt(bookName.constData(), &options);
        if (!wb)
            throw failed(work.path(), xlsxReason(LXW_ERROR_MEMORY_MALLOC_FAILED, 0));
        const QByteArray title = (info.title.isEmpty() ? report.title : info.title).toUtf8();
        const QByteArray creator = info.creator.toUtf8();
        lxw_doc_properties props = {};
        props.title = const_cast<char *>(title.constData());
        props.author = const_cast<char *>(creator.constData());
        props.comments = const_cast<char *>(creator.constData());
        workbook_set_properties(wb, &props);
        lxw_worksheet *ws = workbook_add_worksheet(wb, "Отчет");
        worksheet_set_paper(ws, 9); // A4
        if (!report.pages.empty() && report.pages.front().width > report.pages.front().height)
            worksheet_set_landscape(ws);
        worksheet_set_margins(ws, 0.3, 0.3, 0.3, 0.3);
        worksheet_fit_to_pages(ws, 1, 0);
        SheetBuilder(report, wb, ws).build();
        errno = 0;
        err = workbook_close(wb);
        systemError = errno;
    }
    if (err != LXW_NO_ERROR)
        throw failed(work.path(), xlsxReason(err, systemError));

    SafeFile::Writer file;
    if (!file.open(path))
        throw ReportError(file.errorText());
    if (const int e = copyInto(book, file)) {
        file.cancel();
        throw failed(work.path(), systemErrorText(e));
    }
    if (!file.commit())
        throw ReportError(file.errorText());
}

} // namespace report
