#include "main/Screenshot.h"

#include "main/MainWindow.h"
#include "ground/SafeFile.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>
#include <QPainter>
#include <QPixmap>
#include <QScreen>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace Screenshot
{

namespace
{

// Windows above the main one: dialogs first, drop-down menus over them.
QList<QWidget *> windowsOver(QWidget &window)
{
    QList<QWidget *> dialogs;
    QList<QWidget *> popups;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (w == &window || !w->isVisible())
            continue;
        if (qobject_cast<QMenu *>(w))
            popups.append(w);
        else if (w->windowType() == Qt::Dialog || qobject_cast<QDialog *>(w))
            dialogs.append(w);
    }
    if (QWidget *modal = QApplication::activeModalWidget()) {
        // The modal one is the one in front.
        if (dialogs.removeOne(modal))
            dialogs.append(modal);
    }
    return dialogs + popups;
}

void finish(MainWindow &fm, const QString &path)
{
    const QImage image = capture(fm);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    const bool saved = !image.isNull() && image.save(&png, "PNG") && SafeFile::replace(path, png.data());
    std::fprintf(stderr, saved ? "radur: screenshot %s\n" : "radur: screenshot %s NOT saved\n", qPrintable(path));
    // Leaves every event loop, modal ones included, without asking the closing question.
    QCoreApplication::exit(saved ? 0 : 1);
}

void openWhatWasAsked(MainWindow &fm, const QString &what, int delay)
{
    if (what.startsWith(QLatin1String("open:"))) {
        // "open:top,id[:step...]": the window behind a menu item, then each step in turn, half
        // the delay apart, in the modal window in front or else in the child window: an action
        // by its name (aOpe opens the card of the current row) or "+Key", a key press ("+Up").
        const QStringList parts = what.mid(5).split(QLatin1Char(':'));
        const QStringList ids = parts.value(0).split(QLatin1Char(','));
        const QStringList steps = parts.mid(1);
        for (int i = 0; i < steps.size(); ++i) {
            const QString step = steps[i];
            if (step.isEmpty())
                continue;
            QTimer::singleShot((i + 1) * delay / 2, &fm, [&fm, step] {
                QWidget *target = QApplication::activeModalWidget();
                if (!target)
                    target = fm.ChildWindow();
                if (!target)
                    return;
                if (step.startsWith(QLatin1Char('+'))) {
                    const int key = QKeySequence::fromString(step.mid(1)).isEmpty()
                                        ? 0
                                        : QKeySequence::fromString(step.mid(1))[0].toCombined();
                    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : target;
                    QKeyEvent press(QEvent::KeyPress, key & ~Qt::KeyboardModifierMask,
                                    Qt::KeyboardModifiers(key & Qt::KeyboardModifierMask));
                    QCoreApplication::sendEvent(focus, &press);
                    return;
                }
                for (QAction *a : target->findChildren<QAction *>()) {
                    if (a->objectName().compare(step, Qt::CaseInsensitive) == 0) {
                        a->trigger();
                        break;
                    }
                }
            });
        }
        fm.RunMenuItem(ids.value(0).trimmed().toInt(), ids.value(1).trimmed().toInt());
    } else if (what == QLatin1String("close")) {
        fm.close();
    } else if (what == QLatin1String("workdate")) {
        fm.RunMenuItem(MainWindow::TopWorkDate, 60);
    } else if (what == QLatin1String("menu")) {
        fm.ReturnToMenu(MainWindow::TopReports, 44);
    } else if (what.contains(QLatin1Char(','))) {
        const QStringList parts = what.split(QLatin1Char(','));
        fm.ReturnToMenu(parts.value(0).trimmed().toInt(), parts.value(1).trimmed().toInt());
    }
}

} // namespace

QImage capture(QWidget &window)
{
    QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    // The main window and whatever stands over it: a card taller than the main window shows
    // whole.
    const QList<QWidget *> over = windowsOver(window);
    QRect area = window.frameGeometry();
    for (const QWidget *w : over)
        area |= w->frameGeometry();
    if (screen)
        area &= screen->geometry();
    if (screen && QGuiApplication::platformName() == QLatin1String("xcb")) {
        const QPixmap shot = screen->grabWindow(0, area.x(), area.y(), area.width(), area.height());
        if (!shot.isNull())
            return shot.toImage();
    }
    // No screen to read from (offscreen platform): the widgets paint themselves.
    QImage image(area.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawPixmap(window.geometry().topLeft() - area.topLeft(), window.grab());
    for (QWidget *w : over)
        painter.drawPixmap(w->geometry().topLeft() - area.topLeft(), w->grab());
    return image;
}

void armFromEnvironment(MainWindow &fm)
{
    const QString path = qEnvironmentVariable("RADUR_SCREENSHOT");
    if (path.isEmpty())
        return;
    const QString what = qEnvironmentVariable("RADUR_SCREENSHOT_DIALOG").trimmed().toLower();
    bool ok = false;
    int delay = qEnvironmentVariableIntValue("RADUR_SCREENSHOT_DELAY", &ok);
    if (!ok || delay < 0)
        delay = 800;

    // Wait for the first activation (forced after a few seconds when no window manager
    // activates the window), let the window settle, open what was asked and take the picture
    // while it is open.
    auto *poll = new QTimer(&fm);
    auto waited = std::make_shared<int>(0);
    QObject::connect(poll, &QTimer::timeout, &fm, [&fm, poll, waited, path, what, delay] {
        *waited += 100;
        if (!fm.FirstActivationDone()) {
            if (*waited < 3000)
                return;
            QTimer::singleShot(0, &fm, &MainWindow::FormActivate);
        }
        poll->stop();
        poll->deleteLater();
        QTimer::singleShot(delay, &fm, [&fm, path, what, delay] {
            if (what.isEmpty()) {
                finish(fm, path);
                return;
            }
            // A window opened from the menu may need to take some steps first.
            const int steps = what.startsWith(QLatin1String("open:")) ? int(what.count(QLatin1Char(':'))) : 0;
            const int wait = delay + (steps + 1) * delay / 2;
            QTimer::singleShot(wait, &fm, [&fm, path] { finish(fm, path); });
            openWhatWasAsked(fm, what, delay);
        });
    });
    poll->start(100);
}

} // namespace Screenshot
