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

    g = new ListGrid(this);
    SetMainGrid(g);
    AddGridColumn(g, 1, col::ListCode, QString(), QString(), 1, 20);
    AddGridColumn(g, 1, col::CodeName, QString(), QString(), 0, 0);
    g->horizontalHeader()->hide();
    // The names of the codes are what the user chooses by: each is shown whole, over as many
    // lines as it needs, instead of cut with an ellipsis.
    g->setWordWrap(true);
    g->setTextElideMode(Qt::ElideNone);
    g->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    layout->addWidget(g);

    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(g, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmGrid->popup(g->viewport()->mapToGlobal(pos)); });

    aEsc = new QAction(this);
    aEsc->setObjectName(QStringLiteral("aEsc"));
    SetupAction(
        nullptr, QKeySequence(Qt::Key_Escape), aEsc, QString(), nullptr, [this] { done(mrCancel); }, this);
    aEnt = new QAction(this);
    aEnt->setObjectName(QStringLiteral("aEnt"));
    SetupAction(
        pmGrid, QKeySequence(Qt::Key_Return), aEnt, QStringLiteral("Выбрать"), nullptr, [this] { Choose(); }, this);
    aEnt->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    connect(g, &QAbstractItemView::doubleClicked, this, [this] { aEnt->trigger(); });

    // Wide enough for most names on one line, never wider than the screen.
    const QRect screen = this->screen() ? this->screen()->availableGeometry() : QRect(0, 0, 1024, 768);
    RefBookList::PlaceListWindow(this, qMin(Width, screen.width() - 40));

    Dataset &ds = dm.qS_STT;
    ds.close();
    ds.setParam(QStringLiteral("T_"), kind);
    ds.open();
    if (!current.isNull() && current.isValid())
        ds.locate(col::ListCode, current);
    SetReturnFields({col::ListCode});
    SetDataSet(&ds);
}

CodeListWindow::~CodeListWindow()
{
    if (DataSet) {
        Dataset *ds = DataSet;
        guarded([ds] { ds->close(); });
    }
}

void CodeListWindow::showEvent(QShowEvent *event)
{
    ListWindowBase::showEvent(event);
    g->setFocus();
}
