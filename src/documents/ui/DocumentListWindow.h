#pragma once

// The document list, the working window of the program: every payment order, payment request
// and statement entry in the order of the book, as the main window's one child window. From it
// the user creates (through the operation chooser), opens, copies, deletes, marks and moves
// documents within their book date, filters the list and looks at its totals; printing, loading
// and the exports go through DocumentActions. Each action runs with the others locked; the cards
// work on the list's own dataset qRADUR and the list re-reads afterwards, back on the document.
//
//     auto *list = new DocumentListWindow(&main, main.context());     // new documents get its working date
//     QObject::connect(list, &DocumentListWindow::closeRequested, ...);   // Esc
//     main.ShowChildWindow(list);

#include "uikit/ListWindowBase.h"

#include <QDate>
#include <QPointer>

#include <functional>
#include <memory>

class DocumentLock;
class QFrame;
class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class DatasetCard;
class AppContext;
class ProgramDatasets;
struct DocumentActionContext;
enum class DocumentAction;

// Object name "TBANKS_fm", the window's historic short name.
class DocumentListWindow : public ListWindowBase
{
    Q_OBJECT
public:
    // Opens qRADUR without a filter, on its last row.
    DocumentListWindow(QWidget *owner, AppContext &app);
    // Closes qRADUR.
    ~DocumentListWindow() override;

    // The work of the actions; the actions run them with the list locked.
    void CreateDocument();
    void OpenDocument();
    void DeleteDocuments();
    void ToggleMark();
    void MoveUp();
    void MoveDown();
    void CopyDocument();
    void LoadRegister();
    void ExportClientBank();
    void ExportLedger();
    void ShowTotals();
    void PrintList();
    void ChangeFilter();
    void SelectAll();

    // Re-runs the list's procedure with its current parameters and goes to the document `key`
    // (NULL: the current one), or near its old place when it is no longer listed. The cards do
    // not need it: after a card only its row is read again (see settleAfterCard).
    void RefreshList(const QVariant &key = QVariant());
    // Builds m_lFlt from the list's parameters.
    void UpdateFilterCaption();
    // Keeps only the current row selected.
    void ClearSelection();
    QDate WorkDate() const;

signals:
    // Esc: the main window closes the list and goes back to its menu.
    void closeRequested();

protected:
    void showEvent(QShowEvent *event) override;
    // A sent order asks "Документ уже выгружен в банк … Удалить?" before it is deleted.
    QStringList DeleteRowQuestion(int row) const override;

private:
    // The controls; the object name of each is its name here without "m_" (the grid's menu and
    // the list of actions have none).
    QFrame *m_p1 = nullptr;
    QToolBar *m_tb1 = nullptr;
    QToolButton *m_tbIns = nullptr;
    QToolButton *m_tbOpe = nullptr;
    QToolButton *m_tbDel = nullptr;
    QToolButton *m_tbCpy = nullptr;
    QToolButton *m_tbZag = nullptr;
    QToolButton *m_tbVig = nullptr;
    QToolButton *m_tbSum = nullptr;
    QToolButton *m_tbPrn = nullptr;
    QToolButton *m_tbFlt = nullptr;
    QLabel *m_lFlt = nullptr; // the filter caption, blue; empty without a filter
    QToolBar *m_tb2 = nullptr;
    QToolButton *m_tbLeft = nullptr;
    QToolButton *m_tbRight = nullptr;
    ListGrid *m_g = nullptr;
    QFrame *m_p2 = nullptr; // key hints
    QMenu *m_pmGrid = nullptr;
    QMenu *m_pmVig = nullptr;
    QMenu *m_pmPrn = nullptr;
    QAction *m_miClientBank = nullptr; // m_pmVig, entry 1
    QAction *m_miLedger = nullptr;     // m_pmVig, entry 2
    QAction *m_miPrintList = nullptr;  // m_pmPrn, entry 1
    QAction *m_aEsc = nullptr;
    QAction *m_aEnt = nullptr;
    QAction *m_aIns = nullptr;
    QAction *m_aOpe = nullptr;
    QAction *m_aDel = nullptr;
    QAction *m_aTab = nullptr;
    QAction *m_aUp = nullptr;
    QAction *m_aDown = nullptr;
    QAction *m_aCpy = nullptr;
    QAction *m_aZag = nullptr;
    QAction *m_aVig = nullptr;
    QAction *m_aSum = nullptr;
    QAction *m_aPrn = nullptr;
    QAction *m_aFlt = nullptr;
    QAction *m_aAll = nullptr;
    QAction *m_aLeft = nullptr;
    QAction *m_aRight = nullptr;
    QList<QAction *> m_alGrid;

    QAction *makeAction(const QString &name, const QKeySequence &key, const QString &caption, QToolButton *button,
                        std::function<void()> work, bool locks = true);
    void runLocked(const std::function<void()> &work);
    void buildPanels();
    void buildHints();
    // Opens the card the row's operation code asks for on the current row; returns its result.
    int showCard(quint8 mode, std::unique_ptr<DocumentLock> lock);
    // After a card on the document `key`: when it was stored and still stands where the list's
    // order and filter put it, the list is left as it is (the card's row was read again);
    // otherwise the list is read again on it. A discarded new document: back to `previousRow`.
    void settleAfterCard(const QVariant &key, int previousRow);
    DocumentActionContext context(const QString &templateName = QString());
    void runKeepingRow(DocumentAction action, const QString &templateName);
    void runExport(DocumentAction action, QAction *entry);
    void reopenMenu(QToolButton *button, QMenu *menu, QAction *entry);

    AppContext &m_app;
    QPointer<ProgramDatasets> m_dmAlive; // the main window may free its data module before this window
};
