#pragma once

// The working-date card "  Рабочая дата": one date edit and the Save button. The working date
// is the date new documents receive; it lives in the main window for the program's run.

#include "framework/ui/bkBase_u.h"

#include <QDate>

class TMain_fm;
class TVeskDateTimeEditEh;

class Tz_WorkDate_bk : public TbkBase
{
    Q_OBJECT
public:
    // The text shown when the edit is empty at saving (30 characters).
    static const QString EmptyDateMessage;

    explicit Tz_WorkDate_bk(TMain_fm &main, QWidget *owner = nullptr);

    TVeskDateTimeEditEh *dWorkDate = nullptr;

    // A date in the edit becomes the main window's working date and the card closes; an empty
    // edit is refused with EmptyDateMessage and the focus goes back into it.
    void DoSave() override;

    // Shows the card over the main window's start panel; the modal result.
    static int Execute(TMain_fm &main);

private:
    TMain_fm &m_main;
};
