#include "uikit/CloseDialog.h"

#include "common/FileMessages.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVariant>

#include <algorithm>

CloseDialog::CloseDialog(QWidget *owner, const QString &text1, const QString &text2, const QString &text3)
    : MessageDialog(owner, QStringLiteral("dlgClose"), KindInformation, text1, text2, text3)
{
}

void ShowClose(QWidget *anchor, const QString &text1, const QString &text2, const QString &text3)
{
    ExecMessageDialog(new CloseDialog(MessageOwner(anchor), text1, text2, text3), anchor);
}

void ShowCloseText(QWidget *anchor, const QString &text)
{
    auto *dialog = new CloseDialog(MessageOwner(anchor), text, QString(), QString());
    dialog->setProperty("messageText", text);
    const QStringList lines = text.split(QLatin1Char('\n'));
    QLabel *label = dialog->lText1;
    const QFontMetrics metrics(label->font());
    const int pad = 10;
    int textWidth = 0;
    for (const QString &line : lines)
        textWidth = std::max(textWidth, metrics.horizontalAdvance(line));
    const int innerWidth = std::clamp(textWidth + 2 * pad + 2, MessageDialog::ClientWidth - 2 * MessageDialog::Margin,
                                      2 * MessageDialog::ClientWidth - 2 * MessageDialog::Margin);
    const int labelWidth = innerWidth - 2 * pad;
    if (lines.size() > 1)
        label->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    const int textHeight = label->heightForWidth(labelWidth);
    const int fixedPanel = MessageDialog::ClientHeight - MessageDialog::Margin - MessageDialog::BarHeight;
    int panelHeight = std::max(fixedPanel, textHeight + 2 * pad);
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        panelHeight = std::min(panelHeight, screen->availableGeometry().height() * 3 / 4);
    const int width = innerWidth + 2 * MessageDialog::Margin;
    const int height = panelHeight + MessageDialog::Margin + MessageDialog::BarHeight;
    dialog->setFixedSize(width, height);
    dialog->Panel1->setGeometry(MessageDialog::Margin, MessageDialog::Margin, innerWidth, panelHeight);
    label->setGeometry(pad, 0, labelWidth, panelHeight);
    dialog->pEnd->setGeometry(MessageDialog::Margin, height - MessageDialog::BarHeight, innerWidth,
                              MessageDialog::BarHeight);
    dialog->bClose->move((innerWidth - dialog->bClose->width()) / 2, dialog->bClose->y());
    ExecMessageDialog(dialog, anchor);
}

void InstallFileMessageDialog()
{
    FileMessages::setHandler([](const QString &text) { ShowCloseText(QApplication::activeWindow(), text); });
}
