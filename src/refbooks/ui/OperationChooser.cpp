/*
 * Shows the operations OperChoice offers for one list and leaves the picked one's code in Result.
 * The constructor adds one list item per entry of m_rows in the same order, so a list index is
 * also an index into m_rows. Enter and a double click both go through ChooseRow, which alone can
 * accept a row. Result is cleared on show, so it has to be read after the dialog closes and before
 * it is shown again.
 */
#include "refbooks/ui/OperationChooser.h"

#include "uikit/MessageDialog.h"

#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace
{
constexpr int kRowHeight = 18;
}

OperationChooser::OperationChooser(QWidget *owner, const QString &listName)
    : WindowBase(owner), m_rows(OperChoice::rows(listName))
{
    setObjectName(QStringLiteral("TOper_fm"));
    setWindowTitle(QStringLiteral(" "));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("g"));
    m_list->setFont(DataFont());
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const OperChoiceRow &r : m_rows) {
        auto *item = new QListWidgetItem(r.text, m_list);
        item->setSizeHint(QSize(0, kRowHeight));
    }
    // With both scroll bars off the list must be tall enough for its rows: six rows take 6 * 18 =
    // 108 pixels plus the frame at top and bottom.
    m_list->setFixedHeight(kRowHeight * int(m_rows.size()) + 2 * m_list->frameWidth());
    m_list->setMinimumWidth(260);
    layout->addWidget(m_list);

    m_lEnt = new QLabel(OperChoice::hint(), this);
    m_lEnt->setObjectName(QStringLiteral("lEnt"));
    layout->addWidget(m_lEnt);

    connect(m_list, &QListWidget::currentRowChanged, this, [this] { updateHint(); });
    connect(m_list, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { guarded([this, item] { ChooseRow(m_list->row(item)); }); });
    // The initial row is capped at the last index; an empty list keeps the current row at -1,
    // which dims the hint.
    if (!m_rows.isEmpty())
        m_list->setCurrentRow(qMin(OperChoice::initialRow(), int(m_rows.size()) - 1));
    updateHint();
    adjustSize();
}

bool OperationChooser::ChooseRow(int row)
{
    // An empty code marks a row that cannot be chosen; Result is then left as it is.
    const QString code = OperChoice::codeAt(m_rows, row);
    if (code.isEmpty())
        return false;
    Result = code;
    done(mrOk);
    return true;
}

void OperationChooser::updateHint()
{
    const int row = m_list->currentRow();
    m_lEnt->setEnabled(row >= 0 && row < m_rows.size() && m_rows[row].choosable());
}

void OperationChooser::showEvent(QShowEvent *event)
{
    Result.clear();
    PlaceDialog(this, parentWidget() ? parentWidget()->window() : nullptr, 0);
    WindowBase::showEvent(event);
    m_list->setFocus();
}

void OperationChooser::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        guarded([this] { ChooseRow(m_list->currentRow()); });
        return;
    case Qt::Key_Escape:
        Result.clear();
        done(mrCancel);
        return;
    default:
        WindowBase::keyPressEvent(event);
    }
}
