/*
 * Asks whether to write the file although some orders failed their checks.
 * AskExportDespiteProblems builds the dialog, places it over the anchor, runs it and reduces the
 * result to a bool. Both buttons, their underlined letters and the extra shortcuts end in accept
 * or reject, so there is one path for each answer. The default answer is set again at each show.
 */
#include "exchange/ui/ExportProblemsDialog.h"

#include "uikit/DialogService.h"
#include "uikit/MessageDialog.h"
#include "uikit/ProgramLook.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace
{

QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption, const QString &hint)
{
    auto *button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setToolTip(hint);
    // An auto-default button becomes the default while it has the focus, which is what makes Enter
    // press the focused one.
    button->setAutoDefault(true);
    button->setMinimumWidth(81);
    return button;
}

} // namespace

ExportProblemsDialog::ExportProblemsDialog(QWidget *owner, const QList<FailedOrder> &failed)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("dlgExportProblems"));
    setFont(ProgramLook::uiFont());
    setWindowTitle(QStringLiteral("  Ошибки в платежных поручениях"));

    m_lCount = new QLabel(QStringLiteral("Банк может не принять платежные поручения (") +
                              QString::number(failed.size()) + QStringLiteral("):"),
                          this);
    m_lCount->setObjectName(QStringLiteral("lCount"));

    m_mList = new QPlainTextEdit(this);
    m_mList->setObjectName(QStringLiteral("mList"));
    m_mList->setReadOnly(true);
    // Has to follow setReadOnly, which sets interaction flags of its own. Selection by keyboard
    // lets the text be marked and copied without a mouse.
    m_mList->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    m_mList->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    m_mList->setTabChangesFocus(true);
    m_mList->setPlainText(FailedOrdersText(failed));
    m_mList->setMinimumSize(560, 180);

    m_lQuestion = new QLabel(QStringLiteral("Выгрузить файл, несмотря на ошибки?"), this);
    m_lQuestion->setObjectName(QStringLiteral("lQuestion"));
    QFont bold = m_lQuestion->font();
    bold.setBold(true);
    m_lQuestion->setFont(bold);

    m_bYes = makeButton(this, QStringLiteral("bYes"), QStringLiteral("&Да"), QStringLiteral("Выгрузить (Alt+D)"));
    m_bNo =
        makeButton(this, QStringLiteral("bNo"), QStringLiteral("&Нет"), QStringLiteral("Не выгружать (Alt+N, Esc)"));
    connect(m_bYes, &QPushButton::clicked, this, &QDialog::accept);
    // Esc and the close button of the title bar also end in reject, so they count as "Нет".
    connect(m_bNo, &QPushButton::clicked, this, &QDialog::reject);
    // The underlined letter gives Alt+Д and Alt+Н; Alt+D and Alt+N do the same with the Latin layout.
    for (const auto &[key, button] : {std::pair{Qt::Key_D, m_bYes}, std::pair{Qt::Key_N, m_bNo}}) {
        auto *shortcut = new QShortcut(QKeySequence(Qt::ALT | key), this);
        // Goes through click, so the shortcut takes the same connections as the mouse.
        connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
    }

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_bYes);
    buttons->addWidget(m_bNo);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_lCount);
    // The list alone has a stretch factor, so it takes the extra height when the dialog grows.
    layout->addWidget(m_mList, 1);
    layout->addWidget(m_lQuestion, 0, Qt::AlignHCenter);
    layout->addLayout(buttons);
    resize(640, 320);
}

void ExportProblemsDialog::showEvent(QShowEvent *event)
{
    // The default and the focus are set after the base handler and not in the constructor: a
    // dialog shown a second time starts on "Нет" again, even if the focus was left on "Да".
    QDialog::showEvent(event);
    // "Нет" is the safe answer: Enter right away writes nothing.
    m_bNo->setDefault(true);
    m_bNo->setFocus();
}

bool AskExportDespiteProblems(QWidget *anchor, const QList<FailedOrder> &failed)
{
    auto *dialog = new ExportProblemsDialog(MessageOwner(anchor), failed);
    dialog->setProperty("messageText", FailedOrdersText(failed));
    PlaceDialog(dialog, anchor, 0);
    const int result = DialogService::exec(*dialog);
    // The dialog lives on the heap and is freed once control is back in the event loop; the result
    // has been taken before that.
    dialog->deleteLater();
    return result == QDialog::Accepted;
}
