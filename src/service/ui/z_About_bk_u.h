#pragma once

// The about box "  О программе": the running version, the latest one the weekly check has
// heard of, the maker's web pages and the support mail.

#include "framework/ui/bkBase_u.h"

class QLabel;
class QPushButton;
class TMain_fm;

class Tz_About_bk : public TbkBase
{
    Q_OBJECT
public:
    explicit Tz_About_bk(TMain_fm &main, QWidget *owner = nullptr);

    QLabel *lVersion = nullptr;
    QLabel *lLastVer = nullptr;
    QLabel *lEmail = nullptr;
    QPushButton *bDokum = nullptr;
    QPushButton *bUpdat = nullptr;
    QPushButton *bVesk = nullptr;

    static int Execute(TMain_fm &main);

protected:
    void FormShow() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLabel *line(const QString &text, int y, bool bold = false);
    QPushButton *linkButton(const QString &name, const QString &text, int y, const QString &path);

    TMain_fm &m_main;
};
