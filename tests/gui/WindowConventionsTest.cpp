// What every window keeps to, whatever its class: an empty caption shows an empty title bar (the
// platform would show the program's name), and neither the card frame asks for minimise and
// maximise buttons nor does a dialog stay minimised when the window manager offers them anyway.

#include "support/GuiHelpers.h"

#include "uikit/CardBase.h"
#include "uikit/MessageDialog.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QRegularExpression>
#include <QPushButton>
#include <QWindow>

#include <gtest/gtest.h>

TEST(WindowConventions, EmptyCaptionShowsAnEmptyTitleBar)
{
    MessageDialog message(nullptr, "Текст", QString(), QString());
    QMessageBox box;
    box.setText("Текст");
    CardBase card;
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
    CardBase card;
    const Qt::WindowFlags flags = card.windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    ASSERT_TRUE(gui::showActive(card));
    EXPECT_EQ(card.minimumSize(), card.maximumSize()) << "a card keeps its size";

    card.setWindowState(Qt::WindowMinimized); // the window manager's minimise button
    EXPECT_TRUE(gui::waitFor([&] { return !(card.windowState() & Qt::WindowMinimized); }));
}

TEST(WindowConventions, FocusedButtonShowsItsFocusAlsoWhenTheProgramPutItThere)
{
    // A card opens with the keyboard on a button (Cancel, Close): the user must see where it is
    // before pressing any key, not only after Tab has moved it once.
    QWidget window;
    auto *first = new QPushButton("Сохранить", &window);
    auto *second = new QPushButton("Отмена", &window);
    for (QPushButton *b : {first, second}) {
        b->setAutoDefault(false); // as on the cards: no default-button frame to stand in for the focus
        b->resize(81, 25);
    }
    second->move(90, 0);
    ASSERT_TRUE(gui::showActive(window));
    first->setFocus(Qt::OtherFocusReason);
    gui::flushEvents();
    const QImage withoutFocus = second->grab().toImage();

    second->setFocus(Qt::OtherFocusReason);
    gui::flushEvents();
    ASSERT_TRUE(second->hasFocus());
    ASSERT_FALSE(window.testAttribute(Qt::WA_KeyboardFocusChange)) << "no key has moved the focus yet";
    EXPECT_NE(second->grab().toImage(), withoutFocus) << "the focused button looks like any other";
}

TEST(WindowConventions, QtsOwnFileBrowserSpeaksRussian)
{
    // Where the desktop brings no file dialog of its own, Qt's is shown: its labels and buttons
    // must not be English in a Russian program.
    QFileDialog dialog(nullptr, "Файл базы данных:");
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    for (const auto label : {QFileDialog::LookIn, QFileDialog::FileName, QFileDialog::FileType, QFileDialog::Reject}) {
        const QString text = dialog.labelText(label);
        SCOPED_TRACE(text.toStdString());
        EXPECT_TRUE(text.contains(QRegularExpression("[А-Яа-я]"))) << "an English label";
    }
}
