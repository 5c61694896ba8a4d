#pragma once

// The grid of every list window: a read-only QTableView over a DatasetModel with the list
// conventions of the program. Whole rows are selected (several when multi-select is on, never a
// rectangle of cells), the selection stays visible without the focus, Tab leaves the grid, the
// vertical scroll bar is always shown, fixed columns keep their width (grown by what the style
// draws around a cell's text, and where the font in use is wider than the one they were laid out
// for) and the free ones share the rest. Typing searches the current column for a row whose text
// begins with what was typed so far; the search text has no time-out and starts again when the user moves the cursor.
// Columns belong to column sets: set 0 is always shown, of the sets 1, 2, ... only the current.
// The grid's current row is the dataset's cursor and the other way round; after a row is
// deleted the row the dataset moves to (the next one, the one above at the end) is current and
// selected.

#include "uikit/DatasetModel.h"

#include <QList>
#include <QPointer>
#include <QTableView>

class CheckBoxDelegate;
class Dataset;

class ListGrid : public QTableView
{
    Q_OBJECT
public:
    explicit ListGrid(QWidget *parent = nullptr);

    DatasetModel *datasetModel() const { return m_model; }
    void setDataset(Dataset *dataset);
    Dataset *dataset() const;

    // A column bound to `field` (alignment codes of DatasetModel; width 0 = the rest); shown
    // only when its set is 0 or the current one. Returns the column's index.
    int addColumn(int columnSet, const QString &field, const QString &displayFormat, const QString &title,
                  int alignment, int width);
    // Draws the column of `field` as a check box: checked when the value is `checkedValue`.
    void setCheckBoxColumn(const QString &field, const QVariant &checkedValue, const QVariant &uncheckedValue);
    void clearColumns();

    int currentColumnSet() const { return m_columnSet; }
    void setCurrentColumnSet(int columnSet);
    // The highest set used by any column (0 when there are none).
    int highestColumnSet() const;
    // Pages to the nearest lower (higher) set used by a column; false when there is none.
    bool prevColumnSet();
    bool nextColumnSet();

    void setMultiSelect(bool on);
    bool multiSelect() const;
    // The rows selected, ascending.
    QList<int> selectedRowNumbers() const;
    void selectRow(int row);

    // The text typed so far by the incremental search.
    QString searchText() const { return m_search; }
    void clearSearch() { m_search.clear(); }

    // Shares the width among the visible free columns.
    void fitColumns();
    // The width a fixed column gets for its declared width: declared widths are in the pixels of
    // the data font the layout was designed with (ProgramLook::DesignedCharWidth a character);
    // the column holds as many characters of the font in use, with the margins of a cell.
    int columnPixels(int declared) const;
    // What a cell takes beside its text: the margins on either side and the grid line.
    int cellTextPadding() const;

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override;

private:
    static bool isSearchKey(const QKeyEvent *event);
    void search(const QString &typed);
    void applyColumnSets();
    void followDataset(int row);
    void moveCursorTo(int row, int column);

    DatasetModel *m_model;
    CheckBoxDelegate *m_checkDelegate;
    int m_columnSet = 1;
    QString m_search;
    bool m_searching = false;
    bool m_following = false;
};
