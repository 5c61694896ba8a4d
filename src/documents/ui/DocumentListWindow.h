#pragma once

// The document list, the working window of the program: every payment order, payment request
// and statement entry in the order of the book, as the main window's one child window. From it
// the user creates (through the operation chooser), opens, copies, deletes, marks and moves
// documents within their book date, filters the list and looks at its totals; printing, loading
// and the exports go through DocumentActions. Each action runs with the others locked; the cards
// work on the list's own dataset qRADUR and the list re-reads afterwards, back on the document.
//
//     auto *list = new DocumentListWindow(&main, main.appData(), main.dm(), [&main] { return main.WorkDate(); });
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
class ProgramDatasets;
class AppData;
struct DocumentActionContext;
enum class DocumentAction;

// Object name "TBANKS_fm", the window's historic short name.
class DocumentListWindow : public ListWindowBase
{
    Q_OBJECT
public:
    using WorkDateSource = std::function<QDate()>;

    // Opens qRADUR without a filter, on its last row.
    DocumentListWindow(QWidget *owner, AppData &vdm, ProgramDatasets &dm, WorkDateSource workDate);
    // Closes qRADUR.
    ~DocumentListWindow() override;

    QFrame *p1 = nullptr;
    QToolBar *tb1 = nullptr;
    QToolButton *tbIns = nullptr;
    QToolButton *tbOpe = nullptr;
    QToolButton *tbDel = nullptr;
    QToolButton *tbCpy = nullptr;
    QToolButton *tbZag = nullptr;
    QToolButton *tbVig = nullptr;
    QToolButton *tbSum = nullptr;
    QToolButton *tbPrn = nullptr;
    QToolButton *tbFlt = nullptr;
    QLabel *lFlt = nullptr; // the filter caption, blue; empty without a filter
    QToolBar *tb2 = nullptr;
    QToolButton *tbLeft = nullptr;
    QToolButton *tbRight = nullptr;
    ListGrid *g = nullptr;
    QFrame *p2 = nullptr; // key hints
    QMenu *pmGrid = nullptr;
    QMenu *pmVig = nullptr;
    QMenu *pmPrn = nullptr;
    QAction *miClientBank = nullptr; // pmVig, entry 1
    QAction *miLedger = nullptr;     // pmVig, entry 2
    QAction *miPrintList = nullptr;  // pmPrn, entry 1

    QAction *aEsc = nullptr;
    QAction *aEnt = nullptr;
    QAction *aIns = nullptr;
    QAction *aOpe = nullptr;
    QAction *aDel = nullptr;
    QAction *aTab = nullptr;
    QAction *aUp = nullptr;
    QAction *aDown = nullptr;
    QAction *aCpy = nullptr;
    QAction *aZag = nullptr;
    QAction *aVig = nullptr;
    QAction *aSum = nullptr;
    QAction *aPrn = nullptr;
    QAction *aFlt = nullptr;
    QAction *aAll = nullptr;
    QAction *aLeft = nullptr;
    QAction *aRight = nullptr;
    QList<QAction *> alGrid;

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
    // Builds lFlt from the list's parameters.
    void UpdateFilterCaption();
    // Keeps only the current row selected.
    void ClearSelection();
    QDate WorkDate() const;

signals:
    // Esc: the main window closes the list and goes back to its menu.
    void closeRequested();

protected:
    void showEvent(QShowEvent *event) override;

private:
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

    AppData &m_vdm;
    ProgramDatasets &m_dm;
    QPointer<ProgramDatasets> m_dmAlive; // the main window may free its data module before this window
    WorkDateSource m_workDate;
};
