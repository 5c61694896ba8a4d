#include "framework/ui/DialogService.h"

#include "framework/FileMessages.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

namespace
{

DialogService::Responder &currentResponder()
{
    static DialogService::Responder responder;
    return responder;
}

// Gives the activation back to the window that opened `dialog`, now closed, when no shown window
// holds it. The window manager does this by itself for one dialog, but when two close at once
// (a card that closes itself as the pick list it opened closes) it can lose track and leave no
// window active, and the keyboard then reaches nothing until the user clicks a window.
void handBackActivation(const QDialog &dialog)
{
    if (dialog.isVisible() || !dialog.parentWidget())
        return;
    QWidget *owner = dialog.parentWidget()->window();
    const QWidget *active = QApplication::activeWindow();
    if (owner->isVisible() && (!active || !active->isVisible()))
        owner->activateWindow();
}

// Where a picker opens on `proposed` (a file or folder that may not exist yet): its folder, or the
// nearest one above it that exists, and the name to fill in (empty for a folder that exists).
QString startFolder(const QString &proposed, QString *name)
{
    name->clear();
    if (proposed.isEmpty())
        return QString();
    QFileInfo info(proposed);
    if (info.isDir())
        return info.absoluteFilePath();
    *name = info.fileName();
    QString folder = info.absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder)
            break;
        folder = up;
    }
    return folder;
}

} // namespace

int DialogService::exec(QDialog &dialog)
{
    Request request;
    request.kind = qobject_cast<QMessageBox *>(&dialog) ? Request::Message : Request::Modal;
    request.dialog = &dialog;
    if (auto *box = qobject_cast<QMessageBox *>(&dialog))
        request.caption = box->text();
    // The program's own message dialogs name their whole text the same way.
    if (const QVariant text = dialog.property("messageText"); text.isValid()) {
        request.kind = Request::Message;
        request.caption = text.toString();
    }
    return run(request);
}

int DialogService::run(Request &request)
{
    QDialog &dialog = *request.dialog;
    // Copy: the responder may install another one while it answers.
    const Responder responder = currentResponder();
    if (!responder) {
        const int result = dialog.exec();
        handBackActivation(dialog);
        return result;
    }

    // Shown as a modal window would be, but without a nested event loop: the responder drives
    // it and the result is read back afterwards.
    QPointer<QDialog> guard(&dialog);
    dialog.setResult(0);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    dialog.raise();
    dialog.activateWindow();
    QApplication::setActiveWindow(&dialog);
    QCoreApplication::processEvents();
    responder(request);
    if (!guard)
        return request.result < 0 ? 0 : request.result;
    if (dialog.isVisible())
        dialog.done(request.result < 0 ? int(QDialog::Rejected) : request.result);
    handBackActivation(dialog);
    return dialog.result();
}

void DialogService::message(QWidget *parent, const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, QString(), text, QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setWindowTitle(QString());
    exec(box);
}

QString DialogService::pick(Request &request, QWidget *parent)
{
    // Qt's own picker (not a platform one), so that it is a QDialog the responder can see.
    // Opened near the proposed path, not in the folder the program was started from.
    QString name;
    const QString folder = startFolder(request.directory, &name);
    QFileDialog dialog(parent, request.caption, folder, request.filter);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, currentResponder() != nullptr);
    switch (request.kind) {
    case Request::OpenFile:
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        break;
    case Request::SaveFile:
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        break;
    default:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    if (!name.isEmpty() && request.kind != Request::Folder)
        dialog.selectFile(name);
    request.dialog = &dialog;
    if (!currentResponder()) {
        const int result = dialog.exec();
        handBackActivation(dialog);
        if (result != QDialog::Accepted)
            return QString();
        return dialog.selectedFiles().value(0);
    }
    const int result = run(request);
    if (!request.path.isEmpty())
        return request.path;
    return result == QDialog::Accepted ? dialog.selectedFiles().value(0) : QString();
}

QString DialogService::getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                                       const QString &filter)
{
    Request request;
    request.kind = Request::OpenFile;
    request.caption = caption;
    request.directory = directory;
    request.filter = filter;
    return pick(request, parent);
}

QString DialogService::getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                       const QString &filter)
{
    Request request;
    request.kind = Request::SaveFile;
    request.caption = caption;
    request.directory = directory;
    request.filter = filter;
    return pick(request, parent);
}

QString DialogService::getExistingDirectory(QWidget *parent, const QString &caption, const QString &directory)
{
    Request request;
    request.kind = Request::Folder;
    request.caption = caption;
    request.directory = directory;
    return pick(request, parent);
}

DialogService::Responder DialogService::setResponder(Responder responder)
{
    Responder previous = std::move(currentResponder());
    currentResponder() = std::move(responder);
    return previous;
}

bool DialogService::testMode()
{
    return currentResponder() != nullptr;
}

QStringList DialogService::describe(const QDialog &dialog)
{
    QStringList texts;
    texts << QStringLiteral("[%1] \"%2\"").arg(dialog.metaObject()->className(), dialog.windowTitle());
    for (const QLabel *label : dialog.findChildren<QLabel *>())
        if (label->isVisibleTo(&dialog) && !label->text().isEmpty())
            texts << label->text();
    return texts;
}

void DialogService::installFileMessages()
{
    FileMessages::setHandler([](const QString &text) { message(QApplication::activeWindow(), text); });
}
