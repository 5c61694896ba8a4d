/*
 * Binds a list window to one dataset and acts on its rows: choosing one, deleting, and refreshing
 * after a card. Until SetDataSet has supplied a dataset, Choose and DeleteSelected report that
 * nothing was done. The row methods work at the dataset's cursor, which is also the grid's current
 * row; the grid itself is asked only for the selection. The placement and widget helpers need no
 * dataset.
 */
#include "uikit/ListWindowBase.h"

#include "data/Dataset.h"
#include "uikit/CancelDialog.h"
#include "uikit/CardBase.h"
#include "uikit/DatasetBinder.h"
#include "uikit/YesNoDialog.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenu>
#include <QScreen>
#include <QToolBar>
#include <QToolButton>

ListWindowBase::ListWindowBase(QWidget *owner, ListGrid *mainGrid) : WindowBase(owner, mainGrid) {}

void ListWindowBase::SetDataSet(Dataset *dataset)
{
    DataSet = dataset;
    Source->setDataset(dataset);
    if (mainGrid())
        mainGrid()->setDataset(dataset);
}

bool ListWindowBase::Choose()
{
    if (!DataSet || !ReturnRow(*DataSet))
        return false;
    done(mrOk);
    return true;
}

int ListWindowBase::DeleteSelected(int position)
{
    if (!DataSet || !DataSet->isOpen() || DataSet->isEmpty())
        return 0;
    QWidget *anchor = mainGrid() ? static_cast<QWidget *>(mainGrid()) : this;
    // Taken before anything is removed, since each deletion moves the current row and the
    // selection with it.
    const QList<int> rows = mainGrid() ? mainGrid()->selectedRowNumbers() : QList<int>();
    // A single selected row is left to the path below, which removes the row under the cursor.
    if (rows.size() > 1) {
        if (!ShowYesNo(position, anchor, QString(), QStringLiteral("Удалить \"выделенные\""), QString(), 1))
            return 0;
        int deleted = 0;
        // From the last row up, so that each deletion leaves the rows still to come in place.
        for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
            const int row = *it;
            if (row >= DataSet->recordCount())
                continue;
            DataSet->moveTo(row);
            // remove() acts on the cursor, so a row the dataset did not move to is skipped;
            // otherwise a different row would be deleted.
            if (DataSet->recNo() != row)
                continue;
            // value() gives an empty text for an absent line, so a question may have fewer than
            // three lines.
            if (const QStringList q = DeleteRowQuestion(row);
                !q.isEmpty() && !ShowYesNo(position, anchor, q.value(0), q.value(1), q.value(2), 1))
                continue;
            try {
                DataSet->remove();
                ++deleted;
            } catch (const std::exception &) {
                // Refused (still used elsewhere): skipped without a message.
            }
        }
        if (mainGrid()) {
            // Leaves only the row where the cursor ended up selected, so that the next deletion
            // does not take in rows kept this time.
            mainGrid()->clearSelection();
            mainGrid()->selectRow(DataSet->recNo());
        }
        return deleted;
    }
    const QStringList own = DeleteRowQuestion(DataSet->recNo());
    const bool yes = own.isEmpty() ? ShowYesNo(position, anchor, QString(), QStringLiteral("Удалить"), QString(), 1)
                                   : ShowYesNo(position, anchor, own.value(0), own.value(1), own.value(2), 1);
    if (!yes)
        return 0;
    try {
        DataSet->remove();
        return 1;
    } catch (const std::exception &) {
        ShowCancel(anchor, QStringLiteral("Запрет"));
        return 0;
    }
}

int ListWindowBase::ExecRowCard(CardBase *card, int position, quint8 mode, QWidget *anchor)
{
    const int result = ExecCard(card, position, mode, anchor);
    // Only a dataset in Browse state with a current row is refreshed; the card's result is
    // returned either way.
    if (result == mrOk && DataSet && DataSet->state() == Dataset::State::Browse && DataSet->recNo() >= 0)
        DataSet->refresh();
    return result;
}

QMainWindow *ListWindowBase::FindMainWindow(QWidget *from)
{
    // A null `from` skips this walk and goes straight to the visible top-level windows.
    for (QWidget *w = from; w; w = w->parentWidget()) {
        if (auto *mw = qobject_cast<QMainWindow *>(w))
            return mw;
    }
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *mw = qobject_cast<QMainWindow *>(w); mw && mw->isVisible())
            return mw;
    }
    return nullptr;
}

QRect ListWindowBase::PlacementArea(QWidget *window, bool &overMain)
{
    QMainWindow *mw = FindMainWindow(window->parentWidget());
    overMain = mw != nullptr;
    if (!mw)
        return window->screen() ? window->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    QRect area = mw->geometry();
    // setTop keeps the bottom edge, so the area shrinks: top 100 and height 600 with a menu of 25
    // give top 125 and height 575.
    if (QWidget *menu = mw->menuWidget())
        area.setTop(area.top() + menu->height());
    return area;
}

QLabel *ListWindowBase::AddHint(QWidget *panel, const QString &name, const QString &text)
{
    auto *l = new QLabel(text, panel);
    l->setObjectName(name);
    // The panel must already have its layout when this is called.
    panel->layout()->addWidget(l);
    return l;
}

QToolButton *ListWindowBase::AddToolButton(QToolBar *bar, const QString &name)
{
    auto *b = new QToolButton(bar);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    bar->addWidget(b);
    return b;
}

QMenu *ListWindowBase::AddGridMenu(QAbstractItemView *grid)
{
    auto *menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("pmGrid"));
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // A scroll area reports the position in its viewport's coordinates, so the viewport does the
    // mapping.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [menu, grid](const QPoint &pos) { menu->popup(grid->viewport()->mapToGlobal(pos)); });
    return menu;
}
