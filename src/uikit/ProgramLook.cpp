#include "uikit/ProgramLook.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QMenuBar>
#include <QPointer>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QStyleOptionMenuItem>
#include <QTimer>
#include <QTranslator>
#include <QWidget>
#include <QWindow>

#include <clocale>

namespace
{

// The platform's style with the Alt key reaching the menu bar, which the style of this desktop
// leaves off.
class ProgramStyle : public QProxyStyle
{
public:
    using QProxyStyle::QProxyStyle;

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *returnData) const override
    {
        if (hint == QStyle::SH_MenuBar_AltKeyNavigation)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }

    // The item the keyboard stands on in a focused menu bar is drawn highlighted, also when the
    // program put the keyboard there itself (the bar draws it only in the keyboard mode that the
    // user's own Alt starts).
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto *bar = qobject_cast<const QMenuBar *>(widget);
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element == CE_MenuBarItem && bar && item && bar->hasFocus() && bar->activeAction() &&
            option->rect == bar->actionGeometry(bar->activeAction())) {
            QStyleOptionMenuItem copy(*item);
            copy.state |= State_Selected | State_Sunken;
            QProxyStyle::drawControl(element, &copy, painter, widget);
            return;
        }
        // A button or check box with the keyboard shows it at once: the platform draws the focus
        // only after a key has moved it, and a card that opens with the focus on Cancel would
        // otherwise not tell the user where Enter goes.
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
        if ((element == CE_PushButton || element == CE_CheckBox || element == CE_RadioButton) && button &&
            (button->state & State_HasFocus) && !(button->state & State_KeyboardFocusChange)) {
            QStyleOptionButton copy(*button);
            copy.state |= State_KeyboardFocusChange;
            QProxyStyle::drawControl(element, &copy, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }
};

// What every window of the program keeps to, whatever its class: a window without a caption
// shows an empty title bar (the platform would put the program's name there), and a dialog is
// not minimised (its owner waits for it; the window manager may offer the button anyway).
class WindowConventions : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Show && type != QEvent::WindowTitleChange && type != QEvent::WindowStateChange)
            return false;
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w || !w->isWindow() || (w->windowType() != Qt::Window && w->windowType() != Qt::Dialog))
            return false;
        if (type == QEvent::WindowStateChange) {
            if (w->windowType() == Qt::Dialog && (w->windowState() & Qt::WindowMinimized)) {
                QPointer<QWidget> dialog(w);
                QTimer::singleShot(0, w, [dialog] {
                    if (!dialog)
                        return;
                    dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
                    dialog->raise();
                    dialog->activateWindow();
                });
            }
            return false;
        }
        ProgramLook::blankEmptyTitle(w);
        return false;
    }
};

} // namespace

namespace
{

// The file browsers' "Kind" column in Russian.
class FileKindTexts : public QTranslator
{
public:
    using QTranslator::QTranslator;
    bool isEmpty() const override { return false; }
    QString translate(const char *context, const char *sourceText, const char *, int) const override
    {
        if (qstrcmp(context, "QAbstractFileIconProvider") != 0)
            return QString();
        static const struct {
            const char *source;
            const char *text;
        } kTexts[] = {
            {"Folder", "Папка"}, {"File", "Файл"},    {"%1 File", "Файл %1"},
            {"Drive", "Диск"},   {"Alias", "Ссылка"}, {"Shortcut", "Ярлык"},
        };
        for (const auto &t : kTexts) {
            if (qstrcmp(sourceText, t.source) == 0)
                return QString::fromUtf8(t.text);
        }
        return QString();
    }
};

} // namespace

namespace
{

bool &datesPrepared()
{
    static bool prepared = false;
    return prepared;
}

} // namespace

namespace ProgramLook
{

void prepareDates()
{
    if (!qEnvironmentVariableIsEmpty("LC_ALL") || !qEnvironmentVariableIsEmpty("LC_TIME"))
        return;
    qputenv("LC_TIME", "ru_RU.UTF-8");
    datesPrepared() = true;
}

QFont dataFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Mono"), QStringLiteral("Lucida Console"), QStringLiteral("Courier New")});
    f.setStyleHint(QFont::Monospace);
    f.setPointSize(9);
    return f;
}

QFont uiFont()
{
    QFont f;
    f.setFamilies({QStringLiteral("Liberation Sans"), QStringLiteral("Arial"), QStringLiteral("Verdana")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSize(8);
    return f;
}

void blankEmptyTitle(QWidget *window)
{
    // One blank: the platform puts the application's name in place of an empty title only. The
    // widget's own title stays empty.
    QWindow *handle = window->windowHandle();
    if (handle && window->windowTitle().isEmpty() && handle->title() != QLatin1String(" "))
        handle->setTitle(QStringLiteral(" "));
}

void apply(QApplication &app)
{
    static WindowConventions *conventions = nullptr;
    if (!conventions) {
        conventions = new WindowConventions(&app);
        app.installEventFilter(conventions);
    }
    if (!dynamic_cast<ProgramStyle *>(app.style())) {
        QStyle *base = QStyleFactory::create(app.style()->name());
        QApplication::setStyle(new ProgramStyle(base));
    }
    QApplication::setFont(uiFont());
    // Qt's own texts in Russian as well: the file and folder browsers where the desktop has no
    // dialogs of its own, the context menu of the edit fields. Without the translations installed
    // they stay English.
    static QTranslator *qtTexts = nullptr;
    if (!qtTexts) {
        qtTexts = new QTranslator(&app);
        if (qtTexts->load(QLocale(QLocale::Russian, QLocale::Russia), QStringLiteral("qtbase"), QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
            QCoreApplication::installTranslator(qtTexts);
        // The kinds of entries the browsers list ("Folder", "txt File") come from a context the
        // shipped translations do not have.
        QCoreApplication::installTranslator(new FileKindTexts(&app));
    }
    if (datesPrepared()) {
        // Read now, while the variable is there; then the environment and the C library's locale
        // (which refused the whole setting for a locale the system may not have) as they were.
        QLocale::system().dateTimeFormat(QLocale::ShortFormat);
        qunsetenv("LC_TIME");
        std::setlocale(LC_ALL, "");
        datesPrepared() = false;
    }
}

} // namespace ProgramLook
