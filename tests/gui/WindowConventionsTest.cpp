// What every window keeps to, whatever its class: an empty caption shows an empty title bar (the
// platform would show the program's name), and neither the card frame asks for minimise and
// maximise buttons nor does a dialog stay minimised when the window manager offers them anyway.

#include "support/GuiHelpers.h"

#include "framework/ui/bkBase_u.h"
#include "framework/ui/dlgBase_u.h"

#include <QMessageBox>
#include <QWindow>

#include <gtest/gtest.h>

TEST(WindowConventions, EmptyCaptionShowsAnEmptyTitleBar)
{
    TdlgBase message(nullptr, "Текст", QString(), QString());
    QMessageBox box;
    box.setText("Текст");
    TbkBase card;
    card.setWindowTitle("  Карточка");
    for (QWidget *w : QList<QWidget *>{&message, &box, &card}) {
        SCOPED_TRACE(w->metaObject()->className());
        w->show();
        gui::flushEvents();
        ASSERT_NE(w->windowHandle(), nullptr);
        if (w == &card) {
            EXPECT_EQ(w->windowHandle()->title(), "  Карточка");
            w->setWindowTitle(QString()); // a caption taken away later
        }
        EXPECT_EQ(w->windowTitle(), "") << "the window's own caption stays empty";
        EXPECT_EQ(w->windowHandle()->title(), " ") << "not the program's name";
        w->hide();
    }
}

TEST(WindowConventions, CardsAreNotMinimisedOrMaximised)
{
    TbkBase card;
    const Qt::WindowFlags flags = card.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    ASSERT_TRUE(gui::showActive(card));
    EXPECT_EQ(card.minimumSize(), card.maximumSize()) << "a card keeps its size";

    card.setWindowState(Qt::WindowMinimized); // the window manager's minimise button
    EXPECT_TRUE(gui::waitFor([&] { return !(card.windowState() & Qt::WindowMinimized); }));
}
