/*
 * Drives the installer's wizard from the text of one path field. Each change of that text runs
 * AnalysePath, and the stored result sets the status lines and the button, then decides between
 * install and update when the button is pressed. After confirmation the controls are locked, the
 * log page comes up and the run works on the GUI thread, sending its lines back through
 * ProgressLog callbacks. Once it has returned, the same button only closes the window.
 */
#include "setup/ui/SetupWindow.h"

#include "uikit/controls/FieldCaption.h"
#include "uikit/controls/CaptionedEdit.h"
#include "uikit/DialogService.h"
#include "setup/SetupRuns.h"
#include "setup/ui/SetupMessageDialog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QShortcut>
#include <QStackedWidget>

namespace
{

// The small "…" of the path's browse button.
QIcon ellipsisIcon()
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::NoPen);
    p.setBrush(QApplication::palette().color(QPalette::WindowText));
    // Squares of two pixels cover columns 3-4, 7-8 and 11-12, which leaves three columns free on
    // either side of the 16.
    for (int x : {3, 7, 11})
        p.drawRect(x, 10, 2, 2);
    return QIcon(pm);
}

} // namespace

namespace Setup
{

SetupWindow::SetupWindow(const SetupContext &context, QWidget *parent) : QWidget(parent), m_context(context)
{
    setObjectName(QStringLiteral("TMain_fm"));
    setWindowTitle(m_context.windowTitle());
    setFixedSize(ClientWidth, ClientHeight);

    m_pcWizard = new QStackedWidget(this);
    m_pcWizard->setObjectName(QStringLiteral("pcWizard"));
    // The pages get 355 - 45 = 310 pixels of height; the strip below belongs to the two buttons,
    // which stay visible on both pages.
    m_pcWizard->setGeometry(0, 0, ClientWidth, ClientHeight - 45);

    // Created without a parent: addWidget below hands the page to the stack, which owns it from
    // then on.
    m_tsStart = new QWidget;
    m_tsStart->setObjectName(QStringLiteral("tsStart"));
    m_Label2 = new QLabel(QStringLiteral("Каталог установки Программы"), m_tsStart);
    m_Label2->setObjectName(QStringLiteral("Label2"));
    m_Label2->setGeometry(24, 40, 440, 20);
    m_ePath = new CaptionedEdit(m_tsStart);
    m_ePath->setObjectName(QStringLiteral("ePath"));
    // Label2 already names the field, so its own caption is hidden.
    if (m_ePath->caption())
        m_ePath->caption()->hide();
    m_ePath->setGeometry(24, 64, 446, 24);
    QAction *browse = m_ePath->addAction(ellipsisIcon(), QLineEdit::TrailingPosition);
    browse->setObjectName(QStringLiteral("aBrowse"));
    browse->setToolTip(QStringLiteral("Выбрать каталог (Ins)"));
    connect(browse, &QAction::triggered, this, &SetupWindow::BrowseFolder);
    m_lProgVers = new QLabel(m_tsStart);
    m_lProgVers->setObjectName(QStringLiteral("lProgVers"));
    m_lProgVers->setWordWrap(true);
    m_lProgVers->setGeometry(24, 104, 446, 36);
    m_lProgVers->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_lProgTodo = new QLabel(m_tsStart);
    m_lProgTodo->setObjectName(QStringLiteral("lProgTodo"));
    m_lProgTodo->setWordWrap(true);
    m_lProgTodo->setGeometry(24, 144, 446, 36);
    m_lProgTodo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_pcWizard->addWidget(m_tsStart);

    m_tsFinish = new QWidget;
    m_tsFinish->setObjectName(QStringLiteral("tsFinish"));
    m_mProgress = new QPlainTextEdit(m_tsFinish);
    m_mProgress->setObjectName(QStringLiteral("mProgress"));
    m_mProgress->setReadOnly(true);
    m_mProgress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_mProgress->setGeometry(12, 12, ClientWidth - 24, ClientHeight - 45 - 18);
    m_pcWizard->addWidget(m_tsFinish);

    m_bNext = new QPushButton(QStringLiteral("Установить"), this);
    m_bNext->setObjectName(QStringLiteral("bNext"));
    // Left edge 494 - 174 - 12 = 308, right edge 395; Cancel starts at 399, so four pixels
    // separate the buttons.
    m_bNext->setGeometry(ClientWidth - 2 * 87 - 12, ClientHeight - 37, 87, 27);
    m_bCancel = new QPushButton(QStringLiteral("Отмена"), this);
    m_bCancel->setObjectName(QStringLiteral("bCancel"));
    m_bCancel->setGeometry(ClientWidth - 87 - 8, ClientHeight - 37, 87, 27);
    for (QPushButton *b : {m_bNext, m_bCancel})
        b->installEventFilter(this);
    m_ePath->installEventFilter(this);
    connect(m_bNext, &QPushButton::clicked, this, &SetupWindow::NextClicked);
    connect(m_bCancel, &QPushButton::clicked, this, &QWidget::close);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] {
        // Cancel is disabled when a run starts and stays so, which makes Esc do nothing from then
        // on.
        if (m_bCancel->isEnabled())
            close();
    });

    // The file routines' messages (a file that could not be copied) come as the installer's
    // error dialog.
    m_previousMessages =
        FileMessages::setHandler([this](const QString &message) { SetupDialogs::ShowError(this, message); });

    m_lProgVers->clear();
    m_lProgTodo->clear();
    m_pcWizard->setCurrentWidget(m_tsStart);
    m_bNext->setEnabled(false);
    // Connected before the proposed path is set, so that setText already runs the first analysis.
    // textChanged is not emitted when the text stays the same: with an empty proposal the blank
    // lines and the disabled button prepared above remain.
    connect(m_ePath, &QLineEdit::textChanged, this, &SetupWindow::PathChanged);
    m_ePath->setText(m_context.proposedPath());

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

SetupWindow::~SetupWindow()
{
    // The installed handler captures this window, so it must be replaced before the window is
    // gone; a later message would otherwise call into a destroyed object.
    FileMessages::setHandler(m_previousMessages);
}

void SetupWindow::PathChanged(const QString &text)
{
    // Replaced as a whole on every change, so BrowseFolder and NextClicked find the analysis of
    // the text now in the field.
    m_analysis = AnalysePath(m_context, text);
    m_lProgVers->setText(m_analysis.line1);
    m_lProgTodo->setText(m_analysis.line2);
    m_bNext->setText(m_analysis.buttonCaption());
    m_bNext->setEnabled(m_analysis.buttonEnabled());
}

void SetupWindow::BrowseFolder()
{
    const QString current = m_analysis.installPath;
    // A path that is not an existing folder is not offered as the starting point.
    const QString start = QFileInfo(current).isDir() ? current : QString();
    const QString chosen =
        DialogService::getExistingDirectory(this, QStringLiteral("Каталог установки Программы"), start);
    // An empty result leaves the path alone. Otherwise setText leads through textChanged to
    // PathChanged, so a browsed folder is analysed just like a typed one.
    if (!chosen.isEmpty())
        m_ePath->setText(QDir::toNativeSeparators(chosen));
}

void SetupWindow::AddLogLine(const QString &line)
{
    m_mProgress->appendPlainText(line);
    // Keeps the newest line in view.
    m_mProgress->verticalScrollBar()->setValue(m_mProgress->verticalScrollBar()->maximum());
    // The log repaints while the run copies files.
    QCoreApplication::processEvents();
}

void SetupWindow::NextClicked()
{
    // Second role of the button: after a run, successful or not, it closes the window and never
    // starts another run.
    if (m_finished) {
        close();
        return;
    }
    // Install wins if the analysis allows both; with neither possible nothing happens.
    const bool install = m_analysis.installPossible;
    if (!install && !m_analysis.updatePossible)
        return;
    const QString question = install ? QStringLiteral("Продолжить установку") : QStringLiteral("Продолжить обновление");
    if (!SetupDialogs::Ask(this, question, QString(), SetupMessageDialog::FocusNo))
        return;

    // Must come before the run: AddLogLine processes events while it works, and a click on a
    // button still enabled would enter this method again.
    m_bNext->setEnabled(false);
    m_bCancel->setEnabled(false);
    m_ePath->setEnabled(false);
    m_pcWizard->setCurrentWidget(m_tsFinish);
    // The callbacks capture this window, and the log lives only as long as this call.
    ProgressLog log;
    log.onClear = [this] { m_mProgress->clear(); };
    log.onLine = [this](const QString &line) { AddLogLine(line); };
    m_succeeded = install ? SetupRuns::RunInstall(m_context, m_analysis.installPath, log)
                          : SetupRuns::RunUpdate(m_context, m_analysis.installPath, m_analysis.installedVersion, log);
    if (!m_succeeded) {
        log.add(QString());
        log.step(install ? QStringLiteral("Не установлено") : QStringLiteral("Не обновлено"));
    }
    // A failed run does not end on "Готово": the log says what went wrong, the button only closes.
    m_finished = true;
    m_bNext->setText(m_succeeded ? QStringLiteral("Готово") : QStringLiteral("Закрыть"));
    m_bNext->setEnabled(true);
    // Only an enabled widget can take the focus, hence after setEnabled. Enter then closes the
    // wizard through eventFilter.
    m_bNext->setFocus();
}

bool SetupWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // Only Ins without modifiers opens the browser, so Shift+Ins still reaches the field and
        // pastes.
        if (watched == m_ePath && key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            BrowseFolder();
            return true;
        }
        // Modifiers are not checked here, so Enter on the numeric keypad, which carries
        // KeypadModifier, works too.
        if (watched == m_bNext || watched == m_bCancel) {
            switch (key->key()) {
            case Qt::Key_Return:
            case Qt::Key_Enter:
                // Enter presses the focused button, as in a dialog.
                static_cast<QPushButton *>(watched)->click();
                return true;
            case Qt::Key_Left:
            case Qt::Key_Up:
                focusPreviousChild();
                return true;
            case Qt::Key_Right:
            case Qt::Key_Down:
                focusNextChild();
                return true;
            default:
                break;
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace Setup
