/*
 * Lets the user pick one code from the entries of one kind. The constructor builds the grid and
 * the actions, then opens the data module's dataset qS_STT for the kind, moves to the caller's
 * current code and attaches the dataset to the grid. Enter or a double click chooses the row and
 * returns its code; Esc cancels. The dataset is borrowed, so the destructor closes it but does not
 * delete it.
 */
#include "refbooks/ui/CodeListWindow.h"

#include "data/Columns.h"
#include "data/Dataset.h"
#include "data/ProgramDatasets.h"
#include "refbooks/ui/RefBookList.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QScreen>
#include <QVBoxLayout>

CodeListWindow::CodeListWindow(QWidget *owner, ProgramDatasets &dm, const QVariant &current, const QString &kind)
    : ListWindowBase(owner)
{
    setObjectName(QStringLiteral("TS_STT_fm"));
    setWindowTitle(QStringLiteral(" "));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_grid = new ListGrid(this);
    SetMainGrid(m_grid);
    AddGridColumn(m_grid, 1, col::ListCode, QString(), QString(), 1, 20);
    AddGridColumn(m_grid, 1, col::CodeName, QString(), QString(), 0, 0);
    m_grid->horizontalHeader()->hide();
    // The names of the codes are what the user chooses by: each is shown whole, over as many
    // lines as it needs, instead of cut with an ellipsis.
    m_grid->setWordWrap(true);
    m_grid->setTextElideMode(Qt::ElideNone);
    // Row heights follow the wrapped text; with fixed heights the lines after the first would be
    // cut off.
    m_grid->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(m_grid);

    m_pmGrid = new QMenu(this);
    m_pmGrid->setObjectName(QStringLiteral("pmGrid"));
    m_grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_pmGrid->popup(m_grid->viewport()->mapToGlobal(pos)); });

    m_aEsc = new QAction(this);
    m_aEsc->setObjectName(QStringLiteral("aEsc"));
    // Esc gets no menu, so the context menu offers only the choice.
    SetupAction(
        nullptr, QKeySequence(Qt::Key_Escape), m_aEsc, QString(), nullptr, [this] { done(mrCancel); }, this);
    m_aEnt = new QAction(this);
    m_aEnt->setObjectName(QStringLiteral("aEnt"));
    SetupAction(
        m_pmGrid, QKeySequence(Qt::Key_Return), m_aEnt, QStringLiteral("Выбрать"), nullptr, [this] { Choose(); }, this);
    // Qt treats the main Return key and the keypad Enter as different keys, so both are listed;
    // the call replaces the single shortcut set above.
    m_aEnt->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    // Goes through the action, so a double click does nothing while the action is disabled.
    connect(m_grid, &QAbstractItemView::doubleClicked, this, [this] { m_aEnt->trigger(); });

    // Wide enough for most names on one line, never wider than the screen.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    RefBookList::PlaceListWindow(this, qMin(Width, screen.width() - 40));

    Dataset &ds = dm.qS_STT;
    // The dataset may still be open from an earlier use; it is closed first so that the new T_
    // takes effect when it opens.
    ds.close();
    ds.setParam(QStringLiteral("T_"), kind);
    ds.open();
    // A NULL or invalid value means the caller has no code yet, and no row is searched for.
    if (!current.isNull() && current.isValid())
        ds.locate(col::ListCode, current);
    SetReturnFields({col::ListCode});
    SetDataSet(&ds);
}

CodeListWindow::~CodeListWindow()
{
    if (DataSet) {
        Dataset *ds = DataSet;
        // Guarded, since an exception must not leave a destructor.
        guarded([ds] { ds->close(); });
    }
}

void CodeListWindow::showEvent(QShowEvent *event)
{
    ListWindowBase::showEvent(event);
    m_grid->setFocus();
}
