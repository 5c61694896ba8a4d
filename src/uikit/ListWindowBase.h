#pragma once

// The list window: a WindowBase bound to one dataset of ProgramDatasets, with the choosing of a
// row, the deletion of the selected rows and the card of the current row.

#include "uikit/WindowBase.h"

#include <QRect>

class CardBase;
class QToolBar;
class QToolButton;
class Dataset;
class QAbstractItemView;
class QLabel;
class QMainWindow;
class QMenu;

class ListWindowBase : public WindowBase
{
    Q_OBJECT
public:
    explicit ListWindowBase(QWidget *owner = nullptr, ListGrid *mainGrid = nullptr);

    // The dataset the list shows; also the Source's and the main grid's dataset.
    Dataset *DataSet = nullptr;
    void SetDataSet(Dataset *dataset);

    // Choosing: the current row's returned columns go into Prms and the list closes with OK.
    // Nothing happens on an empty list.
    bool Choose();

    // Deletes after asking, the question placed over the grid by `position` (PlaceDialog).
    // Several selected rows: "Удалить \"выделенные\"", then each is deleted in turn and a row
    // the database refuses is skipped silently. Otherwise the current row after "Удалить"; a
    // refusal shows "Запрет". A row with a question of its own (DeleteRowQuestion) is deleted
    // only after it was answered "Да": alone, the question replaces "Удалить"; among selected
    // rows, it follows "Удалить \"выделенные\"" and "Нет" keeps that row. Returns the number of
    // rows deleted.
    int DeleteSelected(int position);
    // The lines of a question that row `row` needs before it is deleted; empty for none.
    virtual QStringList DeleteRowQuestion(int row) const
    {
        Q_UNUSED(row);
        return {};
    }

    // Shows `card` on the list's current row (as ExecCard does, taking it over) and brings the
    // list up to date by that one row: after the card saved (OK) the row is read again by its key
    // (and leaves the list when it no longer exists); after Esc nothing is read, the card has
    // already dropped what it did not save. The other rows are never reloaded, however many the
    // list holds. Returns the card's modal result.
    int ExecRowCard(CardBase *card, int position, quint8 mode, QWidget *anchor);

    // The main window a list is placed over: the first QMainWindow among `from` and its parents,
    // otherwise the visible one; null when there is none.
    static QMainWindow *FindMainWindow(QWidget *from);
    // Where a list window opened over the main window goes: that window's frame below its menu
    // bar (overMain true), or without one the available area of the window's screen (1024 x 768
    // without a screen).
    static QRect PlacementArea(QWidget *window, bool &overMain);
    // A key hint of the legend under a list: the label `text` named `name`, added at the end of
    // the layout of `panel`.
    static QLabel *AddHint(QWidget *panel, const QString &name, const QString &text);
    // A button of the tool bar over a list, named `name`: text only, never taking the focus (the
    // keyboard stays in the grid).
    static QToolButton *AddToolButton(QToolBar *bar, const QString &name);

protected:
    // The grid's pop-up menu "pmGrid" (the actions add themselves to it), opened where the grid
    // asks for its context menu.
    QMenu *AddGridMenu(QAbstractItemView *grid);
};
