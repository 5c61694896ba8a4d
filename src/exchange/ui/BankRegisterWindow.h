#pragma once

// The register of loaded bank documents "  Документы "Банк-Клиент"": the rows of the last
// statement import (BANKB), drawn blue when the book already holds the document. From here the
// user loads a statement, completes a row in its card, marks rows, makes a client from a row's
// requisites and accepts the marked rows into the book. Every action calls the register's core
// routines (BankRegister, StatementImport) and re-reads the rows.
//
//     BankRegisterWindow reg(list, app);   // re-checks the rows against the book and opens them
//     DialogService::exec(reg);

#include "uikit/ListWindowBase.h"

class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class AppContext;

// Object name "TBANKB_fm", the window's historic short name.
class BankRegisterWindow : public ListWindowBase
{
    Q_OBJECT
public:
    BankRegisterWindow(QWidget *owner, AppContext &app);
    // Closes the register's dataset.
    ~BankRegisterWindow() override;

    // The work of the actions (each runs with the others disabled).
    void OpenRow();
    void DeleteRows();
    void ToggleRowMark();
    void DropMarksMenu();
    void SetAllMarks(bool marked);
    void Load();
    void Accept();
    void NewClient();
    void SelectAll();

    // The colours of the rows: blue for a document the book holds; a marked one keeps the
    // normal colour in its date and sub-account, which the acceptance will write.
    static QColor RowColour(const QString &simp, const QString &sts, const QString &field);

    // Places the register as it always stands: 795 wide, as high as the main window's client
    // area less 45, its left edge 2 pixels right of the main window's, centred vertically.
    static void PlaceRegister(QWidget *window);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QAction *makeAction(const QString &name, const QKeySequence &key, const QString &caption, QToolButton *button,
                        std::function<void()> work);
    void runAction(const std::function<void()> &work);
    void showPlate();
    // Re-reads the rows and goes to the row with key `nmr` (or stays near `row`).
    void reread(const QVariant &nmr, int row);

    AppContext &m_app;

    ListGrid *m_grid = nullptr; // "g"
    QToolBar *m_tb1 = nullptr;
    QToolButton *m_tbOpe = nullptr;
    QToolButton *m_tbDel = nullptr;
    QToolButton *m_tbMet = nullptr; // "Метки", text, drops down pmMet
    QToolButton *m_tbZag = nullptr;
    QToolButton *m_tbPri = nullptr;
    QToolButton *m_tbKli = nullptr; // "Клиент [новый]", text
    QLabel *m_lPLATE = nullptr;     // the current row's counterparty
    QWidget *m_p2 = nullptr;        // the key hints
    QMenu *m_pmGrid = nullptr;
    QMenu *m_pmMet = nullptr;
    QAction *m_miSetAll = nullptr;   // "Установить [все]"
    QAction *m_miResetAll = nullptr; // "Сбросить [все]"

    QAction *m_aEsc = nullptr;
    QAction *m_aEnt = nullptr;  // "Выбрать"
    QAction *m_aOpe = nullptr;  // "Открыть"
    QAction *m_aDel = nullptr;  // "Удалить"
    QAction *m_aMet = nullptr;  // "Метка"
    QAction *m_aMets = nullptr; // "Метки"
    QAction *m_aZag = nullptr;  // "Загрузить"
    QAction *m_aPri = nullptr;  // "Принять "отмеченные""
    QAction *m_aKli = nullptr;  // "Клиент [новый]"
    QAction *m_aAll = nullptr;  // "Выделить все"
    QList<QAction *> m_alList;
};
