#pragma once

// The about box "  О программе": the running version, the latest one the weekly check has
// heard of, the maker's web pages and the support mail.

#include "uikit/CardBase.h"

class QLabel;
class QPushButton;
class AppContext;
class AppShell;

// Object name "z_About_bk", the window's historic short name.
class AboutBox : public CardBase
{
    Q_OBJECT
public:
    explicit AboutBox(AppContext &app, AppShell &shell, QWidget *owner = nullptr);

    static int Execute(AppContext &app, AppShell &shell);

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *line(const QString &text, int y, bool bold = false);
    QPushButton *linkButton(const QString &name, const QString &text, int y, const QString &path);

    AppContext &m_app;
    // Each named (objectName) as its member without "m_".
    QLabel *m_lVersion = nullptr;
    QLabel *m_lLastVer = nullptr;
    QLabel *m_lEmail = nullptr;
    QPushButton *m_bDokum = nullptr;
    QPushButton *m_bUpdat = nullptr;
    QPushButton *m_bVesk = nullptr;
};
