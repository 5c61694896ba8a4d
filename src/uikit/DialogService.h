#pragma once

// Every modal question, message and file picker of the program runs through this one service.
// Normally it shows the real dialog modally. A widget test installs a responder instead: the
// service still builds the dialog and shows it (so its layout, focus and keys can be checked),
// then hands it to the responder, which answers it by driving it with key presses or by naming
// a result. A question nobody expected is then the responder's business: the test responder
// fails the test and rejects the dialog, so a test can never hang on a modal window.

#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QWidget;

class DialogService
{
public:
    // What is being asked. For file pickers `dialog` is the QFileDialog that was built.
    struct Request {
        enum Kind { Modal, Message, OpenFile, SaveFile, Folder };
        Kind kind = Modal;
        QDialog *dialog = nullptr; // shown and alive while the responder runs
        QString caption;           // pickers: their caption; messages: the text (a QMessageBox's, or
                                   // the "messageText" property of the program's message dialogs)
        QString directory;         // pickers: the folder they start in
        QString filter;            // file pickers: the name filter
        // Filled by the responder when it does not close the dialog itself:
        int result = -1; // result code to close the dialog with (-1: leave as it is)
        QString path;    // pickers: the chosen path (empty: cancelled)
    };
    using Responder = std::function<void(Request &request)>;

    // Runs the dialog modally and returns its result code. With a responder the dialog is shown
    // (not in a nested event loop) and the responder answers it; a dialog the responder leaves
    // open is closed with its `result`, or rejected when the responder named none.
    static int exec(QDialog &dialog);

    // File and folder pickers; empty text when the user cancels.
    static QString getOpenFileName(QWidget *parent, const QString &caption, const QString &directory,
                                   const QString &filter);
    static QString getSaveFileName(QWidget *parent, const QString &caption, const QString &directory,
                                   const QString &filter);
    static QString getExistingDirectory(QWidget *parent, const QString &caption, const QString &directory);

    // A file size as the browsers write it: "512 байт", "2,0 КБ", "1,5 МБ", "120 ГБ".
    static QString fileSizeText(qint64 bytes);

    // Installs a responder (test mode) and returns the previous one; an empty responder brings
    // back the real modal dialogs.
    static Responder setResponder(Responder responder);
    static bool testMode();

    // The texts a dialog shows (window title and every visible label), for failure messages.
    static QStringList describe(const QDialog &dialog);

private:
    static int run(Request &request);
    static QString pick(Request &request, QWidget *parent);
};

// Installs a responder for the lifetime of the object and puts the previous one back.
class ScopedDialogResponder
{
public:
    explicit ScopedDialogResponder(DialogService::Responder responder)
        : m_previous(DialogService::setResponder(std::move(responder)))
    {
    }
    ~ScopedDialogResponder() { DialogService::setResponder(std::move(m_previous)); }
    ScopedDialogResponder(const ScopedDialogResponder &) = delete;
    ScopedDialogResponder &operator=(const ScopedDialogResponder &) = delete;

private:
    DialogService::Responder m_previous;
};
