/*
 * Cleans what the user enters in a line edit and shows a passing label when characters were
 * refused. watch() listens to textEdited and hands the text to takeUserText(), which leaves the
 * cleaning to EntryText and calls showHint() for refusals; a changed text is then written back
 * with its cursor. An event filter separately stops paste keys while the clipboard has no text.
 * The state lives on the widgets: a property marks a watched edit, and object names lead back to
 * the label, its timer and the filter.
 */
#include "uikit/controls/EntryGuard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPointer>
#include <QTimer>

namespace EntryGuard
{

namespace
{

constexpr int kHintMilliseconds = 5000;
const char *const kWatched = "radurEntryWatched";

QLabel *hintLabel(QWidget *window)
{
    // Only direct children are searched, so the label belongs to this window and not to a widget
    // nested deeper in it.
    auto *label = window->findChild<QLabel *>(QStringLiteral("EntryHint"), Qt::FindDirectChildrenOnly);
    if (label)
        return label;
    label = new QLabel(window);
    label->setObjectName(QStringLiteral("EntryHint"));
    label->setFocusPolicy(Qt::NoFocus);
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setWordWrap(true);
    label->setMargin(3);
    label->setStyleSheet(QStringLiteral("QLabel#EntryHint { background: #ffffe1; color: #800000;"
                                        " border: 1px solid #a0a0a0; }"));
    auto *timer = new QTimer(label);
    timer->setObjectName(QStringLiteral("EntryHintTimer"));
    timer->setSingleShot(true);
    QObject::connect(timer, &QTimer::timeout, label, &QWidget::hide);
    return label;
}

} // namespace

void showHint(QWidget *field, const QString &text)
{
    QWidget *window = field->window();
    QLabel *label = hintLabel(window);
    label->setText(text);
    // In a window 800 wide, a field of 200 gets qMin(792, 360) = 360. The width must be fixed
    // before adjustSize(), which then finds the height of the wrapped text that the placing below
    // needs.
    const int width = qMin(window->width() - 8, qMax(field->width(), 360));
    label->setFixedWidth(qMax(120, width));
    label->adjustSize();
    // Below the field when there is room, above it otherwise; always inside the window.
    const QPoint topLeft = field->mapTo(window, QPoint(0, 0));
    int y = topLeft.y() + field->height() + 2;
    if (y + label->height() > window->height())
        y = topLeft.y() - label->height() - 2;
    // With that label, a field at x 600 is bounded by 800 - 360 - 4 = 436, so the label moves
    // left. The inner qMax keeps the upper bound from falling below the lower one.
    const int x = qBound(4, topLeft.x(), qMax(4, window->width() - label->width() - 4));
    label->move(x, qMax(0, y));
    label->raise();
    label->show();
    // Starting a running timer begins its time anew, so a second hint is shown for the full time.
    label->findChild<QTimer *>(QStringLiteral("EntryHintTimer"))->start(kHintMilliseconds);
}

bool takeUserText(QWidget *field, const QString &text, qsizetype cursor, EntryText::Lines lines,
                  EntryText::Cleaned &cleaned)
{
    cleaned = EntryText::clean(text, lines, cursor);
    if (!cleaned.refused.isEmpty())
        showHint(field, EntryText::refusalMessage(cleaned.refused));
    // The texts are compared, not the refusals: a change that refused nothing must be written back
    // too.
    return cleaned.text != text;
}

QString textOf(const QMimeData *data)
{
    if (!data || !data->hasText())
        return QString();
    return data->text();
}

namespace
{

class PasteGuard : public QObject
{
public:
    explicit PasteGuard(QLineEdit *edit) : QObject(edit)
    {
        setObjectName(QStringLiteral("PasteGuard"));
        edit->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        if (!isPasteWithoutText(static_cast<QKeyEvent *>(event)))
            return false;
        // An accepted ShortcutOverride makes Qt deliver the key as a KeyPress instead of running a
        // shortcut; that KeyPress is then swallowed here.
        event->accept();
        return event->type() == QEvent::KeyPress;
    }
};

} // namespace

bool isPasteWithoutText(const QKeyEvent *event)
{
    // The key is tested first, so ordinary typing never reads the clipboard.
    return event->matches(QKeySequence::Paste) && textOf(QGuiApplication::clipboard()->mimeData()).isEmpty();
}

void guardPaste(QLineEdit *edit)
{
    if (edit && !edit->findChild<QObject *>(QStringLiteral("PasteGuard"), Qt::FindDirectChildrenOnly))
        new PasteGuard(edit);
}

void watch(QLineEdit *edit)
{
    if (!edit || edit->property(kWatched).toBool())
        return;
    edit->setProperty(kWatched, true);
    guardPaste(edit);
    QPointer<QLineEdit> guarded(edit);
    // textEdited comes for the user's changes only (keys, input method, paste, drop, undo), not
    // for setText from the program.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [guarded](const QString &text) {
        QLineEdit *e = guarded.data();
        if (!e)
            return;
        EntryText::Cleaned cleaned;
        if (!takeUserText(e, text, e->cursorPosition(), EntryText::Lines::One, cleaned))
            return;
        // setText() puts the cursor at the end, so the cursor is set after it. The emit below runs
        // this lambda again, which stops there once cleaning changes nothing more.
        e->setText(cleaned.text);
        e->setCursorPosition(int(cleaned.cursor));
        // setText is not the user's edit: those who follow textEdited learn the kept text too.
        emit e->textEdited(e->text());
    });
}

} // namespace EntryGuard
