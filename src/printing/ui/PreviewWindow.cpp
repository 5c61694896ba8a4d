/*
 * Runs a report from template file to screen, printer or export file. The first show event queues
 * FormShow, which reads the template into m_templateText, lets the descendant refresh sources and
 * fill the engine's variables, and calls Prepare to turn text and variables into the pages held by
 * the preview widget. Print and Export work from those prepared pages and never read the template
 * again, while Design replaces the text and prepares anew. The engine belongs to the caller and
 * outlives the window, so its variables are emptied before they are filled.
 */
#include "printing/ui/PreviewWindow.h"

#include "app/WebAddresses.h"
#include "uikit/ExceptionGuard.h"
#include "uikit/ListActions.h"
#include "uikit/CloseDialog.h"
#include "printing/ui/ReportDesigner.h"
#include "printing/ui/ReportPreview.h"
#include "report/PagePainter.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"
#include "report/ReportTemplate.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QKeyEvent>
#include <QPageLayout>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

bool desktopOpener(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

// The one opener shared by all preview windows, created on first use. It is returned by reference
// so that setFileOpener can assign to it.
PreviewWindow::FileOpener &opener()
{
    static PreviewWindow::FileOpener f = desktopOpener;
    return f;
}

QPageLayout pageLayout(const report::Page &page)
{
    // QPageSize is given the upright size and the orientation separately: a page 297 wide and 210
    // high becomes the size 210 x 297 with Landscape. Passing 297 x 210 together with Landscape
    // would turn it twice.
    const bool landscape = page.width > page.height;
    const QSizeF portrait(std::min(page.width, page.height), std::max(page.width, page.height));
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0));
}

} // namespace

PreviewWindow::PreviewWindow(QWidget *owner, report::Engine &engine, const QString &programDir)
    : QDialog(owner), m_engine(engine), m_programDir(programDir)
{
    setObjectName(QStringLiteral("ppBase"));
    setWindowTitle(QStringLiteral("  Предварительный просмотр"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(1000, 700);
    setWindowState(Qt::WindowMaximized);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tbPreview = new QToolBar(this);
    m_tbPreview->setObjectName(QStringLiteral("tbPreview"));
    m_tbPreview->setToolButtonStyle(Qt::ToolButtonTextOnly);
    layout->addWidget(m_tbPreview);
    m_frxPreview = new ReportPreview(this);
    m_frxPreview->setObjectName(QStringLiteral("frxPreview"));
    layout->addWidget(m_frxPreview, 1);

    // Creates one action, with a tool bar button if asked, and stores it through the reference in
    // the member passed in. The member is therefore set before SetupAction wires the work, and the
    // later setShortcuts calls can use it.
    auto action = [this](QAction *&a, const char *name, const QKeySequence &key, const QString &caption, bool button,
                         std::function<void()> work) {
        a = new QAction(this);
        a->setObjectName(QLatin1String(name));
        QToolButton *b = nullptr;
        if (button) {
            b = new QToolButton(m_tbPreview);
            // The button takes the action's name with the first letter replaced: aPrn gives bPrn.
            b->setObjectName(QLatin1Char('b') + QLatin1String(name).mid(1));
            b->setToolButtonStyle(Qt::ToolButtonTextOnly);
            // A click on a button leaves the keyboard focus in the preview, so paging by keys goes
            // on working.
            b->setFocusPolicy(Qt::NoFocus);
            // A button in a tool bar is shown and hidden through its place there; it follows
            // its action, so a hidden action leaves no greyed button behind.
            QAction *place = m_tbPreview->addWidget(b);
            connect(a, &QAction::changed, place, [a, place] { place->setVisible(a->isVisible()); });
        }
        SetupAction(nullptr, key, a, caption, b, std::move(work), this);
    };
    action(m_aEsc, "aEsc", QKeySequence(Qt::Key_Escape), QString(), false, [this] { reject(); });
    action(m_aPrn, "aPrn", QKeySequence(Qt::CTRL | Qt::Key_P), QStringLiteral("Печать"), true, [this] { Print(); });
    action(m_aZoomDefault, "aZoomDefault", QKeySequence(), QStringLiteral("Реальный размер"), true,
           [this] { m_frxPreview->setZoom(1.0); });
    action(m_aZoomPageWidth, "aZoomPageWidth", QKeySequence(Qt::CTRL | Qt::Key_0), QStringLiteral("По ширине"), true,
           [this] { m_frxPreview->zoomToPageWidth(); });
    action(m_aZoomPageWhole, "aZoomPageWhole", QKeySequence(), QStringLiteral("По высоте"), true,
           [this] { m_frxPreview->zoomToWholePage(); });
    action(m_aZoomPlus, "aZoomPlus", QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), QStringLiteral("Увеличить"), true,
           [this] { m_frxPreview->zoomIn(); });
    // setShortcuts replaces the whole list, so the keypad key given above has to be repeated here.
    // Ctrl+= stands for Ctrl++ typed without Shift.
    m_aZoomPlus->setShortcuts({QKeySequence(Qt::KeypadModifier | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Plus),
                               QKeySequence(Qt::CTRL | Qt::Key_Equal)});
    action(m_aZoomMinus, "aZoomMinus", QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), QStringLiteral("Уменьшить"),
           true, [this] { m_frxPreview->zoomOut(); });
    m_aZoomMinus->setShortcuts(
        {QKeySequence(Qt::KeypadModifier | Qt::Key_Minus), QKeySequence(Qt::CTRL | Qt::Key_Minus)});
    action(m_aWord, "aWord", QKeySequence(Qt::ALT | Qt::Key_W), QStringLiteral("Выгрузить в Word"), true,
           [this] { Export(report::ExportFormat::Rtf); });
    action(m_aExcel, "aExcel", QKeySequence(Qt::ALT | Qt::Key_X), QStringLiteral("Выгрузить в Excel"), true,
           [this] { Export(report::ExportFormat::Xlsx); });
    action(m_aPDF, "aPDF", QKeySequence(Qt::ALT | Qt::Key_P), QStringLiteral("Выгрузить в PDF"), true,
           [this] { Export(report::ExportFormat::Pdf); });
    action(m_aHTML, "aHTML", QKeySequence(Qt::ALT | Qt::Key_H), QStringLiteral("Выгрузить в HTML"), true,
           [this] { Export(report::ExportFormat::Html); });
    action(m_aDesign, "aDesign", QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Return),
           QStringLiteral("Редактор"), false, [this] { Design(); });
    m_aDesign->setShortcuts({QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_Return),
                             QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::KeypadModifier | Qt::Key_Enter)});
    setFocusProxy(m_frxPreview);
    // The window system's shortcut matching may drop the keypad bit (X11 does), so that the
    // keypad's plus and minus never reach their actions; the preview then takes them, and the
    // Ctrl combinations, as keys before any of its parts (the thumbnails would search by them).
    qApp->installEventFilter(this);
}

QAction *PreviewWindow::ZoomActionFor(const QKeyEvent &event) const
{
    // Shift is dropped because the main keyboard's plus often needs it: Ctrl+Shift+Plus leaves
    // just Ctrl and counts as Ctrl++. The keypad bit is dropped too and tested on its own.
    const Qt::KeyboardModifiers mods = event.modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    const bool keypad = event.modifiers() & Qt::KeypadModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    if (!keypad && !ctrl)
        return nullptr;
    // The keypad keys work plain or with Ctrl; with Alt or Meta held they are left to other
    // handlers.
    if (keypad && mods != Qt::NoModifier && !ctrl)
        return nullptr;
    switch (event.key()) {
    case Qt::Key_Plus:
        return m_aZoomPlus;
    case Qt::Key_Equal:
        // Equal and 0 zoom only from the main keyboard with Ctrl, so a keypad 0 stays an ordinary
        // key.
        return ctrl && !keypad ? m_aZoomPlus : nullptr;
    case Qt::Key_Minus:
        return m_aZoomMinus;
    case Qt::Key_0:
        return ctrl && !keypad ? m_aZoomPageWidth : nullptr;
    default:
        return nullptr;
    }
}

bool PreviewWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Installed on the application, the filter sees the events of all its objects, so the cheap
    // tests come first. The widget test also guards the cast below, because key events are
    // delivered to QWindow objects as well.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() || !isActiveWindow())
        return QDialog::eventFilter(watched, event);
    auto *widget = static_cast<QWidget *>(watched);
    // Dialogs opened over the preview, such as the template editor, are windows of their own and
    // keep their keys.
    if (widget->window() != this)
        return QDialog::eventFilter(watched, event);
    QAction *zoom = ZoomActionFor(*static_cast<QKeyEvent *>(event));
    // A disabled action lets the key pass on as usual instead of swallowing it.
    if (!zoom || !zoom->isEnabled())
        return QDialog::eventFilter(watched, event);
    zoom->trigger();
    // Returning true ends the delivery: the focused widget does not get the key, and one press
    // zooms one step.
    return true;
}

PreviewWindow::~PreviewWindow() = default;

QString PreviewWindow::TemplateFile() const
{
    return m_programDir + QStringLiteral("/reports/") + TemplateName + QStringLiteral(".fr3");
}

QString PreviewWindow::ExportFolder() const
{
    return m_programDir + QStringLiteral("/temp");
}

QString PreviewWindow::ExportFileName(report::ExportFormat format)
{
    switch (format) {
    case report::ExportFormat::Rtf:
        return QStringLiteral("report.doc");
    case report::ExportFormat::Xlsx:
        return QStringLiteral("report.xlsx");
    case report::ExportFormat::Pdf:
        return QStringLiteral("report.pdf");
    case report::ExportFormat::Html:
        return QStringLiteral("report.htm");
    }
    return QString();
}

// Swaps the opener for the whole process and returns the former one, so a caller can put it back.
// An empty function restores the desktop opener.
PreviewWindow::FileOpener PreviewWindow::setFileOpener(FileOpener f)
{
    FileOpener previous = opener();
    opener() = f ? std::move(f) : FileOpener(desktopOpener);
    return previous;
}

void PreviewWindow::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A window can be shown more than once, for instance after being hidden; the template is
    // loaded for the first showing only.
    if (m_shown)
        return;
    m_shown = true;
    // The window is on screen first, so that the missing-template message stands over it.
    QTimer::singleShot(0, this, [this] { ExceptionGuard::guarded([this] { FormShow(); }); });
}

void PreviewWindow::FormShow()
{
    const QString file = TemplateFile();
    if (!QFileInfo::exists(file))
        ShowClose(this, TemplateName, QStringLiteral("Файл отчета не найден."));
    m_frxPreview->hide();
    m_frxPreview->setZoom(1.0);
    m_templateText.clear();
    QFile f(file);
    // A file that cannot be opened leaves the text empty; Prepare then shows no report and Design
    // starts from a new template.
    if (f.open(QIODevice::ReadOnly))
        m_templateText = f.readAll();
    RefreshSources();
    // The engine is shared, so variables of an earlier preview would still be there. They are
    // cleared before SetVariables, and both steps must come before Prepare, which evaluates the
    // template with them.
    m_engine.clearVariables();
    SetVariables();
    // Hiding the action also hides its button through the changed signal; disabling it switches
    // off Alt+H.
    m_aHTML->setVisible(false);
    m_aHTML->setEnabled(false);
    m_frxPreview->show();
    Prepare();
    m_frxPreview->setFocus();
}

// Needs m_templateText and the engine's variables in place and leaves the variables alone, so
// Design can call it again without SetVariables. A template that fails to parse or prepare puts
// the error text in the preview area instead of pages.
void PreviewWindow::Prepare()
{
    if (m_templateText.isEmpty()) {
        m_frxPreview->setReport(nullptr);
        return;
    }
    try {
        const report::Template t = report::Template::fromXml(m_templateText, TemplateName + QStringLiteral(".fr3"));
        m_frxPreview->setReport(std::make_shared<report::Prepared>(m_engine.prepare(t)));
    } catch (const report::ReportError &e) {
        m_frxPreview->setMessage(e.message());
    }
}

void PreviewWindow::Print()
{
    // The shared pointer keeps these pages alive through the modal dialog and the printing, even
    // if the preview is given another report meanwhile.
    const std::shared_ptr<const report::Prepared> rep = m_frxPreview->sharedReport();
    if (!rep || rep->pages.empty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setFullPage(true);
    printer.setDocName(rep->title);
    // The first page's size is set before the dialog opens, so the dialog starts from the report's
    // paper.
    printer.setPageLayout(pageLayout(rep->pages.front()));
    QPrintDialog dialog(&printer, this);
    dialog.setOptions(QAbstractPrintDialog::PrintPageRange | QAbstractPrintDialog::PrintCurrentPage |
                      QAbstractPrintDialog::PrintToFile | QAbstractPrintDialog::PrintShowPageSize);
    dialog.setMinMax(1, int(rep->pages.size()));
    // Taken before the dialog runs; it is a zero-based index, as the page loop below needs.
    const int current = m_frxPreview->currentPage();
    const int accepted = DialogService::exec(dialog);
    if (accepted == QDialog::Accepted) {
        // Zero-based and inclusive, the whole report unless the dialog chose less.
        int first = 0, last = int(rep->pages.size()) - 1;
        if (printer.printRange() == QPrinter::CurrentPage) {
            first = last = current;
        } else if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
            // The dialog counts from 1 and the result is kept inside the report: pages 3 to 12 of
            // a 10-page report give first = 2 and last = 9. A fromPage of 0 means no range was
            // set, and everything is printed.
            first = std::clamp(printer.fromPage() - 1, 0, last);
            last = std::clamp(printer.toPage() - 1, first, last);
        }
        // begin() opens the first sheet, so its layout must be set before; the range may start on
        // a page of another size than page 1.
        printer.setPageLayout(pageLayout(rep->pages[std::size_t(first)]));
        QPainter painter;
        if (!painter.begin(&printer)) {
            ShowCloseText(this, QStringLiteral("Не удалось начать печать на принтере %1").arg(printer.printerName()));
        } else {
            report::PagePainter pp(*rep);
            for (int i = first; i <= last; ++i) {
                if (i > first) {
                    // A changed layout takes effect with the next newPage, hence this order. It is
                    // set per page because one report may mix upright and landscape pages.
                    printer.setPageLayout(pageLayout(rep->pages[std::size_t(i)]));
                    printer.newPage();
                }
                pp.paint(painter, i, printer.resolution());
            }
            painter.end();
        }
    }
    m_frxPreview->update();
    m_frxPreview->pageArea()->update();
}

void PreviewWindow::Export(report::ExportFormat format)
{
    const std::shared_ptr<const report::Prepared> rep = m_frxPreview->sharedReport();
    if (!rep)
        return;
    // Creates missing parent folders as well and accepts an existing folder. The file name is
    // fixed per format, so repeated exports go to the same path.
    QDir().mkpath(ExportFolder());
    const QString path = ExportFolder() + QLatin1Char('/') + ExportFileName(format);
    try {
        report::writeReport(*rep, path, format, report::DocumentInfo{rep->title, WebAddresses::current().siteUrl});
    } catch (const report::ReportError &e) {
        ShowCloseText(this, e.message());
        return;
    }
    // Without a program for the type the desktop opens nothing and says nothing: the user
    // learns at least where the file is.
    if (!opener()(path))
        ShowCloseText(this, QStringLiteral("Файл записан: %1. Программа для его просмотра не найдена.")
                                .arg(QDir::toNativeSeparators(path)));
}

void PreviewWindow::Design()
{
    // Without a loaded template the editor opens with a minimal one, which saving writes to the
    // path TemplateFile gives.
    const QByteArray text =
        m_templateText.isEmpty() ? ReportDesigner::newTemplate(TemplateName).toUtf8() : m_templateText;
    ReportDesigner designer(this, m_engine, TemplateFile(), QString::fromUtf8(text));
    DialogService::exec(designer);
    // The text is taken back however the editor was closed, so the preview shows edits even when
    // they were not written to the file.
    m_templateText = designer.text().toUtf8();
    m_frxPreview->show();
    Prepare();
}

void PreviewWindow::keyPressEvent(QKeyEvent *event)
{
    // The preview gets the key first, whichever child left it unhandled; the dialog's own handling
    // sees only what the preview refuses.
    if (!m_frxPreview->handleKey(event))
        QDialog::keyPressEvent(event);
}
