#pragma once

// The installer's window, a two-page wizard. On the first page the user chooses the install
// folder and two status lines tell, after every change of the path, whether the installer can
// install, update, or neither (AnalysePath); on the second page the confirmed run writes its
// progress log (SetupRuns). The window only shows what the core decides.

#include "common/FileMessages.h"
#include "setup/PathAnalysis.h"
#include "setup/SetupContext.h"

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class CaptionedEdit;

// The program's own main window has the same name; the installer's lives in its namespace.
namespace Setup
{

// Object name "TMain_fm", the window's historic short name.
class SetupWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 494;
    static constexpr int ClientHeight = 355;

    explicit SetupWindow(const SetupContext &context, QWidget *parent = nullptr);
    ~SetupWindow() override;

    const PathAnalysis &analysis() const { return m_analysis; }
    const SetupContext &context() const { return m_context; }
    // Whether the last run succeeded (meaningful once the button "bNext" reads "Готово").
    bool runSucceeded() const { return m_succeeded; }

    // The ellipsis button of the path: the folder browser.
    void BrowseFolder();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void PathChanged(const QString &text);
    void NextClicked();
    void AddLogLine(const QString &line);

    SetupContext m_context;
    PathAnalysis m_analysis;
    bool m_succeeded = false;
    bool m_finished = false; // the run is over: the button closes the wizard
    FileMessages::Handler m_previousMessages;
    // Each named (objectName) as its member without "m_".
    QStackedWidget *m_pcWizard = nullptr;
    QWidget *m_tsStart = nullptr;
    QWidget *m_tsFinish = nullptr;
    QLabel *m_Label2 = nullptr;
    CaptionedEdit *m_ePath = nullptr;
    QLabel *m_lProgVers = nullptr;
    QLabel *m_lProgTodo = nullptr;
    QPlainTextEdit *m_mProgress = nullptr;
    QPushButton *m_bNext = nullptr;
    QPushButton *m_bCancel = nullptr;
};

} // namespace Setup
