#pragma once

// The working-date card "  Рабочая дата": one date edit and the Save button. The working date
// is the date new documents receive; it lives in the main window for the program's run.

#include "uikit/CardBase.h"

#include <QDate>

class MainWindow;
class CaptionedDateEdit;

// Object name "z_WorkDate_bk", the window's historic short name.
class WorkDateCard : public CardBase
{
    Q_OBJECT
public:
    // The text shown when the edit is empty at saving (30 characters).
    static const QString EmptyDateMessage;

    explicit WorkDateCard(MainWindow &main, QWidget *owner = nullptr);

    CaptionedDateEdit *dWorkDate = nullptr;

    // A date in the edit becomes the main window's working date and the card closes; an empty
    // edit is refused with EmptyDateMessage and the focus goes back into it.
    void DoSave() override;

    // Shows the card over the main window's start panel; the modal result.
    static int Execute(MainWindow &main);

private:
    MainWindow &m_main;
};
