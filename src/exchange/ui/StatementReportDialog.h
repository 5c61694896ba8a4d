#pragma once

// The report of a statement import: the program's close dialog grown to its lines (a report
// taller than the screen scrolls, Up/Down/PgUp/PgDn once the text has the focus) with
// "Сохранить в файл…" (Alt+С, with the Latin layout Alt+C) beside "Закрыть". The file is the report as shown, UTF-8,
// one line a line, written whole or not at all; a failure is said and the dialog stays open.

#include "uikit/CloseDialog.h"

#include <QStringList>

class QPushButton;
class QScrollArea;

class StatementReportDialog : public CloseDialog
{
    Q_OBJECT
public:
    // suggestedPath: the file the save dialog offers.
    StatementReportDialog(QWidget *owner, const QStringList &lines, const QString &suggestedPath);

    // Asks for the file and writes the report into it.
    void Save();

private:
    QString m_text;
    QString m_suggested;
    QPushButton *m_bSave = nullptr;
    QScrollArea *m_scroll = nullptr; // only when the text is taller than the dialog may be
};

// Shows the report over `anchor` and waits until it is closed. The save dialog offers the
// statement's name with "_отчет.txt" in the statement's folder.
void ShowStatementReport(QWidget *anchor, const QStringList &lines, const QString &statementPath);
