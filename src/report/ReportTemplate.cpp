/*
 * Turns the XML of a report template into a Template, parsing the expressions in its texts, sort
 * keys and group conditions on the way. The reader walks the stream once: the methods for the
 * page, bands, objects, data blocks and groups check their attributes, read their children and
 * stop on their own end tag, which lets the caller's loop go on to the next sibling. The position
 * of the current element is kept beside the stream, and a bad template ends in a ReportError
 * carrying it, so no partial Template is returned. Names inside expressions are not looked up
 * here; LayoutRun binds them later.
 */
#include "report/ReportTemplate.h"

#include "ground/SystemErrorText.h"
#include "report/ReportError.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <cerrno>

namespace report
{

namespace
{

// Sizes are in millimetres for an upright sheet, the shorter side as the width; readPage swaps
// them for landscape. A paper added to the table must also be added to the readPage message that
// lists the known formats.
struct PaperSize {
    const char *name;
    double width, height;
};
constexpr PaperSize kPapers[] = {{"A3", 297, 420}, {"A4", 210, 297}, {"A5", 148, 210}};

// The text split at `sep` where it stands outside quotes.
QStringList splitOutsideQuotes(const QString &text, QChar sep)
{
    // Quotes stay in the parts, since the expression parser still needs them: a;'x;y' gives a and
    // 'x;y'. Empty text gives one empty part, so the caller has to skip blanks. A quote left open
    // takes the rest of the text into the last part.
    QStringList parts;
    QString cur;
    QChar quote;
    for (const QChar c : text) {
        // Inside quotes just the mark that opened them closes them, so an apostrophe within double
        // quotes is plain text.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quote = c;
        } else if (c == sep) {
            parts << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    parts << cur;
    return parts;
}

// Recursive descent over one document. A Reader serves a single read(), because the stream cannot
// be rewound. A method that reads an element expects the stream on its start tag, and must take
// its attributes before moving on: the next token replaces them.
class Reader
{
public:
    Reader(const QByteArray &xml, const QString &file) : m_xml(xml), m_file(file) {}

    Template read()
    {
        Template t;
        // Skips the XML declaration, comments and the like before the root. The position is marked
        // before each token, so after the loop it is that of the root's start tag. A parse error
        // also ends the loop, as atEnd() is then true.
        while (!m_xml.atEnd() && !m_xml.isStartElement()) {
            markPosition();
            m_xml.readNext();
        }
        // Checked before the test for a root element, so a damaged file is reported with the
        // parser's own message and position instead of as one without a template.
        checkXml();
        if (!m_xml.isStartElement())
            fail(QStringLiteral("Файл не содержит шаблона отчета"));
        if (m_xml.name() != QLatin1String("report"))
            fail(QStringLiteral("Шаблон должен начинаться с элемента <report>, а начинается с <%1>")
                     .arg(m_xml.name().toString()));
        allow({"name", "title", "font-family", "font-size"});
        t.name = attr("name");
        t.title = attr("title");
        if (has("font-family"))
            t.font.family = attr("font-family");
        if (has("font-size"))
            t.font.size = positive("font-size");
        // Has to be set before the children are read: readObject starts the font of a text from
        // it.
        m_font = t.font;
        bool pageSeen = false;
        // The children may come in different orders. Title, summary, page header and page footer
        // go to slots of their own, while bands and data blocks share t.body and keep their order
        // there. Without a page element readPage is not called and t.page keeps its defaults.
        while (nextChild()) {
            const QString el = m_xml.name().toString();
            if (el == QLatin1String("page")) {
                if (pageSeen)
                    fail(QStringLiteral("Элемент <page> повторен"));
                pageSeen = true;
                t.page = readPage();
            } else if (el == QLatin1String("reportTitle")) {
                // The slot is tested before the band is read, so the error points at the start tag
                // of the repeated element.
                once(t.reportTitle, el);
                t.reportTitle = readBand(Band::Kind::ReportTitle);
            } else if (el == QLatin1String("pageHeader")) {
                once(t.pageHeader, el);
                t.pageHeader = readBand(Band::Kind::PageHeader);
            } else if (el == QLatin1String("band")) {
                // A BodyItem gets either a band or a data block, here the band.
                BodyItem item;
                item.band = readBand(Band::Kind::Child);
                t.body.push_back(std::move(item));
            } else if (el == QLatin1String("data")) {
                BodyItem item;
                item.data = readData();
                t.body.push_back(std::move(item));
            } else if (el == QLatin1String("reportSummary")) {
                once(t.reportSummary, el);
                t.reportSummary = readBand(Band::Kind::ReportSummary);
            } else if (el == QLatin1String("pageFooter")) {
                once(t.pageFooter, el);
                t.pageFooter = readBand(Band::Kind::PageFooter);
            } else {
                unknownElement(QStringLiteral("report"));
            }
        }
        checkXml();
        return t;
    }

private:
    // The place of the element being read (where its start tag begins).
    [[noreturn]] void fail(const QString &what) { failAt(what, m_elemLine, m_elemColumn); }

    void markPosition()
    {
        // Called just before readNext(), when the stream stands at the end of the previous token,
        // which is where the next one begins. Called after it, this would give the end of the tag.
        // Columns of the stream count from 0, hence the added 1; its lines already count from 1.
        m_elemLine = int(m_xml.lineNumber());
        m_elemColumn = int(m_xml.columnNumber()) + 1;
    }

    [[noreturn]] void failAt(const QString &what, int line, int column)
    {
        // The file name is added here, so callers give just the message and the place. Errors
        // thrown by the expression parser do not pass through here and get their place in the
        // catch blocks.
        throw ReportError(what).at(line, column).inFile(m_file);
    }

    void checkXml()
    {
        // Uses the position where the parser stopped, not the start of the element: the damage may
        // lie far below the last start tag.
        if (m_xml.hasError())
            failAt(QStringLiteral("Файл шаблона поврежден: %1").arg(m_xml.errorString()), int(m_xml.lineNumber()),
                   int(m_xml.columnNumber()));
    }

    // Moves to the next child element of the current one; false at its end.
    bool nextChild()
    {
        // Works only if the reader of the previous child has consumed it up to its end tag. A
        // child left half read would have its own children taken for those of the parent, and its
        // end tag would end the parent's loop early. Comments and blank text between elements are
        // passed over.
        for (;;) {
            markPosition();
            m_xml.readNext();
            checkXml();
            if (m_xml.isStartElement())
                return true;
            // This is the end tag of the parent: those of the children were consumed by their
            // readers.
            if (m_xml.isEndElement() || m_xml.atEnd())
                return false;
            if (m_xml.isCharacters() && !m_xml.isWhitespace()) {
                // Where the text itself begins, past the blanks before it.
                const QString raw = m_xml.text().toString();
                qsizetype lead = 0;
                while (lead < raw.size() && raw[lead].isSpace())
                    ++lead;
                m_elemLine += int(raw.left(lead).count(QLatin1Char('\n')));
                fail(QStringLiteral("Текст «%1» вне объекта: текст пишется внутри <text>")
                         .arg(m_xml.text().toString().trimmed()));
            }
        }
    }

    void unknownElement(const QString &parent)
    {
        // The parent is passed in by name because the stream knows just the element it stands on.
        fail(QStringLiteral("Неизвестный элемент <%1> внутри <%2>").arg(m_xml.name().toString(), parent));
    }

    template <typename T> void once(const std::optional<T> &slot, const QString &el)
    {
        if (slot)
            fail(QStringLiteral("Элемент <%1> повторен").arg(el));
    }

    void allow(std::initializer_list<const char *> names)
    {
        // Refuses attributes the element does not know, so a misspelt one is an error instead of a
        // silently used default. A new attribute must be added to the list of its element as well
        // as read.
        for (const QXmlStreamAttribute &a : m_xml.attributes()) {
            bool ok = false;
            for (const char *n : names)
                if (a.name() == QLatin1String(n))
                    ok = true;
            if (!ok)
                fail(QStringLiteral("Неизвестный атрибут «%1» у <%2>")
                         .arg(a.name().toString(), m_xml.name().toString()));
        }
    }

    // Tells a missing attribute from an empty one, which attr() cannot: it gives an empty string
    // for both. The defaults below apply to a missing attribute; an empty number, flag or colour
    // is an error.
    bool has(const char *n) const { return m_xml.attributes().hasAttribute(QLatin1String(n)); }
    QString attr(const char *n) const { return m_xml.attributes().value(QLatin1String(n)).toString(); }

    double number(const char *n, double def)
    {
        if (!has(n))
            return def;
        QString s = attr(n).trimmed();
        // Accepts a decimal comma: 12,5 is read as 12.5. Thousands separators do not work, as
        // 1,234.5 becomes 1.234.5 and is refused. The message quotes the text as it was written.
        s.replace(QLatin1Char(','), QLatin1Char('.'));
        bool ok = false;
        const double d = s.toDouble(&ok);
        if (!ok)
            fail(QStringLiteral("Атрибут «%1»: «%2» не является числом").arg(QLatin1String(n), attr(n)));
        return d;
    }

    double positive(const char *n, double def = 0)
    {
        const double d = number(n, def);
        // Judges just a value that was written. A default passes through unchecked, even the 0
        // used when none is given.
        if (d <= 0 && has(n))
            fail(QStringLiteral("Атрибут «%1» должен быть больше нуля").arg(QLatin1String(n)));
        return d;
    }

    double notNegative(const char *n, double def = 0)
    {
        const double d = number(n, def);
        // Unlike positive(), this lets 0 through, which margins, line widths and band heights may
        // be.
        if (d < 0)
            fail(QStringLiteral("Атрибут «%1» не может быть отрицательным").arg(QLatin1String(n)));
        return d;
    }

    bool flag(const char *n, bool def)
    {
        if (!has(n))
            return def;
        const QString v = attr(n).trimmed().toLower();
        if (v == QLatin1String("yes") || v == QLatin1String("true") || v == QLatin1String("1"))
            return true;
        if (v == QLatin1String("no") || v == QLatin1String("false") || v == QLatin1String("0"))
            return false;
        // No return value is needed after this, because fail() throws and is marked noreturn.
        fail(QStringLiteral("Атрибут «%1»: ожидается yes или no, а не «%2»").arg(QLatin1String(n), attr(n)));
    }

    QColor color(const char *n, const QColor &def)
    {
        // The default is returned without a validity check, so a caller may pass an invalid QColor
        // to stand for no colour, as readObject does for the fill.
        if (!has(n))
            return def;
        const QColor c = QColor::fromString(attr(n).trimmed());
        if (!c.isValid())
            fail(QStringLiteral("Атрибут «%1»: «%2» не является цветом").arg(QLatin1String(n), attr(n)));
        return c;
    }

    PageSetup readPage()
    {
        allow({"paper", "orientation", "width", "height", "margins", "margin-left", "margin-top", "margin-right",
               "margin-bottom"});
        // The steps build on one another: the paper gives a size, width and height override it,
        // landscape may swap the result, and the margins are checked against the final size.
        // Moving the swap up would let it act on sizes that are not final.
        PageSetup p;
        if (has("paper")) {
            const QString name = attr("paper").trimmed();
            bool found = false;
            for (const PaperSize &ps : kPapers) {
                if (name.compare(QLatin1String(ps.name), Qt::CaseInsensitive) == 0) {
                    p.width = ps.width;
                    p.height = ps.height;
                    found = true;
                }
            }
            if (!found)
                fail(QStringLiteral("Неизвестный формат бумаги «%1» (известны A3, A4, A5)").arg(name));
        }
        // The size from the paper is the default here, so paper A4 with height 100 gives a page of
        // 210 by 100.
        p.width = positive("width", p.width);
        p.height = positive("height", p.height);
        if (has("orientation")) {
            const QString o = attr("orientation").trimmed().toLower();
            if (o == QLatin1String("landscape"))
                p.landscape = true;
            else if (o != QLatin1String("portrait"))
                fail(QStringLiteral("Атрибут «orientation»: ожидается portrait или landscape"));
        }
        // Swaps just an upright page. A4 becomes 297 by 210, while a page already written as 297
        // by 210 stays as it is and does not turn back. Portrait does not swap a wide page.
        if (p.landscape && p.width < p.height)
            std::swap(p.width, p.height);
        // The common value is the default of the four sides: margins 15 with margin-left 20 gives
        // 20 on the left and 15 elsewhere.
        const double all = notNegative("margins", 10);
        p.marginLeft = notNegative("margin-left", all);
        p.marginTop = notNegative("margin-top", all);
        p.marginRight = notNegative("margin-right", all);
        p.marginBottom = notNegative("margin-bottom", all);
        if (p.contentWidth() <= 0 || p.contentHeight() <= 0)
            fail(QStringLiteral("Поля страницы не оставляют места для отчета"));
        // Besides refusing children, this call moves the stream to the end tag of the page
        // element, which the loop in read() relies on.
        if (nextChild())
            unknownElement(QStringLiteral("page"));
        return p;
    }

    Band readBand(Band::Kind kind)
    {
        Band b;
        b.kind = kind;
        // Taken now, because reading the objects below moves the marked position.
        b.line = m_elemLine;
        // The kind decides which attributes are allowed and what is assumed without them: a column
        // header repeats unless told otherwise, a group header does not, and page headers and
        // footers print on the first and last page too. Other kinds take just a height.
        switch (kind) {
        case Band::Kind::PageHeader:
        case Band::Kind::PageFooter:
            allow({"height", "first-page", "last-page"});
            b.onFirstPage = flag("first-page", true);
            b.onLastPage = flag("last-page", true);
            break;
        case Band::Kind::ColumnHeader:
            allow({"height", "repeat"});
            b.repeat = flag("repeat", true);
            break;
        case Band::Kind::GroupHeader:
            allow({"height", "repeat"});
            b.repeat = flag("repeat", false);
            break;
        default:
            allow({"height"});
            break;
        }
        // The height must be written, although 0 is accepted; a forgotten one would otherwise pass
        // for an empty band.
        if (!has("height"))
            fail(QStringLiteral("У <%1> не задана высота (height)").arg(m_xml.name().toString()));
        b.height = notNegative("height");
        // Copied before the loop: once nextChild() moves on, the stream gives the name of the
        // child, and readObject needs that of the band for its error message.
        const QString el = m_xml.name().toString();
        while (nextChild())
            b.objects.push_back(readObject(el));
        return b;
    }

    ReportObject readObject(const QString &parent)
    {
        ReportObject o;
        // The object keeps the place of its start tag, so that it can still be named after the
        // stream has moved on.
        o.line = m_elemLine;
        o.column = m_elemColumn;
        const QString el = m_xml.name().toString();
        if (el == QLatin1String("text")) {
            o.kind = ReportObject::Kind::Text;
            allow({"name",       "left",      "top",    "width",      "height",  "font-family", "font-size", "bold",
                   "italic",     "underline", "color",  "align",      "valign",  "wrap",        "stretch",   "frame",
                   "line-width", "fill",      "format", "hide-zeros", "padding", "shrink"});
        } else if (el == QLatin1String("line")) {
            o.kind = ReportObject::Kind::Line;
            allow({"name", "left", "top", "width", "height", "line-width", "color", "stretch"});
        } else if (el == QLatin1String("rect")) {
            o.kind = ReportObject::Kind::Rect;
            allow({"name", "left", "top", "width", "height", "line-width", "color", "fill", "frame", "stretch"});
            // A rectangle has its four sides by default; a frame attribute read further down
            // replaces them.
            o.frame = FrameAll;
        } else {
            unknownElement(parent);
        }
        o.name = attr("name");
        o.left = number("left", 0);
        o.top = number("top", 0);
        o.width = number("width", 0);
        o.height = number("height", 0);
        // Lines are exempt and may have a negative width or height. Text and rectangles have an
        // area, so a negative size is refused.
        if (o.kind != ReportObject::Kind::Line && (o.width < 0 || o.height < 0))
            fail(QStringLiteral("Ширина и высота <%1> не могут быть отрицательными").arg(el));
        o.lineWidth = notNegative("line-width", o.lineWidth);
        o.color = color("color", o.color);
        // Without the attribute the fill is an invalid colour, that is, none. This is the case for
        // every line, as allow() has already refused a fill there.
        o.fill = color("fill", QColor());
        if (has("stretch")) {
            const QString s = attr("stretch").trimmed().toLower();
            if (s == QLatin1String("grow") || s == QLatin1String("yes"))
                o.stretch = Stretch::Grow;
            else if (s == QLatin1String("band"))
                o.stretch = Stretch::Band;
            else if (s != QLatin1String("no"))
                fail(QStringLiteral("Атрибут «stretch»: ожидается no, grow или band"));
            // The word yes means the same as grow, so it is refused for lines and rectangles too.
            if (o.stretch == Stretch::Grow && o.kind != ReportObject::Kind::Text)
                fail(QStringLiteral("stretch=\"grow\" бывает только у текста; линии и рамки растягиваются до "
                                    "высоты полосы (stretch=\"band\")"));
        }
        if (has("frame")) {
            // Starts from no sides, so the attribute replaces the default of a rectangle instead
            // of adding to it; an empty attribute leaves no frame.
            o.frame = 0;
            const QString f = attr("frame").toLower();
            // The words are applied from left to right. Sides add up, while all and none set the
            // whole value: "left, top" gives two sides, "none left" gives the left one, "left
            // none" gives nothing.
            for (const QString &part : f.split(QRegularExpression(QStringLiteral("[\\s,]+")), Qt::SkipEmptyParts)) {
                if (part == QLatin1String("all"))
                    o.frame = FrameAll;
                else if (part == QLatin1String("none"))
                    o.frame = 0;
                else if (part == QLatin1String("left"))
                    o.frame |= FrameLeft;
                else if (part == QLatin1String("top"))
                    o.frame |= FrameTop;
                else if (part == QLatin1String("right"))
                    o.frame |= FrameRight;
                else if (part == QLatin1String("bottom"))
                    o.frame |= FrameBottom;
                else
                    fail(QStringLiteral("Атрибут «frame»: непонятная сторона «%1» (all, none, left, top, right, "
                                        "bottom)")
                             .arg(part));
            }
        }
        if (o.kind == ReportObject::Kind::Text) {
            // Family and size come from the report unless the text sets its own. Bold, italic and
            // underline do not: the flags below set them to false when not written.
            o.font = m_font;
            if (has("font-family"))
                o.font.family = attr("font-family");
            o.font.size = positive("font-size", o.font.size);
            o.font.bold = flag("bold", false);
            o.font.italic = flag("italic", false);
            o.font.underline = flag("underline", false);
            if (has("align")) {
                const QString a = attr("align").trimmed().toLower();
                if (a == QLatin1String("left"))
                    o.align = HAlign::Left;
                else if (a == QLatin1String("center"))
                    o.align = HAlign::Center;
                else if (a == QLatin1String("right"))
                    o.align = HAlign::Right;
                else
                    fail(QStringLiteral("Атрибут «align»: ожидается left, center или right"));
            }
            if (has("valign")) {
                const QString a = attr("valign").trimmed().toLower();
                if (a == QLatin1String("top"))
                    o.valign = VAlign::Top;
                else if (a == QLatin1String("middle") || a == QLatin1String("center"))
                    o.valign = VAlign::Middle;
                else if (a == QLatin1String("bottom"))
                    o.valign = VAlign::Bottom;
                else
                    fail(QStringLiteral("Атрибут «valign»: ожидается top, middle или bottom"));
            }
            o.wrap = flag("wrap", true);
            o.shrink = flag("shrink", false);
            o.format = attr("format");
            o.hideZeros = flag("hide-zeros", false);
            // Blanks and semicolons separate the numbers, not commas, since a comma is a decimal
            // sign here: "1,5 2" gives 1.5 across and 2 down. A single number changes just
            // paddingX, and paddingY keeps its default.
            if (has("padding")) {
                const QStringList p =
                    attr("padding").split(QRegularExpression(QStringLiteral("[\\s;]+")), Qt::SkipEmptyParts);
                // Also guards the access to p[0]: an empty attribute or three numbers leave ok1
                // false and end in the error below.
                bool ok1 = p.size() == 1 || p.size() == 2, ok2 = true;
                if (ok1) {
                    o.paddingX = QString(p[0]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok1);
                    o.paddingY = p.size() == 2
                                     ? QString(p[1]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok2)
                                     : o.paddingY;
                }
                if (!ok1 || !ok2 || o.paddingX < 0 || o.paddingY < 0)
                    fail(QStringLiteral("Атрибут «padding»: ожидается одно или два числа (мм)"));
            }
            const int line = o.line, column = o.column;
            // Reads up to the end tag of the text, so nextChild() must not be called for it as for
            // lines and rectangles. An element inside the text raises a stream error, handled here
            // and not by checkXml() so that the message says what is allowed and points at the
            // start of the object.
            o.content = m_xml.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
            if (m_xml.hasError())
                failAt(QStringLiteral("Внутри <text> допускается только текст: %1").arg(m_xml.errorString()), line,
                       column);
            try {
                // The expression parser knows neither the object nor the file, so the catch adds
                // the place of the start tag, the file and, if the object has a name, that name.
                o.parts = parseTextContent(o.content);
            } catch (ReportError &e) {
                throw e.at(line, column, o.name.isEmpty() ? QString() : QStringLiteral("объект %1").arg(o.name))
                    .inFile(m_file);
            }
        } else {
            // A line or rectangle has no content; this finds its end tag and refuses a child on
            // the way.
            if (nextChild())
                unknownElement(el);
        }
        return o;
    }

    DataBlock readData()
    {
        DataBlock d;
        // Kept for the errors raised after the children are read, when the marked position is
        // already that of the end tag.
        d.line = m_elemLine;
        allow({"source", "name", "print-if-empty", "sort"});
        d.source = attr("source").trimmed();
        d.name = attr("name").trimmed();
        if (d.source.isEmpty())
            fail(QStringLiteral("У <data> не задан источник данных (source)"));
        d.printIfEmpty = flag("print-if-empty", false);
        // Several keys are separated by semicolons, the first being the first in the list. A
        // semicolon inside a quoted string does not split. Without the attribute there is one
        // blank part, which is skipped, and no sort keys result.
        for (const QString &part : splitOutsideQuotes(attr("sort"), QLatin1Char(';'))) {
            QString text = part.trimmed();
            if (text.startsWith(QLatin1Char('[')) && text.endsWith(QLatin1Char(']')))
                text = text.mid(1, text.size() - 2).trimmed();
            if (text.isEmpty())
                continue;
            try {
                d.sort.push_back(parseExpression(text));
            } catch (ReportError &e) {
                throw e.at(d.line, 0, QStringLiteral("порядок строк (sort)")).inFile(m_file);
            }
            // Added after the parse succeeded, so sortTexts and sort run in parallel: the text at
            // a position belongs to the expression at the same one.
            d.sortTexts << text;
        }
        // True once the block has its master band, directly or within a group. With groupSeen it
        // keeps the order: a column header comes before both, and a group and a master band at
        // this level exclude each other.
        bool master = false;
        bool groupSeen = false;
        while (nextChild()) {
            const QString el = m_xml.name().toString();
            if (el == QLatin1String("columnHeader")) {
                if (master || groupSeen)
                    fail(QStringLiteral("<columnHeader> должен стоять в начале <data>"));
                once(d.columnHeader, el);
                d.columnHeader = readBand(Band::Kind::ColumnHeader);
            } else if (el == QLatin1String("group")) {
                if (master || groupSeen)
                    fail(QStringLiteral("В <data> допускается одна внешняя группа; вложенные группы пишутся внутри "
                                        "нее"));
                groupSeen = true;
                readGroup(d);
                // No check is needed: readGroup returns normally only after a master band was read
                // at some depth, and throws otherwise.
                master = true;
            } else if (el == QLatin1String("masterData")) {
                if (master)
                    fail(QStringLiteral("В <data> допускается одна полоса <masterData>"));
                master = true;
                d.masterData = readBand(Band::Kind::MasterData);
            } else if (el == QLatin1String("dataFooter")) {
                once(d.footer, el);
                d.footer = readBand(Band::Kind::DataFooter);
            } else {
                unknownElement(QStringLiteral("data"));
            }
        }
        // The stream is at the end tag by now, so the saved line is used to point at the start of
        // the block.
        if (!master)
            failAt(QStringLiteral("В <data source=\"%1\"> нет полосы <masterData>").arg(d.source), d.line, 0);
        return d;
    }

    // A <group>: its header, then a nested group or the master data, then its footer.
    void readGroup(DataBlock &d)
    {
        // Nested groups go into the flat list d.groups, outermost first, because a group is added
        // before its children are read. A group holds either one nested group or the master band,
        // so the list is a single chain and the master band belongs to the whole block, whatever
        // its depth. With a group by region around one by city, region is at 0 and city at 1.
        Group g;
        g.line = m_elemLine;
        allow({"condition", "new-page"});
        g.conditionText = attr("condition").trimmed();
        if (g.conditionText.startsWith(QLatin1Char('[')) && g.conditionText.endsWith(QLatin1Char(']')))
            g.conditionText = g.conditionText.mid(1, g.conditionText.size() - 2).trimmed();
        if (g.conditionText.isEmpty())
            fail(QStringLiteral("У <group> не задано условие (condition)"));
        g.newPage = flag("new-page", false);
        try {
            g.condition = parseExpression(g.conditionText);
        } catch (ReportError &e) {
            throw e.at(g.line, 0, QStringLiteral("группа")).inFile(m_file);
        }
        // The group is reached by index from here on. The recursive call adds to d.groups and may
        // move its elements, which would leave a reference or pointer dangling.
        const std::size_t index = d.groups.size();
        d.groups.push_back(std::move(g));
        // Set by the nested group or the master band. A header must come before it and a footer
        // after it, and a second one of either is refused.
        bool inner = false;
        while (nextChild()) {
            const QString el = m_xml.name().toString();
            if (el == QLatin1String("groupHeader")) {
                if (inner || d.groups[index].header)
                    fail(QStringLiteral("<groupHeader> стоит в начале <group>, один раз"));
                d.groups[index].header = readBand(Band::Kind::GroupHeader);
            } else if (el == QLatin1String("group")) {
                if (inner)
                    fail(QStringLiteral("В <group> допускается одна вложенная группа или одна <masterData>"));
                inner = true;
                // Adds the inner groups behind this one and puts the master band into the same d,
                // so nothing has to be handed back.
                readGroup(d);
            } else if (el == QLatin1String("masterData")) {
                if (inner)
                    fail(QStringLiteral("В <group> допускается одна вложенная группа или одна <masterData>"));
                inner = true;
                d.masterData = readBand(Band::Kind::MasterData);
            } else if (el == QLatin1String("groupFooter")) {
                if (!inner || d.groups[index].footer)
                    fail(QStringLiteral("<groupFooter> стоит в конце <group>, после данных, один раз"));
                d.groups[index].footer = readBand(Band::Kind::GroupFooter);
            } else {
                unknownElement(QStringLiteral("group"));
            }
        }
        if (!inner)
            failAt(QStringLiteral("В <group> нет ни вложенной группы, ни <masterData>"), d.groups[index].line, 0);
    }

    QXmlStreamReader m_xml;
    QString m_file;
    // The font of the report, from which text objects start.
    FontSpec m_font;
    // The place that fail() reports: where the token last reached by read() or nextChild() begins.
    // It moves on with the children, so a method that needs its own place later has to save it
    // first.
    int m_elemLine = 0;
    int m_elemColumn = 0;
};

} // namespace

QString Band::kindName(Kind k)
{
    // These are the element names of the template, so a Child band is called band. There is no
    // default branch, which lets the compiler warn when a new kind is left out here.
    switch (k) {
    case Kind::ReportTitle:
        return QStringLiteral("reportTitle");
    case Kind::PageHeader:
        return QStringLiteral("pageHeader");
    case Kind::ColumnHeader:
        return QStringLiteral("columnHeader");
    case Kind::GroupHeader:
        return QStringLiteral("groupHeader");
    case Kind::MasterData:
        return QStringLiteral("masterData");
    case Kind::GroupFooter:
        return QStringLiteral("groupFooter");
    case Kind::DataFooter:
        return QStringLiteral("dataFooter");
    case Kind::ReportSummary:
        return QStringLiteral("reportSummary");
    case Kind::PageFooter:
        return QStringLiteral("pageFooter");
    case Kind::Child:
        return QStringLiteral("band");
    }
    return QString();
}

QList<TextPart> parseTextContent(const QString &content)
{
    // Splits the text into literals and expressions in their order. "Sum: [Total] [[x]" gives the
    // literal "Sum: ", the expression Total and the literal " [x]". Blanks in literals are kept,
    // and a closing bracket outside an expression is plain text.
    QList<TextPart> parts;
    QString literal;
    qsizetype i = 0;
    const qsizetype n = content.size();
    while (i < n) {
        const QChar c = content[i];
        if (c != QLatin1Char('[')) {
            literal += c;
            ++i;
            continue;
        }
        // A doubled bracket is tested first, so it is a literal bracket even where an expression
        // was meant: [[A]+1] comes out as the text [A]+1]. With a blank after the first bracket it
        // is read as an expression.
        if (i + 1 < n && content[i + 1] == QLatin1Char('[')) {
            literal += QLatin1Char('[');
            i += 2;
            continue;
        }
        // An expression up to its closing bracket; brackets and quotes inside it nest.
        qsizetype j = i + 1;
        // Counts the open brackets, and the scan stops on the one that brings it to 0. Brackets
        // within quotes are not counted, so a string may contain a closing one.
        int depth = 1;
        QChar quote;
        while (j < n) {
            const QChar d = content[j];
            if (!quote.isNull()) {
                if (d == quote)
                    quote = QChar();
            } else if (d == QLatin1Char('\'') || d == QLatin1Char('"')) {
                quote = d;
            } else if (d == QLatin1Char('[')) {
                ++depth;
            } else if (d == QLatin1Char(']')) {
                if (--depth == 0)
                    break;
            }
            ++j;
        }
        // The early parse is done for its error, which tells more about the stray quote than the
        // message on an open bracket; its result is dropped. If it does not throw, or there is no
        // closing bracket, j is set to the end and the general error follows.
        if (j >= n && !quote.isNull()) {
            // A quote left open ate the bracket: the expression up to the first ']' shows it.
            j = content.indexOf(QLatin1Char(']'), i + 1);
            if (j > i)
                parseExpression(content.mid(i + 1, j - i - 1).trimmed());
            j = n;
        }
        if (j >= n)
            throw ReportError(QStringLiteral("Скобка «[» в тексте «%1» не закрыта").arg(content));
        const QString expr = content.mid(i + 1, j - i - 1);
        // The text collected so far goes out before the expression to keep the order. Two
        // expressions side by side get no empty literal between them.
        if (!literal.isEmpty()) {
            parts.push_back({false, literal, nullptr});
            literal.clear();
        }
        TextPart p;
        p.isExpression = true;
        p.text = expr.trimmed();
        p.expr = parseExpression(p.text);
        parts.push_back(std::move(p));
        i = j + 1;
    }
    if (!literal.isEmpty())
        parts.push_back({false, literal, nullptr});
    return parts;
}

Template Template::fromXml(const QByteArray &xml, const QString &fileName)
{
    Reader r(xml, fileName);
    Template t = r.read();
    // Set after the reading; errors raised during it carry the name given to the Reader.
    t.fileName = fileName;
    // A template without a name takes that of its file up to the last dot: sales.2.xml gives
    // sales.2.
    if (t.name.isEmpty())
        t.name = QFileInfo(fileName).completeBaseName();
    return t;
}

Template Template::load(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        // Saved at once, since building the message may call functions that change errno.
        const int reason = errno;
        throw ReportError(
            QStringLiteral("Не удалось прочитать файл шаблона %1: %2").arg(path, fileErrorText(f, reason)));
    }
    // Passes the file name without its folder, so errors in the content and Template::fileName
    // show the short name, while the failure to open above shows the full path.
    return fromXml(f.readAll(), QFileInfo(path).fileName());
}

} // namespace report
