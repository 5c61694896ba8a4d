// The program on a server whose connection breaks while it works: the test's server reached
// through a relay that cuts the connections or stops answering. Skipped without
// RADUR_TEST_SERVER.

#include "DialogScript.h"
#include "support/ProgramFolder.h"
#include "support/TcpProxy.h"

#include "main/MainWindow.h"
#include "app/AppData.h"
#include "uikit/controls/CaptionedEdit.h"
#include "data/Dataset.h"
#include "fbapi/FbConnection.h"
#include "uikit/CloseDialog.h"
#include "uikit/MessageDialog.h"
#include "refbooks/ui/RefBookCard.h"
#include "support/NamedChild.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace
{

class ConnectionLossUi : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString host;
        quint16 port = 0;
        if (!TcpProxy::testServerAddress(&host, &port))
            GTEST_SKIP() << "RADUR_TEST_SERVER is not set";
        proxy = std::make_unique<TcpProxy>(host, port);
        pf = std::make_unique<ProgramFolder>(
            true, QStringList{"[db]", "server=" + proxy->serverName(), "path=\\data\\radur.fdb"});
        pf->exec("insert into S_KLIEN (NMR, KLIEN, NAMEP) values (gen_id(entity_id, 1), 'K1', 'Первый')");
        w = std::make_unique<MainWindow>(pf->path());
        w->appData().setDbPassword(testPassword());
        w->appData().setTimeouts(3, 3);
        w->show();
        QApplication::setActiveWindow(w.get());
        for (int i = 0; i < 500 && !w->FirstActivationDone(); ++i)
            QTest::qWait(10);
        ASSERT_TRUE(w->FirstActivationDone());
        settle();
        ASSERT_TRUE(w->appData().Connected());
    }
    void TearDown() override
    {
        w.reset();
        pf.reset();
        proxy.reset();
    }

    static void settle()
    {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    }
    bool dataMenusEnabled() const { return w->TopAction(0)->isEnabled() && w->TopAction(2)->isEnabled(); }
    QString storedName()
    {
        return w->appData().db().queryValue("select NAMEP from S_KLIEN where KLIEN = 'K1'").toString();
    }

    std::unique_ptr<TcpProxy> proxy;
    std::unique_ptr<ProgramFolder> pf;
    std::unique_ptr<MainWindow> w;
};

void press(QWidget *window, Qt::Key key, Qt::KeyboardModifiers mod = Qt::NoModifier)
{
    QWidget *target = window->focusWidget() ? window->focusWidget() : window;
    QTest::keyClick(target, key, mod);
}

} // namespace

// The server stops answering while a client card is saved: after the call time-out the save
// fails with the Russian message, the card stays open with what was typed and the data menus
// close; once the server answers again the same save goes through and the menus come back.
TEST_F(ConnectionLossUi, CardKeepsTheInputUntilItCanBeSaved)
{
    {
        DialogScript script;
        script.expect([&](DialogService::Request &list) {
            EXPECT_EQ(list.dialog->objectName(), "TS_KLIEN_fm");
            script.expect([&](DialogService::Request &r) {
                auto *card = qobject_cast<RefBookCard *>(r.dialog);
                ASSERT_NE(card, nullptr);
                auto *name = qobject_cast<CaptionedEdit *>(card->FieldControl("NAMEP"));
                ASSERT_NE(name, nullptr);
                name->setFocus();
                name->selectAll();
                QTest::keyClicks(name, "Renamed");

                proxy->freeze();
                script.expect([](DialogService::Request &m) {
                    ASSERT_NE(qobject_cast<CloseDialog *>(m.dialog), nullptr);
                    EXPECT_EQ(m.caption, AppData::ConnectionLostMessage);
                    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr) << "the hourglass is gone for the message";
                    DialogScript::pressOn(*m.dialog, Qt::Key_Escape);
                });
                press(card, Qt::Key_Return, Qt::ControlModifier);
                EXPECT_TRUE(card->isVisible());
                EXPECT_EQ(name->text(), "Renamed");
                EXPECT_EQ(card->CardDataSet()->state(), Dataset::State::Edit);
                EXPECT_FALSE(dataMenusEnabled());
                settle(); // the queued announcement of the break finds it shown already

                proxy->resume();
                QApplication::setActiveWindow(card); // the window system gives it back after the message
                press(card, Qt::Key_Return, Qt::ControlModifier);
                EXPECT_FALSE(card->isVisible()) << "saved after the connection came back";
                EXPECT_TRUE(dataMenusEnabled());
            });
            press(list.dialog, Qt::Key_Backspace); // "Открыть"
            press(list.dialog, Qt::Key_Escape);
        });
        w->RunMenuItem(2, 50);
    }
    EXPECT_EQ(storedName(), "Renamed");
}

// The connection is cut while nothing is open: the next window that reads data says so once and
// the data menus close; the next menu action reconnects and they open again.
TEST_F(ConnectionLossUi, NextMenuActionReconnects)
{
    proxy->dropAll();
    {
        DialogScript script;
        script.expect([](DialogService::Request &r) {
            auto *d = qobject_cast<MessageDialog *>(r.dialog);
            ASSERT_NE(d, nullptr);
            EXPECT_EQ(NamedChild<QLabel>(d, "lText1")->text(), AppData::ConnectionLostMessage);
            DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
        });
        w->RunMenuItem(2, 50); // the client list cannot read its rows
        settle();
    }
    EXPECT_FALSE(dataMenusEnabled());
    EXPECT_FALSE(w->appData().Connected());

    {
        DialogScript script;
        script.expect([](DialogService::Request &r) {
            EXPECT_EQ(r.dialog->objectName(), "z_WorkDate_bk");
            DialogScript::pressOn(*r.dialog, Qt::Key_Escape);
        });
        w->RunMenuItem(5, 60); // the working date: any menu action
        settle();
    }
    EXPECT_TRUE(dataMenusEnabled());
    EXPECT_TRUE(w->appData().Connected());
    EXPECT_EQ(storedName(), "Первый");
}
