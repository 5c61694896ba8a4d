#pragma once

// The bank directory (table S_BANK) as a read-only list: БИК, Наименование, Населенный пункт,
// Корр.счет, Состояние, in BIK order. Typing searches the current column as in the other books:
// the BIK column by the beginning of the code, the name column by the beginning of the name.
// Ins opens the load card (BankLoadCard); after a load the list is read again. Without a loaded
// directory the list is empty and the line under it says how to load one. Esc closes.

#include "uikit/CardBase.h"
#include "uikit/ListWindowBase.h"

class AppContext;
class CaptionedEdit;
class DatasetBinder;
class QMenu;

// Object name "TS_BANK_fm".
class BankDirectoryWindow : public ListWindowBase
{
    Q_OBJECT
public:
    BankDirectoryWindow(QWidget *owner, AppContext &app);
    ~BankDirectoryWindow() override;

    static constexpr int Width = 980;

    // The work of "Загрузить" (Ins): the load card, then the list read again after a load.
    void LoadFile();
    // Reads the directory again and shows or hides the line about an empty directory.
    void Reload();

protected:
    void showEvent(QShowEvent *event) override;

private:
    AppContext &m_app;
    Dataset *m_banks = nullptr;
    ListGrid *m_grid = nullptr; // "g"
    QLabel *m_lEmpty = nullptr; // how to load a directory, shown while the list is empty
    QWidget *m_p2 = nullptr;    // the key legend
    QMenu *m_pmGrid = nullptr;
    QAction *m_aEsc = nullptr;
    QAction *m_aIns = nullptr; // "Загрузить"
    QList<QAction *> m_alList;
};

// The load card "  Загрузка справочника БИК": the file (*.xml or *.zip, Ins or "…" for the file
// picker) and "Загрузить". A good file replaces the directory (a file of changes changes it) and
// the card tells "Загружено банков: N" and closes with OK; a file that cannot be read is refused
// with its reason and line, the card stays open and the directory is left as it was.
// Object name "TS_BANK_ld".
class BankLoadCard : public CardBase
{
    Q_OBJECT
public:
    BankLoadCard(QWidget *owner, AppContext &app);

    void DoSave() override;
    void ChoosePath();
    QString Path() const;
    void SetPath(const QString &path);

protected:
    void FormShow() override;

private:
    AppContext &m_app;
    DatasetBinder *m_unbound = nullptr;
    CaptionedEdit *m_ePATH = nullptr;
};

// The directory from the main menu; returns the modal result.
int ShowBankDirectory(QWidget *owner, AppContext &app);
