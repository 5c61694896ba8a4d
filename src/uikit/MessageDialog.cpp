#include "uikit/MessageDialog.h"

#include "uikit/DialogService.h"
#include "uikit/ProgramLook.h"

#include <QAction>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace
{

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
    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(Margin, Margin, innerWidth, ClientHeight - Margin - BarHeight);
    pEnd = new QFrame(this);
    pEnd->setObjectName(QStringLiteral("pEnd"));
    pEnd->setGeometry(Margin, ClientHeight - BarHeight, innerWidth, BarHeight);

    lText1 = makeLabel(Panel1, QStringLiteral("lText1"), text1, 8);
    lText2 = makeLabel(Panel1, QStringLiteral("lText2"), text2, 27);
    lText3 = makeLabel(Panel1, QStringLiteral("lText3"), text3, 46);
    if (text2.isEmpty() && text3.isEmpty()) {
        // A single message is centred in the whole text panel.
        lText1->setGeometry(0, 0, Panel1->width(), Panel1->height());
        lText2->hide();
        lText3->hide();
    }

    aYes = new QAction(QStringLiteral("Да"), this);
    aYes->setObjectName(QStringLiteral("aYes"));
    aNo = new QAction(QStringLiteral("Нет"), this);
    aNo->setObjectName(QStringLiteral("aNo"));
    aClose = new QAction(QStringLiteral("Закрыть"), this);
    aClose->setObjectName(QStringLiteral("aClose"));
    connect(aYes, &QAction::triggered, this, [this] { done(mrYes); });
    connect(aNo, &QAction::triggered, this, [this] { done(mrNo); });
    connect(aClose, &QAction::triggered, this, [this] { done(mrOk); });

    bYes = makeButton(QStringLiteral("bYes"), aYes->text(), aYes, 105);
    bClose = makeButton(QStringLiteral("bClose"), aClose->text(), aClose, 150);
    bNo = makeButton(QStringLiteral("bNo"), aNo->text(), aNo, 206);
}

QPushButton *MessageDialog::makeButton(const QString &name, const QString &caption, QAction *action, int left)
{
    auto *button = new QPushButton(caption, pEnd);
    button->setObjectName(name);
    button->setGeometry(left, 6, 81, 25);
    button->setToolTip(caption);
    button->setAutoDefault(true);
    connect(button, &QPushButton::clicked, action, &QAction::trigger);
    return button;
}

void MessageDialog::showEvent(QShowEvent *event)
{
    FormShow();
    QDialog::showEvent(event);
}

void MessageDialog::FormShow()
{
    if (DlgKind == KindQuestion) {
        bYes->show();
        bNo->show();
        bClose->hide();
        m_escape = bNo;
        bNo->setFocus();
        return;
    }
    bYes->hide();
    bNo->hide();
    if (DlgKind == KindCancel) {
        bClose->setText(QStringLiteral("Отмена"));
        bClose->setToolTip(QStringLiteral("Отмена"));
    }
    bClose->show();
    m_escape = bClose;
    bClose->setFocus();
}

void MessageDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_escape) {
        m_escape->click();
        return;
    }
    QDialog::keyPressEvent(event);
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
        const int height = dialog->isVisible() ? size.height() : size.height() + outer.height() - window->height();
        if (height <= outer.height())
            place.setY(qBound(outer.top(), place.y(), outer.top() + outer.height() - height));
    }
    dialog->move(place);
}

MessageDialog::MessageDialog(QWidget *owner, const QString &name, Kind kind, const QString &text1, const QString &text2,
                             const QString &text3)
    : MessageDialog(owner, text1, text2, text3)
{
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
    dialog->deleteLater();
    return result;
}
