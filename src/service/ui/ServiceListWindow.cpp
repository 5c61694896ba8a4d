#include "service/ui/ServiceListWindow.h"

#include "uikit/ProgramLook.h"

#include "uikit/AppShell.h"
#include "uikit/ListActions.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QTableWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

constexpr int kRowHeight = 18;

} // namespace

ServiceListWindow::ServiceListWindow(AppContext &app, AppShell &shell, const QString &title, int listWidth,
                                     int listRows)
    : WindowBase(shell.ShellWidget()), m_app(app), m_shell(shell), m_listRows(listRows)
{
    setWindowTitle(title);
    setFont(ProgramLook::uiFont());

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    tb1 = new QToolBar(this);
    tb1->setObjectName(QStringLiteral("tb1"));
    tb1->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(tb1);

    g = new QTableWidget(this);
    g->setObjectName(QStringLiteral("g"));
    g->setColumnCount(1);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    g->verticalHeader()->setDefaultSectionSize(kRowHeight);
    g->setColumnWidth(0, listWidth);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setShowGrid(false);
    g->setTabKeyNavigation(false);
    g->setFixedSize(listWidth + 2 * g->frameWidth(), listRows * kRowHeight + 2 * g->frameWidth());
    g->setContextMenuPolicy(Qt::CustomContextMenu);
    g->installEventFilter(this);
    layout->addWidget(g);

    p2 = new QWidget(this);
    p2->setObjectName(QStringLiteral("p2"));
    auto *legend = new QHBoxLayout(p2);
    legend->setContentsMargins(4, 2, 4, 2);
    legend->setSpacing(8);
    legend->addStretch(1);
    layout->addWidget(p2);

    pmGrid = new QMenu(this);
    pmGrid->setObjectName(QStringLiteral("pmGrid"));
    connect(g, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { pmGrid->popup(g->viewport()->mapToGlobal(pos)); });

    aEsc = new QAction(this);
    aEsc->setObjectName(QStringLiteral("aEsc"));
    SetupAction(
        nullptr, QKeySequence(Qt::Key_Escape), aEsc, QString(), nullptr, [this] { reject(); }, this);
}

QToolButton *ServiceListWindow::AddToolButton(const QString &name)
{
    auto *b = new QToolButton(tb1);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    tb1->addWidget(b);
    return b;
}

QLabel *ServiceListWindow::AddLegend(const QString &name, const QString &text)
{
    auto *l = new QLabel(text, p2);
    l->setObjectName(name);
    auto *legend = static_cast<QHBoxLayout *>(p2->layout());
    legend->insertWidget(legend->count() - 1, l);
    return l;
}

QAction *ServiceListWindow::AddAction(const QString &name, const QKeySequence &key, const QString &caption,
                                      QToolButton *button, std::function<void()> work)
{
    const auto reactivate = [this] {
        // A card that showed a message before it closed can leave the window system's focus
        // on neither of them; the keyboard belongs to this window again.
        if (isVisible() && !isActiveWindow())
            activateWindow();
    };
    return AddListAction(this, alForm, pmGrid, name, key, caption, button,
                         [this, work, reactivate] { RunWithActionsDisabled(alForm, p2, work, reactivate); });
}

void ServiceListWindow::FixSize()
{
    adjustSize();
    setFixedSize(sizeHint());
}

void ServiceListWindow::FillList(const QStringList &names, int select)
{
    g->clearContents();
    g->setRowCount(qMax<qsizetype>(1, names.size()));
    for (int row = 0; row < names.size(); ++row) {
        auto *item = new QTableWidgetItem(names[row]);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        g->setItem(row, 0, item);
    }
    const int row = select < 0 || select >= g->rowCount() ? g->rowCount() - 1 : select;
    g->setCurrentCell(row, 0);
    g->selectRow(row);
}

void ServiceListWindow::RefillList(const QStringList &names, const QString &standOn)
{
    const QString current = SelectedName();
    const int currentRow = SelectedRow();
    int row = standOn.isEmpty() ? -1 : int(names.indexOf(standOn));
    if (row < 0 && !current.isEmpty())
        row = int(names.indexOf(current));
    if (row < 0 && currentRow >= 0)
        row = qMin(currentRow, int(names.size()) - 1);
    FillList(names, row);
}

bool ServiceListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The list has one column: the table's own Home and End move within the row and so did
    // nothing; here they go to the first and the last row, and the page keys by the rows shown.
    if (watched == g && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int last = g->rowCount() - 1;
        const int row = qMax(0, g->currentRow());
        const int page = qMax(1, m_listRows - 1);
        int target = -1;
        switch (key->key()) {
        case Qt::Key_Home:
            target = 0;
            break;
        case Qt::Key_End:
            target = last;
            break;
        case Qt::Key_PageUp:
            target = qMax(0, row - page);
            break;
        case Qt::Key_PageDown:
            target = qMin(last, row + page);
            break;
        default:
            break;
        }
        if (target >= 0 && (key->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier)) == 0) {
            g->setCurrentCell(target, 0);
            g->selectRow(target);
            return true;
        }
    }
    return WindowBase::eventFilter(watched, event);
}

int ServiceListWindow::SelectedRow() const
{
    return g->currentRow();
}

QString ServiceListWindow::SelectedName() const
{
    const QTableWidgetItem *item = g->item(g->currentRow(), 0);
    return item ? item->text() : QString();
}
