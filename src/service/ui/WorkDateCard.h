#pragma once

// The working-date card "  Рабочая дата": one date edit and the Save button. The working date
// is the date new documents receive; it lives in the application context for the program's run.

#include "uikit/CardBase.h"

#include <QDate>

class AppContext;
class AppShell;
class CaptionedDateEdit;

// Object name "z_WorkDate_bk", the window's historic short name.
class WorkDateCard : public CardBase
{
    Q_OBJECT
public:
    // The text shown when the edit is empty at saving (30 characters).
    static const QString EmptyDateMessage;

    explicit WorkDateCard(AppContext &app, QWidget *owner = nullptr);

    // A date in the edit becomes the working date of the context and the card closes; an empty
    // edit is refused with EmptyDateMessage and the focus goes back into it.
    void DoSave() override;

    // Shows the card over the main window's start panel; the modal result.
    static int Execute(AppContext &app, AppShell &shell);

private:
    AppContext &m_app;
    CaptionedDateEdit *m_dWorkDate = nullptr; // "dWorkDate"
};
