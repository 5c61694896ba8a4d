#include "setup/ui/SetupMessageDialog.h"

#include "uikit/controls/TitledPanel.h"
#include "uikit/DialogService.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace
{
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 25;
constexpr int kBarHeight = 34;
} // namespace

SetupMessageDialog::SetupMessageDialog(QWidget *owner, const QString &message, const QString &title, int buttonSet,
                                       int focus)
    : QDialog(owner), m_buttonSet(buttonSet), m_focus(focus)
{
    setObjectName(QStringLiteral("TVeskDlgForm"));
    setWindowTitle(title);

    pDlgOk = new TitledPanel(this);
    pDlgOk->setObjectName(QStringLiteral("pDlgOk"));
    pDlgOk->setHeaderVisible(false);
    pDlgOk->setPadding(QMargins(10, 10, 10, 10));
    lDlgOk = new QLabel(message, pDlgOk);
    lDlgOk->setObjectName(QStringLiteral("lDlgOk"));
    lDlgOk->setAlignment(Qt::AlignCenter);
    lDlgOk->setWordWrap(true);
    auto *inner = new QVBoxLayout(pDlgOk);
    inner->setContentsMargins(10, 10, 10, 10);
    inner->addWidget(lDlgOk);

    pEnd = new TitledPanel(this);
    pEnd->setObjectName(QStringLiteral("pEnd"));
    pEnd->setHeaderVisible(false);
    pEnd->setFixedHeight(kBarHeight);
    auto makeButton = [&](const char *name, const QString &caption, int result) {
        auto *b = new QPushButton(caption, pEnd);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(kButtonWidth, kButtonHeight);
        b->setAutoDefault(true);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    bYes = makeButton("bYes", QStringLiteral("Да"), ResultYesOk);
    bNo = makeButton("bNo", QStringLiteral("Нет"), ResultNo);
    bOk = makeButton("bOk", QStringLiteral("Ок"), ResultYesOk);
    bCancel = makeButton("bCancel", QStringLiteral("Отмена"), ResultCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(pDlgOk, 1);
    layout->addWidget(pEnd);

    setFixedSize(DialogSize(message, buttonSet));
    placeButtons();
}

QSize SetupMessageDialog::DialogSize(const QString &message, int buttonSet)
{
    int width = 7 * int(message.size());
    int height = 120;
    if (width > 400) {
        width = 400;
        height = 140;
    }
    static const int minimum[] = {150, 225, 400, 300};
    if (buttonSet >= 0 && buttonSet <= 3)
        width = std::max(width, minimum[buttonSet]);
    return QSize(width, height);
}

void SetupMessageDialog::placeButtons()
{
    const int c = width() / 2;
    const int top = (kBarHeight - kButtonHeight) / 2;
    for (QPushButton *b : {bYes, bNo, bOk, bCancel})
        b->hide();
    auto put = [&](QPushButton *b, int left) {
        b->move(left, top);
        b->show();
    };
    switch (m_buttonSet) {
    case SetOk:
        put(bOk, c - kButtonWidth / 2);
        break;
    case SetOkCancel:
        put(bOk, c - 5 - kButtonWidth);
        put(bCancel, c + 5);
        break;
    case SetYesNo:
        put(bYes, c - 5 - kButtonWidth);
        put(bNo, c + 5);
        break;
    default:
        put(bNo, c - kButtonWidth / 2);
        put(bYes, bNo->x() - 10 - kButtonWidth);
        put(bCancel, bNo->x() + kButtonWidth + 10);
        break;
    }
}

void SetupMessageDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Over the installer's window: centred horizontally, and vertically in the band below its
    // header and above its buttons.
    QWidget *main = parentWidget() ? parentWidget()->window() : nullptr;
    if (main) {
        const QRect g = main->geometry();
        const int bandTop = g.top() + 93;
        const int bandHeight = g.height() - 82;
        move(g.left() + (g.width() - width()) / 2, bandTop + (bandHeight - height()) / 2);
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    QPushButton *focused = m_focus == FocusYes ? bYes : m_focus == FocusNo ? bNo : m_focus == FocusOk ? bOk : bCancel;
    if (!focused->isVisible())
        focused = m_buttonSet == SetYesNo || m_buttonSet == SetYesNoCancel ? bYes : bOk;
    focused->setDefault(true);
    focused->setFocus();
}

void SetupMessageDialog::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        done(ResultCancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace
{
QString &applicationTitle()
{
    static QString title;
    return title;
}
} // namespace

void SetupDialogs::SetApplicationTitle(const QString &title)
{
    applicationTitle() = title;
}

QString SetupDialogs::ErrorText(const QString &message)
{
    const QString marker = QStringLiteral("Exception 1.");
    const qsizetype at = message.indexOf(marker);
    return at < 0 ? message : message.mid(at + marker.size());
}

bool SetupDialogs::ShowMessage(QWidget *owner, const QString &message)
{
    SetupMessageDialog dlg(owner, message, applicationTitle(), SetupMessageDialog::SetOk, SetupMessageDialog::FocusOk);
    return DialogService::exec(dlg) == SetupMessageDialog::ResultYesOk;
}

bool SetupDialogs::Ask(QWidget *owner, const QString &message, const QString &title, int focus)
{
    SetupMessageDialog dlg(owner, message, title, SetupMessageDialog::SetYesNo, focus);
    return DialogService::exec(dlg) == SetupMessageDialog::ResultYesOk;
}

bool SetupDialogs::ShowError(QWidget *owner, const QString &message)
{
    return ShowMessage(owner, ErrorText(message));
}
