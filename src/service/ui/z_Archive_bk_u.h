#pragma once

// The card that makes an archive copy of the program: its name (proposed from the archive name
// pattern) and "Создать". A name in use is refused with "Повтор" and the card stays open; a folder
// that cannot be made keeps it open too; otherwise the copy is made, the user told how it went,
// and the card closes.

#include "framework/ui/bkBase_u.h"

class ArchiveCopies;
class QLabel;
class TMain_fm;
class TVeskEditEh;

class Tz_Archive_bk : public TbkBase
{
    Q_OBJECT
public:
    Tz_Archive_bk(TMain_fm &main, ArchiveCopies &copies, QWidget *owner);

    QLabel *lTitle = nullptr;
    TVeskEditEh *eArchDir = nullptr;

    void DoSave() override;
    // The copy made; empty when none was.
    QString Created() const { return m_created; }

protected:
    void FormShow() override;

private:
    TMain_fm &m_main;
    ArchiveCopies &m_copies;
    QString m_created;
};
