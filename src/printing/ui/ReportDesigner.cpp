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

    tvElements = new QTreeWidget(split);
    tvElements->setObjectName(QStringLiteral("tvElements"));
    tvElements->setHeaderLabels({QStringLiteral("Элемент"), QStringLiteral("Строка")});
    tvElements->header()->setStretchLastSection(false);
    tvElements->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    tvElements->header()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
    connect(tvElements, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem *item) {
        const int line = item->data(0, Qt::UserRole).toInt();
        const QTextBlock block = mText->document()->findBlockByNumber(line - 1);
        if (block.isValid()) {
            mText->setTextCursor(QTextCursor(block));
            mText->centerCursor();
            mText->setFocus();
        }
    });
    connect(tvElements, &QTreeWidget::itemClicked, tvElements, &QTreeWidget::itemActivated);

    mText = new QPlainTextEdit(split);
    mText->setObjectName(QStringLiteral("mText"));
    mText->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    mText->setLineWrapMode(QPlainTextEdit::NoWrap);
    // Tab and Shift+Tab walk the tree, the text, the preview and the buttons (templates are
    // indented with blanks); Enter on an element of the tree leads to its line.
    mText->setTabChangesFocus(true);
    mText->setTabStopDistance(mText->fontMetrics().horizontalAdvance(QLatin1Char(' ')) * 2);
    mText->setPlainText(text);
    m_highlighter = new TemplateHighlighter(mText->document());

    preview = new ReportPreview(split);
    preview->setObjectName(QStringLiteral("preview"));
    preview->setThumbnailsVisible(false);
    split->addWidget(tvElements);
    split->addWidget(mText);
    split->addWidget(preview);
    split->setStretchFactor(0, 1);
    split->setStretchFactor(1, 3);
    split->setStretchFactor(2, 3);
    // The tree wide enough for an element's name and the start of its text.
    split->setSizes({320, 700, 700});
    layout->addWidget(split, 1);

    auto *bottom = new QHBoxLayout();
    lStatus = new QLabel(this);
    lStatus->setObjectName(QStringLiteral("lStatus"));
    lStatus->setWordWrap(true);
    lStatus->setTextInteractionFlags(Qt::TextSelectableByMouse);
    bottom->addWidget(lStatus, 1);
    bSave = new QPushButton(this);
    bSave->setObjectName(QStringLiteral("bSave"));
    bSave->setAutoDefault(false);
    bClose = new QPushButton(this);
    bClose->setObjectName(QStringLiteral("bClose"));
    bClose->setAutoDefault(false);
    bottom->addWidget(bSave);
    bottom->addWidget(bClose);
    layout->addLayout(bottom);

    aSave = new QAction(this);
    aSave->setObjectName(QStringLiteral("aSave"));
    SetupAction(
        nullptr, QKeySequence(Qt::CTRL | Qt::Key_S), aSave, QStringLiteral("Сохранить"), nullptr, [this] { Save(); },
        this);
    connect(bSave, &QPushButton::clicked, aSave, &QAction::trigger);
    bSave->setText(QStringLiteral("Сохранить"));
    aClose = new QAction(this);
    aClose->setObjectName(QStringLiteral("aClose"));
    SetupAction(
        nullptr, QKeySequence(Qt::Key_Escape), aClose, QStringLiteral("Закрыть"), nullptr, [this] { reject(); }, this);
    connect(bClose, &QPushButton::clicked, aClose, &QAction::trigger);
    bClose->setText(QStringLiteral("Закрыть"));

    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    m_timer->setInterval(RecheckDelayMs);
    connect(m_timer, &QTimer::timeout, this, [this] { ExceptionGuard::guarded([this] { Check(); }); });
    // The highlighter's colours change the document too; only typing marks it modified.
    mText->document()->setModified(false);
    connect(mText->document(), &QTextDocument::modificationChanged, this, [this](bool changed) {
        m_modified = changed;
        updateTitle();
    });
    connect(mText, &QPlainTextEdit::textChanged, m_timer, qOverload<>(&QTimer::start));

    updateTitle();
    Check();
    preview->zoomToPageWidth();
    mText->setFocus();
}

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
    return mText->toPlainText();
}

void ReportDesigner::updateTitle()
{
    setWindowTitle(QStringLiteral("  Редактор отчета: %1%2")
                       .arg(QFileInfo(m_file).fileName(), m_modified ? QStringLiteral(" *") : QString()));
}

void ReportDesigner::Check()
{
    m_timer->stop();
    rebuildTree();
    try {
        const report::Template t = report::Template::fromXml(text().toUtf8(), QFileInfo(m_file).fileName());
        auto prepared = std::make_shared<report::Prepared>(m_engine.prepare(t));
        const int pages = int(prepared->pages.size());
        const int page = preview->currentPage();
        preview->setReport(std::move(prepared));
        preview->setCurrentPage(page);
        m_error.clear();
        m_errorLine = 0;
        lStatus->setStyleSheet(QString());
        lStatus->setText(QStringLiteral("Шаблон без ошибок; страниц: %1").arg(pages));
    } catch (const report::ReportError &e) {
        m_error = e.message();
        m_errorLine = e.line();
        lStatus->setStyleSheet(QStringLiteral("QLabel { color: #b00000; font-weight: bold; }"));
        lStatus->setText(m_error);
    }
    markError();
}

void ReportDesigner::markError()
{
    QList<QTextEdit::ExtraSelection> marks;
    if (m_errorLine > 0) {
        const QTextBlock block = mText->document()->findBlockByNumber(m_errorLine - 1);
        if (block.isValid()) {
            QTextEdit::ExtraSelection mark;
            mark.cursor = QTextCursor(block);
            mark.format.setBackground(QColor(0xff, 0xd0, 0xd0));
            mark.format.setProperty(QTextFormat::FullWidthSelection, true);
            marks << mark;
        }
    }
    mText->setExtraSelections(marks);
}

void ReportDesigner::rebuildTree()
{
    // Read leniently: what stands before a fault is shown.
    tvElements->clear();
    QXmlStreamReader xml(text());
    std::vector<QTreeWidgetItem *> stack;
    while (!xml.atEnd()) {
        const int line = int(xml.lineNumber());
        xml.readNext();
        if (xml.hasError())
            break;
        if (xml.isStartElement()) {
            QString caption = xml.name().toString();
            const auto attrs = xml.attributes();
            if (attrs.hasAttribute(QLatin1String("name")))
                caption += QLatin1Char(' ') + attrs.value(QLatin1String("name")).toString();
            else if (attrs.hasAttribute(QLatin1String("source")))
                caption += QLatin1Char(' ') + attrs.value(QLatin1String("source")).toString();
            else if (attrs.hasAttribute(QLatin1String("condition")))
                caption += QLatin1Char(' ') + attrs.value(QLatin1String("condition")).toString();
            auto *item = stack.empty() ? new QTreeWidgetItem(tvElements) : new QTreeWidgetItem(stack.back());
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
            if (item->text(0) == QLatin1String("text") || item->text(0).startsWith(QLatin1String("text "))) {
                QString content = xml.text().toString().simplified();
                if (content.size() > 40)
                    content = content.left(40) + QStringLiteral("…");
                item->setText(0, item->text(0) + QStringLiteral(": ") + content);
                item->setToolTip(0, item->text(0));
            }
        }
    }
    tvElements->expandAll();
}

bool ReportDesigner::Save()
{
    Check();
    if (!m_error.isEmpty() && !ShowYesNo(0, this, QStringLiteral("Шаблон содержит ошибку:"), m_error,
                                         QStringLiteral("Записать его в файл все равно?"), 1))
        return false;
    QString error;
    if (!SafeFile::replace(m_file, text().toUtf8(), &error)) {
        ShowCloseText(this, error); // the template stays as it was on the disk
        return false;
    }
    mText->document()->setModified(false);
    return true;
}

void ReportDesigner::reject()
{
    if (m_modified && ShowYesNo(0, this, QStringLiteral("Шаблон изменен."),
                                QStringLiteral("Записать изменения в файл?"), QString(), 0)) {
        if (!Save())
            return;
    }
    QDialog::reject();
}
