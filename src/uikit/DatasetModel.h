#pragma once

// The table model of a list grid over one Dataset. Columns are chosen by field name; a cell is
// read from the dataset's column store only when the view asks for it, so a list of 100 000
// documents costs nothing per row here. The model follows the dataset's signals (open, close,
// rows inserted and removed, each announced before it happens as the views need it, a row
// re-read, the edit buffer of the current row).

#include <QAbstractTableModel>
#include <QColor>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QVector>

#include <functional>

class Dataset;

class DatasetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // Alignment codes of the list routines: 0 left, 1 centred, 2 right.
    enum Alignment { AlignLeft = 0, AlignCenter = 1, AlignRight = 2 };

    struct Column {
        QString field;         // upper case
        int columnSet = 0;     // 0: always shown; 1, 2, ...: pages of columns
        QString displayFormat; // "dd.mm.yy", "dd.mm.yyyy" for dates, "######0.00" for numbers
        QString title;
        int alignment = AlignLeft;
        int width = 0;         // 0: takes the remaining width
        bool checkBox = false; // drawn as a check box
        QVariant checkedValue; // the stored values of a check-box column
        QVariant uncheckedValue;
        int fieldIndex = -1; // resolved when the dataset opens
    };

    // Colours of one cell; invalid colours leave the view's own.
    struct CellStyle {
        QColor foreground;
        QColor background;
        bool bold = false;
    };
    // Hooks: the text of a cell (given the value as the column would show it) and its colours.
    using TextHook = std::function<QString(int row, int column, const QVariant &value, const QString &text)>;
    using StyleHook = std::function<void(int row, int column, CellStyle &style)>;

    explicit DatasetModel(QObject *parent = nullptr);

    void setDataset(Dataset *dataset);
    Dataset *dataset() const;

    // Adds a column bound to `field` and returns its index.
    int addColumn(const Column &column);
    void clearColumns();
    int columnCountTotal() const { return int(m_columns.size()); }
    const Column &column(int index) const { return m_columns[index]; }
    Column &column(int index) { return m_columns[index]; }
    // The first column bound to `field`, or -1.
    int columnOf(const QString &field) const;
    void setCheckBoxColumn(int column, const QVariant &checkedValue, const QVariant &uncheckedValue);

    void setTextHook(TextHook hook) { m_textHook = std::move(hook); }
    void setStyleHook(StyleHook hook) { m_styleHook = std::move(hook); }

    // The value and the text of a cell as the grid shows it.
    QVariant cellValue(int row, int column) const;
    QString cellText(int row, int column) const;
    bool isChecked(int row, int column) const;

    // The first row whose text in `column` begins with `prefix` (ignoring case), or -1.
    int findPrefix(int column, const QString &prefix) const;

    // True between a row's announced removal and its end: the dataset's cursor is not to be
    // moved by what the views do meanwhile.
    bool removingRow() const { return m_pending == Pending::Remove; }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    void resolveFields();
    void beginReset();
    void reset();
    void onRowAboutToBeInserted(int row);
    void onRowsInserted(int row);
    void onRowAboutToBeRemoved(int row);
    void onRowRemoved(int row);
    void onRowChanged(int row);
    void onStateChanged();
    QString formatValue(const Column &column, const QVariant &value) const;

    QPointer<Dataset> m_dataset;
    QVector<Column> m_columns;
    int m_rows = 0; // the rows the views know of, kept in step with the dataset's signals
    // A change the dataset announced and has not reported done yet.
    enum class Pending { None, Insert, Remove };
    Pending m_pending = Pending::None;
    bool m_resetting = false;
    TextHook m_textHook;
    StyleHook m_styleHook;
};
