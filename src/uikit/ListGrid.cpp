#include "uikit/ListGrid.h"

#include "data/Dataset.h"
#include "uikit/CheckBoxDelegate.h"
#include "uikit/ProgramLook.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QScrollBar>
#include <QStyle>
#include <QtMath>

#include <algorithm>

ListGrid::ListGrid(QWidget *parent)
    : QTableView(parent), m_model(new DatasetModel(this)), m_checkDelegate(new CheckBoxDelegate(this))
{
    setModel(m_model);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setCornerButtonEnabled(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);

    // Cells and titles in the window font the column widths were laid out for (ProgramLook); a
    // window may give its grid the data font instead, the row height follows (changeEvent).
    setFont(ProgramLook::uiFont());
    horizontalHeader()->setFont(ProgramLook::uiFont());

    // One fixed row height: the view then never measures rows, whatever their number.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    horizontalHeader()->setMinimumSectionSize(8);
    horizontalHeader()->setSectionsClickable(false);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setDefaultAlignment(Qt::AlignCenter);
    horizontalHeader()->setStretchLastSection(false);

    // The selection keeps its colours when the grid loses the focus.
    QPalette p = palette();
    p.setColor(QPalette::Inactive, QPalette::Highlight, p.color(QPalette::Active, QPalette::Highlight));
    p.setColor(QPalette::Inactive, QPalette::HighlightedText, p.color(QPalette::Active, QPalette::HighlightedText));
    setPalette(p);
}

void ListGrid::setDataset(Dataset *dataset)
{
    if (Dataset *old = m_model->dataset())
        disconnect(old, nullptr, this, nullptr);
    m_model->setDataset(dataset);
    if (dataset) {
        // Connected after the model, so the model has its rows when the grid follows.
        connect(dataset, &Dataset::currentChanged, this, &ListGrid::followDataset);
        connect(dataset, &Dataset::opened, this, [this] {
            applyColumnSets();
            followDataset(m_model->dataset()->recNo());
        });
        followDataset(dataset->recNo());
    }
    applyColumnSets();
}

Dataset *ListGrid::dataset() const
{
    return m_model->dataset();
}

int ListGrid::addColumn(int columnSet, const QString &field, const QString &displayFormat, const QString &title,
                        int alignment, int width)
{
    DatasetModel::Column c;
    c.field = field;
    c.columnSet = columnSet;
    c.displayFormat = displayFormat;
    c.title = title;
    c.alignment = alignment;
    c.width = qMax(0, width);
    const int at = m_model->addColumn(c);
    applyColumnSets();
    return at;
}

void ListGrid::setCheckBoxColumn(const QString &field, const QVariant &checkedValue, const QVariant &uncheckedValue)
{
    const int col = m_model->columnOf(field);
    if (col < 0)
        return;
    m_model->setCheckBoxColumn(col, checkedValue, uncheckedValue);
    setItemDelegateForColumn(col, m_checkDelegate);
}

void ListGrid::clearColumns()
{
    for (int i = 0; i < m_model->columnCountTotal(); ++i)
        setItemDelegateForColumn(i, nullptr);
    m_model->clearColumns();
    m_columnSet = 1;
}

void ListGrid::setCurrentColumnSet(int columnSet)
{
    m_columnSet = columnSet;
    applyColumnSets();
}

int ListGrid::highestColumnSet() const
{
    int highest = 0;
    for (int i = 0; i < m_model->columnCountTotal(); ++i)
        highest = std::max(highest, m_model->column(i).columnSet);
    return highest;
}

bool ListGrid::prevColumnSet()
{
    for (int set = m_columnSet - 1; set >= 1; --set) {
        for (int i = 0; i < m_model->columnCountTotal(); ++i) {
            if (m_model->column(i).columnSet == set) {
                setCurrentColumnSet(set);
                return true;
            }
        }
    }
    return false;
}

bool ListGrid::nextColumnSet()
{
    const int highest = highestColumnSet();
    for (int set = m_columnSet + 1; set <= highest; ++set) {
        for (int i = 0; i < m_model->columnCountTotal(); ++i) {
            if (m_model->column(i).columnSet == set) {
                setCurrentColumnSet(set);
                return true;
            }
        }
    }
    return false;
}

void ListGrid::applyColumnSets()
{
    for (int i = 0; i < m_model->columnCountTotal(); ++i) {
        const int set = m_model->column(i).columnSet;
        setColumnHidden(i, !(set == 0 || set == m_columnSet));
    }
    // The current cell must stay in a visible column.
    const QModelIndex cur = currentIndex();
    if (cur.isValid() && isColumnHidden(cur.column())) {
        for (int i = 0; i < m_model->columnCountTotal(); ++i) {
            if (!isColumnHidden(i)) {
                moveCursorTo(cur.row(), i);
                break;
            }
        }
    }
    fitColumns();
}

void ListGrid::fitColumns()
{
    const int total = viewport()->width();
    int fixed = 0;
    QList<int> free;
    for (int i = 0; i < m_model->columnCountTotal(); ++i) {
        if (isColumnHidden(i))
            continue;
        const int declared = m_model->column(i).width;
        const int w = declared > 0 ? columnPixels(declared) : 0;
        if (w > 0) {
            setColumnWidth(i, w);
            fixed += w;
        } else {
            free << i;
        }
    }
    if (free.isEmpty())
        return;
    const int rest = std::max(int(free.size()) * 20, total - fixed);
    const int share = rest / int(free.size());
    for (int k = 0; k < free.size(); ++k)
        setColumnWidth(free[k], k + 1 == free.size() ? rest - share * (int(free.size()) - 1) : share);
}

int ListGrid::columnPixels(int declared) const
{
    // The characters the declared width was designed for, in the font in use.
    const int chars = int(declared / ProgramLook::DesignedCharWidth + 0.25);
    const int text = qCeil(chars * QFontMetricsF(font()).horizontalAdvance(QLatin1Char('0')));
    return qMax(declared, text) + cellTextPadding();
}

int ListGrid::cellTextPadding() const
{
    // As the item view draws a cell: the text stands the focus frame margin + 1 inside the cell
    // on either side, and the grid line takes the cell's last pixel.
    const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
    return 2 * margin + (showGrid() ? 1 : 0);
}

void ListGrid::setMultiSelect(bool on)
{
    setSelectionMode(on ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
}

bool ListGrid::multiSelect() const
{
    return selectionMode() == QAbstractItemView::ExtendedSelection;
}

QList<int> ListGrid::selectedRowNumbers() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    // Ranges, not indexes: "select all" over 100 000 rows is one range.
    for (const QItemSelectionRange &r : selectionModel()->selection()) {
        for (int row = r.top(); row <= r.bottom(); ++row)
            rows << row;
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void ListGrid::selectRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    selectionModel()->select(m_model->index(row, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
}

void ListGrid::moveCursorTo(int row, int column)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    if (column < 0 || column >= m_model->columnCountTotal() || isColumnHidden(column)) {
        column = 0;
        while (column < m_model->columnCountTotal() && isColumnHidden(column))
            ++column;
        if (column >= m_model->columnCountTotal())
            return;
    }
    const QModelIndex idx = m_model->index(row, column);
    selectionModel()->setCurrentIndex(idx, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(idx);
}

void ListGrid::followDataset(int row)
{
    if (m_following || row < 0 || row >= m_model->rowCount())
        return;
    // The row the grid moved its cursor to while a row was removed is current but not
    // selected: it is selected now, so that a row always stands out after a deletion.
    if (currentIndex().row() == row && selectionModel()->isRowSelected(row, QModelIndex()))
        return;
    m_following = true;
    moveCursorTo(row, currentIndex().column());
    m_following = false;
}

void ListGrid::currentChanged(const QModelIndex &current, const QModelIndex &previous)
{
    QTableView::currentChanged(current, previous);
    if (!m_searching && (current.row() != previous.row() || current.column() != previous.column()))
        m_search.clear();
    Dataset *ds = m_model->dataset();
    // While a row is removed the view moves its cursor by its own rule (to the row above); the
    // dataset chooses the row after the removed one, and the grid follows it afterwards.
    if (m_following || !ds || !current.isValid() || current.row() == ds->recNo() || m_model->removingRow())
        return;
    if (ds->state() == Dataset::State::Browse) {
        m_following = true;
        ds->moveTo(current.row());
        m_following = false;
    }
}

bool ListGrid::isSearchKey(const QKeyEvent *event)
{
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = event->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

void ListGrid::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange) {
        verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
        fitColumns();
    }
    QTableView::changeEvent(event);
}

bool ListGrid::event(QEvent *event)
{
    // Typed characters belong to the search, before any shortcut of the window sees them.
    if (event->type() == QEvent::ShortcutOverride && isSearchKey(static_cast<QKeyEvent *>(event))) {
        event->accept();
        return true;
    }
    return QTableView::event(event);
}

void ListGrid::keyPressEvent(QKeyEvent *event)
{
    if (isSearchKey(event)) {
        search(event->text());
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void ListGrid::search(const QString &typed)
{
    const QModelIndex cur = currentIndex();
    const int column = cur.isValid() ? cur.column() : 0;
    const QString wanted = m_search + typed;
    const int row = m_model->findPrefix(column, wanted);
    if (row < 0)
        return; // no row begins so: the character is not taken
    m_search = wanted;
    m_searching = true;
    moveCursorTo(row, column);
    m_searching = false;
}

void ListGrid::resizeEvent(QResizeEvent *event)
{
    QTableView::resizeEvent(event);
    fitColumns();
}
