/*
 * Lays a report template out into pages of positioned items. execute first compiles the template,
 * binding names in expressions to sources, fields, variables and functions, and then runs one or
 * two passes over the body. In a pass a band is built with its texts evaluated and measured, moved
 * to a new page if it does not fit, and placed at the running height m_y. Evaluation calls back
 * into this class for fields, variables and totals, so m_rows (the current row of a source) and
 * m_scope (the rows a total covers) must be set before a band is built. Two passes are needed when
 * the page count takes part in a calculation; otherwise a mark in the texts is replaced at the
 * end.
 */
#include "report/ReportLayout.h"

#include "report/ReportError.h"
#include "report/ReportFormat.h"

#include "ground/Value.h"

#include <algorithm>
#include <cmath>

namespace report
{

namespace
{

// Stands for the page count in texts until the last page is known.
constexpr QChar kTotalPagesMark(0xE000);
// Slack for comparing sums of millimetres, so that a band that exactly fills the page is not
// pushed off it by rounding.
constexpr double kEps = 1e-6;
// Measured widths and heights are sums of rounded advances: a text this much too big still fits.
constexpr double kFitTolerance = 0.01; // mm

// Looks through the arguments too, so a page number inside a function call or a sum is found.
bool usesPageNumber(const BoundExpr &e)
{
    if (e.kind == BoundExpr::Kind::System && (e.system == SystemValue::Page || e.system == SystemValue::TotalPages))
        return true;
    for (const BoundExpr &a : e.args)
        if (usesPageNumber(a))
            return true;
    return false;
}

// The number of decimals and the digit grouping a number pattern shows (for spreadsheet cells).
void numberShape(const QString &pattern, qint8 &decimals, bool &grouping)
{
    // -1 tells that the pattern fixes no number of decimals, because it is empty or has no digit
    // places.
    decimals = -1;
    grouping = false;
    if (pattern.isEmpty())
        return;
    int dec = 0;
    bool point = false, digits = false, quoted = false;
    QChar quote;
    for (const QChar c : pattern) {
        if (quoted) {
            if (c == quote)
                quoted = false;
            continue;
        }
        if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
            quoted = true;
            quote = c;
        } else if (c == QLatin1Char(';')) {
            // The first section alone decides the shape: "# ##0.00;-" gives two decimals with
            // grouping.
            break;
        } else if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            digits = true;
            if (point)
                ++dec;
        } else if (c == QLatin1Char('.')) {
            point = true;
        } else if ((c == QLatin1Char(',') || c == QLatin1Char(' ')) && digits && !point) {
            grouping = true;
        }
    }
    if (digits)
        decimals = qint8(std::min(dec, 15));
}

// The form in which arguments reach a user function: NULL as an invalid QVariant, money as Money
// and not as a double.
QVariant toVariant(const Value &v)
{
    switch (v.kind()) {
    case Value::Kind::Null:
        return QVariant();
    case Value::Kind::Bool:
        return QVariant(v.boolValue());
    case Value::Kind::Int:
        return QVariant(qlonglong(v.intValue()));
    case Value::Kind::Money:
        return QVariant::fromValue(Money(v.kopecks()));
    case Value::Kind::Float:
        return QVariant(v.floatValue());
    case Value::Kind::Text:
        return QVariant(v.text());
    case Value::Kind::Date:
        return QVariant(v.date());
    case Value::Kind::DateTime:
        return QVariant(QDateTime(v.date(), v.time()));
    }
    return QVariant();
}

// Names the place of an error for the message: the band kind, and the object's name if it has one.
QString objectLabel(const ReportObject &o, const Band &b)
{
    QString label = QStringLiteral("полоса <%1>").arg(Band::kindName(b.kind));
    if (!o.name.isEmpty())
        label += QStringLiteral(", объект %1").arg(o.name);
    return label;
}

} // namespace

LayoutRun::LayoutRun(const Template &t, const std::vector<Engine::NamedSource> &sources,
                     const std::vector<Engine::NamedVariable> &variables,
                     const std::vector<Engine::NamedFunction> &functions, const QDateTime &now)
    : m_t(t), m_sources(sources), m_functions(functions), m_now(now)
{
    // Variables start unbound; findVariable binds one when it is first looked up. One variable may
    // therefore use another that stands later in the list.
    for (const Engine::NamedVariable &v : variables)
        m_vars.push_back({v.name, v.expression, std::nullopt, false, false});
}

// ---------------------------------------------------------------- names

int LayoutRun::findSource(const QString &name) const
{
    for (std::size_t i = 0; i < m_sources.size(); ++i)
        if (m_sources[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// `source` must be a valid index from findSource. Returns the position of the field, or -1; letter
// case is ignored.
int LayoutRun::findField(int source, const QString &name) const
{
    const QStringList fields = m_sources[std::size_t(source)].source->fieldNames();
    for (int i = 0; i < fields.size(); ++i)
        if (fields[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Finds a variable and, on the first lookup, parses and binds its expression. Binding resolves
// names through this object, so it can come back here for the variables the expression uses. An
// index returned from here belongs to a bound variable, and variable() relies on that.
int LayoutRun::findVariable(const QString &name) const
{
    for (std::size_t i = 0; i < m_vars.size(); ++i) {
        VarState &v = m_vars[i];
        if (v.name.compare(name, Qt::CaseInsensitive) != 0)
            continue;
        if (!v.bound) {
            // Still being bound means the lookup came from the variable's own expression, directly
            // or through others; without the flag this would recurse without end.
            if (v.binding)
                throw ReportError(QStringLiteral("Переменная %1 ссылается сама на себя").arg(v.name));
            v.binding = true;
            try {
                if (v.expression.trimmed().isEmpty()) {
                    // A blank expression is not an error; the variable gets a default BoundExpr.
                    v.bound = BoundExpr();
                } else {
                    const auto parsed = parseExpression(v.expression);
                    v.bound = bindExpression(*parsed, *this);
                }
            } catch (const ReportError &e) {
                // Cleared on failure as well, or a later lookup would report a self-reference that
                // is not there.
                v.binding = false;
                // An error that already names a variable came from a nested one and passes
                // unchanged, so the message names the variable at fault and not the whole chain.
                if (e.fault().startsWith(QStringLiteral("Переменная ")))
                    throw;
                throw ReportError(QStringLiteral("Переменная %1: %2").arg(v.name, e.fault()));
            }
            v.binding = false;
        }
        return int(i);
    }
    return -1;
}

int LayoutRun::findFunction(const QString &name) const
{
    for (std::size_t i = 0; i < m_functions.size(); ++i)
        if (m_functions[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// Finds a data block by its own name or that of its source. It counts the template's data items
// and not m_data, because compile may ask for a block it has not reached yet; compile fills m_data
// in the same order, so the index fits both.
int LayoutRun::findDataBlock(const QString &name) const
{
    int i = 0;
    for (const BodyItem &b : m_t.body) {
        if (!b.data)
            continue;
        if (b.data->name.compare(name, Qt::CaseInsensitive) == 0 ||
            b.data->source.compare(name, Qt::CaseInsensitive) == 0)
            return i;
        ++i;
    }
    return -1;
}

// ---------------------------------------------------------------- binding

ReportError LayoutRun::located(const ReportError &e, int line, int column, const QString &element) const
{
    ReportError r = e;
    r.at(line, column, element);
    // A template without a file is named by its own name.
    r.inFile(m_t.fileName.isEmpty() ? m_t.name : m_t.fileName);
    return r;
}

// Registers the object's look and returns its style number. Font, alignment and number shape are
// filled in for texts; lines and rectangles keep the defaults there.
quint16 LayoutRun::styleOf(const ReportObject &o)
{
    ItemStyle s;
    s.lineWidth = float(o.lineWidth);
    s.color = o.color.rgba();
    s.fill = o.fill.isValid() ? o.fill.rgba() : 0;
    s.frame = o.frame;
    if (o.kind == ReportObject::Kind::Text) {
        s.fontFamily = o.font.family;
        s.fontSize = float(o.font.size);
        s.bold = o.font.bold;
        s.italic = o.font.italic;
        s.underline = o.font.underline;
        s.align = quint8(o.align);
        s.valign = quint8(o.valign);
        s.wrap = o.wrap;
        s.paddingX = float(o.paddingX);
        s.paddingY = float(o.paddingY);
        s.hideZeros = o.hideZeros;
        numberShape(o.format, s.decimals, s.grouping);
    }
    return m_styles.addStyle(s);
}

// Binds the expressions of a band once, so that printing it for each row just evaluates them. The
// result points into the template's bands and objects, which must stay where they are during the
// run.
LayoutRun::CBand LayoutRun::compileBand(const Band &b)
{
    CBand cb;
    cb.band = &b;
    for (const ReportObject &o : b.objects) {
        CObject co;
        co.obj = &o;
        co.style = styleOf(o);
        for (const TextPart &p : o.parts) {
            CPiece piece;
            if (p.isExpression) {
                try {
                    piece.expr = bindExpression(*p.expr, *this);
                } catch (const ReportError &e) {
                    throw located(e, o.line, o.column, objectLabel(o, b));
                }
                // printBuilt rebuilds such a band after a page break, because its texts already
                // hold the old page number.
                if (usesPageNumber(*piece.expr))
                    cb.usesPage = true;
                // A page count that is merely printed can be filled in afterwards. One that is
                // compared or calculated with must be known during layout, and that takes a second
                // pass.
                if (piece.expr->usesTotalPages() && !piece.expr->totalPagesOnlyPrinted())
                    m_twoPass = true;
            } else {
                piece.literal = p.text;
            }
            co.pieces.push_back(std::move(piece));
        }
        cb.objects.push_back(std::move(co));
    }
    return cb;
}

// Turns the template into compiled bands and data blocks, and learns on the way whether two passes
// are needed. Errors in names surface here, with their place in the template, before anything is
// laid out.
void LayoutRun::compile()
{
    if (m_t.reportTitle)
        m_title = compileBand(*m_t.reportTitle);
    if (m_t.pageHeader)
        m_pageHeader = compileBand(*m_t.pageHeader);
    for (const BodyItem &item : m_t.body) {
        CBody cb;
        if (item.band) {
            cb.band = compileBand(*item.band);
        } else {
            const DataBlock &d = *item.data;
            CData cd;
            cd.block = &d;
            cd.source = findSource(d.source);
            if (cd.source < 0)
                throw located(ReportError(QStringLiteral("Неизвестный источник данных %1").arg(d.source)), d.line, 0,
                              QStringLiteral("<data>"));
            if (d.columnHeader)
                cd.columnHeader = compileBand(*d.columnHeader);
            for (const Group &g : d.groups) {
                CGroup cg;
                cg.group = &g;
                try {
                    cg.condition = bindExpression(*g.condition, *this);
                } catch (const ReportError &e) {
                    throw located(e, g.line, 0, QStringLiteral("условие группы"));
                }
                // A group key may depend on the page count in its value, so even plain use of it
                // calls for the second pass.
                if (cg.condition.usesTotalPages())
                    m_twoPass = true;
                if (g.header)
                    cg.header = compileBand(*g.header);
                if (g.footer)
                    cg.footer = compileBand(*g.footer);
                cd.groups.push_back(std::move(cg));
            }
            for (const auto &expr : d.sort) {
                try {
                    cd.sort.push_back(bindExpression(*expr, *this));
                } catch (const ReportError &e) {
                    throw located(e, d.line, 0, QStringLiteral("порядок строк (sort)"));
                }
            }
            cd.master = compileBand(d.masterData);
            if (d.footer)
                cd.footer = compileBand(*d.footer);
            // The index is taken before the push, so it is that of the block about to be added.
            cb.data = int(m_data.size());
            m_data.push_back(std::move(cd));
        }
        m_body.push_back(std::move(cb));
    }
    if (m_t.reportSummary)
        m_summary = compileBand(*m_t.reportSummary);
    if (m_t.pageFooter)
        m_pageFooter = compileBand(*m_t.pageFooter);
}

// ---------------------------------------------------------------- evaluation

Value LayoutRun::field(int source, int field)
{
    const DataSource *s = m_sources[std::size_t(source)].source;
    // A row set by the layout or by a running total wins; -1 leaves the source at its own current
    // row. The number is a row of the source, not a position in sorted order.
    const int row = m_rows[std::size_t(source)] >= 0 ? m_rows[std::size_t(source)] : s->currentRow();
    // Outside the rows, as in the bands of an empty block, a field is NULL and not an error.
    if (row < 0 || row >= s->rowCount())
        return Value();
    return Value::fromVariant(s->value(row, field));
}

// Evaluates the variable anew at each use and keeps no result, since its value can change with the
// current row, page and scope.
Value LayoutRun::variable(int index)
{
    VarState &v = m_vars[std::size_t(index)];
    // Guards the evaluation as `binding` guards the lookup: a variable reached again from its own
    // expression is an error, not endless recursion.
    if (v.evaluating)
        throw ReportError(QStringLiteral("Переменная %1 ссылается сама на себя").arg(v.name));
    v.evaluating = true;
    try {
        const Value r = evaluate(*v.bound, *this);
        v.evaluating = false;
        return r;
    } catch (const ReportError &e) {
        v.evaluating = false;
        if (e.fault().startsWith(QStringLiteral("Переменная ")))
            throw;
        throw ReportError(QStringLiteral("Переменная %1: %2").arg(v.name, e.fault()));
    }
}

// Page and line follow the layout; date and time come from the one moment given to the
// constructor, so they agree throughout the report.
Value LayoutRun::system(SystemValue which)
{
    switch (which) {
    case SystemValue::Page:
        return Value::fromInt(m_pageNo);
    case SystemValue::TotalPages:
        // Until the total is known the text carries the mark, which execute replaces after the
        // last page.
        return m_knownTotal >= 0 ? Value::fromInt(m_knownTotal) : Value::fromText(QString(kTotalPagesMark));
    case SystemValue::Line:
        return Value::fromInt(m_line);
    case SystemValue::Date:
        return Value::fromDate(m_now.date());
    case SystemValue::Time:
        return Value::fromVariant(QVariant(m_now.time()));
    case SystemValue::Now:
        return Value::fromDateTime(m_now.date(), m_now.time());
    }
    return Value();
}

// Computes a total in two steps: it finds the data block the total belongs to, then runs over the
// part of its rows that the band being built stands for.
Value LayoutRun::aggregate(const BoundExpr &node)
{
    int d = node.index;
    // No block named: the block being printed comes first if its source suits, then the first
    // block over the wanted source, and with no source given the first block of the report.
    if (d < 0) {
        if (m_scope.data >= 0 && (node.source < 0 || m_data[std::size_t(m_scope.data)].source == node.source)) {
            d = m_scope.data;
        } else if (node.source >= 0) {
            for (std::size_t i = 0; i < m_data.size(); ++i)
                if (m_data[i].source == node.source) {
                    d = int(i);
                    break;
                }
        } else if (!m_data.empty()) {
            d = 0;
        }
    }
    int source = -1, first = 0, last = -1;
    // `first` and `last` are positions in print order, both included; last < first means no rows.
    if (d >= 0) {
        source = m_data[std::size_t(d)].source;
        const int n = m_sources[std::size_t(source)].source->rowCount();
        // A page footer totals what was printed on its page, from the range printDataRow keeps.
        if (m_inPageFooter) {
            first = m_pageRows[std::size_t(d)].first;
            last = m_pageRows[std::size_t(d)].second;
            if (first < 0)
                last = -1;
        } else if (m_scope.data == d) {
            // Within its own block the total follows the scope: one row in the data band, the
            // group's rows in a group band, the whole block in its column header and footer.
            first = m_scope.first;
            last = m_scope.last;
        } else {
            last = n - 1;
        }
    } else if (node.source >= 0) {
        // A source no data block runs over: all its rows.
        source = node.source;
        last = m_sources[std::size_t(source)].source->rowCount() - 1;
    } else {
        throw ReportError(QStringLiteral("%1: в отчете нет данных, по которым считать итог").arg(node.text));
    }
    Accumulator acc(node.builtin);
    // The loop below moves the source's current row. It is put back on both ways out, or the rest
    // of the band would read its fields from another row.
    const int saved = m_rows[std::size_t(source)];
    try {
        const CData *block = d >= 0 ? &m_data[std::size_t(d)] : nullptr;
        for (int r = first; r <= last; ++r) {
            // Turns a position into a source row, which differ when the block is sorted.
            m_rows[std::size_t(source)] = block ? block->row(r) : r;
            // Counting needs no argument, so none is evaluated.
            if (node.builtin == Builtin::Count)
                acc.addRow();
            else
                acc.add(evaluate(node.args[0], *this));
        }
    } catch (...) {
        m_rows[std::size_t(source)] = saved;
        throw;
    }
    m_rows[std::size_t(source)] = saved;
    return acc.result();
}

Value LayoutRun::callUser(int function, const QList<Value> &args)
{
    const Engine::NamedFunction &f = m_functions[std::size_t(function)];
    QVariantList vargs;
    for (const Value &a : args)
        vargs << toVariant(a);
    // A ReportError from the function passes as it is; another standard exception becomes a
    // ReportError that names the function.
    try {
        return Value::fromVariant(f.function(vargs));
    } catch (const ReportError &) {
        throw;
    } catch (const std::exception &e) {
        throw ReportError(QStringLiteral("Функция %1: %2").arg(f.name, QString::fromUtf8(e.what())));
    }
}

// ---------------------------------------------------------------- layout

void LayoutRun::buildText(const CObject &o, Item &it)
{
    // Evaluates the pieces into one text, then fits it: a growing text raises the item's height, a
    // shrinking one lowers its font size, others are just broken into lines and cut later by
    // buildBand.
    const ReportObject &r = *o.obj;
    QString text;
    Value single;
    // A text that consists of a single expression also hands its number on in it.number. Mixed
    // texts, such as a number with a unit, have no such number.
    bool singleNumber = o.pieces.size() == 1 && o.pieces[0].expr.has_value();
    for (const CPiece &p : o.pieces) {
        if (!p.expr) {
            text += p.literal;
            continue;
        }
        const Value v = evaluate(*p.expr, *this);
        // A hidden zero leaves neither text nor number behind.
        if (r.hideZeros && isZero(v)) {
            singleNumber = false;
            continue;
        }
        if (singleNumber)
            single = v;
        text += formatValue(r.format, v);
    }
    if (singleNumber && single.isNumber())
        it.number = single.toDouble();
    const double innerW = std::max(0.0, r.width - 2 * r.paddingX);
    // Growing wins over shrinking when both are set.
    const bool shrinks = r.shrink && r.stretch != Stretch::Grow;
    if (!shrinks &&
        m_measure.staysOneLine(text, r.font.family, r.font.bold, r.font.italic, r.font.size, innerW, r.wrap)) {
        // Most texts of a list: one line as it is.
        it.text = std::move(text);
        if (r.stretch == Stretch::Grow) {
            const FontMetricsMm m = m_measure.metrics(r.font.family, r.font.bold, r.font.italic, r.font.size);
            it.h = float(std::max(r.height, m.lineSpacing + 2 * r.paddingY));
        }
        return;
    }
    QStringList lines =
        m_measure.breakLines(text, r.font.family, r.font.bold, r.font.italic, r.font.size, innerW, r.wrap);
    if (shrinks) {
        // What fits is printed at its own size; a text that does not gets the largest size (in
        // half points) at which it does, and is cut to its box only below the smallest one.
        const double innerH = std::max(0.0, r.height - 2 * r.paddingY);
        // Both directions count: the broken lines must fit the height, and the widest line the
        // width, since a single long word may still stick out after breaking.
        const auto fitsBox = [&](double size) {
            const FontMetricsMm m = m_measure.metrics(r.font.family, r.font.bold, r.font.italic, size);
            if (double(lines.size()) * m.lineSpacing > innerH + kFitTolerance)
                return false;
            for (const QString &line : lines) {
                if (m_measure.width(r.font.family, r.font.bold, r.font.italic, size, line) > innerW + kFitTolerance)
                    return false;
            }
            return true;
        };
        double size = r.font.size;
        while (!fitsBox(size) && size > kMinShrinkSize) {
            // The next lower half point: 10 goes to 9.5, and 10.3 to 10. kEps keeps a product
            // slightly above a whole number from being rounded up to the same size again, which
            // would never end.
            size = std::max(kMinShrinkSize, std::ceil(size * 2 - 1 - kEps) / 2);
            // Smaller letters put more words on a line, so the breaks have to be found again for
            // the new size.
            lines = m_measure.breakLines(text, r.font.family, r.font.bold, r.font.italic, size, innerW, r.wrap);
        }
        if (size != r.font.size) {
            // The reduced size becomes a new style of this pass's output; the compiled style stays
            // as it was for the next row.
            ItemStyle s = m_out.style(o.style);
            s.fontSize = float(size);
            it.style = m_out.addStyle(s);
        }
    }
    // One line of the item's text per printed line; buildBand counts these breaks when it cuts the
    // text.
    it.text = lines.size() == 1 ? lines.front() : lines.join(QLatin1Char('\n'));
    if (r.stretch == Stretch::Grow) {
        const FontMetricsMm m = m_measure.metrics(r.font.family, r.font.bold, r.font.italic, r.font.size);
        const double needed = double(lines.size()) * m.lineSpacing + 2 * r.paddingY;
        it.h = float(std::max(r.height, needed));
    }
}

// Evaluates and measures a band without placing it: the items still have positions relative to the
// band. The result depends on the current rows, scope and page number, so these have to be set
// before the call.
LayoutRun::Built LayoutRun::buildBand(const CBand &b)
{
    Built out;
    out.pageNo = m_pageNo;
    double h = b.band->height;
    out.items.reserve(b.objects.size());
    for (const CObject &o : b.objects) {
        const ReportObject &r = *o.obj;
        Item it;
        it.style = o.style;
        it.x = float(r.left);
        it.y = float(r.top);
        it.w = float(r.width);
        it.h = float(r.height);
        switch (r.kind) {
        case ReportObject::Kind::Text:
            it.kind = Item::Kind::Text;
            try {
                buildText(o, it);
            } catch (const ReportError &e) {
                throw located(e, r.line, r.column, objectLabel(r, *b.band));
            }
            break;
        case ReportObject::Kind::Line:
            it.kind = Item::Kind::Line;
            break;
        case ReportObject::Kind::Rect:
            it.kind = Item::Kind::Rect;
            break;
        }
        // The band grows to the lowest edge of its objects. A negative item height counts as zero
        // here.
        h = std::max(h, r.top + std::max(0.0, double(it.h)));
        out.items.push_back(std::move(it));
    }
    // Objects that stretch with the band, and texts that do not grow cut to their box.
    for (std::size_t i = 0; i < b.objects.size(); ++i) {
        // A second loop is needed because the band's final height is known only after the last
        // text has been measured.
        const ReportObject &r = *b.objects[i].obj;
        Item &it = out.items[i];
        // A growing text that spans its band's height is a cell of a table row: it stays as
        // high as the row when another cell grows more.
        const bool spansBand = r.top <= kEps && r.height >= b.band->height - kEps;
        if (r.stretch == Stretch::Band || (r.stretch == Stretch::Grow && spansBand))
            it.h = float(std::max(double(it.h), h - r.top));
        if (r.kind == ReportObject::Kind::Text && r.stretch != Stretch::Grow && !it.text.isEmpty()) {
            const double size = r.shrink ? double(m_out.style(it.style).fontSize) : r.font.size;
            const FontMetricsMm m = m_measure.metrics(r.font.family, r.font.bold, r.font.italic, size);
            // Whole lines that fit, but at least one: 10 mm high with 0.5 mm padding and 4 mm
            // lines leaves 9 / 4, so two lines stay. The height is the stretched one, so a text
            // stretched with its band may keep more.
            const int fit = std::max(1, int(std::floor((double(it.h) - 2 * r.paddingY) / m.lineSpacing + 0.01)));
            // n breaks mean n + 1 lines, hence >=.
            if (it.text.count(QLatin1Char('\n')) >= fit)
                it.text = it.text.section(QLatin1Char('\n'), 0, fit - 1);
        }
    }
    out.height = h;
    return out;
}

// m_limit is the lower edge of the body, with the page footer's room already taken off.
bool LayoutRun::fits(double h) const
{
    return m_y + h <= m_limit + kEps;
}

// Moves the band's items to page coordinates and onto the last page, then advances m_y. It empties
// `b`, so a band can be placed once.
void LayoutRun::place(Built &b)
{
    Page &page = m_out.pages.back();
    const float ox = float(m_t.page.marginLeft);
    const float oy = float(m_t.page.marginTop + m_y);
    for (Item &it : b.items) {
        it.x += ox;
        it.y += oy;
        page.items.push_back(std::move(it));
    }
    b.items.clear();
    m_y += b.height;
}

// Places a built band, on a new page if it and the keepWithNext millimetres after it do not fit
// here. keepWithNext takes up no space; it just keeps a header from standing alone at the foot of
// a page.
void LayoutRun::printBuilt(Built &built, const CBand &b, double keepWithNext)
{
    // At the top of the body a new page would not help, so a band taller than the page is placed
    // there and runs over; without this test it would start page after page.
    if (!fits(built.height + keepWithNext) && m_y > m_bodyStart + kEps) {
        newPage();
        if (b.usesPage)
            built = buildBand(b);
    }
    place(built);
}

void LayoutRun::printBand(const CBand &b, double keepWithNext)
{
    Built built = buildBand(b);
    printBuilt(built, b, keepWithNext);
}

// Opens a page and prints what stands above the body: the title on page one, the page header, then
// the repeated headers of a data block that goes on. The scope is saved and restored, since a page
// can break between setting it for a band and printing that band.
void LayoutRun::startPage()
{
    Page page;
    page.width = m_t.page.width;
    page.height = m_t.page.height;
    // Pages of a list hold about as many items as the one before.
    if (!m_out.pages.empty())
        page.items.reserve(m_out.pages.back().items.size());
    m_out.pages.push_back(std::move(page));
    // Raised before the title and header are built, so that they print the new number.
    ++m_pageNo;
    m_y = 0;
    const bool footerHere = m_pageFooter && (m_pageNo > 1 || m_pageFooter->band->onFirstPage);
    // The footer's room is kept even if it is off on the last page, because it is not known yet
    // whether this page is the last.
    m_limit = m_t.page.contentHeight() - (footerHere ? m_pageFooter->band->height : 0);
    // No data row stands on this page yet.
    for (auto &r : m_pageRows)
        r = {-1, -1};
    const Scope saved = m_scope;
    if (m_pageNo == 1 && m_title) {
        m_scope = Scope();
        Built b = buildBand(*m_title);
        place(b);
    }
    if (m_pageHeader && (m_pageNo > 1 || m_pageHeader->band->onFirstPage)) {
        m_scope = Scope();
        Built b = buildBand(*m_pageHeader);
        place(b);
    }
    if (m_activeData >= 0) {
        // Headers of the rows that go on from the page before.
        const CData &d = m_data[std::size_t(m_activeData)];
        const int n = m_sources[std::size_t(d.source)].source->rowCount();
        if (d.columnHeader && d.columnHeader->band->repeat) {
            m_scope = {m_activeData, 0, n - 1};
            Built b = buildBand(*d.columnHeader);
            place(b);
        }
        // Groups up to m_openLevels have their header printed already; openGroups and closeGroups
        // keep that number right while they print.
        for (int l = 0; l < m_openLevels; ++l) {
            const CGroup &g = d.groups[std::size_t(l)];
            if (g.header && g.header->band->repeat) {
                m_scope = {m_activeData, m_groupRange[std::size_t(l)].first, m_groupRange[std::size_t(l)].second};
                Built b = buildBand(*g.header);
                place(b);
            }
        }
    }
    m_scope = saved;
    // Where the body begins. m_y at this height means that nothing of the body is on the page yet.
    m_bodyStart = m_y;
}

// Prints the page footer at the bottom. This must be the last thing done on a page, as m_y is
// overwritten.
void LayoutRun::endPage(bool last)
{
    if (!m_pageFooter)
        return;
    const Band &band = *m_pageFooter->band;
    if ((m_pageNo == 1 && !band.onFirstPage) || (last && !band.onLastPage))
        return;
    const Scope saved = m_scope;
    m_scope = Scope();
    // Switches aggregate to the rows of this page while the footer is built; it is cleared on an
    // error too.
    m_inPageFooter = true;
    Built b;
    try {
        b = buildBand(*m_pageFooter);
    } catch (...) {
        m_inPageFooter = false;
        throw;
    }
    m_inPageFooter = false;
    m_scope = saved;
    // Measured up from the bottom edge by the built height, so a footer that has grown extends
    // upwards.
    m_y = m_t.page.contentHeight() - b.height;
    place(b);
}

void LayoutRun::newPage()
{
    endPage(false);
    startPage();
}

// Evaluates the group's condition for the current row, which the caller has to set in m_rows.
Value LayoutRun::groupKey(const CGroup &g)
{
    try {
        return evaluate(g.condition, *this);
    } catch (const ReportError &e) {
        throw located(e, g.group->line, 0, QStringLiteral("условие группы"));
    }
}

// Works out the print order: order[i] is the source row printed at position i, and it stays empty
// for a block without sort expressions.
void LayoutRun::sortRows(CData &d)
{
    d.order.clear();
    if (d.sort.empty())
        return;
    const std::size_t src = std::size_t(d.source);
    const int n = m_sources[src].source->rowCount();
    std::vector<std::vector<Value>> keys(static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        // The keys are evaluated once per row beforehand, so the comparisons below need no current
        // row.
        m_rows[src] = r;
        for (const BoundExpr &e : d.sort) {
            try {
                keys[std::size_t(r)].push_back(evaluate(e, *this));
            } catch (const ReportError &err) {
                throw located(err, d.block->line, 0, QStringLiteral("порядок строк (sort)"));
            }
        }
    }
    // Back to no row, so that nothing later reads the last one by mistake.
    m_rows[src] = -1;
    d.order.resize(std::size_t(n));
    for (int r = 0; r < n; ++r)
        d.order[std::size_t(r)] = r;
    // The first key that differs decides; rows with equal keys stay in source order because the
    // sort is stable.
    std::stable_sort(d.order.begin(), d.order.end(), [&](int a, int b) {
        const auto &ka = keys[std::size_t(a)], &kb = keys[std::size_t(b)];
        for (std::size_t i = 0; i < ka.size(); ++i) {
            const int c = compareForSort(ka[i], kb[i]);
            if (c != 0)
                return c < 0;
        }
        return false;
    });
}

// Prints one data block: column header, rows with their group bands, footer. Sorting comes first
// because the group breaks depend on the order, and the breaks come before printing because a
// group header may total rows still to come.
void LayoutRun::layoutData(int index)
{
    CData &d = m_data[std::size_t(index)];
    sortRows(d);
    const std::size_t src = std::size_t(d.source);
    const int n = m_sources[src].source->rowCount();
    const Scope saved = m_scope;
    if (n <= 0) {
        printEmptyData(index);
        m_scope = saved;
        return;
    }
    const std::vector<quint8> breakAt = groupBreaks(d, n);
    m_groupRange.assign(d.groups.size(), {0, -1});
    m_activeData = index;
    m_openLevels = 0;
    // The column header can show fields too; they are those of the first row.
    m_rows[src] = d.row(0);
    if (d.columnHeader) {
        m_scope = {index, 0, n - 1};
        printBand(*d.columnHeader, keepAfterHeader(d, 0));
    }
    for (int r = 0; r < n; ++r)
        printDataRow(index, r, breakAt);
    // The last group footers and the block footer read their fields from the last row.
    m_rows[src] = d.row(n - 1);
    closeGroups(index, 0);
    if (d.footer) {
        m_scope = {index, 0, n - 1};
        printBand(*d.footer);
    }
    // Cleared after the footer, so that a footer pushed to a new page still gets the repeated
    // column header above it.
    m_activeData = -1;
    m_openLevels = 0;
    m_rows[src] = -1;
    m_scope = saved;
}

void LayoutRun::printEmptyData(int index)
{
    const CData &d = m_data[std::size_t(index)];
    if (!d.block->printIfEmpty)
        return;
    // An empty range: totals in these bands run over no rows.
    m_scope = {index, 0, -1};
    if (d.columnHeader)
        printBand(*d.columnHeader);
    if (d.footer)
        printBand(*d.footer);
}

// For each row, finds the outermost group level that starts anew there; `levels` means that none
// does. With two levels the keys (A,x), (A,y), (B,y) give 0, 1, 0: a change outside also starts
// the groups inside, even where their own key is equal.
std::vector<quint8> LayoutRun::groupBreaks(const CData &d, int n)
{
    const int levels = int(d.groups.size());
    std::vector<quint8> breakAt;
    if (levels == 0)
        return breakAt;
    const std::size_t src = std::size_t(d.source);
    breakAt.assign(std::size_t(n), quint8(levels));
    std::vector<Value> prev(static_cast<std::size_t>(levels));
    for (int r = 0; r < n; ++r) {
        m_rows[src] = d.row(r);
        int brk = r == 0 ? 0 : levels;
        for (int l = 0; l < levels; ++l) {
            Value key = groupKey(d.groups[std::size_t(l)]);
            if (brk == levels && !valuesEqual(key, prev[std::size_t(l)]))
                brk = l;
            // Stored even after a break was found, since the next row is compared with this one at
            // every level.
            prev[std::size_t(l)] = std::move(key);
        }
        breakAt[std::size_t(r)] = quint8(brk);
    }
    return breakAt;
}

// Room a header needs below it: the inner group headers still to come and one data row. With
// headers of 6 and 7 mm and a row of 5 mm that is 18 mm. Template heights are used, as the bands
// are not built yet.
double LayoutRun::keepAfterHeader(const CData &d, int fromLevel) const
{
    double keep = d.master.band->height;
    for (std::size_t l = std::size_t(fromLevel); l < d.groups.size(); ++l)
        if (d.groups[l].header)
            keep += d.groups[l].header->band->height;
    return keep;
}

void LayoutRun::printDataRow(int index, int r, const std::vector<quint8> &breakAt)
{
    const CData &d = m_data[std::size_t(index)];
    const std::size_t src = std::size_t(d.source);
    const int levels = int(d.groups.size());
    const int from = levels == 0 ? 0 : int(breakAt[std::size_t(r)]);
    if (r > 0 && from < levels) {
        // A closing group's footer must read the last row of its group, not the one that opens the
        // next.
        m_rows[src] = d.row(r - 1);
        closeGroups(index, from);
    }
    m_rows[src] = d.row(r);
    // Counts from 1 through the whole block and does not restart with a group. Set after the
    // footers above, which still belong to the line before.
    m_line = r + 1;
    openGroups(index, r, from, breakAt);
    m_scope = {index, r, r};
    printBand(d.master);
    // Recorded after printing, because printBand may start a page and reset the ranges; recorded
    // earlier, the row would count for the page before.
    auto &pr = m_pageRows[std::size_t(index)];
    if (pr.first < 0)
        pr.first = r;
    pr.second = r;
}

// Opens the groups that start at position r, from the outer level inwards, and works out the rows
// each covers.
void LayoutRun::openGroups(int index, int r, int from, const std::vector<quint8> &breakAt)
{
    const CData &d = m_data[std::size_t(index)];
    const int levels = int(d.groups.size());
    const int n = int(breakAt.size());
    for (int l = from; l < levels; ++l) {
        const CGroup &g = d.groups[std::size_t(l)];
        // The group goes on while a row breaks at a deeper level only. With breaks 0, 1, 0 the
        // outer group at row 0 covers rows 0 to 1 and the inner one row 0.
        int end = r + 1;
        while (end < n && breakAt[std::size_t(end)] > l)
            ++end;
        m_groupRange[std::size_t(l)] = {r, end - 1};
        // This level is not open yet: if its header moves to a new page, startPage must not repeat
        // the header that is about to be printed there.
        m_openLevels = l;
        // One break for the outermost group that starts here, none before the first row, and none
        // when the page body is still empty.
        if (g.group->newPage && r > 0 && l == from && m_y > m_bodyStart + kEps)
            newPage();
        if (g.header) {
            m_scope = {index, r, end - 1};
            printBand(*g.header, keepAfterHeader(d, l + 1));
        }
        m_openLevels = l + 1;
    }
}

// Prints the footers of the levels from the innermost up to downTo. The current row must be the
// last one of these groups.
void LayoutRun::closeGroups(int index, int downTo)
{
    const CData &d = m_data[std::size_t(index)];
    for (int l = int(d.groups.size()) - 1; l >= downTo; --l) {
        const CGroup &g = d.groups[std::size_t(l)];
        if (g.footer) {
            m_scope = {index, m_groupRange[std::size_t(l)].first, m_groupRange[std::size_t(l)].second};
            printBand(*g.footer);
        }
        // Lowered after the footer, so that a footer on a new page still has the repeated header
        // of its group above it.
        m_openLevels = l;
    }
}

// Lays out the whole report once. It resets the state of the run, so the second pass starts just
// like the first; m_knownTotal is left alone, as it carries the page count between them.
void LayoutRun::runPass()
{
    // The output starts with the compiled styles, which keeps the style numbers in the compiled
    // objects valid.
    m_out = m_styles;
    m_out.title = m_t.title.isEmpty() ? m_t.name : m_t.title;
    m_pageNo = 0;
    m_y = 0;
    m_rows.assign(m_sources.size(), -1);
    m_pageRows.assign(m_data.size(), {-1, -1});
    m_activeData = -1;
    m_openLevels = 0;
    m_scope = Scope();
    m_inPageFooter = false;
    m_line = 0;
    startPage();
    for (const CBody &item : m_body) {
        if (item.band) {
            m_scope = Scope();
            printBand(*item.band);
        } else {
            layoutData(item.data);
        }
    }
    if (m_summary) {
        m_scope = Scope();
        printBand(*m_summary);
    }
    endPage(true);
}

// Compiles and lays out the report, then hands the result over by moving it out of m_out.
Prepared LayoutRun::execute()
{
    compile();
    if (m_twoPass) {
        // The first pass calculates with 0 pages and serves to count them; its pages are thrown
        // away when the second begins.
        m_knownTotal = 0;
        runPass();
        m_knownTotal = int(m_out.pages.size());
        m_pageNo = 0;
        runPass();
        return std::move(m_out);
    }
    runPass();
    // Here the page count was merely printed, so putting it in place of the mark afterwards is
    // enough and no layout is repeated.
    const QString total = QString::number(m_out.pages.size());
    for (Page &p : m_out.pages)
        for (Item &it : p.items)
            if (it.kind == Item::Kind::Text && it.text.contains(kTotalPagesMark))
                it.text.replace(kTotalPagesMark, total);
    return std::move(m_out);
}

} // namespace report
