/*
 * Builds, sizes and places a modal message window and offers short calls that turn its result into
 * a bool. The constructor creates all four buttons, fixes the size from the text length and button
 * set, and then placeButtons() shows those the set needs. Position and focus wait for showEvent(),
 * when the owner's geometry and the visible buttons are known. A click or Esc ends the dialog with
 * a Result value, which the SetupDialogs functions compare with ResultYesOk. The application title
 * is shared by all ShowMessage() and ShowError() dialogs.
 */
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

    m_pDlgOk = new TitledPanel(this);
    m_pDlgOk->setObjectName(QStringLiteral("pDlgOk"));
    m_pDlgOk->setHeaderVisible(false);
    m_pDlgOk->setPadding(QMargins(10, 10, 10, 10));
    m_lDlgOk = new QLabel(message, m_pDlgOk);
    m_lDlgOk->setObjectName(QStringLiteral("lDlgOk"));
    m_lDlgOk->setAlignment(Qt::AlignCenter);
    m_lDlgOk->setWordWrap(true);
    auto *inner = new QVBoxLayout(m_pDlgOk);
    inner->setContentsMargins(10, 10, 10, 10);
    inner->addWidget(m_lDlgOk);

    m_pEnd = new TitledPanel(this);
    m_pEnd->setObjectName(QStringLiteral("pEnd"));
    m_pEnd->setHeaderVisible(false);
    m_pEnd->setFixedHeight(kBarHeight);
    // The buttons sit on the bar without a layout, so placeButtons() must give each its position.
    // The result is captured by value because the connection outlives this call.
    auto makeButton = [&](const char *name, const QString &caption, int result) {
        auto *b = new QPushButton(caption, m_pEnd);
        b->setObjectName(QLatin1String(name));
        b->setFixedSize(kButtonWidth, kButtonHeight);
        b->setAutoDefault(true);
        connect(b, &QPushButton::clicked, this, [this, result] { done(result); });
        return b;
    };
    m_bYes = makeButton("bYes", QStringLiteral("Да"), ResultYesOk);
    m_bNo = makeButton("bNo", QStringLiteral("Нет"), ResultNo);
    m_bOk = makeButton("bOk", QStringLiteral("Ок"), ResultYesOk);
    m_bCancel = makeButton("bCancel", QStringLiteral("Отмена"), ResultCancel);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pDlgOk, 1);
    layout->addWidget(m_pEnd);

    // The size must be fixed before placeButtons(), which works from width().
    setFixedSize(DialogSize(message, buttonSet));
    placeButtons();
}

QSize SetupMessageDialog::DialogSize(const QString &message, int buttonSet)
{
    // Estimates 7 pixels per character. 30 characters give 210 x 120, widened to 225 for
    // SetOkCancel; 60 characters would give 420, so the width is held at 400 and the height grows
    // to 140 for the wrapped text.
    int width = 7 * int(message.size());
    int height = 120;
    if (width > 400) {
        width = 400;
        height = 140;
    }
    // Indexed by ButtonSet, so the order must match the enum. A set outside 0 to 3 keeps the width
    // from the text, and placeButtons() gives it three buttons.
    static const int minimum[] = {150, 225, 400, 300};
    if (buttonSet >= 0 && buttonSet <= 3)
        width = std::max(width, minimum[buttonSet]);
    return QSize(width, height);
}

void SetupMessageDialog::placeButtons()
{
    const int c = width() / 2;
    const int top = (kBarHeight - kButtonHeight) / 2;
    for (QPushButton *b : {m_bYes, m_bNo, m_bOk, m_bCancel})
        b->hide();
    auto put = [&](QPushButton *b, int left) {
        b->move(left, top);
        b->show();
    };
    switch (m_buttonSet) {
    case SetOk:
        put(m_bOk, c - kButtonWidth / 2);
        break;
    case SetOkCancel:
        // Two buttons leave a gap of 10 around the middle: at width 225, c is 112, so the left one
        // spans 32 to 107 and the right one starts at 117.
        put(m_bOk, c - 5 - kButtonWidth);
        put(m_bCancel, c + 5);
        break;
    case SetYesNo:
        put(m_bYes, c - 5 - kButtonWidth);
        put(m_bNo, c + 5);
        break;
    default:
        // The middle button goes first because the other two are placed from its x(). At width 400
        // it stands at 163, with "Да" at 78 and "Отмена" at 248.
        put(m_bNo, c - kButtonWidth / 2);
        put(m_bYes, m_bNo->x() - 10 - kButtonWidth);
        put(m_bCancel, m_bNo->x() + kButtonWidth + 10);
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
        // For an owner at top 100 with height 582, the band starts at 193 and is 500 high; a
        // dialog of height 120 then gets top 193 + 190 = 383.
        const int bandTop = g.top() + 93;
        const int bandHeight = g.height() - 82;
        move(g.left() + (g.width() - width()) / 2, bandTop + (bandHeight - height()) / 2);
    } else if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        move(screen->availableGeometry().center() - rect().center());
    }
    QPushButton *focused = m_focus == FocusYes  ? m_bYes
                           : m_focus == FocusNo ? m_bNo
                           : m_focus == FocusOk ? m_bOk
                                                : m_bCancel;
    // A focus value may name a button the set does not show, such as FocusCancel with SetYesNo.
    // The focus then falls to "Да" in the sets that have it, otherwise to "Ок".
    if (!focused->isVisible())
        focused = m_buttonSet == SetYesNo || m_buttonSet == SetYesNoCancel ? m_bYes : m_bOk;
    focused->setDefault(true);
    focused->setFocus();
}

void SetupMessageDialog::keyPressEvent(QKeyEvent *event)
{
    // Handled before QDialog, whose own Esc handling would reject with 0, a value outside Result.
    // It works in sets without "Отмена" too.
    if (event->key() == Qt::Key_Escape) {
        done(ResultCancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

namespace
{
// Holds the one title in a local static, created on first use. It is empty until
// SetApplicationTitle() is called, so that call belongs before the first message.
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
    // "SQL: Exception 1.Disk full" has the marker at 5 with length 12, so the text from 17 on,
    // "Disk full", remains. The search is case-sensitive, and a text without the marker is
    // returned whole.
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
    // "Нет" and Esc both give false, so a caller cannot tell a refusal from a dismissal.
    return DialogService::exec(dlg) == SetupMessageDialog::ResultYesOk;
}

bool SetupDialogs::ShowError(QWidget *owner, const QString &message)
{
    return ShowMessage(owner, ErrorText(message));
}
