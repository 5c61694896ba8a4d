/*
 * Builds the error dialog over the active window, runs it through DialogService and schedules its
 * deletion once exec has returned.
 */
#include "uikit/ErrorDialog.h"

#include "uikit/DialogService.h"

#include <QApplication>

ErrorDialog::ErrorDialog(QWidget *owner, const QString &text) : MessageDialog(owner, text, QString(), QString())
{
    setObjectName(QStringLiteral("dlgError"));
    DlgKind = KindCancel;
}

void ShowError(const QString &text)
{
    auto *dialog = new ErrorDialog(QApplication::activeWindow(), text);
    PlaceDialog(dialog, nullptr, 0);
    DialogService::exec(*dialog);
    dialog->deleteLater();
}
