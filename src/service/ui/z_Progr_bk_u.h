#pragma once

// The settings card "  Программа": how the database is reached (embedded engine or a Firebird
// server), which database file, and the folders of backup copies, archive copies and exchange
// files. Saving opens the chosen database and checks it before anything is stored
// (ApplyProgrSettings); on success the program goes on with the new database at once, otherwise
// the card stays open and the program keeps its previous database.

#include "framework/ui/bkBase_u.h"

class QLabel;
class TMain_fm;
class TVeskComboBoxEh;
class TVeskEditEh;

class Tz_Progr_bk : public TbkBase
{
    Q_OBJECT
public:
    explicit Tz_Progr_bk(TMain_fm &main, QWidget *owner = nullptr);

    QLabel *lProgDir = nullptr;
    QLabel *lDBMode = nullptr;
    QLabel *lDBSrvName = nullptr;
    QLabel *lDBSrvPort = nullptr;
    QLabel *lDBPath = nullptr;
    QLabel *lBackDir = nullptr;
    QLabel *lArchDir = nullptr;
    QLabel *lBuffDir = nullptr;
    TVeskEditEh *eProgDir = nullptr;
    TVeskComboBoxEh *cDBMode = nullptr;
    TVeskEditEh *eDBSrvName = nullptr;
    TVeskEditEh *eDBSrvPort = nullptr;
    TVeskEditEh *eDBPath = nullptr;
    TVeskEditEh *eBackDir = nullptr;
    TVeskEditEh *eArchDir = nullptr;
    TVeskEditEh *eBuffDir = nullptr;

    bool Embedded() const;
    void DoSave() override;

    static int Execute(TMain_fm &main);

protected:
    void FormShow() override;

private:
    QLabel *label(const QString &name, const QString &text, int x, int y, int width);
    TVeskEditEh *edit(const QString &name, bool editable, int x, int y, int width, FieldHandler browse);
    void fill();
    struct ProgrValues values() const;
    void modeChanged();
    void browseFolder(TVeskEditEh *edit, QLabel *caption);
    void browseDatabase();

    TMain_fm &m_main;
    bool m_filling = false;
};
