// The end of the session: SIGTERM ends radur as "Да" to the closing question does, without the
// question, cancelling what is open; the database library cannot take the signals away.

#include "DialogScript.h"
#include "support/GuiHelpers.h"
#include "support/ProgramFolder.h"

#include "app/TerminationSignals.h"
#include "main/MainWindow.h"
#include "app/AppData.h"
#include "data/ProgramDatasets.h"
#include "fbapi/FbConnection.h"

#include <QApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <csignal>

// The client library puts its own handlers in place at its first attachment: ours come back.
TEST(TerminationTest, HandlersStayTheProgramsAfterTheLibraryAttaches)
{
    TerminationSignals handlers;
    EXPECT_TRUE(TerminationSignals::installed());
    ProgramFolder pf;
    FbConnection db;
    FbConnectParams p;
    p.database = pf.dbPath();
    p.embedded = true;
    db.open(p);
    EXPECT_TRUE(TerminationSignals::installed());
    db.close();
}

// SIGTERM while a client card is open over the client list: the card and the list are cancelled
// (the typed name is not saved), the window closes without asking, the program can end.
TEST(TerminationTest, SigtermCancelsWhatIsOpenAndClosesWithoutTheQuestion)
{
    ProgramFolder pf;
    pf.exec("insert into S_KLIEN (NMR, KLIEN, NAMEP) values (gen_id(entity_id, 1), 'K1', 'Старое имя')");
    MainWindow w(pf.path());
    TerminationSignals handlers;
    QObject::connect(&handlers, &TerminationSignals::terminationRequested, &w, &MainWindow::Terminate);
    // The program ends on this signal (radur's main quits the application), so that nothing
    // left on the screen, such as a drop-down the menu bar opens again, keeps it running.
    QSignalSpy ended(&w, &MainWindow::terminated);
    w.show();
    QApplication::setActiveWindow(&w);
    ASSERT_TRUE(gui::waitFor([&] { return w.FirstActivationDone(); }));
    ASSERT_TRUE(w.appData().Connected());
    gui::flushEvents();
    gui::closePopups();

    bool cardClosed = false, listClosed = false;
    DialogScript script;
    script.expect([&](DialogService::Request &list) {
        script.expect([&](DialogService::Request &card) {
            gui::retype(card.dialog->findChild<QWidget *>("eNAMEP"), "Новое имя");
            std::raise(SIGTERM);
            cardClosed = gui::waitFor([&] { return !card.dialog->isVisible(); });
        });
        gui::press(list.dialog, Qt::Key_Backspace);
        listClosed = gui::waitFor([&] { return !list.dialog->isVisible(); });
    });
    w.RunMenuItem(MainWindow::TopRefBooks, 50);
    EXPECT_TRUE(cardClosed);
    EXPECT_TRUE(listClosed);
    EXPECT_TRUE(gui::waitFor([&] { return !w.isVisible(); })) << "closed without the question";
    EXPECT_TRUE(w.Terminating());
    EXPECT_EQ(ended.count(), 1);
    EXPECT_EQ(w.appData().db().queryValue("select NAMEP from S_KLIEN where KLIEN = 'K1'").toString(), "Старое имя");
    EXPECT_EQ(w.dm().qS_KLIEN.state(), Dataset::State::Inactive) << "the list closed its dataset";
}
