#pragma once

// The print preview: the one window where a report template is prepared and shown. It loads
// the template named by its caller from the program's "reports" folder, empties the engine's
// variables and lets the descendant fill them (SetVariables), prepares the report into the
// preview area, and offers printing through the print dialog, zooming (keypad + and -, Ctrl++,
// Ctrl+- and Ctrl+0 for the page width, wherever the focus is in the window), exports to the
// word-processor, spreadsheet and PDF files in the program's "temp" folder (opened in the
// desktop's program for the type afterwards, or a message where the file is when the desktop
// has none) and the template editor. The three previews of
// the program (the document list, the payment order, the reports) derive from it and only
// fill variables.
//
//     PaymentOrderPreview pp(owner, engine, programDir);
//     pp.TemplateName = "p_kp";
//     DialogService::exec(pp);       // or ShowPreview<PaymentOrderPreview>(owner, "p_kp", app)

#include "uikit/DialogService.h"
#include "report/ReportWriters.h"

#include <QByteArray>
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class QAction;
class QKeyEvent;
class QToolBar;
class ReportPreview;

namespace report
{
class Engine;
struct Prepared;
} // namespace report

// Object name "ppBase", the window's historic short name.
class PreviewWindow : public QDialog
{
    Q_OBJECT
public:
    PreviewWindow(QWidget *owner, report::Engine &engine, const QString &programDir);
    ~PreviewWindow() override;

    // The template's name ("p_kp"), set before the window is shown.
    QString TemplateName;

    // The template file: program folder, "reports", the name and ".fr3".
    QString TemplateFile() const;
    // The folder exports go to: the program folder's "temp".
    QString ExportFolder() const;
    // The file an export writes: "report.doc", "report.xlsx", "report.pdf", "report.htm".
    static QString ExportFileName(report::ExportFormat format);

    report::Engine &engine() { return m_engine; }
    // The template text the preview was prepared from (the designer may have changed it).
    const QByteArray &templateText() const { return m_templateText; }

    // Opens an exported file in the desktop's program for its type; false when there is none
    // (the preview then says where the file was written). Tests replace it.
    using FileOpener = std::function<bool(const QString &path)>;
    static FileOpener setFileOpener(FileOpener opener);

    // The steps after a change: prepares the report from the template text into the preview.
    void Prepare();
    void Print();
    void Export(report::ExportFormat format);
    void Design();

protected:
    // Fills the engine's variables for the template; called once per showing after the
    // template is loaded and the variables are emptied, before the report is prepared.
    virtual void SetVariables() {}
    // Refreshes what the templates read besides variables (the server's current time).
    virtual void RefreshSources() {}

    void showEvent(QShowEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The controls; the object name of each is its name here without "m_".
    QToolBar *m_tbPreview = nullptr;
    ReportPreview *m_frxPreview = nullptr;
    QAction *m_aEsc = nullptr;
    QAction *m_aPrn = nullptr;
    QAction *m_aZoomDefault = nullptr;
    QAction *m_aZoomPageWidth = nullptr;
    QAction *m_aZoomPageWhole = nullptr;
    QAction *m_aZoomPlus = nullptr;
    QAction *m_aZoomMinus = nullptr;
    QAction *m_aWord = nullptr;
    QAction *m_aExcel = nullptr;
    QAction *m_aPDF = nullptr;
    QAction *m_aHTML = nullptr;
    QAction *m_aDesign = nullptr;

    // The zoom action of a key: the keypad's plus and minus (with or without Ctrl), Ctrl++ (also
    // Ctrl+=, the same key unshifted), Ctrl+- and Ctrl+0 (page width); null for any other key.
    QAction *ZoomActionFor(const QKeyEvent &event) const;

    void FormShow();

    report::Engine &m_engine;
    QString m_programDir;
    QByteArray m_templateText;
    bool m_shown = false;
};

// Creates the preview `T` with `owner` and the other constructor arguments, gives it the
// template name, shows it modally and destroys it; returns the modal result.
//
//     ShowPreview<ReportsPreview>(owner, "pr_opera", app);
template <class T, class... Args> int ShowPreview(QWidget *owner, const QString &templateName, Args &&...args)
{
    T pp(owner, std::forward<Args>(args)...);
    pp.TemplateName = templateName;
    return DialogService::exec(pp);
}
