#pragma once

// One preparation of a template (internal to the engine): binds every name of the template
// to the engine's sources, variables and functions, then walks the bands over the rows and
// fills pages. Engine::prepare is its only user.

#include "report/Expression.h"
#include "report/Prepared.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"
#include "report/ReportTemplate.h"
#include "report/TextMeasure.h"

#include <QDateTime>

#include <optional>
#include <vector>

namespace report
{

class LayoutRun : public NameResolver, public EvalContext
{
public:
    LayoutRun(const Template &t, const std::vector<Engine::NamedSource> &sources,
              const std::vector<Engine::NamedVariable> &variables, const std::vector<Engine::NamedFunction> &functions,
              const QDateTime &now);

    Prepared execute();

    // NameResolver
    int findSource(const QString &name) const override;
    int findField(int source, const QString &name) const override;
    int findVariable(const QString &name) const override;
    int findFunction(const QString &name) const override;
    int findDataBlock(const QString &name) const override;

    // EvalContext
    Value field(int source, int field) override;
    Value variable(int index) override;
    Value system(SystemValue which) override;
    Value aggregate(const BoundExpr &node) override;
    Value callUser(int function, const QList<Value> &args) override;

private:
    struct CPiece {
        QString literal;
        std::optional<BoundExpr> expr;
    };
    struct CObject {
        const ReportObject *obj = nullptr;
        std::vector<CPiece> pieces;
        quint16 style = 0;
    };
    struct CBand {
        const Band *band = nullptr;
        std::vector<CObject> objects;
        bool usesPage = false;
    };
    struct CGroup {
        const Group *group = nullptr;
        BoundExpr condition;
        std::optional<CBand> header, footer;
    };
    struct CData {
        const DataBlock *block = nullptr;
        int source = -1;
        std::optional<CBand> columnHeader;
        std::vector<CGroup> groups;
        CBand master;
        std::optional<CBand> footer;
        std::vector<BoundExpr> sort;
        std::vector<int> order; // position -> row, when sorted
        int row(int position) const { return order.empty() ? position : order[std::size_t(position)]; }
    };
    struct CBody {
        std::optional<CBand> band;
        int data = -1;
    };
    struct Built {
        double height = 0;
        std::vector<Item> items;
        int pageNo = 0;
    };
    struct Scope {
        int data = -1;
        int first = 0, last = -1;
    };
    struct VarState {
        QString name;
        QString expression;
        std::optional<BoundExpr> bound;
        bool binding = false;
        bool evaluating = false;
    };

    // Binding.
    void compile();
    CBand compileBand(const Band &b);
    quint16 styleOf(const ReportObject &o);
    ReportError located(const ReportError &e, int line, int column, const QString &element) const;

    // Layout.
    void runPass();
    Built buildBand(const CBand &b);
    void buildText(const CObject &o, Item &it);
    bool fits(double h) const;
    void place(Built &b);
    void printBand(const CBand &b, double keepWithNext = 0);
    void printBuilt(Built &built, const CBand &b, double keepWithNext = 0);
    void startPage();
    void endPage(bool last);
    void newPage();
    // Prints a data block: its column header, the rows with the headers and footers of their
    // groups, and its footer; the rows in the order of its sort.
    void layoutData(int index);
    // A data block without rows: its column header and footer when it prints even empty.
    void printEmptyData(int index);
    // Where each of the n rows starts new groups: the outermost level whose value changes
    // there (0 for the first row; the number of levels where none changes). Empty without groups.
    std::vector<quint8> groupBreaks(const CData &d, int n);
    // The room a header needs below it to stay on the page with what follows: the master row
    // and the headers of the groups from `fromLevel` inwards.
    double keepAfterHeader(const CData &d, int fromLevel) const;
    // One row of a data block (breakAt as groupBreaks gives it): closes the groups that end
    // before it, opens the ones that start with it, then prints its master band and counts it
    // on the page.
    void printDataRow(int index, int r, const std::vector<quint8> &breakAt);
    // Opens the groups from level `from` inwards at row r: their row ranges, a new page when a
    // group asks for one, and their headers.
    void openGroups(int index, int r, int from, const std::vector<quint8> &breakAt);
    // Prints the footers of the open groups from the innermost down to level `downTo`.
    void closeGroups(int index, int downTo);
    Value groupKey(const CGroup &g);
    void sortRows(CData &d);

    const Template &m_t;
    const std::vector<Engine::NamedSource> &m_sources;
    const std::vector<Engine::NamedFunction> &m_functions;
    mutable std::vector<VarState> m_vars;
    QDateTime m_now;

    // The bound template.
    std::optional<CBand> m_title, m_pageHeader, m_summary, m_pageFooter;
    std::vector<CData> m_data;
    std::vector<CBody> m_body;
    Prepared m_styles;      // the styles every pass starts with
    bool m_twoPass = false; // TotalPages is used in a calculation: lay out twice
    int m_knownTotal = -1;  // the page count of the first pass, when laid out twice

    // The state of a pass.
    TextMeasure m_measure;
    Prepared m_out;
    int m_pageNo = 0;
    double m_y = 0;          // mm below the top margin
    double m_limit = 0;      // where the page footer begins
    double m_bodyStart = 0;  // y after the page's headers
    std::vector<int> m_rows; // per source: the row being printed, -1 its current row
    int m_activeData = -1;
    int m_openLevels = 0;
    std::vector<std::pair<int, int>> m_groupRange;
    std::vector<std::pair<int, int>> m_pageRows; // per data block: rows on this page
    Scope m_scope;
    bool m_inPageFooter = false;
    qint64 m_line = 0;
};

} // namespace report
