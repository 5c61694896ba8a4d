#include "service/ui/WorkDateCard.h"

#include "app/AppContext.h"
#include "uikit/AppShell.h"
#include "uikit/controls/CaptionedDateEdit.h"
#include "uikit/CancelDialog.h"

#include <QFrame>

const QString WorkDateCard::EmptyDateMessage = QStringLiteral("Рабочая дата  \"   .   .   \"  ?");

namespace
{

// The card is only as large as its one field and its one button need.
constexpr int CardWidth = 250;
constexpr int CardHeight = 100;

} // namespace

WorkDateCard::WorkDateCard(AppContext &app, QWidget *owner) : CardBase(owner), m_app(app)
{
    setObjectName(QStringLiteral("z_WorkDate_bk"));
    setWindowTitle(QStringLiteral("  Рабочая дата"));
    ButtonFlags = bfSave;
    resize(CardWidth, CardHeight);

    m_dWorkDate = new CaptionedDateEdit(pBlank);
    m_dWorkDate->setObjectName(QStringLiteral("dWorkDate"));
    m_dWorkDate->setFont(DataFont());
    ApplyEditColour(m_dWorkDate, true);
    TakeTabPosition(m_dWorkDate);
    const int width = 112;
    m_dWorkDate->setGeometry((CardWidth - 2 * Margin - width) / 2, 14, width, m_dWorkDate->sizeHint().height());
    m_dWorkDate->setValue(app.WorkDate());
    m_dWorkDate->setFocus();
}

void WorkDateCard::DoSave()
{
    // What the edit shows counts, not the value it last took: Ctrl+Enter does not leave the
    // field, so a date typed only half would otherwise be saved as the one before it. Anything
    // but a whole date gets the same answer as an empty field.
    const QDate date = QDate::fromString(m_dWorkDate->displayText(), QStringLiteral("dd.MM.yyyy"));
    if (!date.isValid()) {
        ShowCancel(this, EmptyDateMessage);
        m_dWorkDate->setFocus();
        return;
    }
    m_app.SetWorkDate(date);
    CardBase::DoSave();
}

int WorkDateCard::Execute(AppContext &app, AppShell &shell)
{
    return ExecCard(new WorkDateCard(app, shell.ShellWidget()), 0, 0, shell.p1());
}
