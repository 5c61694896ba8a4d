/*
 * Builds the frame of a small list window and handles its selection and keys. Derived windows add
 * buttons, legend labels and actions, call FixSize once these exist, and fill the list. Actions
 * made by AddAction share m_alForm, which is handed to RunWithActionsDisabled at each run. The
 * selection is the table's current row, and RefillList reads it before FillList rebuilds the rows,
 * so that the user's place can be found again.
 */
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

// Used for the row size and for the list's height alike, so that the requested number of rows fits
// exactly.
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

    m_tb1 = new QToolBar(this);
    m_tb1->setObjectName(QStringLiteral("tb1"));
    m_tb1->setFocusPolicy(Qt::NoFocus);
    layout->addWidget(m_tb1);

    m_g = new QTableWidget(this);
    m_g->setObjectName(QStringLiteral("g"));
    m_g->setColumnCount(1);
    m_g->horizontalHeader()->hide();
    m_g->verticalHeader()->hide();
    m_g->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_g->verticalHeader()->setDefaultSectionSize(kRowHeight);
    m_g->setColumnWidth(0, listWidth);
    m_g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_g->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_g->setSelectionMode(QAbstractItemView::SingleSelection);
    m_g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_g->setShowGrid(false);
    m_g->setTabKeyNavigation(false);
    // With both scroll bars off, the size is the rows plus the frame on both sides: 12 rows give
    // 12 * 18 = 216 pixels of height plus twice the frame width.
    m_g->setFixedSize(listWidth + 2 * m_g->frameWidth(), listRows * kRowHeight + 2 * m_g->frameWidth());
    m_g->setContextMenuPolicy(Qt::CustomContextMenu);
    // The filter sees key presses before the table does, which lets eventFilter replace the
    // table's own navigation.
    m_g->installEventFilter(this);
    layout->addWidget(m_g);

    m_p2 = new QWidget(this);
    m_p2->setObjectName(QStringLiteral("p2"));
    auto *legend = new QHBoxLayout(m_p2);
    legend->setContentsMargins(4, 2, 4, 2);
    legend->setSpacing(8);
    legend->addStretch(1);
    layout->addWidget(m_p2);

    m_pmGrid = new QMenu(this);
    m_pmGrid->setObjectName(QStringLiteral("pmGrid"));
    connect(m_g, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { m_pmGrid->popup(m_g->viewport()->mapToGlobal(pos)); });

    m_aEsc = new QAction(this);
    m_aEsc->setObjectName(QStringLiteral("aEsc"));
    // Set up apart from AddAction, so Esc is not handed to m_alForm.
    SetupAction(
        nullptr, QKeySequence(Qt::Key_Escape), m_aEsc, QString(), nullptr, [this] { reject(); }, this);
}

QToolButton *ServiceListWindow::AddToolButton(const QString &name)
{
    auto *b = new QToolButton(m_tb1);
    b->setObjectName(name);
    b->setFocusPolicy(Qt::NoFocus);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    m_tb1->addWidget(b);
    return b;
}

QLabel *ServiceListWindow::AddLegend(const QString &name, const QString &text)
{
    auto *l = new QLabel(text, m_p2);
    l->setObjectName(name);
    auto *legend = static_cast<QHBoxLayout *>(m_p2->layout());
    // The constructor's stretch stays the last item and keeps the labels to the left. The first
    // label finds a count of 1 and goes to index 0, the second finds 2 and goes to index 1.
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
    // m_alForm is reached through this when the action runs, so actions added later are in the
    // list as well. work and reactivate are copied into the handler, as they must outlive this
    // call.
    return AddListAction(this, m_alForm, m_pmGrid, name, key, caption, button,
                         [this, work, reactivate] { RunWithActionsDisabled(m_alForm, m_p2, work, reactivate); });
}

void ServiceListWindow::FixSize()
{
    // The size is frozen here; buttons or labels added afterwards would get no extra room.
    adjustSize();
    setFixedSize(sizeHint());
}

void ServiceListWindow::FillList(const QStringList &names, int select)
{
    m_g->clearContents();
    // With no names the single row gets no item, which is why SelectedName returns an empty string
    // for it.
    m_g->setRowCount(qMax<qsizetype>(1, names.size()));
    for (int row = 0; row < names.size(); ++row) {
        auto *item = new QTableWidgetItem(names[row]);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        m_g->setItem(row, 0, item);
    }
    // A selection out of range falls back to the last row: with 3 names, both -1 and 3 select row
    // 2.
    const int row = select < 0 || select >= m_g->rowCount() ? m_g->rowCount() - 1 : select;
    m_g->setCurrentCell(row, 0);
    m_g->selectRow(row);
}

void ServiceListWindow::RefillList(const QStringList &names, const QString &standOn)
{
    // Both must be read before FillList, which clears the items and moves the current row.
    const QString current = SelectedName();
    const int currentRow = SelectedRow();
    int row = standOn.isEmpty() ? -1 : int(names.indexOf(standOn));
    if (row < 0 && !current.isEmpty())
        row = int(names.indexOf(current));
    // Of 5 names, deleting row 1 leaves min(1, 3) = 1, the name that followed; deleting row 4
    // gives min(4, 3) = 3, the new last one. With no names left the result is -1, and FillList
    // selects the empty row.
    if (row < 0 && currentRow >= 0)
        row = qMin(currentRow, int(names.size()) - 1);
    FillList(names, row);
}

bool ServiceListWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The list has one column: the table's own Home and End move within the row and so did
    // nothing; here they go to the first and the last row, and the page keys by the rows shown.
    if (watched == m_g && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int last = m_g->rowCount() - 1;
        const int row = qMax(0, m_g->currentRow());
        // A page is one row less than the list shows, so one row stays in common: with 12 rows it
        // moves by 11. The limits below stop it at the ends, so PgUp from row 5 goes to row 0.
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
        // Ctrl and the keypad flag are accepted; with Shift or Alt the key goes on to the base
        // class. Returning true keeps the table from handling the key a second time.
        if (target >= 0 && (key->modifiers() & ~(Qt::ControlModifier | Qt::KeypadModifier)) == 0) {
            m_g->setCurrentCell(target, 0);
            m_g->selectRow(target);
            return true;
        }
    }
    return WindowBase::eventFilter(watched, event);
}

int ServiceListWindow::SelectedRow() const
{
    return m_g->currentRow();
}

QString ServiceListWindow::SelectedName() const
{
    // The item is null for the placeholder row and when there is no current row.
    const QTableWidgetItem *item = m_g->item(m_g->currentRow(), 0);
    return item ? item->text() : QString();
}
