/*
 * Offers two scopes of clearing as list rows and carries out the chosen one. Enter and a double
 * click both go through one action to Choose, which uses the row number as an index into kChoices
 * for the texts and the scope. After a yes it closes the child windows, clears under the wait
 * cursor, passes the reconnect result to ConnectionReopened and reports how it went.
 */
#include "service/ui/ClearDataWindow.h"

#include "app/AppContext.h"
#include "uikit/AppShell.h"
#include "app/AppData.h"
#include "uikit/DialogService.h"
#include "uikit/CardBase.h"
#include "uikit/CloseDialog.h"
#include "uikit/ErrorDialog.h"
#include "uikit/YesNoDialog.h"
#include "service/DataClearing.h"
#include "service/ui/ServiceUi.h"

#include <QAction>
#include <QTableWidget>
#include <QToolBar>

namespace
{

struct Choice {
    const char *row;
    ClearScope scope;
    const char *warning;
    const char *question;
    const char *done;
};

// The order is the row order: row 0 clears documents, row 1 everything. A further entry also needs
// adding to the FillList call and to the range check in Choose.
const Choice kChoices[] = {
    {"   Документы", ClearScope::Documents, "Все документы будут удалены.", "Удалить документы",
     "Все документы удалены"},
    {"   Полностью", ClearScope::All, "Все документы и справочники будут удалены.", "Удалить полностью",
     "Все документы и справочники удалены"},
};

} // namespace

ClearDataWindow::ClearDataWindow(AppContext &app, AppShell &shell)
    : ServiceListWindow(app, shell, QStringLiteral("  Удаление данных"), 188, 13)
{
    setObjectName(QStringLiteral("z_Clear_fm"));
    AddLegend(QStringLiteral("lEnt"), QStringLiteral("  Ent"));
    m_aEnt = AddAction(QStringLiteral("aEnt"), QKeySequence(Qt::Key_Return), QStringLiteral("Выбрать"), nullptr,
                       [this] { Choose(); });
    // setShortcuts replaces the key given to AddAction, so Return is listed again beside the
    // keypad's Enter.
    m_aEnt->setShortcuts({QKeySequence(Qt::Key_Return), QKeySequence(Qt::Key_Enter)});
    connect(grid(), &QAbstractItemView::doubleClicked, this, [this] {
        // Going through the action means that a double click is ignored while the action is
        // disabled during a run.
        if (m_aEnt->isEnabled())
            m_aEnt->trigger();
    });
    toolBar()->setMinimumHeight(24);
    FixSize();
    FillList({QString::fromUtf8(kChoices[0].row), QString::fromUtf8(kChoices[1].row)}, 0);
}

void ClearDataWindow::Choose()
{
    const int row = SelectedRow();
    if (row < 0 || row > 1)
        return;
    const Choice &c = kChoices[row];
    if (!ShowYesNo(0, this, QStringLiteral("Внимание!!!"), QString::fromUtf8(c.warning), QString::fromUtf8(c.question),
                   1))
        return;
    // Comes after the question, so that declining leaves the document list open.
    CloseChildWindowsNow(m_shell);
    // First a safety copy of the data in the backup folder; without it nothing is deleted.
    ClearOutcome r;
    {
        BusyCursor busy;
        r = ClearDataSafely(m_app.appData(), &m_app.dm(), c.scope);
    }
    ConnectionReopened(m_app, m_shell, r.reconnect);
    // The connection result has been handled by now; done alone decides between the error and the
    // success message.
    if (!r.done) {
        ShowError(r.error);
        return;
    }
    ShowClose(this, QString(), QString::fromUtf8(c.done), QStringLiteral("Прежние данные: ") + r.safetyCopy);
}

int ClearDataWindow::Execute(AppContext &app, AppShell &shell)
{
    ClearDataWindow fm(app, shell);
    PlaceCard(&fm, shell.p1(), 0);
    return DialogService::exec(fm);
}
