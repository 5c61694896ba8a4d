/*
 * Builds the information dialog with the close button and runs it modally, either with up to three
 * lines or with one text of any length. The file routines' messages are sent down the second path.
 */
#include "uikit/CloseDialog.h"

#include "common/FileMessages.h"

#include <QApplication>
#include <QVariant>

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
    // DialogService::exec takes a dialog with this property for a message and its value for the
    // caption.
    dialog->setProperty("messageText", text);
    dialog->FitLongText(text);
    ExecMessageDialog(dialog, anchor);
}

void InstallFileMessageDialog()
{
    FileMessages::setHandler([](const QString &text) { ShowCloseText(QApplication::activeWindow(), text); });
}
