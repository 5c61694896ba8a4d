#pragma once

// A report template as read from its file (reports/<name>.fr3, an XML format of our own that
// reports/README.md describes for the people who edit templates): the page, the bands in the
// order they print and the objects on them, with every expression already parsed. Reading
// checks the whole file; a fault is a ReportError with the line of the element.
//
//     Template t = Template::load("reports/pr_opera.fr3");   // or fromXml(bytes, "pr_opera")
//     for (const BodyItem &item : t.body) ...

#include "report/Expression.h"

#include <QColor>
#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace report
{

enum class HAlign : quint8 { Left, Center, Right };
enum class VAlign : quint8 { Top, Middle, Bottom };
enum class Stretch : quint8 { None, Grow, Band };

// Frame sides of a text object.
enum FrameSide : quint8 { FrameLeft = 1, FrameTop = 2, FrameRight = 4, FrameBottom = 8, FrameAll = 15 };

// The smallest size (points) a shrinking text goes down to.
constexpr double kMinShrinkSize = 4;

struct FontSpec {
    QString family = QStringLiteral("Arial");
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
};

// A piece of a text object's content: text as written, or an expression in [brackets].
struct TextPart {
    bool isExpression = false;
    QString text;                         // the literal text, or the expression as written
    std::shared_ptr<const ExprNode> expr; // parsed expression
};

struct ReportObject {
    enum class Kind : quint8 { Text, Line, Rect };
    Kind kind = Kind::Text;
    QString name;
    double left = 0, top = 0, width = 0, height = 0; // mm, relative to the band
    // Text objects.
    QString content; // as written, with its [expressions]
    QList<TextPart> parts;
    FontSpec font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Top;
    bool wrap = true;
    // The font gets smaller, in half points down to kMinShrinkSize, when the text does not fit
    // its box at its own size (not for a text that grows).
    bool shrink = false;
    Stretch stretch = Stretch::None;
    quint8 frame = 0;       // FrameSide bits; rectangles have all four unless told otherwise
    double lineWidth = 0.2; // mm, of the frame, line or rectangle
    QColor color = Qt::black;
    QColor fill;            // invalid: no fill
    QString format;         // number or date pattern for the values of the [expressions]
    bool hideZeros = false; // a value of zero prints as nothing
    double paddingX = 0.5;  // mm between frame and text, left and right
    double paddingY = 0.2;  // mm, top and bottom
    int line = 0;           // in the template file
    int column = 0;
};

struct Band {
    enum class Kind : quint8 {
        ReportTitle,
        PageHeader,
        ColumnHeader,
        GroupHeader,
        MasterData,
        GroupFooter,
        DataFooter,
        ReportSummary,
        PageFooter,
        Child
    };
    Kind kind = Kind::Child;
    double height = 0; // mm
    std::vector<ReportObject> objects;
    bool onFirstPage = true; // page header and footer
    bool onLastPage = true;
    bool repeat = false; // column header (default on) and group header: again on each new page
    int line = 0;

    static QString kindName(Kind k); // the element's name in the file
};

struct Group {
    QString conditionText;
    std::shared_ptr<const ExprNode> condition;
    std::optional<Band> header;
    std::optional<Band> footer;
    bool newPage = false; // every group after the first starts on a new page
    int line = 0;
};

// Rows of one named data source with their headers, groups and footer.
struct DataBlock {
    QString name;   // optional; aggregates and messages may use it
    QString source; // the data source's name
    std::optional<Band> columnHeader;
    std::vector<Group> groups; // outermost first
    Band masterData;
    std::optional<Band> footer;
    bool printIfEmpty = false; // headers and footer even when the source has no rows
    // The order the rows print in: expressions, the first one first (ascending, equal rows keep
    // the source's order); none: the source's own order.
    QStringList sortTexts;
    std::vector<std::shared_ptr<const ExprNode>> sort;
    int line = 0;
};

// What stands between the title and the summary, in the order it prints.
struct BodyItem {
    std::optional<Band> band; // a band printed once
    std::optional<DataBlock> data;
};

struct PageSetup {
    double width = 210; // mm, as the sheet lies (landscape swaps the paper's sides)
    double height = 297;
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    bool landscape = false;

    double contentWidth() const { return width - marginLeft - marginRight; }
    double contentHeight() const { return height - marginTop - marginBottom; }
};

class Template
{
public:
    // Throws ReportError for anything that is not a whole, valid template; `fileName` names
    // the file in messages.
    static Template fromXml(const QByteArray &xml, const QString &fileName = QString());
    static Template load(const QString &path);

    QString name;     // the report's name (attribute or file name)
    QString fileName; // the file it was read from, for messages
    QString title;    // the document title of exported files
    PageSetup page;
    FontSpec font; // the default of every text object
    std::optional<Band> reportTitle;
    std::optional<Band> pageHeader;
    std::vector<BodyItem> body;
    std::optional<Band> reportSummary;
    std::optional<Band> pageFooter;
};

// The parts of a text object's content: literal text and [expressions]. "[[" writes a "[".
// Throws ReportError on an unclosed bracket or a broken expression.
QList<TextPart> parseTextContent(const QString &content);

} // namespace report
