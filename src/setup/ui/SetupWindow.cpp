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

    pcWizard = new QStackedWidget(this);
    pcWizard->setObjectName(QStringLiteral("pcWizard"));
    pcWizard->setGeometry(0, 0, ClientWidth, ClientHeight - 45);

    tsStart = new QWidget;
    tsStart->setObjectName(QStringLiteral("tsStart"));
    Label2 = new QLabel(QStringLiteral("Каталог установки Программы"), tsStart);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(24, 40, 440, 20);
    ePath = new CaptionedEdit(tsStart);
    ePath->setObjectName(QStringLiteral("ePath"));
    if (ePath->caption())
        ePath->caption()->hide();
    ePath->setGeometry(24, 64, 446, 24);
    QAction *browse = ePath->addAction(ellipsisIcon(), QLineEdit::TrailingPosition);
    browse->setObjectName(QStringLiteral("aBrowse"));
    browse->setToolTip(QStringLiteral("Выбрать каталог (Ins)"));
    connect(browse, &QAction::triggered, this, &SetupWindow::BrowseFolder);
    lProgVers = new QLabel(tsStart);
    lProgVers->setObjectName(QStringLiteral("lProgVers"));
    lProgVers->setWordWrap(true);
    lProgVers->setGeometry(24, 104, 446, 36);
    lProgVers->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    lProgTodo = new QLabel(tsStart);
    lProgTodo->setObjectName(QStringLiteral("lProgTodo"));
    lProgTodo->setWordWrap(true);
    lProgTodo->setGeometry(24, 144, 446, 36);
    lProgTodo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    pcWizard->addWidget(tsStart);

    tsFinish = new QWidget;
    tsFinish->setObjectName(QStringLiteral("tsFinish"));
    mProgress = new QPlainTextEdit(tsFinish);
    mProgress->setObjectName(QStringLiteral("mProgress"));
    mProgress->setReadOnly(true);
    mProgress->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    mProgress->setGeometry(12, 12, ClientWidth - 24, ClientHeight - 45 - 18);
    pcWizard->addWidget(tsFinish);

    bNext = new QPushButton(QStringLiteral("Установить"), this);
    bNext->setObjectName(QStringLiteral("bNext"));
    bNext->setGeometry(ClientWidth - 2 * 87 - 12, ClientHeight - 37, 87, 27);
    bCancel = new QPushButton(QStringLiteral("Отмена"), this);
    bCancel->setObjectName(QStringLiteral("bCancel"));
    bCancel->setGeometry(ClientWidth - 87 - 8, ClientHeight - 37, 87, 27);
    for (QPushButton *b : {bNext, bCancel})
        b->installEventFilter(this);
    ePath->installEventFilter(this);
    connect(bNext, &QPushButton::clicked, this, &SetupWindow::NextClicked);
    connect(bCancel, &QPushButton::clicked, this, &QWidget::close);
    auto *esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, [this] {
        if (bCancel->isEnabled())
            close();
    });

    // The file routines' messages (a file that could not be copied) come as the installer's
    // error dialog.
    m_previousMessages =
        FileMessages::setHandler([this](const QString &message) { SetupDialogs::ShowError(this, message); });

    lProgVers->clear();
    lProgTodo->clear();
    pcWizard->setCurrentWidget(tsStart);
    bNext->setEnabled(false);
    connect(ePath, &QLineEdit::textChanged, this, &SetupWindow::PathChanged);
    ePath->setText(m_context.proposedPath());

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

SetupWindow::~SetupWindow()
{
    FileMessages::setHandler(m_previousMessages);
}

void SetupWindow::PathChanged(const QString &text)
{
    m_analysis = AnalysePath(m_context, text);
    lProgVers->setText(m_analysis.line1);
    lProgTodo->setText(m_analysis.line2);
    bNext->setText(m_analysis.buttonCaption());
    bNext->setEnabled(m_analysis.buttonEnabled());
}

void SetupWindow::BrowseFolder()
{
    const QString current = m_analysis.installPath;
    const QString start = QFileInfo(current).isDir() ? current : QString();
    const QString chosen =
        DialogService::getExistingDirectory(this, QStringLiteral("Каталог установки Программы"), start);
    if (!chosen.isEmpty())
        ePath->setText(QDir::toNativeSeparators(chosen));
}

void SetupWindow::AddLogLine(const QString &line)
{
    mProgress->appendPlainText(line);
    mProgress->verticalScrollBar()->setValue(mProgress->verticalScrollBar()->maximum());
    // The log repaints while the run copies files.
    QCoreApplication::processEvents();
}

void SetupWindow::NextClicked()
{
    if (m_finished) {
        close();
        return;
    }
    const bool install = m_analysis.installPossible;
    if (!install && !m_analysis.updatePossible)
        return;
    const QString question = install ? QStringLiteral("Продолжить установку") : QStringLiteral("Продолжить обновление");
    if (!SetupDialogs::Ask(this, question, QString(), SetupMessageDialog::FocusNo))
        return;

    bNext->setEnabled(false);
    bCancel->setEnabled(false);
    ePath->setEnabled(false);
    pcWizard->setCurrentWidget(tsFinish);
    ProgressLog log;
    log.onClear = [this] { mProgress->clear(); };
    log.onLine = [this](const QString &line) { AddLogLine(line); };
    m_succeeded = install ? SetupRuns::RunInstall(m_context, m_analysis.installPath, log)
                          : SetupRuns::RunUpdate(m_context, m_analysis.installPath, m_analysis.installedVersion, log);
    if (!m_succeeded) {
        log.add(QString());
        log.step(install ? QStringLiteral("Не установлено") : QStringLiteral("Не обновлено"));
    }
    // A failed run does not end on "Готово": the log says what went wrong, the button only closes.
    m_finished = true;
    bNext->setText(m_succeeded ? QStringLiteral("Готово") : QStringLiteral("Закрыть"));
    bNext->setEnabled(true);
    bNext->setFocus();
}

bool SetupWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        if (watched == ePath && key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            BrowseFolder();
            return true;
        }
        if (watched == bNext || watched == bCancel) {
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
