#pragma once

// The widget tests of the service windows: the main window on a program folder with a fresh
// database, connected, and the answers the service windows' questions and messages expect.

#include "DialogScript.h"
#include "support/GuiHelpers.h"
#include "support/ProgramFolder.h"

#include "main/MainWindow.h"
#include "app/AppData.h"
#include "fbapi/FbConnection.h"
#include "uikit/MessageDialog.h"
#include "support/NamedChild.h"

#include <QApplication>
#include <QDesktopServices>
#include <QLabel>
#include <QPushButton>
#include <QUrl>

#include <gtest/gtest.h>

#include <memory>

class ServiceUiTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        main = std::make_unique<MainWindow>(pf.path());
        main->show();
        QApplication::setActiveWindow(main.get());
        ASSERT_TRUE(gui::waitFor([&] { return main->FirstActivationDone(); }));
        gui::flushEvents();
        ASSERT_TRUE(main->appData().Connected());
    }
    void TearDown() override
    {
        gui::closePopups();
        main.reset();
    }

    QVariant query(const QString &sql) { return main->appData().db().queryValue(sql); }
    void addClient(const QString &code)
    {
        main->appData().db().execute("insert into S_KLIEN (NMR, KLIEN, NAMEP) values (gen_id(entity_id, 1), :K, 'x')",
                                     {{"K", code}});
    }
    int clients() { return query("select count(*) from S_KLIEN").toInt(); }
    // The program goes on working: connected, its organisation read, the data menus usable.
    void expectWorking()
    {
        EXPECT_TRUE(main->appData().Connected());
        EXPECT_TRUE(main->TopAction(MainWindow::TopDocuments)->isEnabled());
        EXPECT_TRUE(main->MenuAction(MainWindow::TopService, 10)->isEnabled());
    }

    ProgramFolder pf;
    std::unique_ptr<MainWindow> main;
};

namespace service_ui
{

// Makes `w` the active window again. Offscreen there is no window manager to give the keyboard
// back to a window when the modal one over it closes; the program's shortcuts need it active.
inline void activate(QWidget *w)
{
    QApplication::setActiveWindow(w);
    gui::flushEvents();
}

// Takes the addresses the program asks the desktop to open, instead of a browser.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher()
    {
        QDesktopServices::setUrlHandler("http", this, "open");
        QDesktopServices::setUrlHandler("mailto", this, "open");
    }
    ~UrlCatcher() override
    {
        QDesktopServices::unsetUrlHandler("http");
        QDesktopServices::unsetUrlHandler("mailto");
    }
    QList<QUrl> opened;
public slots:
    void open(const QUrl &url) { opened << url; }
};

inline MessageDialog *messageDialog(DialogService::Request &request)
{
    auto *dlg = qobject_cast<MessageDialog *>(request.dialog);
    EXPECT_NE(dlg, nullptr) << DialogService::describe(*request.dialog).join(" | ").toStdString();
    return dlg;
}

// A message of kind `objectName` ("dlgClose", "dlgCancel", "dlgError") with its first two lines;
// closed with Esc.
inline DialogScript::Answer message(const char *objectName, const QString &text1, const QString &text2 = QString())
{
    return [objectName, text1, text2](DialogService::Request &request) {
        MessageDialog *dlg = messageDialog(request);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->objectName(), objectName);
        EXPECT_EQ(NamedChild<QLabel>(dlg, "lText1")->text(), text1);
        EXPECT_EQ(NamedChild<QLabel>(dlg, "lText2")->text(), text2);
        DialogScript::pressOn(*dlg, Qt::Key_Escape);
    };
}

// A question with its three lines, focus on "Нет"; answered "Да" (yes) or with Enter ("Нет").
inline DialogScript::Answer question(const QString &text1, const QString &text2, const QString &text3, bool yes)
{
    return [=](DialogService::Request &request) {
        MessageDialog *dlg = messageDialog(request);
        ASSERT_NE(dlg, nullptr);
        EXPECT_EQ(dlg->objectName(), "dlgYesNo");
        EXPECT_EQ(NamedChild<QLabel>(dlg, "lText1")->text().toStdString(), text1.toStdString());
        EXPECT_EQ(NamedChild<QLabel>(dlg, "lText2")->text().toStdString(), text2.toStdString());
        EXPECT_EQ(NamedChild<QLabel>(dlg, "lText3")->text().toStdString(), text3.toStdString());
        EXPECT_EQ(dlg->focusWidget(), NamedChild<QPushButton>(dlg, "bNo"));
        if (yes)
            NamedChild<QPushButton>(dlg, "bYes")->click();
        else
            DialogScript::pressOn(*dlg, Qt::Key_Return);
    };
}

} // namespace service_ui
