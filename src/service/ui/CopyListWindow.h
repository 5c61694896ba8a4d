#pragma once

// What the backup and archive windows share: a ServiceListWindow over a folder of copies, with
// the tool buttons and actions "Создать" (Ins), the opening of the selected copy (each window's
// own key and caption) and "Удалить" (Del), the list filled again after each of them, the
// deletion after a question, and the showing of the window over the main window.

#include "service/ui/ServiceListWindow.h"

#include <QStringList>

class CopyListWindow : public ServiceListWindow
{
    Q_OBJECT
public:
    // Rebuilds the list from the folder, keeping the user's place (RefillList); `standOn`: the
    // copy to stand on (file name).
    void Refill(const QString &standOn = QString());
    // Deletes the selected copy after the question; "Не удалось удалить" when the copy stays.
    void Delete();

protected:
    // title: the window's caption; deleteQuestion: the line of the question before a deletion,
    // with the copy's name on the line under it when nameInQuestion. Builds the tool buttons;
    // the window then adds its legend and calls AddCopyActions.
    CopyListWindow(AppContext &app, AppShell &shell, const QString &title, const QString &deleteQuestion,
                   bool nameInQuestion);

    // The three actions, in the order of the tool buttons: Ins runs `create`, `openKey` runs
    // `open` (captioned `openCaption`), Del deletes.
    void AddCopyActions(const QKeySequence &openKey, const QString &openCaption, std::function<void()> create,
                        std::function<void()> open);

    // The action that opens the selected copy (AddCopyActions).
    QAction *openAction() const { return m_aOpe; }

    // The copies in the folder, oldest first.
    virtual QStringList CopyNames() const = 0;
    // Removes a copy; false when it is still there.
    virtual bool RemoveCopy(const QString &name) = 0;

    // Shows `window` modally, placed over the main window's start panel.
    static int ExecOverMain(CopyListWindow &window);

private:
    QString m_deleteQuestion;
    bool m_nameInQuestion;
    // Each named (objectName) as its member without "m_".
    QToolButton *m_tbIns = nullptr;
    QToolButton *m_tbOpe = nullptr;
    QToolButton *m_tbDel = nullptr;
    QAction *m_aIns = nullptr;
    QAction *m_aOpe = nullptr;
    QAction *m_aDel = nullptr;
};
