/*
 * Shows the remarks of a statement import and saves them as text. The constructor takes the
 * finished close dialog of the base class and rearranges it: first the text gets a scroll area if
 * it does not fit, then the save button is added and the bar is widened if the two buttons need
 * it. The second step measures what the first one left, so their order matters. Save() writes the
 * text kept in m_text, not what the label holds.
 */
#include "exchange/ui/StatementReportDialog.h"

#include "ground/SafeFile.h"
#include "uikit/DialogService.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>

StatementReportDialog::StatementReportDialog(QWidget *owner, const QStringList &lines, const QString &suggestedPath)
    : CloseDialog(owner, lines.join(QLatin1Char('\n')), QString(), QString()), m_text(lines.join(QLatin1Char('\n'))),
      m_suggested(suggestedPath)
{
    setObjectName(QStringLiteral("dlgStatementReport"));
    setProperty("messageText", m_text);
    FitLongText(m_text);

    // These widgets are found by object name, so the names must stay equal to those the base class
    // gives them.
    auto *panel = findChild<QFrame *>(QStringLiteral("Panel1"));
    auto *bar = findChild<QFrame *>(QStringLiteral("pEnd"));
    auto *label = findChild<QLabel *>(QStringLiteral("lText1"));
    auto *close = findChild<QPushButton *>(QStringLiteral("bClose"));
    label->setTextInteractionFlags(Qt::TextSelectableByMouse);

    // A report taller than the dialog may grow scrolls instead of losing its last lines.
    const int needed = label->heightForWidth(label->width());
    // For example, a text that needs 900 pixels in a label of 600 gets a scroll area 600 high,
    // with the label inside it grown to 900.
    if (needed > label->height()) {
        // Wider by the scroll bar, so that the lines keep the width they were measured for.
        const int scrollBar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        const QRect place = label->geometry();
        setFixedSize(width() + scrollBar, height());
        panel->resize(panel->width() + scrollBar, panel->height());
        bar->resize(bar->width() + scrollBar, bar->height());
        // Centred again, since the bar has just become wider.
        close->move((bar->width() - close->width()) / 2, close->y());
        m_scroll = new QScrollArea(panel);
        m_scroll->setObjectName(QStringLiteral("sbReport"));
        m_scroll->setFrameShape(QFrame::NoFrame);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        // The area reaches the panel's right edge, so the added width goes to the scroll bar and
        // not to the text.
        m_scroll->setGeometry(place.x(), place.y(), panel->width() - place.x(), place.height());
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        label->setFixedSize(place.width(), label->heightForWidth(place.width()));
        m_scroll->setWidget(label);
        m_scroll->setFocusPolicy(Qt::StrongFocus);
    }

    const QString caption = QStringLiteral("Сохранить в файл…");
    m_bSave = new QPushButton(QStringLiteral("&Сохранить в файл…"), bar);
    m_bSave->setObjectName(QStringLiteral("bSaveReport"));
    m_bSave->setToolTip(caption);
    m_bSave->setAutoDefault(true);
    // Measured without the ampersand, which is not drawn. A caption of 120 pixels gives a button
    // of 140, one of 50 gives the minimum of 81.
    const int saveWidth = std::max(81, m_bSave->fontMetrics().horizontalAdvance(caption) + 20);
    m_bSave->setGeometry(6, close->y(), saveWidth, close->height());
    // "Закрыть" stays in the middle of the bar unless the save button reaches it.
    if (close->x() < m_bSave->geometry().right() + 7)
        close->move(m_bSave->geometry().right() + 7, close->y());
    // Close may have been pushed past the edge. With its right edge at 232 and a bar of 230, the
    // dialog, bar and panel all grow by 8.
    if (close->geometry().right() + 6 > bar->width()) {
        const int grow = close->geometry().right() + 6 - bar->width();
        setFixedSize(width() + grow, height());
        bar->resize(bar->width() + grow, bar->height());
        panel->resize(panel->width() + grow, panel->height());
    }
    connect(m_bSave, &QPushButton::clicked, this, &StatementReportDialog::Save);
    // The same key with the Latin layout: "С" lies on the key of "C".
    auto *latin = new QAction(this);
    latin->setObjectName(QStringLiteral("aSaveReport"));
    latin->setShortcut(QKeySequence(Qt::ALT | Qt::Key_C));
    connect(latin, &QAction::triggered, this, [this] { m_bSave->click(); });
    addAction(latin);
    // Tab goes from Close to the save button and then to the scrolling text, if there is one.
    setTabOrder(close, m_bSave);
    if (m_scroll)
        setTabOrder(m_bSave, m_scroll);
}

void StatementReportDialog::Save()
{
    const QString chosen =
        DialogService::getSaveFileName(this, QStringLiteral("Сохранить отчет о загрузке"), m_suggested,
                                       QStringLiteral("(*.txt) (*.txt);;Все файлы (*.*) (*)"));
    if (chosen.isEmpty())
        return;
    // A name typed without an extension gets one: "report" becomes "report.txt", while
    // "report.log" stays.
    const QString path = QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".txt") : chosen;
    QString error;
    // The joined lines have no line break after the last one, so it is added here.
    if (!SafeFile::replace(path, (m_text + QLatin1Char('\n')).toUtf8(), &error)) {
        ShowCloseText(this, error + QStringLiteral("\nОтчет не сохранен."));
        return;
    }
    ShowCloseText(this, QStringLiteral("Отчет сохранен в файл '%1'.").arg(QDir::toNativeSeparators(path)));
}

void ShowStatementReport(QWidget *anchor, const QStringList &lines, const QString &statementPath)
{
    const QFileInfo statement(statementPath);
    // Only the last extension is dropped: "may.01.txt" suggests "may.01_отчет.txt".
    const QString suggested = statement.dir().filePath(statement.completeBaseName() + QStringLiteral("_отчет.txt"));
    ExecMessageDialog(new StatementReportDialog(MessageOwner(anchor), lines, suggested), anchor);
}
