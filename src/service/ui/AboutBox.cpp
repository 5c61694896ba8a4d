/*
 * Shows the program's version dates, three web links and a mail address on a card. The constructor
 * lays out the text lines downwards in a left column and the link buttons to its right; FormShow
 * then fills in the versions, the latest one from the database. Buttons open their pages through
 * clicked, while the mail address is a plain label, so eventFilter gives it mouse and keyboard
 * behaviour and also moves the focus with the arrows. Link targets are read from WebAddresses at
 * the moment of the click, but the texts shown are fixed at construction.
 */
#include "service/ui/AboutBox.h"

#include "app/WebAddresses.h"
#include "app/AppContext.h"
#include "uikit/AppShell.h"
#include "app/AppData.h"
#include "service/VersionCheck.h"

#include <QAction>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

#include <algorithm>

namespace
{

constexpr int kWidth = 420;
// Width of the text column; the link buttons start 8 pixels to the right of it.
constexpr int kText = 240;
constexpr int kLine = 17;

const QString kMailSubject = QStringLiteral("[Vesk · Банк]");

} // namespace

// Without an owner the card belongs to the shell's widget, which is the case when it comes from
// Execute.
AboutBox::AboutBox(AppContext &app, AppShell &shell, QWidget *owner)
    : CardBase(owner ? owner : shell.ShellWidget()), m_app(app)
{
    setObjectName(QStringLiteral("z_About_bk"));
    setWindowTitle(QStringLiteral("  О программе"));
    ButtonFlags = bfClose;
    const WebAddresses settings = WebAddresses::current();

    // `y` is the top of the next line and grows by kLine, plus 6 where a gap is wanted: 8, 31, 48,
    // 65, 82, 105, 122 and 139 for the mail address. It leaves the block at 164, from which the
    // card's height follows, so an added line makes the card taller by itself.
    int y = 8;
    line(QStringLiteral("Уважаемый пользователь!!!"), y, true);
    y += kLine + 6;
    line(QStringLiteral("Вы работаете с программой"), y);
    y += kLine;
    line(QStringLiteral("Vesk · Банк"), y, true);
    y += kLine;
    m_lVersion = line(QStringLiteral("версия от"), y);
    m_lVersion->setObjectName(QStringLiteral("lVersion"));
    y += kLine;
    m_lLastVer = line(QStringLiteral("последняя от"), y);
    m_lLastVer->setObjectName(QStringLiteral("lLastVer"));
    y += kLine + 6;
    line(QStringLiteral("С вопросами и предложениями"), y);
    y += kLine;
    line(QStringLiteral("обращайтесь на e-mail:"), y);
    y += kLine;
    m_lEmail = line(settings.supportMail, y);
    m_lEmail->setObjectName(QStringLiteral("lEmail"));
    // Reached by Tab and the arrows like the buttons (a dotted frame shows the focus); Enter or
    // the space bar writes the mail, as a click does.
    m_lEmail->setStyleSheet(QStringLiteral("QLabel { color: blue; text-decoration: underline; border: 1px solid "
                                           "transparent; } QLabel:focus { border: 1px dotted black; }"));
    m_lEmail->setFocusPolicy(Qt::StrongFocus);
    // The label is cut down to its text so that only the address itself reacts to the mouse. A
    // size hint of 142 gives a width of 150 at x = 45; a long address stops at the column's 240.
    const int mailWidth = std::min(kText, m_lEmail->sizeHint().width() + 8);
    m_lEmail->setGeometry((kText - mailWidth) / 2, y, mailWidth, kLine + 2);
    m_lEmail->setCursor(Qt::PointingHandCursor);
    m_lEmail->installEventFilter(this);
    y += kLine + 8;

    m_bDokum = linkButton(QStringLiteral("bDokum"), QStringLiteral("Документация"), 28, QStringLiteral("/radur/dokum"));
    m_bUpdat = linkButton(QStringLiteral("bUpdat"), QStringLiteral("Обновление"), 62, QStringLiteral("/radur"));
    m_bVesk = linkButton(QStringLiteral("bVesk"), settings.siteAddress(), 96, QString());

    // The Tab order is the same as the arrow order listed in eventFilter; change both together.
    setTabOrder(m_bDokum, m_bUpdat);
    setTabOrder(m_bUpdat, m_bVesk);
    setTabOrder(m_bVesk, m_lEmail);
    setTabOrder(m_lEmail, bCancel);

    resize(kWidth, y + Margin + BarHeight);
}

QLabel *AboutBox::line(const QString &text, int y, bool bold)
{
    auto *l = new QLabel(text, pBlank);
    l->setAlignment(Qt::AlignCenter);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    l->setGeometry(0, y, kText, kLine);
    return l;
}

// The buttons do not share the running `y` of the text lines, so their tops are passed in as fixed
// values. The width leaves 8 pixels free at the right of the card's body.
QPushButton *AboutBox::linkButton(const QString &name, const QString &text, int y, const QString &path)
{
    auto *b = new QPushButton(text, pBlank);
    b->setObjectName(name);
    b->setAutoDefault(false);
    b->setGeometry(kText + 8, y, kWidth - 2 * Margin - kText - 16, 27);
    b->installEventFilter(this);
    // `path` is captured by value because the reference ends with this call, long before a click.
    connect(b, &QPushButton::clicked, this,
            [path] { QDesktopServices::openUrl(WebAddresses::current().siteLink(path)); });
    return b;
}

void AboutBox::FormShow()
{
    CardBase::FormShow();
    m_lVersion->setText(QStringLiteral("версия от ") + AppData::VersionDate);
    // Without a connection the label keeps the bare "последняя от" from the constructor.
    AppData &dm = m_app.appData();
    if (dm.Connected())
        guarded([&] { m_lLastVer->setText(QStringLiteral("последняя от ") + LastVersionText(dm.db())); });
    bCancel->setFocus();
}

// Returning true swallows the event; whatever is not handled here goes on to CardBase, whose own
// key handling would otherwise be lost.
bool AboutBox::eventFilter(QObject *watched, QEvent *event)
{
    const auto writeMail = [] { QDesktopServices::openUrl(WebAddresses::current().mailLink(kMailSubject)); };
    if (watched == m_lEmail && event->type() == QEvent::MouseButtonRelease) {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            writeMail();
        // A release of another button is swallowed too, but writes no mail.
        return true;
    }
    if (watched == m_lEmail && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Enter on the numeric keypad carries KeypadModifier, so that flag is ignored; Ctrl, Shift
        // or Alt still rule the key out.
        const bool plain = (key->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
        if (plain && (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter || key->key() == Qt::Key_Space)) {
            writeMail();
            return true;
        }
    }
    // The arrows move between the three buttons and the mail address (and on to "Закрыть") as on
    // the card's own buttons.
    if (event->type() == QEvent::KeyPress &&
        (watched == m_bDokum || watched == m_bUpdat || watched == m_bVesk || watched == m_lEmail)) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QList<QWidget *> order{m_bDokum, m_bUpdat, m_bVesk, m_lEmail, bCancel};
        // Never -1 here, since the condition above admits only widgets that are in the list.
        const int at = order.indexOf(static_cast<QWidget *>(watched));
        // -1 means that the key is no arrow. The order is a ring of five: Up on the first button
        // gives (0 + 5 - 1) % 5 = 4, "Закрыть", and Down on the mail address gives (3 + 1) % 5 = 4
        // as well.
        int next = -1;
        if (key->key() == Qt::Key_Up || key->key() == Qt::Key_Left)
            next = (at + order.size() - 1) % order.size();
        else if (key->key() == Qt::Key_Down || key->key() == Qt::Key_Right)
            next = (at + 1) % order.size();
        if (next >= 0 && key->modifiers() == Qt::NoModifier) {
            order[next]->setFocus(Qt::TabFocusReason);
            return true;
        }
    }
    return CardBase::eventFilter(watched, event);
}

int AboutBox::Execute(AppContext &app, AppShell &shell)
{
    return ExecCard(new AboutBox(app, shell), 0, 0, shell.p1());
}
