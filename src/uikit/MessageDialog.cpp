/*
 * Builds a small fixed-size dialog holding both sets of buttons and decides only when it is shown
 * which of them are visible. DlgKind must therefore be set before the dialog is shown; FormShow
 * then picks the buttons, the focus and the one Esc presses. Buttons trigger actions, and the
 * actions end the dialog with its result code. ExecMessageDialog runs the whole course: place,
 * wait, free.
 */
#include "uikit/MessageDialog.h"

#include "uikit/DialogService.h"
#include "uikit/ProgramLook.h"

#include <QAction>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

#include <algorithm>

namespace
{

// Positions are relative to the panel: 370 wide from 6 leaves 6 on the right of a panel 382 wide.
// The height of 13 holds one line, and word wrap matters once FitLongText enlarges the label.
QLabel *makeLabel(QWidget *parent, const QString &name, const QString &text, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setGeometry(6, top, 370, 13);
    return label;
}

} // namespace

MessageDialog::MessageDialog(QWidget *owner, const QString &text1, const QString &text2, const QString &text3)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("dlgBase"));
    setFont(ProgramLook::uiFont());
    setWindowTitle(QString());
    setFixedSize(ClientWidth, ClientHeight);

    const int innerWidth = ClientWidth - 2 * Margin;
    m_Panel1 = new QFrame(this);
    m_Panel1->setObjectName(QStringLiteral("Panel1"));
    // With the constants the text panel is 382 x 71 and the bar starts at 74, directly below it.
    m_Panel1->setGeometry(Margin, Margin, innerWidth, ClientHeight - Margin - BarHeight);
    m_pEnd = new QFrame(this);
    m_pEnd->setObjectName(QStringLiteral("pEnd"));
    m_pEnd->setGeometry(Margin, ClientHeight - BarHeight, innerWidth, BarHeight);

    m_lText1 = makeLabel(m_Panel1, QStringLiteral("lText1"), text1, 8);
    m_lText2 = makeLabel(m_Panel1, QStringLiteral("lText2"), text2, 27);
    m_lText3 = makeLabel(m_Panel1, QStringLiteral("lText3"), text3, 46);
    if (text2.isEmpty() && text3.isEmpty()) {
        // A single message is centred in the whole text panel.
        m_lText1->setGeometry(0, 0, m_Panel1->width(), m_Panel1->height());
        m_lText2->hide();
        m_lText3->hide();
    }

    m_aYes = new QAction(QStringLiteral("Да"), this);
    m_aYes->setObjectName(QStringLiteral("aYes"));
    m_aNo = new QAction(QStringLiteral("Нет"), this);
    m_aNo->setObjectName(QStringLiteral("aNo"));
    m_aClose = new QAction(QStringLiteral("Закрыть"), this);
    m_aClose->setObjectName(QStringLiteral("aClose"));
    connect(m_aYes, &QAction::triggered, this, [this] { done(mrYes); });
    connect(m_aNo, &QAction::triggered, this, [this] { done(mrNo); });
    // The close button gives mrOk for the cancel kind too, whose caption is "Отмена"; only the
    // caption differs.
    connect(m_aClose, &QAction::triggered, this, [this] { done(mrOk); });

    m_bYes = makeButton(QStringLiteral("bYes"), m_aYes->text(), m_aYes, 105);
    // Spans 150 to 231 and so overlaps "Да" (105 to 186) and "Нет" (206 to 287); FormShow has to
    // hide one set or the other.
    m_bClose = makeButton(QStringLiteral("bClose"), m_aClose->text(), m_aClose, 150);
    m_bNo = makeButton(QStringLiteral("bNo"), m_aNo->text(), m_aNo, 206);
}

QPushButton *MessageDialog::makeButton(const QString &name, const QString &caption, QAction *action, int left)
{
    auto *button = new QPushButton(caption, m_pEnd);
    button->setObjectName(name);
    button->setGeometry(left, 6, 81, 25);
    button->setToolTip(caption);
    // Enter presses an auto-default button that has the focus, so the setFocus calls in FormShow
    // also choose what Enter answers.
    button->setAutoDefault(true);
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

void MessageDialog::showEvent(QShowEvent *event)
{
    // Called before the base handler and virtual, so a derived dialog can change the focus or the
    // buttons here.
    FormShow();
    QDialog::showEvent(event);
}

void MessageDialog::FormShow()
{
    if (DlgKind == KindQuestion) {
        m_bYes->show();
        m_bNo->show();
        m_bClose->hide();
        m_escape = m_bNo;
        // A question starts on "Нет", so an immediate Enter declines.
        m_bNo->setFocus();
        return;
    }
    m_bYes->hide();
    m_bNo->hide();
    if (DlgKind == KindCancel) {
        m_bClose->setText(QStringLiteral("Отмена"));
        m_bClose->setToolTip(QStringLiteral("Отмена"));
    }
    m_bClose->show();
    m_escape = m_bClose;
    m_bClose->setFocus();
}

void MessageDialog::keyPressEvent(QKeyEvent *event)
{
    // QDialog would end with 0 on Esc; pressing the button gives mrNo or mrOk instead. Before the
    // first showing m_escape is null and the base class handles the key.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_escape) {
        m_escape->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// `text` only serves to measure the lines; the label must already hold it, as the constructor's
// first text with the other two empty.
void MessageDialog::FitLongText(const QString &text)
{
    const QStringList lines = text.split(QLatin1Char('\n'));
    QLabel *label = m_lText1;
    const QFontMetrics metrics(label->font());
    const int pad = 10;
    int textWidth = 0;
    for (const QString &line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    // The inner width stays between 382 and 770: a widest line of 500 pixels gives 522, a label of
    // 502 and a dialog of 528.
    const int innerWidth = std::clamp(textWidth + 2 * pad + 2, ClientWidth - 2 * Margin, 2 * ClientWidth - 2 * Margin);
    const int labelWidth = innerWidth - 2 * pad;
    if (lines.size() > 1)
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // Longer lines wrap at this width, so the height is asked for only after the width is settled.
    const int textHeight = label->heightForWidth(labelWidth);
    const int fixedPanel = ClientHeight - Margin - BarHeight;
    // A text 26 high needs 46 and keeps the usual 71; one 200 high makes the panel 220.
    int panelHeight = std::max(fixedPanel, textHeight + 2 * pad);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        panelHeight = std::min(panelHeight, screen->availableGeometry().height() * 3 / 4);
    const int width = innerWidth + 2 * Margin;
    const int height = panelHeight + Margin + BarHeight;
    setFixedSize(width, height);
    m_Panel1->setGeometry(Margin, Margin, innerWidth, panelHeight);
    label->setGeometry(pad, 0, labelWidth, panelHeight);
    m_pEnd->setGeometry(Margin, height - BarHeight, innerWidth, BarHeight);
    // The bar may be wider now: 382 puts the button at 150, 770 at 344.
    m_bClose->move((innerWidth - m_bClose->width()) / 2, m_bClose->y());
}

void PlaceDialog(QWidget *dialog, QWidget *anchor, int position)
{
    QRect area;
    if (anchor) {
        area = QRect(anchor->mapToGlobal(QPoint(0, 0)), anchor->size());
    } else {
        QScreen *screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
        area = screen ? screen->geometry() : QRect(0, 0, 0, 0);
    }
    const QSize size = dialog->frameGeometry().size();
    // Any code other than 0 and 1 keeps this x.
    QPoint place = dialog->frameGeometry().topLeft();
    place.setY(area.y() + (area.height() - size.height()) / 2);
    if (position == 0)
        place.setX(area.x() + (area.width() - size.width()) / 2);
    else if (position == 1)
        place.setX(area.x() + area.width() - size.width() - 11);
    if (anchor && anchor->window() != dialog) {
        // Centred over a part of a window, a tall dialog would hang below that window: it is kept
        // inside the window when it fits. Before it is first shown the dialog has no frame yet;
        // it gets one like the window's.
        const QWidget *window = anchor->window();
        const QRect outer = window->frameGeometry();
        // The window's frame is added to a dialog not yet shown: 108 with a window of 600 in a
        // frame of 630 counts as 138.
        const int height = dialog->isVisible() ? size.height() : size.height() + outer.height() - window->height();
        // qBound needs its lower limit not above the upper one, which this test ensures.
        if (height <= outer.height())
            place.setY(qBound(outer.top(), place.y(), outer.top() + outer.height() - height));
    }
    dialog->move(place);
}

MessageDialog::MessageDialog(QWidget *owner, const QString &name, Kind kind, const QString &text1, const QString &text2,
                             const QString &text3)
    : MessageDialog(owner, text1, text2, text3)
{
    // Replaces the "dlgBase" set by the constructor it delegates to.
    setObjectName(name);
    DlgKind = kind;
}

QWidget *MessageOwner(QWidget *anchor)
{
    return anchor ? anchor->window() : nullptr;
}

int ExecMessageDialog(MessageDialog *dialog, QWidget *anchor, int position)
{
    PlaceDialog(dialog, anchor, position);
    const int result = DialogService::exec(*dialog);
    // The dialog must have been made with new, and the caller must not use it after this call.
    dialog->deleteLater();
    return result;
}
