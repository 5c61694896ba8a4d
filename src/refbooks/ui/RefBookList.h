#pragma once

// The list window of the editable reference books. One class serves all five books: what differs
// (title, width, columns, positioning, result columns, status family, the OKTMO column sets)
// comes from RefBookInfo. The main menu opens it for maintenance (mode 0: "Выбрать" locked); the
// cards open it to pick a value (modes 1 and 2: "Статус" locked) and read the chosen row's
// result columns from Prms after it closes (no value: Esc, nothing chosen).
//
//     RefBookList list(card, RefBook::Klien, app, {{"KLIEN", eKLIEN->value()}},
//                      StatusFilter(RefBookCaller::DocumentCard, RefBook::Klien, oper), 2);
//     if (DialogService::exec(list) == QDialog::Accepted) eKLIEN->setValue(list.Prms.get("KLIEN"));

#include "uikit/ListWindowBase.h"
#include "refbooks/RefBookInfo.h"

#include <QVariantMap>

#include <functional>

class QLabel;
class QMenu;
class QToolBar;
class QToolButton;
class AppContext;
class DatasetCard;

class RefBookList : public ListWindowBase
{
    Q_OBJECT
public:
    // current: the caller's value(s) by column name, to position the list on; stsFilter: STS_
    // (NULL for every row); mode 0 maintenance, 1 and 2 choosing. Opens the book's dataset.
    RefBookList(QWidget *owner, RefBook book, AppContext &app, const QVariantMap &current, const QVariant &stsFilter,
                int mode);
    // Closes the book's dataset.
    ~RefBookList() override;

    const RefBook Book;
    const RefBookInfo &Info;
    const int Mode;

    // The work of the actions (each runs with the other actions disabled).
    void CreateRow();
    void OpenRow();
    void DeleteRows();
    void ChangeStatus();
    void SelectAll();
    void ShiftLeft();
    void ShiftRight();

    // Places a list window as every list from the menu or a card stands: as high as the main
    // window's client area less 45, its right edge 11 pixels inside the main window's right
    // edge, centred vertically on it. Without a main window, centred on the screen.
    static void PlaceListWindow(QWidget *window, int width);

protected:
    // The card of this book on `dataset`.
    virtual DatasetCard *NewCard(Dataset *dataset);
    void showEvent(QShowEvent *event) override;

private:
    QAction *makeAction(const QString &name, const QKeySequence &key, const QString &caption, QToolButton *button,
                        std::function<void()> work);
    int showCard(quint8 mode); // the card's modal result

    AppContext &m_app;

    // The object names are the member names without "m_" ("g" for the grid).
    ListGrid *m_grid = nullptr;
    QToolBar *m_tb1 = nullptr;
    QToolButton *m_tbIns = nullptr;
    QToolButton *m_tbOpe = nullptr;
    QToolButton *m_tbDel = nullptr;
    QToolButton *m_tbLeft = nullptr;  // OKTMO only
    QToolButton *m_tbRight = nullptr; // OKTMO only
    QWidget *m_p2 = nullptr;          // the key legend
    QLabel *m_lEnt = nullptr;
    QLabel *m_lTb = nullptr;
    QLabel *m_lBs = nullptr;
    QLabel *m_lIns = nullptr;
    QLabel *m_lDel = nullptr;
    QMenu *m_pmGrid = nullptr;

    QAction *m_aEsc = nullptr;
    QAction *m_aEnt = nullptr;   // "Выбрать"
    QAction *m_aIns = nullptr;   // "Создать"
    QAction *m_aOpe = nullptr;   // "Открыть"
    QAction *m_aDel = nullptr;   // "Удалить"
    QAction *m_aSts = nullptr;   // "Статус"
    QAction *m_aAll = nullptr;   // "Выделить все"
    QAction *m_aLeft = nullptr;  // "Сдвиг влево", OKTMO only
    QAction *m_aRight = nullptr; // "Сдвиг вправо", OKTMO only
    QList<QAction *> m_alList;
};
