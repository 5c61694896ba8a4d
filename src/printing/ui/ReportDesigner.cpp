/*
 * Edits a template as text beside an element tree and a live preview. Typing restarts a one-shot
 * timer; when it runs out, Check rebuilds the tree, parses and prepares the text, and leaves the
 * outcome in m_error and m_errorLine, which the status line, the line mark and Save rely on. The
 * document's modified flag drives m_modified, the title's asterisk and the question asked on
 * closing. Preparation uses the caller's engine with the variables already in it, and the caller
 * reads the result through text() after the dialog ends.
 */
#include "printing/ui/ReportDesigner.h"

#include "ground/SafeFile.h"
#include "uikit/CloseDialog.h"
#include "uikit/ExceptionGuard.h"
#include "uikit/ListActions.h"
#include "uikit/YesNoDialog.h"
#include "printing/ui/ReportPreview.h"
#include "printing/ui/TemplateHighlighter.h"
#include "report/ReportEngine.h"
#include "report/ReportError.h"
#include "report/ReportTemplate.h"

#include <QAction>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTextBlock>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QXmlStreamReader>

#include <vector>

ReportDesigner::ReportDesigner(QWidget *owner, report::Engine &engine, const QString &file, const QString &text)
    : QDialog(owner), m_engine(engine), m_file(file)
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);
    setSizeGripEnabled(true);
    resize(1200, 800);
    setWindowState(Qt::WindowMaximized);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    auto *split = new QSplitter(Qt::Horizontal, this);
    split->setObjectName(QStringLiteral("splitter"));

    m_tvElements = new QTreeWidget(split);
    m_tvElements->setObjectName(QStringLiteral("tvElements"));
    m_tvElements->setHeaderLabels({QStringLiteral("Элемент"), QStringLiteral("Строка")});
    m_tvElements->header()->setStretchLastSection(false);
    m_tvElements->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    m_tvElements->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    connect(m_tvElements, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const int line = item->data(0, Qt::UserRole).toInt();
        const QTextBlock block = m_mText->document()->findBlockByNumber(line - 1);
        if (block.isValid()) {
            m_mText->setTextCursor(QTextCursor(block));
            m_mText->centerCursor();
            m_mText->setFocus();
        }
    });
    // One signal is passed on to the other, so a single click jumps to the line just as Enter
    // does.
    connect(m_tvElements, &QTreeWidget::itemClicked, m_tvElements, &QTreeWidget::itemActivated);

    m_mText = new QPlainTextEdit(split);
    m_mText->setObjectName(QStringLiteral("mText"));
    m_mText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_mText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab and Shift+Tab walk the tree, the text, the preview and the buttons (templates are
    // indented with blanks); Enter on an element of the tree leads to its line.
    m_mText->setTabChangesFocus(true);
    // A tab character in a template is drawn as wide as two blanks of the fixed font.
    m_mText->setTabStopDistance(m_mText->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 2);
    m_mText->setPlainText(text);
    m_highlighter = new TemplateHighlighter(m_mText->document());

    m_preview = new ReportPreview(split);
    m_preview->setObjectName(QStringLiteral("preview"));
    m_preview->setThumbnailsVisible(false);
    split->addWidget(m_tvElements);
    split->addWidget(m_mText);
    split->addWidget(m_preview);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    split->setStretchFactor(2, 3);
    // The tree wide enough for an element's name and the start of its text.
    split->setSizes({320, 700, 700});
    layout->addWidget(split, 1);

    auto *bottom = new QHBoxLayout();
    m_lStatus = new QLabel(this);
    m_lStatus->setObjectName(QStringLiteral("lStatus"));
    m_lStatus->setWordWrap(true);
    m_lStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bottom->addWidget(m_lStatus, 1);
    m_bSave = new QPushButton(this);
    m_bSave->setObjectName(QStringLiteral("bSave"));
    m_bSave->setAutoDefault(false);
    m_bClose = new QPushButton(this);
    m_bClose->setObjectName(QStringLiteral("bClose"));
    m_bClose->setAutoDefault(false);
    bottom->addWidget(m_bSave);
    bottom->addWidget(m_bClose);
    layout->addLayout(bottom);

    m_aSave = new QAction(this);
    m_aSave->setObjectName(QStringLiteral("aSave"));
    SetupAction(
        nullptr, QKeySequence(Qt::CTRL | Qt::Key_S), m_aSave, QStringLiteral("Сохранить"), nullptr, [this] { Save(); },
        this);
    // The button triggers the action instead of calling Save itself, so the click and Ctrl+S take
    // one path. SetupAction was given no button, which is why the caption is set here by hand.
    connect(m_bSave, &QPushButton::clicked, m_aSave, &QAction::trigger);
    m_bSave->setText(QStringLiteral("Сохранить"));
    m_aClose = new QAction(this);
    m_aClose->setObjectName(QStringLiteral("aClose"));
    SetupAction(
        nullptr, QKeySequence(Qt::Key_Escape), m_aClose, QStringLiteral("Закрыть"), nullptr, [this] { reject(); },
        this);
    connect(m_bClose, &QPushButton::clicked, m_aClose, &QAction::trigger);
    m_bClose->setText(QStringLiteral("Закрыть"));

    m_timer = new QTimer(this);
    // Together with the restart on each change this waits for a pause: a burst of typing leads to
    // one Check, RecheckDelayMs after its last key, rather than one preparation per letter.
    m_timer->setSingleShot(true);
    m_timer->setInterval(RecheckDelayMs);
    connect(m_timer, &QTimer::timeout, this, [this] { ExceptionGuard::guarded([this] { Check(); }); });
    // The highlighter's colours change the document too; only typing marks it modified.
    m_mText->document()->setModified(false);
    // The document also reports when undo brings back the saved state, so the asterisk disappears
    // again without a save.
    connect(m_mText->document(), &QTextDocument::modificationChanged, this, [this](bool changed) {
        m_modified = changed;
        updateTitle();
    });
    connect(m_mText, &QPlainTextEdit::textChanged, m_timer, qOverload<>(&QTimer::start));

    updateTitle();
    // The first check runs at once, so the tree, the status and the pages are there when the
    // window appears.
    Check();
    m_preview->zoomToPageWidth();
    m_mText->setFocus();
}

// The name fills both places marked %1, an attribute and the title text, so it is escaped for XML:
// A&B becomes A&amp;B. The title is 190 wide because A4 is 210 mm across and the margins take 10
// on each side.
QString ReportDesigner::newTemplate(const QString &name)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                          "<report name=\"%1\" font-family=\"Arial\" font-size=\"10\">\n"
                          "  <page paper=\"A4\" orientation=\"portrait\" margins=\"10\"/>\n"
                          "  <reportTitle height=\"10\">\n"
                          "    <text name=\"tTitle\" left=\"0\" top=\"0\" width=\"190\" height=\"8\" bold=\"yes\" "
                          "align=\"center\">%1</text>\n"
                          "  </reportTitle>\n"
                          "</report>\n")
        .arg(name.toHtmlEscaped());
}

QString ReportDesigner::text() const
{
    return m_mText->toPlainText();
}

void ReportDesigner::updateTitle()
{
    setWindowTitle(QStringLiteral("  Редактор отчета: %1%2")
                       .arg(QFileInfo(m_file).fileName(), m_modified ? QStringLiteral(" *") : QString()));
}

void ReportDesigner::Check()
{
    // Save calls this directly while a recheck may still be pending; stopping the timer avoids
    // checking the same text twice.
    m_timer->stop();
    // The tree does not depend on the template being valid, so it is rebuilt before the parsing
    // that may throw.
    rebuildTree();
    try {
        const report::Template t = report::Template::fromXml(text().toUtf8(), QFileInfo(m_file).fileName());
        auto prepared = std::make_shared<report::Prepared>(m_engine.prepare(t));
        const int pages = int(prepared->pages.size());
        // Read before the report is exchanged and set again afterwards, so the view stays on the
        // page being worked on.
        const int page = m_preview->currentPage();
        m_preview->setReport(std::move(prepared));
        m_preview->setCurrentPage(page);
        // An empty m_error is what Save takes as a template without faults, so it is cleared only
        // after parsing and preparing have both succeeded.
        m_error.clear();
        m_errorLine = 0;
        m_lStatus->setStyleSheet(QString());
        m_lStatus->setText(QStringLiteral("Шаблон без ошибок; страниц: %1").arg(pages));
    } catch (const report::ReportError &e) {
        // The preview is not touched here: the last pages that could be prepared stay visible
        // beside the error.
        m_error = e.message();
        m_errorLine = e.line();
        m_lStatus->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
        m_lStatus->setText(m_error);
    }
    markError();
}

void ReportDesigner::markError()
{
    // The list replaces the former marks, so an empty one removes them. It stays empty when the
    // error has no line (0) or names a line the text does not have.
    QList<QTextEdit::ExtraSelection> marks;
    if (m_errorLine > 0) {
        const QTextBlock block = m_mText->document()->findBlockByNumber(m_errorLine - 1);
        if (block.isValid()) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(block);
            mark.format.setBackground(QColor(0xff, 0xd0, 0xd0));
            // The cursor selects nothing; this property stretches the background over the whole
            // line, even an empty one.
            mark.format.setProperty(QTextFormat::FullWidthSelection, true);
            marks << mark;
        }
    }
    m_mText->setExtraSelections(marks);
}

void ReportDesigner::rebuildTree()
{
    // Read leniently: what stands before a fault is shown.
    m_tvElements->clear();
    QXmlStreamReader xml(text());
    // The elements still open, innermost last; the last one is the parent of the next item. The
    // items belong to the tree widget, so the stack never deletes them.
    std::vector<QTreeWidgetItem *> stack;
    while (!xml.atEnd()) {
        const int line = int(xml.lineNumber());
        xml.readNext();
        if (xml.hasError())
            break;
        if (xml.isStartElement()) {
            QString caption = xml.name().toString();
            const auto attrs = xml.attributes();
            // The first attribute present labels the element, in the order name, source,
            // condition; without any of them the tag name stands alone.
            if (attrs.hasAttribute(QLatin1String("name")))
                caption += QLatin1Char(' ') + attrs.value(QLatin1String("name")).toString();
            else if (attrs.hasAttribute(QLatin1String("source")))
                caption += QLatin1Char(' ') + attrs.value(QLatin1String("source")).toString();
            else if (attrs.hasAttribute(QLatin1String("condition")))
                caption += QLatin1Char(' ') + attrs.value(QLatin1String("condition")).toString();
            auto *item = stack.empty() ? new QTreeWidgetItem(m_tvElements) : new QTreeWidgetItem(stack.back());
            item->setData(0, Qt::UserRole, line);
            item->setText(0, caption);
            item->setText(1, QString::number(line));
            item->setToolTip(0, caption);
            stack.push_back(item);
        } else if (xml.isEndElement()) {
            if (!stack.empty())
                stack.pop_back();
        } else if (xml.isCharacters() && !xml.isWhitespace() && !stack.empty()) {
            QTreeWidgetItem *item = stack.back();
            // Only text elements show their content; the blank after "text" keeps out tags that
            // merely begin with these letters. A new template named p_kp gives "text tTitle:
            // p_kp".
            if (item->text(0) == QLatin1String("text") || item->text(0).startsWith(QLatin1String("text "))) {
                QString content = xml.text().toString().simplified();
                // Content over 40 characters is cut to 40 and an ellipsis, after simplified() has
                // folded line breaks and runs of blanks into single blanks.
                if (content.size() > 40)
                    content = content.left(40) + QStringLiteral("…");
                item->setText(0, item->text(0) + QStringLiteral(": ") + content);
                item->setToolTip(0, item->text(0));
            }
        }
    }
    m_tvElements->expandAll();
}

bool ReportDesigner::Save()
{
    // The last keystrokes may not have been checked yet, so m_error is brought up to date before
    // it is tested. A faulty template can still be written if the user confirms it.
    Check();
    if (!m_error.isEmpty() && !ShowYesNo(0, this, QStringLiteral("Шаблон содержит ошибку:"), m_error,
                                         QStringLiteral("Записать его в файл все равно?"), 1))
        return false;
    QString error;
    if (!SafeFile::replace(m_file, text().toUtf8(), &error)) {
        ShowCloseText(this, error); // the template stays as it was on the disk
        return false;
    }
    // This fires modificationChanged, which clears m_modified and the asterisk. It is reached only
    // after the file was written, so a failed save leaves the text marked as changed.
    m_mText->document()->setModified(false);
    return true;
}

// Escape, the close button and the window's own close box all end here. Declining to save closes
// the editor with the file unchanged, though text() still returns the edits to the caller.
void ReportDesigner::reject()
{
    if (m_modified && ShowYesNo(0, this, QStringLiteral("Шаблон изменен."),
                                QStringLiteral("Записать изменения в файл?"), QString(), 0)) {
        // A save that failed or was called off keeps the editor open, so the edits are not lost.
        if (!Save())
            return;
    }
    QDialog::reject();
}
