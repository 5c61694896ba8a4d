#pragma once

// The answers a test expects to give to modal dialogs, in order. Each answer receives the live
// dialog (shown, with its focus set) and may check it and drive it with key presses. A dialog
// beyond the script fails the test; answers left over fail it when the script ends.

#include "uikit/DialogService.h"

#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

#include <deque>
#include <functional>

class DialogScript
{
public:
    using Answer = std::function<void(DialogService::Request &)>;

    DialogScript()
        : m_scope([this](DialogService::Request &request) {
              if (m_answers.empty()) {
                  ADD_FAILURE() << "Unexpected dialog: "
                                << DialogService::describe(*request.dialog).join(" | ").toStdString();
                  return;
              }
              Answer answer = std::move(m_answers.front());
              m_answers.pop_front();
              ++m_shown;
              answer(request);
          })
    {
    }
    ~DialogScript() { EXPECT_TRUE(m_answers.empty()) << m_answers.size() << " expected dialog(s) not shown"; }

    DialogScript &expect(Answer answer)
    {
        m_answers.push_back(std::move(answer));
        return *this;
    }
    // Presses a key on the dialog's focused widget.
    DialogScript &press(Qt::Key key)
    {
        return expect([key](DialogService::Request &request) { pressOn(*request.dialog, key); });
    }

    static void pressOn(QDialog &dialog, Qt::Key key)
    {
        QWidget *target = dialog.focusWidget() ? dialog.focusWidget() : &dialog;
        QTest::keyClick(target, key);
    }

    int shown() const { return m_shown; }

private:
    std::deque<Answer> m_answers;
    int m_shown = 0;
    ScopedDialogResponder m_scope;
};
