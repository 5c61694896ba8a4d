/*
 * Checks a titled panel that folds down to its header, and its chevron switch alone, by setting
 * state, sending mouse clicks and reading back geometry, visibility and colours. One checked state
 * drives the panel: the toggle and the title both change it, the height and the children follow,
 * and checkedChanged reports it. The header is 20 pixels high, so that number returns as the
 * folded height, the top contents margin and the upward offset of a hidden header.
 */
#include "uikit/controls/ChevronToggle.h"
#include "uikit/controls/TitledPanel.h"
#include "uikit/controls/PanelHeader.h"

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(PanelTest, NewPanelDefaults)
{
    TitledPanel panel;
    EXPECT_EQ(panel.size(), QSize(250, 150));
    EXPECT_EQ(panel.header(), "Title caption");
    EXPECT_TRUE(panel.isChecked());
    EXPECT_TRUE(panel.headerFont().bold());
    EXPECT_EQ(panel.headerBar()->objectName(), "fPHeader");
    EXPECT_EQ(panel.headerBar()->geometry(), QRect(0, 0, 250, 20));
    EXPECT_EQ(panel.toggle()->geometry(), QRect(2, 2, 16, 16));
    EXPECT_EQ(panel.titleLabel()->geometry(), QRect(20, 1, 250 - 20 - 2, 18));
    EXPECT_EQ(panel.contentsMargins().top(), 20);
}

TEST(PanelTest, CollapseKeepsHiddenContentsHidden)
{
    QWidget window;
    window.resize(400, 400);
    auto *panel = new TitledPanel(&window);
    auto *a = new QPushButton("a", panel);
    auto *b = new QPushButton("b", panel);
    auto *c = new QPushButton("c", panel);
    // Hidden by the caller before folding. Unfolding has to tell this child from those the panel
    // hid itself, so b must stay hidden while a and c come back.
    b->hide();
    window.show();
    QList<bool> notified;
    QObject::connect(panel, &TitledPanel::checkedChanged, [&](bool on) { notified << on; });

    QTest::mouseClick(panel->toggle(), Qt::LeftButton);
    EXPECT_FALSE(panel->isChecked());
    EXPECT_EQ(panel->height(), 20);
    EXPECT_FALSE(a->isVisible());
    EXPECT_FALSE(c->isVisible());
    EXPECT_TRUE(panel->headerBar()->isVisible());
    EXPECT_EQ(panel->titleLabel()->palette().color(QPalette::WindowText), QColor(0xAA, 0xAA, 0xAA));

    QTest::mouseClick(panel->titleLabel(), Qt::LeftButton); // the title toggles too
    EXPECT_TRUE(panel->isChecked());
    EXPECT_EQ(panel->height(), 150);
    EXPECT_TRUE(a->isVisible());
    EXPECT_FALSE(b->isVisible());
    EXPECT_TRUE(c->isVisible());
    EXPECT_EQ(panel->titleLabel()->palette().color(QPalette::WindowText), QColor(0x80, 0x80, 0x80));
    EXPECT_EQ(notified, (QList<bool>{false, true}));
}

TEST(PanelTest, CollapsedPanelRefusesHeightAndRemembersIt)
{
    QWidget window;
    auto *panel = new TitledPanel(&window);
    window.show();
    panel->setChecked(false);
    // The height 220 is not applied while the panel is folded but kept for unfolding, whereas the
    // width 300 is taken at once and leaves the title 300 - 20 - 2 = 278 pixels.
    panel->setGeometry(0, 100, 300, 220); // the window grew and the panel was asked to follow
    EXPECT_EQ(panel->height(), 20);
    EXPECT_EQ(panel->width(), 300);
    EXPECT_EQ(panel->titleLabel()->width(), 300 - 20 - 2);
    panel->setChecked(true);
    EXPECT_EQ(panel->height(), 220);
}

TEST(PanelTest, WithoutToggleTheTitleDoesNothing)
{
    TitledPanel panel;
    panel.setCheckedVisible(false);
    panel.show();
    // With the chevron gone the title starts at x 4 instead of 20.
    EXPECT_EQ(panel.titleLabel()->x(), 4);
    EXPECT_FALSE(panel.toggle()->isVisible());
    QTest::mouseClick(panel.titleLabel(), Qt::LeftButton);
    EXPECT_TRUE(panel.isChecked());
}

TEST(PanelTest, HiddenHeaderTakesNoRoom)
{
    TitledPanel panel;
    auto *layout = new QVBoxLayout(&panel);
    layout->setSpacing(0);
    auto *content = new QLabel("x", &panel);
    layout->addWidget(content);
    panel.setHeaderVisible(false);
    panel.show();
    EXPECT_FALSE(panel.headerBar()->isVisible());
    EXPECT_EQ(panel.headerBar()->y(), -20);
    EXPECT_EQ(panel.contentsMargins().top(), 0);
    EXPECT_EQ(content->y(), layout->contentsMargins().top());
    panel.setHeaderVisible(true);
    // No events are processed in between, so the margin and the layout must be up to date as soon
    // as setHeaderVisible returns.
    EXPECT_GE(content->y(), 20);
}

TEST(PanelTest, ChevronFollowsState)
{
    ChevronToggle check;
    EXPECT_TRUE(check.isChecked());
    EXPECT_EQ(check.focusPolicy(), Qt::NoFocus);
    check.show();
    QTest::mouseClick(&check, Qt::LeftButton);
    EXPECT_FALSE(check.isChecked());
}
