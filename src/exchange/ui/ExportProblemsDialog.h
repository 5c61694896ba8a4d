#pragma once

// The question the client-bank export asks when some of its payment orders would be refused by
// the bank: how many fail, a list with a line per order and its reasons (scrolled, selectable,
// copied with Ctrl+C), and "Выгрузить файл, несмотря на ошибки?" with "Да" and "Нет". "Нет" has
// the focus and is the default; Enter presses the button that has the focus, Esc answers "Нет",
// Alt+D or Alt+Д "Да", Alt+N or Alt+Н "Нет", Tab goes to the list and back.

#include "exchange/ExportChecks.h"

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

// Object name "dlgExportProblems".
class ExportProblemsDialog : public QDialog
{
    Q_OBJECT
public:
    ExportProblemsDialog(QWidget *owner, const QList<FailedOrder> &failed);

    QPushButton *yesButton() const { return m_bYes; }
    QPushButton *noButton() const { return m_bNo; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLabel *m_lCount;
    QPlainTextEdit *m_mList;
    QLabel *m_lQuestion;
    QPushButton *m_bYes;
    QPushButton *m_bNo;
};

// Asks over `anchor`; true when the user chose to write the file all the same.
bool AskExportDespiteProblems(QWidget *anchor, const QList<FailedOrder> &failed);
