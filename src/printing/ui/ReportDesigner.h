#pragma once

// The template editor: the template's text with its colours, the tree of its elements (a
// click moves to the element's line) and a live preview that is prepared again a moment after
// each change, with the engine's sources and variables of the preview it was opened from. A
// broken template shows its fault and marks the line; it keeps the last good preview. "Сохранить"
// (Ctrl+S) writes the text back to the file; a broken text is written only after a question.
// Closing with unsaved changes asks whether to save them.

#include <QDialog>
#include <QString>

class QAction;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTimer;
class QTreeWidget;
class ReportPreview;
class TemplateHighlighter;

namespace report
{
class Engine;
}

class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    // How long after a change the preview is prepared again.
    static constexpr int RecheckDelayMs = 500;

    ReportDesigner(QWidget *owner, report::Engine &engine, const QString &file, const QString &text);

    // The text a new template starts with: A4 portrait, 10 mm margins, Arial 10.
    static QString newTemplate(const QString &name);

    QString text() const;
    bool modified() const { return m_modified; }
    // The fault of the last check (empty when the template is good) and its line (0: none).
    QString error() const { return m_error; }
    int errorLine() const { return m_errorLine; }

    // Checks and prepares the text now (normally a moment after a change).
    void Check();
    // Writes the text to the file; asks first when the text is broken. True when written.
    bool Save();

public slots:
    void reject() override;

private:
    // The controls; the object name of each is its name here without "m_".
    QPlainTextEdit *m_mText = nullptr;
    QTreeWidget *m_tvElements = nullptr;
    ReportPreview *m_preview = nullptr;
    QLabel *m_lStatus = nullptr;
    QPushButton *m_bSave = nullptr;
    QPushButton *m_bClose = nullptr;
    QAction *m_aSave = nullptr;
    QAction *m_aClose = nullptr;
    QTimer *m_timer = nullptr;
    TemplateHighlighter *m_highlighter = nullptr;

    void rebuildTree();
    void markError();
    void updateTitle();

    report::Engine &m_engine;
    QString m_file;
    QString m_error;
    int m_errorLine = 0;
    bool m_modified = false;
};
