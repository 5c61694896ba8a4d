#include "uikit/DialogService.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QTreeView>
#include <QIdentityProxyModel>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>

#include <algorithm>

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

// The browsers' size column in Russian units: Qt writes the binary units as "KiB" and "MiB" in
// every language.
class RussianFileSizes : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        QVariant value = QIdentityProxyModel::data(index, role);
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || index.column() != 1 || !files || value.toString().isEmpty())
            return value;
        const QModelIndex source = mapToSource(index);
        if (files->isDir(source))
            return value;
        return DialogService::fileSizeText(files->size(source));
    }
};

} // namespace

QString DialogService::fileSizeText(qint64 bytes)
{
    if (bytes < 1024)
        return QStringLiteral("%1 байт").arg(bytes);
    static const char *const kUnits[] = {"КБ", "МБ", "ГБ", "ТБ"};
    double amount = double(bytes) / 1024;
    int unit = 0;
    while (amount >= 1024 && unit < 3) {
        amount /= 1024;
        ++unit;
    }
    // One decimal below 100, as the desktop's own browsers write sizes.
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    return russian.toString(amount, 'f', amount < 100 ? 1 : 0) + QLatin1Char(' ') + QString::fromUtf8(kUnits[unit]);
}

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

QString DialogService::pick(Request &request, QWidget *parent)
{
    // Qt's own picker (not a platform one), so that it is a QDialog the responder can see.
    // Opened near the proposed path, not in the folder the program was started from.
    QString name;
    const QString folder = startFolder(request.directory, &name);
    QFileDialog dialog(parent, request.caption, folder, request.filter);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog, currentResponder() != nullptr);
    // Qt's own browser only; a desktop's dialog writes sizes in the user's language itself.
    dialog.setProxyModel(new RussianFileSizes(&dialog));
    // Wide enough for the Russian names of its places and whole dates: the name column takes
    // what the size, kind and date leave.
    dialog.resize(std::max(dialog.width(), 820), std::max(dialog.height(), 460));
    if (auto *files = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = files->header();
        header->setStretchLastSection(false);
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    }
    if (auto *places = dialog.findChild<QWidget *>(QStringLiteral("sidebar")))
        places->setMinimumWidth(140);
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
