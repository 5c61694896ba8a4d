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

    g = new QListWidget(this);
    g->setObjectName(QStringLiteral("g"));
    g->setFont(DataFont());
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (const OperChoiceRow &r : m_rows) {
        auto *item = new QListWidgetItem(r.text, g);
        item->setSizeHint(QSize(0, kRowHeight));
    }
    g->setFixedHeight(kRowHeight * int(m_rows.size()) + 2 * g->frameWidth());
    g->setMinimumWidth(260);
    layout->addWidget(g);

    lEnt = new QLabel(OperChoice::hint(), this);
    lEnt->setObjectName(QStringLiteral("lEnt"));
    layout->addWidget(lEnt);

    connect(g, &QListWidget::currentRowChanged, this, [this] { updateHint(); });
    connect(g, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem *item) { guarded([this, item] { ChooseRow(g->row(item)); }); });
    if (!m_rows.isEmpty())
        g->setCurrentRow(qMin(OperChoice::initialRow(), int(m_rows.size()) - 1));
    updateHint();
    adjustSize();
}

bool OperationChooser::ChooseRow(int row)
{
    const QString code = OperChoice::codeAt(m_rows, row);
    if (code.isEmpty())
        return false;
    Result = code;
    done(mrOk);
    return true;
}

void OperationChooser::updateHint()
{
    const int row = g->currentRow();
    lEnt->setEnabled(row >= 0 && row < m_rows.size() && m_rows[row].choosable());
}

void OperationChooser::showEvent(QShowEvent *event)
{
    Result.clear();
    PlaceDialog(this, parentWidget() ? parentWidget()->window() : nullptr, 0);
    WindowBase::showEvent(event);
    g->setFocus();
}

void OperationChooser::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        guarded([this] { ChooseRow(g->currentRow()); });
        return;
    case Qt::Key_Escape:
        Result.clear();
        done(mrCancel);
        return;
    default:
        WindowBase::keyPressEvent(event);
    }
}
