#pragma once

// The settings card "  Программа": how the database is reached (embedded engine or a Firebird
// server), which database file, and the folders of backup copies, archive copies and exchange
// files. Saving opens the chosen database and checks it before anything is stored
// (ApplyConnectionSettings); on success the program goes on with the new database at once, otherwise
// the card stays open and the program keeps its previous database.

#include "uikit/CardBase.h"

class QLabel;
class AppContext;
class AppShell;
class CaptionedComboBox;
class CaptionedEdit;

// Object name "z_Progr_bk", the window's historic short name.
class SettingsCard : public CardBase
{
    Q_OBJECT
public:
    explicit SettingsCard(AppContext &app, AppShell &shell, QWidget *owner = nullptr);

    bool Embedded() const;
    void DoSave() override;

    static int Execute(AppContext &app, AppShell &shell);

protected:
    void FormShow() override;

private:
    QLabel *label(const QString &name, const QString &text, int x, int y, int width);
    CaptionedEdit *edit(const QString &name, bool editable, int x, int y, int width, FieldHandler browse);
    void fill();
    struct ConnectionSettings values() const;
    void modeChanged();
    void browseFolder(CaptionedEdit *edit, QLabel *caption);
    void browseDatabase();

    AppContext &m_app;
    AppShell &m_shell;
    bool m_filling = false;
    // Each named (objectName) as its member without "m_".
    QLabel *m_lProgDir = nullptr;
    QLabel *m_lDBMode = nullptr;
    QLabel *m_lDBSrvName = nullptr;
    QLabel *m_lDBSrvPort = nullptr;
    QLabel *m_lDBPath = nullptr;
    QLabel *m_lBackDir = nullptr;
    QLabel *m_lArchDir = nullptr;
    QLabel *m_lBuffDir = nullptr;
    CaptionedEdit *m_eProgDir = nullptr;
    CaptionedComboBox *m_cDBMode = nullptr;
    CaptionedEdit *m_eDBSrvName = nullptr;
    CaptionedEdit *m_eDBSrvPort = nullptr;
    CaptionedEdit *m_eDBPath = nullptr;
    CaptionedEdit *m_eBackDir = nullptr;
    CaptionedEdit *m_eArchDir = nullptr;
    CaptionedEdit *m_eBuffDir = nullptr;
};
