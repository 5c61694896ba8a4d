/*
 * Presents a dataset's rows to Qt views as a read-only table without storing cell values. Row
 * changes arrive as pairs of signals: the announcement opens a begin...Rows bracket and the report
 * closes it, with m_pending telling which one is open; m_resetting does the same for resets.
 * m_rows changes only inside a bracket, so the views are told of each new count. Text flows from
 * cellValue through formatValue and the text hook to data, while colours come from the style hook.
 */
#include "uikit/DatasetModel.h"

#include "common/NumberText.h"
#include "data/Dataset.h"
#include "common/DisplayFormat.h"
#include "ground/Value.h"

#include <QDateTime>
#include <QFont>

DatasetModel::DatasetModel(QObject *parent) : QAbstractTableModel(parent) {}

void DatasetModel::setDataset(Dataset *dataset)
{
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    if (dataset) {
        connect(dataset, &Dataset::aboutToReset, this, &DatasetModel::beginReset);
        connect(dataset, &Dataset::opened, this, &DatasetModel::reset);
        connect(dataset, &Dataset::closed, this, &DatasetModel::reset);
        connect(dataset, &Dataset::rowAboutToBeInserted, this, &DatasetModel::onRowAboutToBeInserted);
        connect(dataset, &Dataset::rowsInserted, this, &DatasetModel::onRowsInserted);
        connect(dataset, &Dataset::rowAboutToBeRemoved, this, &DatasetModel::onRowAboutToBeRemoved);
        connect(dataset, &Dataset::rowRemoved, this, &DatasetModel::onRowRemoved);
        connect(dataset, &Dataset::rowChanged, this, &DatasetModel::onRowChanged);
        connect(dataset, &Dataset::stateChanged, this, &DatasetModel::onStateChanged);
        // The dying dataset can no longer be asked, so the count is zeroed here. beginReset does
        // nothing if aboutToReset already opened the bracket, so the single endResetModel matches
        // either way.
        connect(dataset, &QObject::destroyed, this, [this] {
            beginReset();
            m_rows = 0;
            m_pending = Pending::None;
            m_resetting = false;
            endResetModel();
        });
    }
    reset();
}

int DatasetModel::addColumn(const Column &column)
{
    // The new column goes last: with 3 columns `at` is 3, and both bounds of the insertion are 3.
    const int at = int(m_columns.size());
    beginInsertColumns(QModelIndex(), at, at);
    Column c = column;
    c.field = c.field.toUpper();
    // Without a dataset the position stays -1, and the cells are empty until reset resolves it.
    c.fieldIndex = m_dataset ? m_dataset->fieldIndex(c.field) : -1;
    m_columns.push_back(c);
    endInsertColumns();
    return at;
}

void DatasetModel::clearColumns()
{
    beginResetModel();
    m_columns.clear();
    endResetModel();
}

int DatasetModel::columnOf(const QString &field) const
{
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns[i].field.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

void DatasetModel::setCheckBoxColumn(int column, const QVariant &checkedValue, const QVariant &uncheckedValue)
{
    if (column < 0 || column >= m_columns.size())
        return;
    Column &c = m_columns[column];
    c.checkBox = true;
    c.checkedValue = checkedValue;
    c.uncheckedValue = uncheckedValue;
    // With no rows the lower corner would be an invalid index, so nothing is announced.
    if (m_rows > 0)
        emit dataChanged(index(0, column), index(m_rows - 1, column));
}

void DatasetModel::resolveFields()
{
    for (Column &c : m_columns)
        c.fieldIndex = m_dataset ? m_dataset->fieldIndex(c.field) : -1;
}

void DatasetModel::beginReset()
{
    // reset calls this again after aboutToReset did; a second beginResetModel would have no end to
    // match it.
    if (m_resetting)
        return;
    m_resetting = true;
    beginResetModel();
}

void DatasetModel::reset()
{
    beginReset();
    // Field positions change with each open (the select decides them).
    resolveFields();
    m_rows = m_dataset && m_dataset->isOpen() ? m_dataset->recordCount() : 0;
    m_pending = Pending::None;
    m_resetting = false;
    endResetModel();
}

void DatasetModel::onRowAboutToBeInserted(int row)
{
    // Equal to m_rows is allowed and means appending. With 5 rows, 9 becomes 5 and -1 becomes 0.
    const int at = qBound(0, row, m_rows);
    beginInsertRows(QModelIndex(), at, at);
    m_pending = Pending::Insert;
}

void DatasetModel::onRowsInserted(int)
{
    // No insertion was announced, so there is no bracket to close, and the whole model is read
    // anew.
    if (m_pending != Pending::Insert) {
        reset();
        return;
    }
    // Counted before endInsertRows, because the views ask for rowCount while they handle it.
    ++m_rows;
    m_pending = Pending::None;
    endInsertRows();
}

void DatasetModel::onRowAboutToBeRemoved(int row)
{
    // A row the views do not know cannot be removed from them. A reset is opened instead, and
    // since m_pending is not Remove, onRowRemoved finishes it through reset.
    if (row < 0 || row >= m_rows) {
        beginReset();
        return;
    }
    // Set first: the views learn of the removal inside beginRemoveRows and may ask.
    m_pending = Pending::Remove;
    beginRemoveRows(QModelIndex(), row, row);
}

void DatasetModel::onRowRemoved(int)
{
    if (m_pending != Pending::Remove) {
        reset();
        return;
    }
    --m_rows;
    m_pending = Pending::None;
    endRemoveRows();
}

void DatasetModel::onRowChanged(int row)
{
    if (row >= 0 && row < m_rows && !m_columns.isEmpty())
        emit dataChanged(index(row, 0), index(row, int(m_columns.size()) - 1));
}

void DatasetModel::onStateChanged()
{
    // The current row shows the edit buffer while it is being edited, the stored row after.
    if (m_dataset)
        onRowChanged(m_dataset->recNo());
}

QVariant DatasetModel::cellValue(int row, int column) const
{
    // Both counts are checked because m_rows follows the dataset only when a change is reported,
    // and in between the dataset may already be shorter.
    if (!m_dataset || row < 0 || row >= m_rows || row >= m_dataset->recordCount() || column < 0 ||
        column >= m_columns.size())
        return QVariant();
    const int field = m_columns[column].fieldIndex;
    if (field < 0)
        return QVariant();
    const Dataset::State state = m_dataset->state();
    // value() reads the edit buffer, so input not yet posted shows in the grid; valueAt() reads
    // the stored row.
    if (row == m_dataset->recNo() && (state == Dataset::State::Edit || state == Dataset::State::Insert))
        return m_dataset->value(field);
    return m_dataset->valueAt(row, field);
}

QString DatasetModel::formatValue(const Column &column, const QVariant &value) const
{
    if (value::isNull(value))
        return QString();
    const QString &format = column.displayFormat;
    if (format.isEmpty())
        return value::toText(value);
    const int type = value.typeId();
    // A date with time is cut to its date before formatting.
    if (type == QMetaType::QDate || type == QMetaType::QDateTime)
        return FmtDate(type == QMetaType::QDateTime ? QVariant(value.toDateTime().date()) : value, format, false);
    // Text is shown as stored, even when the column has a format.
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    NumberRules rules;
    const int point = format.indexOf(QLatin1Char('.'));
    // Decimals are the characters after the point: "######0.00" has 10 characters with the point
    // at 7, so 10 - 7 - 1 = 2. A format without a point gives 0.
    rules.decimals = point < 0 ? 0 : int(format.size()) - point - 1;
    return NumberText::format(value, format, rules);
}

QString DatasetModel::cellText(int row, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return QString();
    const Column &c = m_columns[column];
    // Leaves before the text hook, so check-box cells have no text and findPrefix finds nothing in
    // them.
    if (c.checkBox)
        return QString();
    const QVariant v = cellValue(row, column);
    QString text = formatValue(c, v);
    // The hook is also called for null values, with an empty text, and its result replaces the
    // text.
    if (m_textHook)
        text = m_textHook(row, column, v, text);
    return text;
}

bool DatasetModel::isChecked(int row, int column) const
{
    if (column < 0 || column >= m_columns.size())
        return false;
    const QVariant v = cellValue(row, column);
    // Compared as text, so values of different types match when their texts do. Null is unchecked,
    // and so is a value equal to neither stored one, since uncheckedValue is not consulted.
    return !value::isNull(v) && value::toText(v) == value::toText(m_columns[column].checkedValue);
}

int DatasetModel::findPrefix(int column, const QString &prefix) const
{
    if (column < 0 || column >= m_columns.size() || prefix.isEmpty())
        return -1;
    // Searches the shown text, hook included, and formats one cell per row until it finds a match.
    for (int row = 0; row < m_rows; ++row) {
        if (cellText(row, column).startsWith(prefix, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

int DatasetModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int DatasetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DatasetModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows || index.column() >= m_columns.size())
        return QVariant();
    const Column &c = m_columns[index.column()];
    switch (role) {
    case Qt::DisplayRole:
        return cellText(index.row(), index.column());
    case Qt::CheckStateRole:
        // An invalid value, unlike Unchecked, tells the view that the cell has no check box.
        if (!c.checkBox)
            return QVariant();
        return isChecked(index.row(), index.column()) ? Qt::Checked : Qt::Unchecked;
    case Qt::TextAlignmentRole:
        switch (c.alignment) {
        case AlignCenter:
            return int(Qt::AlignHCenter | Qt::AlignVCenter);
        case AlignRight:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    case Qt::ForegroundRole:
    case Qt::BackgroundRole:
    case Qt::FontRole: {
        if (!m_styleHook)
            return QVariant();
        CellStyle style;
        // Called separately for each of the three roles, so the hook should be cheap and give the
        // same answer each time.
        m_styleHook(index.row(), index.column(), style);
        if (role == Qt::ForegroundRole)
            return style.foreground.isValid() ? QVariant(style.foreground) : QVariant();
        if (role == Qt::BackgroundRole)
            return style.background.isValid() ? QVariant(style.background) : QVariant();
        if (!style.bold)
            return QVariant();
        // Only the weight is set, so QStyledItemDelegate takes the family and size from the view's
        // font.
        QFont bold;
        bold.setBold(true);
        return bold;
    }
    default:
        return QVariant();
    }
}

QVariant DatasetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= m_columns.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_columns[section].title;
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}

Qt::ItemFlags DatasetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    // Read-only rows: nothing is edited in the grid, not even the check boxes.
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

Dataset *DatasetModel::dataset() const
{
    return m_dataset.data();
}
