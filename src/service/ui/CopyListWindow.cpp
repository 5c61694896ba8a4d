/*
 * Supplies the create, open and delete actions for a window that lists copies. A derived window
 * provides CopyNames and RemoveCopy and passes its own create and open handlers to AddCopyActions.
 * Delete and Refill work through those two virtual methods, so the same steps serve different
 * folders.
 */
#include "service/ui/CopyListWindow.h"

#include "uikit/AppShell.h"
#include "uikit/CardBase.h"
#include "uikit/CloseDialog.h"
#include "uikit/DialogService.h"
#include "uikit/YesNoDialog.h"

CopyListWindow::CopyListWindow(AppContext &app, AppShell &shell, const QString &title, const QString &deleteQuestion,
                               bool nameInQuestion)
    : ServiceListWindow(app, shell, title, 372, 12), m_deleteQuestion(deleteQuestion), m_nameInQuestion(nameInQuestion)
{
    // The buttons must exist before AddCopyActions, which hands these pointers to the actions.
    m_tbIns = AddToolButton(QStringLiteral("tbIns"));
    m_tbOpe = AddToolButton(QStringLiteral("tbOpe"));
    m_tbDel = AddToolButton(QStringLiteral("tbDel"));
}

void CopyListWindow::AddCopyActions(const QKeySequence &openKey, const QString &openCaption,
                                    std::function<void()> create, std::function<void()> open)
{
    m_aIns = AddAction(QStringLiteral("aIns"), QKeySequence(Qt::Key_Insert), QStringLiteral("Создать"), m_tbIns,
                       std::move(create));
    m_aOpe = AddAction(QStringLiteral("aOpe"), openKey, openCaption, m_tbOpe, std::move(open));
    m_aDel = AddAction(QStringLiteral("aDel"), QKeySequence(Qt::Key_Delete), QStringLiteral("Удалить"), m_tbDel,
                       [this] { Delete(); });
}

void CopyListWindow::Refill(const QString &standOn)
{
    // CopyNames is pure virtual here, so Refill must not be called from this class's constructor.
    RefillList(CopyNames(), standOn);
}

void CopyListWindow::Delete()
{
    const QString name = SelectedName();
    if (name.isEmpty())
        return;
    // The && order matters: RemoveCopy runs only after a yes, and the message appears only when it
    // returns false.
    if (ShowYesNo(0, this, QString(), m_deleteQuestion, m_nameInQuestion ? name : QString(), 1) && !RemoveCopy(name))
        ShowClose(this, QString(), QStringLiteral("Не удалось удалить"), QString());
    Refill();
}

int CopyListWindow::ExecOverMain(CopyListWindow &window)
{
    PlaceCard(&window, window.m_shell.p1(), 0);
    return DialogService::exec(window);
}
