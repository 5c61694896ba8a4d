/*
 * Shows error texts in a modal dialog and hooks that display into the data module as its error
 * sink.
 */
#include "framework/ui/dlgError_u.h"

#include "app/vesk_dm_u.h"
#include "framework/ui/DialogService.h"

#include <QApplication>

TdlgError::TdlgError(QWidget *owner, const QString &text) : TdlgBase(owner, text, QString(), QString())
{
    setObjectName(QStringLiteral("dlgError"));
    DlgKind = KindCancel;
}

void ShowError(const QString &text)
{
    auto *dialog = new TdlgError(QApplication::activeWindow(), text);
    // A null anchor with position 0: error dialogs are not tied to a widget.
    PlaceDialog(dialog, nullptr, 0);
    DialogService::exec(*dialog);
    dialog->deleteLater();
}

void InstallErrorDialog(Tvesk_dm &dm)
{
    dm.setErrorSink([](const QString &text) { ::ShowError(text); });
}
