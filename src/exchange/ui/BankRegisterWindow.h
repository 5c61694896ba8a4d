#pragma once

// The register of loaded bank documents "  Документы "Банк-Клиент"": the rows of the last
// statement import (BANKB), drawn blue when the book already holds the document. From here the
// user loads a statement, completes a row in its card, marks rows, makes a client from a row's
// requisites and accepts the marked rows into the book. Every action calls the register's core
// routines (BankRegister, StatementImport) and re-reads the rows.
//
//     BankRegisterWindow reg(list, vdm, dm);   // re-checks the rows against the book and opens them
//     DialogService::exec(reg);

#include "uikit/ListWindowBase.h"

class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class ProgramDatasets;
class AppData;

// Object name "TBANKB_fm", the window's historic short name.
class BankRegisterWindow : public ListWindowBase
{
    Q_OBJECT
public:
    BankRegisterWindow(QWidget *owner, AppData &vdm, ProgramDatasets &dm);
    // Closes the register's dataset.
    ~BankRegisterWindow() override;

    ListGrid *g = nullptr;
    QToolBar *tb1 = nullptr;
    QToolButton *tbOpe = nullptr;
    QToolButton *tbDel = nullptr;
    QToolButton *tbMet = nullptr; // "Метки", text, drops down pmMet
    QToolButton *tbZag = nullptr;
    QToolButton *tbPri = nullptr;
    QToolButton *tbKli = nullptr; // "Клиент [новый]", text
    QLabel *lPLATE = nullptr;     // the current row's counterparty
    QWidget *p2 = nullptr;        // the key hints
    QMenu *pmGrid = nullptr;
    QMenu *pmMet = nullptr;
    QAction *miSetAll = nullptr;   // "Установить [все]"
    QAction *miResetAll = nullptr; // "Сбросить [все]"

    QAction *aEsc = nullptr;
    QAction *aEnt = nullptr;  // "Выбрать"
    QAction *aOpe = nullptr;  // "Открыть"
    QAction *aDel = nullptr;  // "Удалить"
    QAction *aMet = nullptr;  // "Метка"
    QAction *aMets = nullptr; // "Метки"
    QAction *aZag = nullptr;  // "Загрузить"
    QAction *aPri = nullptr;  // "Принять "отмеченные""
    QAction *aKli = nullptr;  // "Клиент [новый]"
    QAction *aAll = nullptr;  // "Выделить все"
    QList<QAction *> alList;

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

    AppData &m_vdm;
    ProgramDatasets &m_dm;
};
